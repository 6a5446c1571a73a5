#!/usr/bin/env bash
# The installed game, started through its launcher as a player would, runs in the player's
# folder with the installed pictures linked in, and writes nothing into the installed tree or
# into the folder it was started from.
# Usage: game_start.sh <stage dir>
set -uo pipefail
stage=$1
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

game=$(readlink -f -- "$stage/usr/libexec/pelmo/pelmo")
folder=$scratch/data/pelmo
mkdir -p -- "$scratch/home" "$scratch/started-from"
before=$(tree_snapshot "$stage")

# Offscreen, so that no window appears and no display is needed.
(
    cd "$scratch/started-from" || exit 1
    unset DISPLAY WAYLAND_DISPLAY
    exec env HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" QT_QPA_PLATFORM=offscreen \
        "$stage/usr/games/pelmo"
) >"$scratch/output" 2>&1 &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null; rm -rf -- "$scratch"' EXIT

# The launcher replaces itself with the game, so the process keeps its id.
# A process that has ended but is not yet waited for still answers kill -0, so ask its state.
running() {
    local stat
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# The game writes its settings file once start-up has loaded every picture (a missing one stops
# start-up at its message box), so the file appearing in the player's folder shows that the game
# started there and found the installed pictures. Then the game is asked to stop.
for _ in $(seq 100); do
    running || break
    [ -f "$folder/nastavenia.kpr" ] && break
    sleep 0.1
done
if running; then
    [ "$(readlink -- "/proc/$pid/exe")" = "$game" ] \
        || fail "the process is not the installed game: $(readlink -- "/proc/$pid/exe")"
    cwd=$(readlink -- "/proc/$pid/cwd")
    [ "$cwd" = "$(readlink -f -- "$folder")" ] \
        || fail "the game runs in '$cwd', not in the player's folder $folder"
    [ -f "$folder/nastavenia.kpr" ] \
        || fail "no settings written in the player's folder within 10 s: $(cat "$scratch/output")"
    # Once its window is up, the game looks there for the games of windows that ended
    # abnormally, and keeps its own beside them (locked while it runs) from the first turn.
    for _ in $(seq 50); do
        [ -d "$folder/rozohrate" ] && break
        sleep 0.1
    done
    [ -d "$folder/rozohrate" ] || fail "the game did not look for interrupted games in $folder"
    [ -z "$(ls -A "$folder" | grep '^hra_bezi\.')" ] || fail "the game made a mark of an earlier version"
    kill -TERM "$pid"
    wait "$pid"
else
    wait "$pid"
    fail "the game ended by itself with status $?: $(cat "$scratch/output")"
fi

[ "$(readlink -f -- "$folder/obr")" = "$(readlink -f -- "$stage/usr/share/pelmo/obr")" ] \
    || fail "$folder/obr does not lead to the installed pictures"
[ "$(tree_snapshot "$stage")" = "$before" ] || fail "the installed tree was changed"
[ -z "$(ls -A "$scratch/started-from")" ] \
    || fail "files were written where the game was started from: $(ls -A "$scratch/started-from")"
# Whatever the game keeps (settings, backup, the games for later) is in the player's folder and nowhere else.
stray=$(cd "$scratch" && find . -name nastavenia.kpr -o -name zaloha_save.zal -o -name rozohrate \
    -o -name 'hra_bezi.*' -o -name 'posledna_hra.*' -o -name Pelmo | grep -v '^\./data/pelmo/[^/]*$')
[ -z "$stray" ] || fail "game files written outside the player's folder: $stray"

finish
