#!/bin/sh
# Installs the built game under a fresh DESTDIR with the prefix a distribution package uses.
# Usage: stage.sh <build dir> <stage dir>
set -eu
build=$1
stage=$2
rm -rf -- "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr
