#!/usr/bin/env bash
# The Debian package: lintian finds nothing to complain about (no error, no warning, and none of
# its hardening or stripping notes), the payload is xz-compressed and at most 1250 KiB, no icon is
# carried twice (in the program and as a file), and the dependencies name the fonts the game
# asks for.
# Usage: package.sh <cpack> <build dir>
set -uo pipefail
cpack=$1
build=$2
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

for tool in lintian dpkg-deb; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian packages lintian and dpkg)"
        exit 77
    fi
done

if ! "$cpack" -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.out" 2>&1; then
    fail "cpack failed: $(cat "$scratch/cpack.out")"
    finish
fi
debs=("$scratch"/out/*.deb)
deb=${debs[0]}
[ ${#debs[@]} -eq 1 ] && [ -f "$deb" ] || { fail "cpack wrote no single .deb"; finish; }
size=$(stat -c %s -- "$deb")
echo "package: $(basename "$deb"), $size bytes"
# The package stays small: xz, and no picture carried twice. It carries the whole art, the @2x
# pictures too (about 410 KB of JPEG and PNG that xz cannot shrink further): 820 KiB measured
# for 1.0.0, some 925 KiB once the window carried the computer's review, its endgame
# database builder and the faster turn generator, and 1,004 KiB with the new game dialog, the
# menu table, the check-summed database and the eleventh rule's picture, and 1,150 KiB with
# the position editor on the board, the computer's thinking in the analysis view, the clock,
# the sounds and Moje hry with their manual pages: the cap is 1250 KiB.
[ "$size" -le 1280000 ] || fail "the package is $size bytes, more than 1250 KiB"

# Info-level tags are shown too, so that the hardening ones (which lintian files as info) count.
lintian --info --display-info --no-tag-display-limit -- "$deb" >"$scratch/lintian.out" 2>&1
cat "$scratch/lintian.out"
grep -E '^[EW]: ' "$scratch/lintian.out" >&2 && fail "lintian reports errors or warnings"
grep -E '^[EWI]: .*(hardening-|unstripped-|no-manual-page|no-copyright|no-changelog)' \
    "$scratch/lintian.out" >&2 && fail "lintian finds the package unhardened, unstripped or undocumented"

dpkg-deb --ctrl-tarfile "$deb" >/dev/null || fail "dpkg-deb cannot read the package"
members=$(ar t -- "$deb" 2>/dev/null || true)
grep -qx 'data.tar.xz' <<<"$members" || fail "payload is not xz-compressed: $members"

# The game's files, unpacked.
dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb cannot unpack the package"
exe=$scratch/root/usr/libexec/pelmo/pelmo
hex_of() { od -An -tx1 -v "$@" | tr -d ' \n'; }
if [ -f "$exe" ]; then
    # A slice from the middle of each installed PNG icon, looked for in the program's bytes.
    exe_hex=$(hex_of "$exe")
    for icon in "$scratch"/root/usr/share/icons/hicolor/*/apps/*.png; do
        slice=$(hex_of -j 64 -N 48 "$icon")
        case $exe_hex in
            *"$slice"*) fail "${icon#"$scratch/root"} is compiled into the program too" ;;
        esac
    done
fi

# Every font family the window asks for by name is one a declared dependency provides.
depends=$(dpkg-deb -f "$deb" Depends)
for font in fonts-dejavu-core fonts-crosextra-carlito fonts-kaushanscript; do
    grep -q "\\b$font\\b" <<<"$depends" || fail "Depends lacks $font: $depends"
done
grep -q 'fonts-urw-base35' <<<"$depends" && fail "Depends pulls in the 15 MB URW font set"

finish
