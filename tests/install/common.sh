# shellcheck shell=bash
# Helpers shared by the install tests; sourced, not run.
# The tests run in parallel, each in a scratch folder of its own that is removed on exit.

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelmo-install-test.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# The application id is the name of the one desktop entry; every other file is checked
# against it, so a rename that misses one place shows up.
app_id_of() {
    local entries=("$1"/usr/share/applications/*.desktop)
    if [ ${#entries[@]} -ne 1 ] || [ ! -f "${entries[0]}" ]; then
        echo "expected exactly one desktop entry in $1/usr/share/applications" >&2
        return 1
    fi
    basename "${entries[0]}" .desktop
}

# Prints "<width> <height>" of a PNG file, or nothing when the file is not a PNG. Reads the
# signature and the IHDR chunk with od, which every system has.
png_size() {
    local bytes
    bytes=$(od -An -tu1 -N24 -- "$1" | tr -s ' \n' ' ')
    # shellcheck disable=SC2086
    set -- $bytes
    [ $# -eq 24 ] || return 0
    [ "$1 $2 $3 $4 $5 $6 $7 $8" = "137 80 78 71 13 10 26 10" ] || return 0
    [ "${13}${14}${15}${16}" = "73726882" ] || return 0 # "IHDR"
    echo "$(((${17} << 24) | (${18} << 16) | (${19} << 8) | ${20})) $(((${21} << 24) | (${22} << 16) | (${23} << 8) | ${24}))"
}

# A listing of a tree with every file's type, size, mode and time, to see whether anything in
# it was written.
tree_snapshot() {
    (cd -- "$1" && find . -printf '%y %s %m %T@ %p %l\n' | LC_ALL=C sort)
}
