#!/usr/bin/env bash
# Builds a Debian package and prints its path; the build's messages go to
# standard error.
#   bash tools/package.sh
#       the default program: build-deb/chengzhang_<version>_<arch>.deb
#   bash tools/package.sh --roster FILE --class NAME --id ID [--school NAME] [--keep-order]
#       a class's program, its names from FILE (one a line), its menu entry
#       "成长记录（NAME）": build-class-ID/chengzhang-ID_<version>_<arch>.deb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/class-options.sh"
usage="用法：bash tools/package.sh [--roster 名单文件 --class 班级名称 --id 班级代号 [--school 学校名称] [--keep-order]]"
parse_class_options "$@" || { echo "$usage" >&2; exit 2; }
if [[ -z $roster && -z $class_name && -z $class_id ]]; then
    [[ -z $school && $keep_order == OFF ]] || { echo "--school 和 --keep-order 要和 --roster 一起用" >&2; exit 2; }
    build="$here/build-deb"
elif [[ -n $roster && -n $class_name && -n $class_id ]]; then
    build="$here/build-class-$class_id"
else
    echo "--roster、--class 和 --id 要一起给出" >&2
    echo "$usage" >&2
    exit 2
fi
# The id names the build folder before the build checks it.
if [[ -n $class_id ]] && ! (LC_ALL=C; [[ $class_id =~ ^[a-z0-9][a-z0-9-]*$ ]]); then
    echo "--id “$class_id”：班级代号只能用小写字母、数字和“-”，并以字母或数字开头，例如 3-2" >&2
    exit 2
fi

{
    "$here/tools/install-deps.sh" --package
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DCHENGZHANG_TESTS=OFF -DCHENGZHANG_BENCH=OFF "${cmake_class_options[@]}"
    cmake --build "$build" -j "$(nproc)"
    desktop-file-validate "$build"/data/*.desktop
    appstreamcli validate --no-net "$build"/data/*.metainfo.xml
    rm -f "$build"/*.deb
    (cd "$build" && cpack -G DEB)
} >&2
ls "$build"/*.deb
