#pragma once
// Four wrong includes: Qt, a layer above, a library outside the standard one, file streams.
#include "ui/window.h"

#include <QString>
#include <fstream>
#include <gtest/gtest.h>
