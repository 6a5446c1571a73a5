#pragma once
// The bottom room may not include a room above it.
#include "ui/play/controller.h"
