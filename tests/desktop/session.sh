# shellcheck shell=bash
# Helpers of the window-manager tests; sourced, not run. Each test gets a virtual X screen
# (Xvfb) of a given size with openbox managing it, and plays whole sessions of the game there:
# start with a given settings file, do something to the window as a person would, close it with
# the close box, and read what the game saved.

for tool in Xvfb openbox xdotool wmctrl xprop xwininfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian packages xvfb, openbox, xdotool, wmctrl, x11-utils)"
        exit 77
    fi
done

# The scratch folder, fail and finish are the install tests' own.
# shellcheck source=../install/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../install/common.sh"
xvfb_pid=
wm_pid=
game_pid=
stop_all() {
    local pid
    for pid in "$game_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf -- "$scratch"
}
trap stop_all EXIT

die() {
    echo "ERROR: $*" >&2
    [ -f "$scratch/game.log" ] && sed 's/^/game: /' "$scratch/game.log" >&2
    exit 1
}

# Starts Xvfb with a screen of <width>x<height> on a free display and openbox on it.
start_desktop() {
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$scratch/display" \
        2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    local _
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    [ -s "$scratch/display" ] || die "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    DISPLAY=:$(head -n 1 "$scratch/display")
    export DISPLAY
    unset WAYLAND_DISPLAY
    # openbox with its default configuration, not whatever the machine's user has. A display
    # that has only just come up may refuse the first connection; openbox is tried again then.
    local attempt
    for attempt in 1 2 3; do
        HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config openbox \
            >"$scratch/openbox.log" 2>&1 &
        wm_pid=$!
        for _ in $(seq 100); do
            wmctrl -m >/dev/null 2>&1 && return 0
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        sleep 0.5
    done
    die "openbox did not start: $(cat "$scratch/openbox.log")"
}

# The game's folder: the repository's pictures and the given settings file (or none).
# Usage: prepare_folder <width height> <left top>    or    prepare_folder -
prepare_folder() {
    mkdir -p -- "$scratch/game" "$scratch/home"
    ln -sfn -- "$source_dir/obr" "$scratch/game/obr"
    rm -f -- "$scratch/game/nastavenia.kpr"
    [ "$1" = - ] && return 0
    printf '1\r\nTRUE\r\nTRUE\r\nTRUE\r\nTRUE\r\n%s\r\n%s\r\n' "$1" "$2" >"$scratch/game/nastavenia.kpr"
}

# Starts the game and waits until openbox has framed its window and it is at rest.
start_game() {
    (cd "$scratch/game" && HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config \
        XDG_DATA_HOME=$scratch/home/.local/share QT_QPA_PLATFORM=xcb exec "$game") \
        >"$scratch/game.log" 2>&1 &
    game_pid=$!
    # The sanitizer build starts many times slower, and slower still while the suite's heaviest
    # tests run beside it: a minute, within the test's own two.
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Pelmo$' 2>/dev/null | head -n 1)
    [ -n "$window" ] || die "the game window did not appear"
    local _
    for _ in $(seq 50); do
        xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
        sleep 0.1
    done
    settle
}

# Waits until the window's frame geometry has stayed the same for a moment.
settle() {
    local previous="" current _
    for _ in $(seq 40); do
        sleep 0.15
        current=$(frame_geometry)
        [ -n "$current" ] && [ "$current" = "$previous" ] && return 0
        previous=$current
    done
}

# The frame's left, top, width and height on the screen, from the client's place (xwininfo;
# xdotool counts the frame twice) and the frame extents openbox publishes.
frame_geometry() {
    local extents info x y w h left right top bottom
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    info=$(xwininfo -id "$window" 2>/dev/null) || return 0
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    [ -n "$x" ] || return 0
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Drags the frame's bottom-right corner by <dx> <dy> with the mouse, as a person resizes.
drag_corner() {
    local fx fy fw fh
    read -r fx fy fw fh <<<"$(frame_geometry)"
    local cx=$((fx + fw - 2)) cy=$((fy + fh - 2))
    xdotool mousemove "$cx" "$cy" sleep 0.2 mousedown 1 sleep 0.2
    local step
    for step in 1 2 3 4 5; do
        xdotool mousemove "$((cx + $1 * step / 5))" "$((cy + $2 * step / 5))" sleep 0.1
    done
    xdotool mouseup 1
    settle
}

# Closes the window with the close box (the window manager asks the game to close) and waits
# for the game to end.
close_game() {
    wmctrl -i -c "$window" || die "wmctrl could not close the window"
    local _
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && die "the game did not end after its window was closed"
    wait "$game_pid" 2>/dev/null
    game_pid=
}

# Line <n> of the saved settings file, without its line end.
saved_line() {
    sed -n "$1p" "$scratch/game/nastavenia.kpr" | tr -d '\r'
}
