#!/usr/bin/env bash
# The programs find every library in the system's own folders: none carries a library search
# path (RPATH or RUNPATH). An empty entry in one means the working folder, so a program started
# from a folder holding a planted libQt6Core.so.6 would load it.
# Usage: library_paths.sh <program>...
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

command -v readelf >/dev/null || { echo "readelf is missing; skipped"; exit 77; }
for program in "$@"; do
    [ -f "$program" ] || { fail "$program is missing"; continue; }
    paths=$(readelf -d -- "$program" | grep -E '\((RPATH|RUNPATH)\)')
    [ -z "$paths" ] || fail "$program has a library search path: ${paths##*: }"
done
finish
