// core/ is allowed, persistence/ is not.
#include "core/types.h"
#include "persistence/store.h"

#include <vector>
