#!/usr/bin/env bash
# Builds the program and starts it in the current folder, where it keeps
# its score file zsm1.pkl. The build's messages go to standard error, so that
# standard output carries only the program's listings.
#   bash tools/start.sh                  the built-in roster, in build/
#   bash tools/start.sh --roster FILE [--school NAME] [--keep-order]
#       a names file tried out before it is packaged, in build-class-try/
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/class-options.sh"
usage="用法：bash tools/start.sh [--roster 名单文件 [--school 学校名称] [--keep-order]]"
parse_class_options "$@" || { echo "$usage" >&2; exit 2; }
if [[ -n $class_name || -n $class_id ]]; then
    echo "--class 和 --id 只用于 tools/package.sh" >&2; echo "$usage" >&2; exit 2
fi
build="$here/build"
if [[ -n $roster ]]; then
    build="$here/build-class-try"
elif [[ -n $school || $keep_order == ON ]]; then
    echo "--school 和 --keep-order 要和 --roster 一起用" >&2; exit 2
fi
"$here/tools/install-deps.sh" >&2
cmake -S "$here" -B "$build" -G Ninja -DCHENGZHANG_TESTS=OFF -DCHENGZHANG_BENCH=OFF "${cmake_class_options[@]}" >&2
cmake --build "$build" --target chengzhang >&2
exec "$build/bin/chengzhang"
