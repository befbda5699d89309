#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kovra needs, then the Windows build's
# codecs (build-windows-codecs.sh); a no-op when all are present. Runs apt-get update first,
# because a fresh machine's package lists are empty or old.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache python3
    clang-14 libclang-rt-14-dev
    juce-modules-source juce-tools
    googletest libgtest-dev libbenchmark-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    # The editor: its fonts, and the Standalone's window on a virtual display.
    fonts-dejavu-core xvfb x11-utils x11-apps twm xdotool
    # The Windows build: MinGW-w64 with its zlib, Wine to run the tests, dpkg-dev for the
    # codec sources.
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev libz-mingw-w64-dev wine wine64 dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

"$(dirname "$0")/build-windows-codecs.sh"
