#pragma once
// The standard library, core/ and the system are fine; Qt and the window are not.
#include "core/types.h"
#include "ui/window.h"

#include <QFile>
#include <fstream>
#include <unistd.h>
