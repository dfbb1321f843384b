#!/usr/bin/env bash
# Builds, once, everything the Windows build links against, from Debian's
# source packages and mingw-w64: Qt 6.4.2 (Core, Gui, Widgets, PrintSupport,
# Test, the windows and offscreen platforms, the windowsvista style), GMP with
# gmpxx, libzip, libxlsxwriter, freexl over a small iconv of the program's own,
# and GoogleTest. Qt goes into one cache folder and the libraries into
# another, each named for its inputs (the compiler's version, the toolchain
# file, the steps that build it), so that changing a library's build does not
# cost Qt's 150 CPU-minutes again.
#   bash tools/windows/toolchain.sh            build what is missing; print both folders
#   bash tools/windows/toolchain.sh --where    print the folders it would use
#   bash tools/windows/toolchain.sh --cached   exit 0 only when both are complete
# The folders are printed as one CMake list: "qt-folder;libraries-folder".
#   bash tools/windows/toolchain.sh qt gmp ... build only these parts (for working on one)
# CHENGZHANG_WINDOWS_CACHE moves the cache (default /var/cache/chengzhang).
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${CHENGZHANG_WINDOWS_CACHE:-/var/cache/chengzhang}
jobs=${CHENGZHANG_JOBS:-$(nproc)}
parts=(gmp libzip xlsxwriter iconv freexl googletest qt)

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

install_packages() {
    local wanted=(
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        libz-mingw-w64-dev m4 make dpkg-dev cmake ninja-build
        qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    ) missing=() p status
    for p in "${wanted[@]}"; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        [[ "$status" == "install ok installed" ]] || missing+=("$p")
    done
    [[ ${#missing[@]} -eq 0 ]] && return
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

compiler_version() {
    dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null || echo none
}

host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix

deb_src_list=/etc/apt/sources.list.d/chengzhang-debian-src.sources
ensure_deb_src() {
    if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        "${sudo[@]}" tee "$deb_src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
        "${sudo[@]}" apt-get update -qq
    fi
}

# Unpacks Debian's source package (its patches applied) into the work folder
# and prints where; the downloads are kept for the next cache.
unpack() {
    local package=$1 dest="$work/src-$1"
    if [[ ! -d $dest ]]; then
        if ! ls "$sources/${package}"_*.dsc >/dev/null 2>&1; then
            ensure_deb_src
            (cd "$sources" && apt-get source --download-only "$package" >&2)
        fi
        dpkg-source --no-check -x "$(ls "$sources/${package}"_*.dsc | head -n1)" "$dest.part" >&2
        mv "$dest.part" "$dest"
    fi
    echo "$dest"
}

cmake_cross() {
    local src=$1 build=$2
    shift 2
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >&2
    cmake --build "$build" -j "$jobs" >&2
    cmake --install "$build" >&2
}

build_gmp() {
    local src
    src=$(unpack gmp)
    # Debian's tarball leaves out the manual; configure still names its Makefile.
    mkdir -p "$src/doc"
    [[ -f $src/doc/Makefile.in ]] || printf 'all:\ninstall:\ncheck:\nclean:\ndistclean:\n' >"$src/doc/Makefile.in"
    rm -rf "$work/build-gmp" && mkdir -p "$work/build-gmp"
    (cd "$work/build-gmp" &&
        "$src/configure" --host=$host --prefix="$prefix" --enable-cxx --disable-shared --enable-static \
            CC=$cc CXX=$cxx CFLAGS=-O2 CXXFLAGS=-O2 >&2 &&
        make -j "$jobs" >&2 && make install >&2)
}

build_libzip() {
    cmake_cross "$(unpack libzip)" "$work/build-libzip" -DBUILD_SHARED_LIBS=OFF \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF \
        -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

build_xlsxwriter() {
    cmake_cross "$(unpack libxlsxwriter)" "$work/build-xlsxwriter" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF
}

build_iconv() {
    mkdir -p "$work/build-iconv" "$prefix/include" "$prefix/lib"
    $cc -O2 -Wall -Wextra -Werror -c "$here/iconv/iconv.c" -o "$work/build-iconv/iconv.o"
    $host-ar rcs "$prefix/lib/libiconv.a" "$work/build-iconv/iconv.o"
    cp "$here/iconv/iconv.h" "$here/iconv/localcharset.h" "$prefix/include/"
}

build_freexl() {
    local src
    src=$(unpack freexl)
    rm -rf "$work/build-freexl" && mkdir -p "$work/build-freexl"
    (cd "$work/build-freexl" &&
        "$src/configure" --host=$host --prefix="$prefix" --disable-shared --enable-static \
            CC=$cc CFLAGS=-O2 CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" >&2 &&
        make -j "$jobs" >&2 && make install >&2)
}

build_googletest() {
    cmake_cross "$(unpack googletest)" "$work/build-googletest" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
        -Dgtest_disable_pthreads=OFF
}

build_qt() {
    # Debian's tarball has no wintab (so no tablet events) and its cross patch
    # would build the Android deployment tool.
    cmake_cross "$(unpack qt6-base)" "$work/build-qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_androiddeployqt=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
        -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_sql=OFF -DFEATURE_testlib=ON -DFEATURE_printsupport=ON \
        -DFEATURE_gui=ON -DFEATURE_widgets=ON
}

# A folder's name: a digest of what goes into it.
cache_key() {
    { compiler_version; cat "$here/mingw.cmake"; declare -f unpack cmake_cross "$@"; } | sha256sum | cut -c1-16
}
iconv_key() {
    cat "$here"/iconv/* | sha256sum | cut -c1-16
}
qt_prefix="$cache/windows-qt-$(cache_key build_qt)"
libs_prefix="$cache/windows-libs-$(cache_key build_gmp build_libzip build_xlsxwriter build_iconv build_freexl \
    build_googletest)-$(iconv_key)"
prefixes="$qt_prefix;$libs_prefix"
case "${1:-}" in
    --where) echo "$prefixes"; exit 0 ;;
    --cached) [[ -f $qt_prefix/complete && -f $libs_prefix/complete ]]; exit ;;
esac
if [[ -f $qt_prefix/complete && -f $libs_prefix/complete && $# -eq 0 ]]; then
    echo "$prefixes"
    exit 0
fi

install_packages
sources="$cache/sources"
mkdir -p "$sources"
export CHENGZHANG_WINDOWS_PREFIX="$prefixes"

prefix_of() {
    [[ $1 == qt ]] && echo "$qt_prefix" || echo "$libs_prefix"
}

wanted=("$@")
[[ ${#wanted[@]} -gt 0 ]] || wanted=("${parts[@]}")
for part in "${wanted[@]}"; do
    [[ " ${parts[*]} " == *" $part "* ]] || { echo "unknown part: $part (parts: ${parts[*]})" >&2; exit 2; }
    prefix=$(prefix_of "$part")
    work="$prefix.work"
    mkdir -p "$prefix" "$work"
    [[ -f $work/$part.done ]] && continue
    echo "== building $part for Windows" >&2
    start=$SECONDS
    "build_$part"
    touch "$work/$part.done"
    echo "== $part done in $((SECONDS - start)) s" >&2
done
for part in "${parts[@]}"; do
    [[ -f "$(prefix_of "$part").work/$part.done" ]] || exit 0
done
for prefix in "$qt_prefix" "$libs_prefix"; do
    touch "$prefix/complete"
    rm -rf "$prefix.work"
done
echo "$prefixes"
