#pragma once
// A room may include the rooms below it.
#include "ui/desktop/options.h"
