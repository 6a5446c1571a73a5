#!/bin/sh
# Installs the built game under a fresh DESTDIR with the prefix a distribution package uses.
# Usage: stage.sh <cmake> <build dir> <stage dir>
set -eu
cmake=$1
build=$2
stage=$3
rm -rf -- "$stage"
DESTDIR=$stage "$cmake" --install "$build" --prefix /usr
