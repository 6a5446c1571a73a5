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

# Checks the frame of the visible window titled <title> (its X name may lack the " — Pelmo" the
# title bar shows; waiting for it up to [seconds], 10): whole on the screen, off the main
# window's frame, its top level with the main window's (where the rule puts a window beside it;
# a frame placed as if it were the client area would sit a title bar lower).
check_side_window() {
    local main side fx fy fw fh mx my mw mh _
    read -r mx my mw mh <<<"$(frame_geometry)"
    main=$window
    # Asked again and again rather than with --sync, which may miss a window mapped meanwhile.
    for _ in $(seq $((${2:-10} * 4))); do
        side=$(xdotool search --onlyvisible --name "^$1( — Pelmo)?\$" 2>/dev/null | head -n 1)
        [ -n "$side" ] && break
        sleep 0.25
    done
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
    [ "$fy" -eq "$my" ] || fail "'$1': the frame's top is at $fy, the main window's at $my"
}

# A turn of White's and one of Black's, clicked on the board of a 560 x 420 window whose frame
# is at 10 10: from one square diagonally forward.
play_two_turns() {
    local turn
    for turn in "86 375 136 325" "136 125 86 175"; do
        read -r fromx fromy tox toy <<<"$turn"
        xdotool mousemove "$fromx" "$fromy" click 1 sleep 0.3 mousemove "$tox" "$toy" click 1 \
            sleep 0.3 key Return sleep 0.5
    done
}

# Gives the main window the keys, then presses them.
keys_to_game() {
    timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.3
    done
}

start_desktop $width $height
prepare_folder "560 420" "10 10"
start_game
# The review from the menu alone (Hra, the item above the last) opens the move list.
play_two_turns
keys_to_game alt+h Up Up Return
check_side_window "Priebeh hry" 60 # the first review waits for the endgame database
keys_to_game F1
check_side_window "Pravidlá hry"
keys_to_game alt+c
check_side_window "Cvičenia"
# Settings, the language submenu (the last item), English.
keys_to_game alt+n Up Right Down Return
sleep 1
check_side_window "Rules of the game"
check_side_window "Lessons"
close_game

start_game # in English, the choice kept
keys_to_game F1
check_side_window "Rules of the game"
keys_to_game alt+l
check_side_window "Lessons"
close_game
finish
