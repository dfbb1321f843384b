#!/usr/bin/env bash
# Builds the program for 64-bit Windows against the cached toolchain
# (tools/windows/toolchain.sh, which builds it first where it is missing),
# then gathers what the program needs beside it into one folder:
# build-windows/stage, from which the installer and the portable zip are made.
#   bash tools/windows/build.sh            the program, its tests and the stage
#   CHENGZHANG_WINDOWS_BUILD=DIR           another build folder
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${CHENGZHANG_WINDOWS_BUILD:-$root/build-windows}
jobs=${CHENGZHANG_JOBS:-$(nproc)}

source "$here/debian-packages.sh"
install_missing imagemagick
prefixes=$(bash "$here/toolchain.sh")
qt_prefix=${prefixes%%;*}
libs_prefix=${prefixes#*;}
export CHENGZHANG_WINDOWS_PREFIX="$prefixes"
# Only the Windows libraries' descriptions, never the host's.
export PKG_CONFIG_LIBDIR="$libs_prefix/lib/pkgconfig"
export PKG_CONFIG_SYSROOT_DIR=

# The roster generator runs during the build, so it is built for this
# computer first.
host_build="$build/host-tools"
cmake -S "$root" -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCHENGZHANG_TESTS=OFF -DCHENGZHANG_BENCH=OFF >&2
cmake --build "$host_build" --target roster_generator -j "$jobs" >&2

# The program's folder holds everything: the programs at its top (the
# install's bin is "."), the modules and the .xls helper in lib/chengzhang.
# The tests are built too (CHENGZHANG_WINDOWS_TESTS=OFF leaves them out);
# CTest runs them under wine through wine-test.sh (tools/windows/check.sh).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw.cmake" -DCMAKE_INSTALL_BINDIR=. \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_PREFIX_PATH="$prefixes" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCHENGZHANG_ROSTER_GENERATOR="$host_build/tools/roster_generator/roster_generator" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/bin/bash;$here/wine-test.sh" \
    -DCHENGZHANG_WERROR=ON -DCHENGZHANG_TESTS=${CHENGZHANG_WINDOWS_TESTS:-ON} -DCHENGZHANG_BENCH=OFF >&2
cmake --build "$build" -j "$jobs" >&2
bash "$here/stage.sh" "$build" "$qt_prefix" "$build/stage"
echo "$build"
