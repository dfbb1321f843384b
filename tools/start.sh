#!/usr/bin/env bash
# Builds the program and starts it in the current folder, where it keeps
# its score file zsm1.pkl. The build's messages go to standard error, so that
# standard output carries only the program's listings.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/install-deps.sh" >&2
cmake -S "$here" -B "$here/build" -G Ninja -DCHENGZHANG_TESTS=OFF -DCHENGZHANG_BENCH=OFF >&2
cmake --build "$here/build" --target chengzhang >&2
exec "$here/build/bin/chengzhang"
