#pragma once
// Includes the rules allow: nothing here may be reported.
#include "core/types.h"
#include "types.h"

#include <vector>
