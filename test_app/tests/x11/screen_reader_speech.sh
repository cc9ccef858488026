#!/bin/sh
# The screen reader's run, in a process namespace of its own where one can be had (as root):
# Orca refuses to start beside another Orca of the same user, which another run on this machine
# may have, and everything the run started (Orca, speech-dispatcher, the accessibility bus) ends
# with it. Then an X server (x_session.sh) and a session bus of the run's own.
#   sh screen_reader_speech.sh path/to/x_session.sh path/to/velmorin
set -u
x_session=$1
program=$2
here=$(dirname "$0")
run="sh $x_session dbus-run-session -- /usr/bin/python3 $here/screen_reader_speech.py $program"
if unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
    exec unshare --pid --fork --mount-proc --kill-child $run
fi
exec $run
