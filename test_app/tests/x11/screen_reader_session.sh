#!/bin/sh
# The program as a screen reader meets it, on this run's own X server and session bus (under
# x_session.sh and dbus-run-session): assistive technology is said to be on, the program
# starts, and the client reads and drives it over AT-SPI; then once more with a screen reader
# that starts after the program. The clients' status is the script's.
#   sh screen_reader_session.sh path/to/velmorin
set -u
program=$1
here=$(dirname "$0")

# What a screen reader does as it starts: the accessibility bus's launcher comes up on the
# session bus, and assistive technology is on.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || exit 1

# Debian's python, which has the AT-SPI bindings whatever python comes first on the path.
client() {
    "$program" &
    pid=$!
    /usr/bin/python3 "$here/screen_reader_client.py" "$@" "$pid"
    status=$?
    # The client ends the program with Cancel; one still there after 30 s has failed anyway.
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null && status=1
    wait "$pid" 2>/dev/null
    return $status
}
client || exit 1
# A screen reader that starts after the program.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:false >/dev/null || exit 1
client --later
