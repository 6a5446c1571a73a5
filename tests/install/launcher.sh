#!/usr/bin/env bash
# The launcher starts the game in the player's own folder with the installed pictures linked in,
# wherever the tree was installed, and never destroys what the player keeps there.
#
# The executable is replaced by a stub that records where it was started and with what, so the
# launcher's part is seen without a window. The staged tree is copied to a scratch folder first,
# which also shows that an installed tree still works after it is moved.
# Usage: launcher.sh <stage dir>
set -uo pipefail
stage=$1
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

root=$scratch/moved-root
cp -a -- "$stage" "$root"
launcher=$root/usr/games/pelmo
pictures=$root/usr/share/pelmo/obr
stub_log=$scratch/stub.log
cat >"$root/usr/libexec/pelmo/pelmo" <<'STUB'
#!/bin/sh
{
    echo "cwd=$(pwd -P)"
    for argument in "$@"; do echo "arg=[$argument]"; done
} >"$PELMO_STUB_LOG"
exit "${PELMO_STUB_STATUS:-0}"
STUB
before=$(tree_snapshot "$root")

# Runs the launcher with a clean environment: HOME and XDG_DATA_HOME as given ("-" leaves the
# variable unset). Remaining arguments go to the launcher.
run_launcher() {
    local home=$1 data_home=$2
    shift 2
    local environment=(PATH="$PATH" PELMO_STUB_LOG="$stub_log" PELMO_STUB_STATUS="${stub_status:-0}")
    [ "$home" = - ] || environment+=(HOME="$home")
    [ "$data_home" = - ] || environment+=(XDG_DATA_HOME="$data_home")
    rm -f -- "$stub_log"
    (cd "$scratch" && env -i "${environment[@]}" "${launcher_path:-$launcher}" "$@") \
        2>"$scratch/stderr"
}

# Checks that the stub ran in <folder> and that <folder>/obr leads to the installed pictures.
expect_started_in() {
    local case=$1 folder=$2
    if [ ! -f "$stub_log" ]; then
        fail "$case: the game was not started"
        return
    fi
    local cwd
    cwd=$(sed -n 's/^cwd=//p' "$stub_log")
    [ "$cwd" = "$(readlink -f -- "$folder")" ] || fail "$case: game started in '$cwd', not '$folder'"
    [ "$(readlink -f -- "$folder/obr")" = "$(readlink -f -- "$pictures")" ] \
        || fail "$case: $folder/obr does not lead to the installed pictures"
}

# Where the player's folder is, by HOME and XDG_DATA_HOME.
# Rows: case | HOME | XDG_DATA_HOME | expected folder
where_cases=(
    "XDG_DATA_HOME set|$scratch/h1|$scratch/data1|$scratch/data1/pelmo"
    "XDG_DATA_HOME unset|$scratch/h2|-|$scratch/h2/.local/share/pelmo"
    "XDG_DATA_HOME empty|$scratch/h3||$scratch/h3/.local/share/pelmo"
    "XDG_DATA_HOME relative is ignored|$scratch/h4|relative/data|$scratch/h4/.local/share/pelmo"
    "HOME unset, XDG_DATA_HOME set|-|$scratch/data5|$scratch/data5/pelmo"
    "folder names with spaces|$scratch/h 6|$scratch/my data 6|$scratch/my data 6/pelmo"
    "folders made on the way|$scratch/h7|$scratch/new/deeper/data7|$scratch/new/deeper/data7/pelmo"
)
for row in "${where_cases[@]}"; do
    IFS='|' read -r case home data_home folder <<<"$row"
    [ "$home" = - ] || mkdir -p -- "$home"
    run_launcher "$home" "$data_home" || fail "$case: launcher failed: $(cat "$scratch/stderr")"
    expect_started_in "$case" "$folder"
    # A second start finds everything in place and changes nothing.
    run_launcher "$home" "$data_home" || fail "$case: second start failed"
    expect_started_in "$case (second start)" "$folder"
done

# What the launcher does with an obr that is already in the player's folder.
# Each row: case | how obr is prepared | expected: relinked, or kept as the player left it.
prepare_obr() {
    local how=$1 obr=$2 elsewhere=$3
    case $how in
        broken-link) ln -s -- "$elsewhere/gone" "$obr" ;;
        link-to-empty-folder) mkdir -p -- "$elsewhere/empty" && ln -s -- "$elsewhere/empty" "$obr" ;;
        link-to-a-file) touch -- "$elsewhere/file" && ln -s -- "$elsewhere/file" "$obr" ;;
        link-to-other-pictures)
            mkdir -p -- "$elsewhere/mine" && touch -- "$elsewhere/mine/figurky.png" \
                && ln -s -- "$elsewhere/mine" "$obr" ;;
        own-folder) mkdir -p -- "$obr" && echo mine >"$obr/figurky.png" ;;
        own-empty-folder) mkdir -p -- "$obr" ;;
        own-file) echo mine >"$obr" ;;
    esac
}
obr_cases=(
    "a broken link is replaced|broken-link|relinked"
    "a link to a folder without pictures is replaced|link-to-empty-folder|relinked"
    "a link to a file is replaced|link-to-a-file|relinked"
    "a link to other pictures is the player's choice|link-to-other-pictures|kept"
    "the player's own folder is kept|own-folder|kept"
    "the player's own empty folder is kept|own-empty-folder|kept"
    "a file called obr is kept|own-file|kept"
)
index=0
for row in "${obr_cases[@]}"; do
    IFS='|' read -r case how expected <<<"$row"
    index=$((index + 1))
    data_home=$scratch/obr-case-$index
    folder=$data_home/pelmo
    mkdir -p -- "$folder" "$scratch/elsewhere-$index"
    prepare_obr "$how" "$folder/obr" "$scratch/elsewhere-$index"
    kept_before=$(tree_snapshot "$folder"; readlink -- "$folder/obr")
    run_launcher "$scratch" "$data_home" || fail "$case: launcher failed: $(cat "$scratch/stderr")"
    if [ "$expected" = relinked ]; then
        expect_started_in "$case" "$folder"
    else
        [ "$(tree_snapshot "$folder"; readlink -- "$folder/obr")" = "$kept_before" ] \
            || fail "$case: the player's obr was changed"
        grep -qx "cwd=$(readlink -f -- "$folder")" "$stub_log" 2>/dev/null \
            || fail "$case: game not started in $folder"
    fi
done

# Arguments reach the game unchanged, one by one, and its exit status comes back.
# shellcheck disable=SC2016 # '$HOME' is an argument that must not be expanded on the way
arguments=("two words" "" '*' '$HOME' "-x" "line
break")
run_launcher "$scratch" "$scratch/args" "${arguments[@]}"
printf 'arg=[%s]\n' "${arguments[@]}" >"$scratch/expected-args"
grep -v '^cwd=' "$stub_log" | diff -u "$scratch/expected-args" - >&2 \
    || fail "arguments were not passed through unchanged"
stub_status=3 run_launcher "$scratch" "$scratch/status"
status=$?
[ "$status" = 3 ] || fail "launcher returned $status for a game that exited with 3"

# Started through a link elsewhere (as a distribution might place it) or found on PATH, the launcher
# still finds the tree it belongs to.
mkdir -p -- "$scratch/links"
ln -s -- "$launcher" "$scratch/links/pelmo"
launcher_path=$scratch/links/pelmo run_launcher "$scratch" "$scratch/via-link" \
    || fail "through a link: launcher failed: $(cat "$scratch/stderr")"
expect_started_in "through a link" "$scratch/via-link/pelmo"
(
    PATH=$root/usr/games:$PATH
    launcher_path=pelmo run_launcher "$scratch" "$scratch/via-path"
) || fail "found on PATH: launcher failed: $(cat "$scratch/stderr")"
expect_started_in "found on PATH" "$scratch/via-path/pelmo"

# With no HOME and no XDG_DATA_HOME there is nowhere to keep the player's files: the launcher
# says so and does not start the game in some other folder.
if run_launcher - -; then
    fail "launcher succeeded without HOME and XDG_DATA_HOME"
fi
[ -f "$stub_log" ] && fail "game started without HOME and XDG_DATA_HOME"
[ -s "$scratch/stderr" ] || fail "no message without HOME and XDG_DATA_HOME"

# A player's folder that cannot be made is reported, and the game is not started elsewhere.
touch -- "$scratch/not-a-folder"
if run_launcher "$scratch" "$scratch/not-a-folder"; then
    fail "launcher succeeded although its folder could not be made"
fi
[ -f "$stub_log" ] && fail "game started although its folder could not be made"

# None of this wrote anything into the installed tree.
[ "$(tree_snapshot "$root")" = "$before" ] || fail "the installed tree was changed"

finish
