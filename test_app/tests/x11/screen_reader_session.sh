#!/bin/sh
# The program as a screen reader meets it, on this run's own X server and session bus (under
# x_session.sh and dbus-run-session): assistive technology is said to be on, the program
# starts, and the client reads and drives it over AT-SPI. The client's status is the script's.
#   sh screen_reader_session.sh path/to/velmorin
set -u
program=$1
here=$(dirname "$0")

# What a screen reader does as it starts: the accessibility bus's launcher comes up on the
# session bus, and assistive technology is on.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || exit 1

"$program" &
pid=$!
# Debian's python, which has the AT-SPI bindings whatever python comes first on the path.
/usr/bin/python3 "$here/screen_reader_client.py" "$pid"
status=$?
# The client ends the program with Cancel; one that is still there has failed anyway.
sleep 0.2
kill "$pid" 2>/dev/null && status=1
wait "$pid" 2>/dev/null
exit $status
