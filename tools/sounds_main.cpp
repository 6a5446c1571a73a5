// Makes the game's sounds into the folder given as the argument:
//   pelmo_sounds <folder>
#include "sounds/synth.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmo_sounds <folder>\n");
        return 2;
    }
    const std::string error = pelmo::sounds::WriteAll(argv[1]);
    if (!error.empty()) {
        std::fprintf(stderr, "pelmo_sounds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
