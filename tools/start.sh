#!/usr/bin/env bash
# Builds the program and starts it in the current folder, where it keeps
# its score file zsm1.pkl.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCHENGZHANG_TESTS=OFF -DCHENGZHANG_BENCH=OFF >/dev/null
cmake --build "$here/build" --target chengzhang
exec "$here/build/bin/chengzhang"
