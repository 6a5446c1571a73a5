# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs,
# only those that are missing, so a second run costs nothing.

pelmo_missing_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    printf '%s\n' "${missing[@]}"
}

pelmo_install() {
    local missing
    mapfile -t missing < <(pelmo_missing_packages "$@" | sed '/^$/d')
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the game needs (Qt's translation tools and python3 for the check of the
# translations among them, Qt Multimedia and its run-time library for the sounds), and the
# fonts the side panel asks for.
PELMO_BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
    qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools python3 qt6-multimedia-dev libqt6multimedia6
    libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev
    fonts-dejavu-core fonts-crosextra-carlito fonts-dancingscript fonts-urw-base35 fonts-kaushanscript)
