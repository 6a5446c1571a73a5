#!/usr/bin/env bash
# The main window's size and place under a real window manager (openbox on Xvfb): what the
# settings file says is where the window opens, what the window really has is what is saved,
# and the window always fits the screen.
# Usage: window_manager.sh <game executable> <source dir> <case>
set -uo pipefail
game=$(readlink -f -- "$1")
source_dir=$2
case_name=$3
# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"

case $case_name in
unmoved)
    # A start then a close, with nothing done to the window, saves exactly what was read.
    start_desktop 1280 1024
    for geometry in "560 420|100 100" "700 560|10 10" "660 520|0 0" "960 820|250 30"; do
        prepare_folder "${geometry%|*}" "${geometry#*|}"
        start_game
        close_game
        [ "$(saved_line 6)|$(saved_line 7)" = "$geometry" ] \
            || fail "opened with '$geometry', saved '$(saved_line 6)|$(saved_line 7)'"
    done
    ;;
creep)
    # Each session drags the corner 30 pixels to the right; the frame must stay where it was.
    start_desktop 1280 1024
    prepare_folder "560 420" "100 100"
    for session in 1 2 3; do
        start_game
        read -r fx fy _ <<<"$(frame_geometry)"
        [ "$fx $fy" = "100 100" ] || fail "session $session: the frame opened at $fx $fy, not 100 100"
        drag_corner 30 0
        read -r fx fy _ <<<"$(frame_geometry)"
        [ "$fx $fy" = "100 100" ] || fail "session $session: after the drag the frame is at $fx $fy"
        close_game
        expected_width=$((560 + 30 * session))
        [ "$(saved_line 6)" = "$expected_width $((expected_width - 140))" ] \
            || fail "session $session: saved size '$(saved_line 6)', expected $expected_width wide"
        [ "$(saved_line 7)" = "100 100" ] || fail "session $session: saved place '$(saved_line 7)'"
    done
    ;;
corrected_size)
    # A stored size that the square-board rule corrects still opens at the stored place.
    start_desktop 1280 1024
    prepare_folder "700 420" "10 10"
    start_game
    read -r fx fy _ <<<"$(frame_geometry)"
    [ "$fx $fy" = "10 10" ] || fail "the frame opened at $fx $fy, not 10 10"
    close_game
    [ "$(saved_line 6)" = "700 560" ] || fail "saved size '$(saved_line 6)', expected 700 560"
    [ "$(saved_line 7)" = "10 10" ] || fail "saved place '$(saved_line 7)', expected 10 10"
    ;;
maximised)
    # Maximised on a laptop screen the window keeps a square board and fits the screen.
    start_desktop 1366 768
    prepare_folder "560 420" "10 10"
    start_game
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    settle
    read -r fx fy fw fh <<<"$(frame_geometry)"
    [ "$fy" -ge 0 ] && [ $((fy + fh)) -le 768 ] \
        || fail "maximised frame $fw x $fh at $fx $fy does not fit the 768-pixel screen"
    close_game
    read -r width height <<<"$(saved_line 6)"
    [ $((width - height)) -eq 140 ] || fail "saved size $width x $height has no square board"
    [ "$height" -le 768 ] || fail "saved height $height is taller than the screen"
    [ "$height" -ge 700 ] || fail "saved height $height is not the largest that fits"
    ;;
extreme_place)
    # Places far off every screen (the largest and smallest integers) open the window on the
    # screen, and the file then keeps where the window really was.
    start_desktop 1280 1024
    for place in "2147483647 2147483647" "-2147483648 -2147483648" "-5000 900"; do
        prepare_folder "560 420" "$place"
        start_game
        read -r fx fy fw fh <<<"$(frame_geometry)"
        [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1280 ] && [ $((fy + fh)) -le 1024 ] \
            || fail "from '$place' the frame is at $fx $fy ($fw x $fh), off the screen"
        close_game
        [ "$(saved_line 7)" = "$fx $fy" ] \
            || fail "from '$place' saved '$(saved_line 7)', but the frame was at $fx $fy"
    done
    ;;
*)
    die "unknown case $case_name"
    ;;
esac
finish
