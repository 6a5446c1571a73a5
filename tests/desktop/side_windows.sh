#!/usr/bin/env bash
# The side windows under a real window manager (openbox on Xvfb) on a netbook's 1024 × 600
# screen: the rules and the lessons open whole on the screen, title bar included, and beside
# the main window, off it; in Slovak, after a switch to English, and in English from the start.
# Usage: side_windows.sh <game executable> <source dir>
set -uo pipefail
game=$(readlink -f -- "$1")
source_dir=$2
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"

width=1024
height=600

# Checks the frame of the visible window titled <title>: whole on the screen, off the main
# window's frame.
check_side_window() {
    local main side fx fy fw fh mx my mw mh _
    read -r mx my mw mh <<<"$(frame_geometry)"
    main=$window
    side=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    if [ -z "$side" ]; then
        fail "'$1' did not open"
        return
    fi
    window=$side
    for _ in $(seq 50); do
        xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
        sleep 0.1
    done
    settle
    read -r fx fy fw fh <<<"$(frame_geometry)"
    window=$main
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le $width ] && [ $((fy + fh)) -le $height ] \
        || fail "'$1': the frame $fw x $fh at $fx $fy is not whole on the $width x $height screen"
    [ "$fx" -ge $((mx + mw)) ] || [ $((fx + fw)) -le "$mx" ] || [ "$fy" -ge $((my + mh)) ] \
        || [ $((fy + fh)) -le "$my" ] \
        || fail "'$1': the frame $fw x $fh at $fx $fy covers the main window's $mw x $mh at $mx $my"
}

# Gives the main window the keys, then presses them.
keys_to_game() {
    xdotool windowactivate --sync "$window" 2>/dev/null
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.3
    done
}

start_desktop $width $height
prepare_folder "560 420" "10 10"
start_game
keys_to_game F1
check_side_window "Pravidlá hry — Pelmo"
keys_to_game alt+c
check_side_window "Cvičenia — Pelmo"
# Settings, the language submenu (the last item), English.
keys_to_game alt+n Up Right Down Return
sleep 1
check_side_window "Rules of the game — Pelmo"
check_side_window "Lessons — Pelmo"
close_game

start_game # in English, the choice kept
keys_to_game F1
check_side_window "Rules of the game — Pelmo"
keys_to_game alt+l
check_side_window "Lessons — Pelmo"
close_game
finish
