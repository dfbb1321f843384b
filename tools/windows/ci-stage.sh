#!/usr/bin/env bash
# CI's Windows stage: the program and its tests built for Windows, the tests
# run under wine, the installer and the portable zip checked, a lesson used
# end to end. With the toolchain cached (tools/windows/toolchain.sh) it adds
# a few minutes. Without it, the toolchain is built when the time left
# allows (Qt alone takes about 150 CPU-minutes); otherwise the stage says
# plainly that it was not run and why, and CI goes on.
#   bash tools/windows/ci-stage.sh SECONDS_LEFT
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
left=${1:-0}
cores=$(nproc)
# The toolchain's CPU time spread over the cores, and ten minutes for the
# rest of the stage.
needed=$((150 * 60 / cores + 10 * 60))
if ! bash "$here/toolchain.sh" --cached; then
    if ((needed > left)); then
        echo "Windows stage NOT RUN: the Windows toolchain is not cached in $(bash "$here/toolchain.sh" --where)" \
            "and building it would take about $((needed / 60)) minutes on $cores cores, with $((left / 60)) left." \
            "Run 'bash tools/windows/toolchain.sh' once on this machine to cache it."
        exit 0
    fi
    echo "Windows stage: building the toolchain (about $((needed / 60 - 10)) minutes on $cores cores)"
fi
start=$SECONDS
bash "$here/check.sh"
build=${CHENGZHANG_WINDOWS_BUILD:-$root/build-windows}
bash "$here/check-installer.sh" "$build/stage"
bash "$here/check-lesson.sh" "$build/stage" "$root/build/bin/chengzhang" "$build/screenshots"
echo "Windows stage passed in $((SECONDS - start)) s; screenshots in $build/screenshots"
