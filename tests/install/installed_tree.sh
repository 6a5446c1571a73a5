#!/usr/bin/env bash
# The installed tree holds exactly the files a desktop game needs, at the places desktops and
# distributions look for them, named by one application id.
# Usage: installed_tree.sh <stage dir> <source dir> <sound module: yes or no>
set -uo pipefail
stage=$1
source_dir=$2
sound_module=$3
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

app_id=$(app_id_of "$stage") || exit 1
[[ $app_id =~ ^[a-z][a-z0-9_]*(\.[a-z0-9_]+)+\.[A-Za-z][A-Za-z0-9_]*$ ]] \
    || fail "application id '$app_id' is not a reverse-DNS name"

icon_sizes=(16 24 32 48 64)

# Everything that is installed, and nothing else: the pictures the game loads (but not the
# button glyphs, which are compiled in), one icon per size and a scalable one, the two metadata
# files, the launcher where Debian keeps games, the executable, the manual page, the
# package's documents and its lintian overrides.
expected=$scratch/expected
{
    echo usr/games/pelmo
    echo usr/libexec/pelmo/pelmo-engine
    echo usr/libexec/pelmo/pelmo
    # The module that plays the sounds, loaded by the game beside it, when the build had Qt
    # Multimedia to make it.
    [ "$sound_module" = yes ] && echo usr/libexec/pelmo/libpelmo_sound_player.so
    echo usr/share/man/man6/pelmo.6.gz
    echo usr/share/doc/pelmo/changelog.gz
    echo usr/share/doc/pelmo/copyright
    echo usr/share/lintian/overrides/pelmo
    echo "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    # The whole art of the repository's obr/, the @2x pictures too, but for obr/ikony (built
    # into the program) and the art's README.
    (cd -- "$source_dir/obr" && find . -type f ! -path './ikony/*' ! -name README.md) \
        | sed 's#^\./#usr/share/pelmo/obr/#'
    # The sounds, made by tools/sounds; their README is for developers.
    (cd -- "$source_dir/zvuky" && find . -type f -name '*.wav') | sed 's#^\./#usr/share/pelmo/zvuky/#'
    # The manual the about box opens, and the rules' diagrams in it.
    echo usr/share/pelmo/manual/index.html
    echo usr/share/pelmo/manual/en/index.html
    for picture in "$source_dir"/docs/manual/obr/*.png; do
        echo "usr/share/pelmo/manual/obr/$(basename "$picture")"
    done
    echo "usr/share/applications/$app_id.desktop"
    echo "usr/share/metainfo/$app_id.metainfo.xml"
    for size in "${icon_sizes[@]}"; do
        echo "usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    done
} | LC_ALL=C sort >"$expected"
(cd -- "$stage" && find . -type f -o -type l | sed 's#^\./##' | LC_ALL=C sort) >"$scratch/installed"
if ! diff -u "$expected" "$scratch/installed" >"$scratch/manifest.diff"; then
    fail "installed files differ from the expected list (- missing, + unexpected):"
    sed -n '3,$p' "$scratch/manifest.diff" | grep '^[-+]' >&2
fi

# The installed obr/ is the repository's, picture for picture and byte for byte (ikony/ and
# the README aside, as above): a picture missing from either side fails too.
diff -r -x ikony -x README.md -- "$source_dir/obr" "$stage/usr/share/pelmo/obr" >"$scratch/obr.diff" \
    || { fail "the installed obr/ differs from the repository's:"; cat "$scratch/obr.diff" >&2; }
[ -e "$stage/usr/share/pelmo/obr/ikony" ] && fail "obr/ikony is installed; it is compiled in"
diff -r -x README.md -- "$source_dir/zvuky" "$stage/usr/share/pelmo/zvuky" >"$scratch/zvuky.diff" \
    || { fail "the installed zvuky/ differs from the repository's:"; cat "$scratch/zvuky.diff" >&2; }

# Programs: both executable by everyone; the launcher a POSIX shell script that parses.
for program in usr/games/pelmo usr/libexec/pelmo/pelmo usr/libexec/pelmo/pelmo-engine; do
    mode=$(stat -c %a -- "$stage/$program" 2>/dev/null) || continue
    [ "$mode" = 755 ] || fail "$program has mode $mode, expected 755"
done
launcher=$stage/usr/games/pelmo
if [ -f "$launcher" ]; then
    [ "$(head -n 1 -- "$launcher")" = "#!/bin/sh" ] || fail "launcher does not start with #!/bin/sh"
    sh -n -- "$launcher" || fail "launcher does not parse as a shell script"
    grep -q '@[A-Z_]*@' -- "$launcher" && fail "launcher has unconfigured @VARIABLES@"
    # Relocatable: no path of the build or the configured prefix is baked in.
    grep -q '/usr/' -- "$launcher" && fail "launcher names an absolute install path"
fi
[ "$(od -An -c -N4 -- "$stage/usr/libexec/pelmo/pelmo" | tr -d ' ')" = '177ELF' ] \
    || fail "usr/libexec/pelmo/pelmo is not an ELF executable"

# Icons: PNG files of the size their folder promises.
for size in "${icon_sizes[@]}"; do
    icon=usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [ -f "$stage/$icon" ] || continue
    actual=$(png_size "$stage/$icon")
    [ "$actual" = "$size $size" ] || fail "$icon is '${actual:-not a PNG}', expected $size $size"
done

# The scalable icon is an SVG document drawn on the same 128-unit square as the PNG icon.
svg=$stage/usr/share/icons/hicolor/scalable/apps/$app_id.svg
if [ -f "$svg" ]; then
    tr '\n' ' ' <"$svg" | grep -q '<svg[^>]*viewBox="0 0 128 128"' || fail "$svg is not a 128-unit square SVG"
    if command -v xmllint >/dev/null; then
        xmllint --noout "$svg" || fail "$svg is not well-formed XML"
    fi
fi

# The compressed documents are gzip at its best without a stored name or time (so that two
# builds give the same bytes), and the manual page is one that man can format without warnings.
for document in usr/share/man/man6/pelmo.6.gz usr/share/doc/pelmo/changelog.gz; do
    [ -f "$stage/$document" ] || continue
    gzip -t -- "$stage/$document" || fail "$document is not a sound gzip file"
    # Bytes 4 to 7 of a gzip header: flags (FNAME is 8) and the four bytes of the time.
    header=$(od -An -tu1 -j3 -N5 -- "$stage/$document" | tr -s ' ' ' ')
    [ "$header" = " 0 0 0 0 0" ] || fail "$document stores a name or a time (header:$header)"
done
if command -v man >/dev/null && [ -f "$stage/usr/share/man/man6/pelmo.6.gz" ]; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$stage/usr/share/man/man6/pelmo.6.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about pelmo(6): $warnings"
fi
# Every picture the installed manuals show is installed beside them.
manual=$stage/usr/share/pelmo/manual
if [ -f "$manual/index.html" ]; then
    for page in "$manual/index.html" "$manual/en/index.html"; do
        pictures=$(grep -o 'src="[^"]*"' "$page" | sed 's/^src="//; s/"$//')
        [ -n "$pictures" ] || fail "the manual $page shows no pictures"
        for picture in $pictures; do
            [ -f "$(dirname "$page")/$picture" ] ||
                fail "the manual $page shows $picture, which is not installed"
        done
        grep -q 'http' "$page" && fail "the manual $page links to the web"
    done
    # The about box looks for the manual relative to the program: that path leads here.
    program=$stage/usr/libexec/pelmo/pelmo
    from_program=$(grep -a -o '[./]*/share/pelmo/manual' "$program" | head -n 1)
    [ -n "$from_program" ] && [ -f "$(dirname "$program")/$from_program/index.html" ] \
        || fail "the program looks for its manual at '$from_program', where it is not installed"
fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$stage/usr/share/doc/pelmo/copyright" || fail "copyright is not in the machine-readable format"

finish
