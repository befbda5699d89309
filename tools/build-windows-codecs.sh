#!/usr/bin/env bash
# Builds the image codecs that JUCE's Windows graphics code links (libpng and libjpeg-turbo)
# for x86_64-w64-mingw32 from Debian's own source packages, into a prefix the Windows build
# reads (zlib comes built from libz-mingw-w64-dev). Debian ships both libraries for Linux only.
#
# The sources come through `apt-get source` with a deb-src list of this script's own, made
# from the Debian archives the machine already uses: the machine's apt sources and package
# lists stay as they are. A finished prefix is kept; the script costs nothing until the
# toolchain or this recipe changes.
#
#   tools/build-windows-codecs.sh [prefix]   (default: $KOVRA_WINDOWS_CODECS, else the cache folder)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
prefix="${1:-${KOVRA_WINDOWS_CODECS:-${XDG_CACHE_HOME:-$HOME/.cache}/kovra/mingw-w64-codecs}}"
toolchain="$here/../cmake/MinGW-w64-x86_64.cmake"
stamp="$prefix/.kovra-codecs"

key="$(cat "$0" "$toolchain" | sha256sum | cut -d' ' -f1) $(x86_64-w64-mingw32-gcc-posix -dumpversion)"
if [ -f "$stamp" ] && [ "$(head -n1 "$stamp")" = "$key" ]; then
    exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "building libpng and libjpeg-turbo for Windows into $prefix"

# deb-src lines for every Debian archive the machine takes packages from.
apt="$work/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
apt-cache policy | awk '
    /^ *[0-9]+ [a-z]+:\/\/.* Packages$/ { uri = $2; split ($3, sc, "/"); getline;
        if ($0 ~ /o=Debian,/) print "deb-src " uri " " sc[1] " " sc[2] }' | sort -u > "$apt/sources.list"
if [ ! -s "$apt/sources.list" ]; then
    echo "no Debian archive in the machine's apt sources to take the codec sources from" >&2
    exit 1
fi
own=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
     -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)")
apt-get "${own[@]}" -q update > "$work/update.log" || { cat "$work/update.log" >&2; exit 1; }
(cd "$work" && apt-get "${own[@]}" -q source libpng1.6 libjpeg-turbo > source.log) || { cat "$work/source.log" >&2; exit 1; }

rm -rf "$prefix"
mkdir -p "$prefix"
build() { # <source folder> <cmake options...>
    local src="$1"; shift
    cmake -S "$src" -B "$src/build-mingw" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" > "$src.log" 2>&1 \
        && cmake --build "$src/build-mingw" -j 4 >> "$src.log" 2>&1 \
        && cmake --install "$src/build-mingw" >> "$src.log" 2>&1 \
        || { tail -n 40 "$src.log" >&2; exit 1; }
}
png="$(echo "$work"/libpng1.6-*/)"
jpeg="$(echo "$work"/libjpeg-turbo-*/)"
build "${png%/}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF
build "${jpeg%/}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF

# JUCE's JPEG reader asks for the library's internals, which are not installed.
cp "$jpeg/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h inside a namespace of its own and names the library's `boolean`
# there; the Windows jconfig.h leaves the typedef out once <rpcndr.h> declared one globally.
# Declaring the same type again is harmless, so it is always declared.
sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* always: the same type as rpcndr.h declares */|' "$prefix/include/jconfig.h"
grep -q 'typedef unsigned char boolean;' "$prefix/include/jconfig.h"

{
    echo "$key"
    basename "$png"
    basename "$jpeg"
} > "$stamp"
