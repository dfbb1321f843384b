#!/usr/bin/env bash
# Installs the Debian 12 packages this project needs, only those missing.
#   tools/install-deps.sh          what building and running the program needs
#   tools/install-deps.sh --test   that, plus what the tests, benchmarks and fuzzers need
#   tools/install-deps.sh --package  that, plus what building and checking the .deb needs
set -euo pipefail

packages=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
    libgmp-dev libzip-dev libfreexl-dev libxlsxwriter-dev zlib1g-dev
    fonts-arphic-uming fonts-wqy-microhei
)
if [[ "${1:-}" == "--package" ]]; then
    packages+=(
        dpkg-dev file appstream desktop-file-utils
        xvfb xauth x11-utils xdotool xdg-user-dirs
    )
fi
if [[ "${1:-}" == "--test" ]]; then
    packages+=(
        libgtest-dev libbenchmark-dev poppler-utils
        clang libclang-rt-14-dev
        xvfb xauth x11-utils xdotool libx11-dev libxdamage-dev
        xdg-user-dirs desktop-file-utils python3-openpyxl
        acl fuse3 exfat-fuse exfatprogs fusefat dosfstools ntfs-3g
        sshfs openssh-server openssh-client
        weston qt6-wayland
    )
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
