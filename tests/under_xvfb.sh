#!/bin/bash
# Runs a test program on an X server of its own (Xvfb, 1280x800), as the
# program meets X11 desktops. No window manager runs there: the program is
# told so by CHENGZHANG_NO_WINDOW_MANAGER, so that its cases that need one
# skip.
#
#   under_xvfb.sh PROGRAM [ARGUMENTS...]
#
# Exits with the program's status; 77 (skipped) with the reason when Xvfb
# is missing or does not start.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if ! command -v Xvfb >/dev/null; then
    echo "skipped: Xvfb is not installed"
    exit 77
fi
source "$here/tools/virtual-display.sh"
start_virtual_display || { echo "skipped: the virtual X server did not start"; exit 77; }
QT_QPA_PLATFORM=xcb CHENGZHANG_NO_WINDOW_MANAGER=1 "$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit "$status"
