#!/bin/bash
# Runs a test program under a headless Weston of its own, as on a Wayland
# desktop: a fresh runtime folder (0700), a socket name of its own and no
# weston.ini, so that several of these run side by side and none meets a
# real desktop or its settings.
#
#   under_weston.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS...]
#
# Exits with the program's status; 77 (skipped) with the reason when Weston
# is missing or does not start. Weston runs as root too, without a seat.
set -u

size=$1
shift
if ! command -v weston >/dev/null; then
    echo "skipped: weston is not installed"
    exit 77
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/weston-test.XXXXXX") || exit 1
chmod 0700 "$runtime"
socket="test-weston-$$"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --width="${size%x*}" --height="${size#*x}" \
    --socket="$socket" --idle-time=0 --no-config --log="$runtime/weston.log" </dev/null &
weston_pid=$!

stop_weston() {
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap stop_weston EXIT

for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "skipped: weston did not start:"
        tail -n 20 "$runtime/weston.log"
        exit 77
    fi
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "skipped: weston made no socket within 10 s"
    exit 77
fi

# A headless Weston has no seat, and Qt's own client of the text input
# protocol Weston offers dereferences the missing seat at the first key
# typed into a field: the compose input method instead, as in an X11
# session without an input method. Desktops have a seat.
unset DISPLAY
run() {
    QT_IM_MODULE=compose XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
}
# Qt 6.4's Wayland client now and then fails in its own threads while
# windows close, never in the program's code: it aborts in libwayland
# ("wl_proxy_unref: Assertion `proxy->refcount > 0' failed", once in some
# thirty runs), or its event thread wakes a frame callback's wait on a
# window already destroyed ("QWaitCondition::wakeAll(): mutex lock
# failure", then a crash with QWaylandWindow::handleFrameCallback on the
# stack). Such a run, and only such a run, is made once more; its output
# stays in the log.
output="$runtime/output.txt"
run "$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -qE "wl_proxy_unref: Assertion|QWaitCondition::wakeAll\(\): mutex lock failure" "$output"; then
    echo "Qt's Wayland client failed in its own threads; running once more"
    run "$@"
    status=$?
fi
exit "$status"
