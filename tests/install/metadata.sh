#!/usr/bin/env bash
# The installed desktop entry and AppStream metadata pass the validators that software centres
# and distributions use, and they name the same application id, icon and program.
# Usage: metadata.sh <stage dir>
set -uo pipefail
stage=$1
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian packages desktop-file-utils and appstream)"
        exit 77
    fi
done

app_id=$(app_id_of "$stage") || exit 1
desktop=$stage/usr/share/applications/$app_id.desktop
metainfo=$stage/usr/share/metainfo/$app_id.metainfo.xml

# The validator's hints are advice; warnings and errors are not.
if ! desktop-file-validate "$desktop" >"$scratch/desktop.out" 2>&1 \
    || grep -Eq '(error|warning):' "$scratch/desktop.out"; then
    fail "desktop-file-validate: $(cat "$scratch/desktop.out")"
fi
cat "$scratch/desktop.out"

appstreamcli validate --no-net --explain "$metainfo" >"$scratch/appstream.out" 2>&1 \
    || fail "appstreamcli validate: $(cat "$scratch/appstream.out")"
cat "$scratch/appstream.out"

# The entry starts the launcher on PATH, with the installed icon and the packaged id.
entry_value() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[ "$(entry_value Exec)" = pelmo ] || fail "Exec is '$(entry_value Exec)', expected 'pelmo'"
[ -x "$stage/usr/games/$(entry_value Exec)" ] || fail "Exec does not name the installed launcher"
[ "$(entry_value Icon)" = "$app_id" ] || fail "Icon is '$(entry_value Icon)', expected '$app_id'"
[ "$(entry_value Name)" = Pelmo ] || fail "Name is '$(entry_value Name)', expected 'Pelmo'"
grep -qx 'Categories=Game;BoardGame;' "$desktop" || fail "Categories are not Game;BoardGame;"
grep -qx 'Terminal=false' "$desktop" || fail "Terminal is not false"

grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "metainfo does not launch $app_id.desktop"
grep -q '<binary>pelmo</binary>' "$metainfo" || fail "metainfo does not provide the binary pelmo"

finish
