#!/usr/bin/env bash
# The README's pictures of the chart window's "成长" and "明细" over a
# made-up term of the built-in roster (docs/growth-view.png,
# docs/details-view.png), taken on a virtual X server. Run after a build in
# build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/virtual-display.sh"
trap 'kill ${program:+"$program"} ${xvfb_pid:+"$xvfb_pid"} 2>/dev/null' EXIT
start_virtual_display

# shot VIEW PICTURE: the window showing VIEW, pictured once it is up.
shot() {
    "$here/build/bin/term_window" "$here/scores/roster.txt" "$1" &
    program=$!
    local window=''
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -n 1) || true
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || { echo "no chart window" >&2; exit 1; }
    sleep 1
    import -window root "$2"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=''
}
shot 成长 "$here/docs/growth-view.png"
shot 明细 "$here/docs/details-view.png"
