// A relative path that leaves core/ for the window.
#include "../ui/window.h"
