# Sourced by scripts that need an X server: start_virtual_display starts
# Xvfb on a free display number, exports DISPLAY and sets xvfb_pid (the
# caller ends it), and fails when the server does not come up.
start_virtual_display() {
    local number=90
    while [[ -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:$number
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "the virtual X server did not start" >&2
    return 1
}
