# Sourced by scripts that need an X server: start_virtual_display starts
# Xvfb, exports DISPLAY and sets xvfb_pid (the caller ends it), and fails
# when the server does not come up. Xvfb picks the free display number
# itself (-displayfd): two scripts starting at once, or a server of another
# mount namespace (whose lock files this /tmp does not show), never get the
# same number. The server never resets: by default it resets when its last
# client leaves, and a program connecting just after the readiness check
# left would find no display.
start_virtual_display() {
    local number_file number
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        # A whole line once the server listens; read fails on a part.
        if read -r number <"$number_file"; then
            export DISPLAY=:$number
            rm -f "$number_file"
            xdpyinfo >/dev/null 2>&1 && return 0
            break
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    echo "the virtual X server did not start" >&2
    return 1
}
