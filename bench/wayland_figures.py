#!/usr/bin/env python3
"""Whole-program figures on a Wayland compositor, beside the same program's X11 window and beside
other programs (the GTK and Qt peers run natively on the same weston).

    python3 bench/wayland_figures.py build/bench/frame_watch RUNS NAME=COMMAND...

Starts an Xvfb of its own with weston nested in it (as the wayland tests do: its own socket, a
private runtime folder, pixman, no panel, no animations) and weston's Xwayland, started before
the first run as a desktop has it, and runs each program RUNS times. A NAME starting with x11:
runs on the Xvfb itself (no weston between), every other on weston; "{xwayland}" in a command is
Xwayland's display, so an X11 program goes through the same compositor as the Wayland ones. For
each run: exec to the first whole frame (frame_watch: the screen read every few milliseconds until
it settles, the first read of the final picture), the resident memory once idle, the wake-ups
(context switches) over 5 idle seconds with the window focused and with another window focused
(weston-flower, a still picture, takes the keyboard on weston; on the bare Xvfb the window is
unfocused until xdotool focuses it), and the bytes the program writes (to the compositor or the X
server, as strace sees its write, writev and sendmsg; pixels go through shared memory) for one
Up key. Prints the medians as a Markdown table.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from program_figures import status_field, switches  # beside this script

WIDTH, HEIGHT = 800, 600


# libwayland sends with sendmsg, which /proc's wchar does not count: strace tells each call's bytes.
def bytes_for_up(pid):
    with tempfile.NamedTemporaryFile(mode="r") as trace:
        tracer = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=write,writev,sendmsg", "-o", trace.name,
                                   "-p", str(pid)], stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Up"], check=True)
        time.sleep(0.5)
        tracer.terminate()
        tracer.wait()
        total = 0
        for line in trace:
            result = line.rsplit("=", 1)[-1].split()
            if result and result[0].isdigit():
                total += int(result[0])
        return total


def start_servers(folder):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{WIDTH + 100}x{HEIGHT + 100}x24",
                             "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 16).decode().strip()
    os.close(read)
    os.environ["DISPLAY"] = ":" + number
    os.environ["XDG_RUNTIME_DIR"] = folder
    with open(os.path.join(folder, "weston.ini"), "w") as ini:
        ini.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff203040\n"
                  "locking=false\nanimation=none\nstartup-animation=none\n")
    socket = f"velmorin-figures-{os.getpid()}"
    weston = subprocess.Popen(["weston", "--backend=x11-backend.so", f"--socket={socket}", "--use-pixman",
                               f"--width={WIDTH}", f"--height={HEIGHT}", "--xwayland", f"--config={folder}/weston.ini",
                               f"--log={folder}/weston.log"], stdin=subprocess.DEVNULL)
    for _ in range(500):
        if os.path.exists(os.path.join(folder, socket)):
            break
        time.sleep(0.01)
    time.sleep(0.5)  # its desktop shell paints the background
    xwayland = xwayland_display(os.path.join(folder, "weston.log"))
    # weston starts Xwayland at its first client: one that only asks, so that none is timed with it.
    subprocess.run(["xdpyinfo", "-display", xwayland], stdout=subprocess.DEVNULL, check=True)
    # The pointer enters weston's window and stays in its corner, where it covers nothing.
    subprocess.run(["xdotool", "mousemove", str(WIDTH + 50), str(HEIGHT + 50), "mousemove", str(WIDTH - 1),
                    str(HEIGHT - 1)], check=True)
    return xvfb, weston, socket, xwayland


def xwayland_display(log):
    for _ in range(500):
        with open(log) as lines:
            for line in lines:
                if "xserver listening on display" in line:
                    return line.split()[-1]
        time.sleep(0.01)
    raise RuntimeError("weston started no Xwayland")


def idle_switches(pid):
    before = switches(pid)
    time.sleep(5)
    return switches(pid) - before


def end(pid):
    os.kill(pid, signal.SIGTERM)
    time.sleep(0.2)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def one_run(watch, name, command, socket):
    environment = dict(os.environ)
    environment.pop("WAYLAND_DISPLAY", None)
    if not name.startswith("x11"):
        environment["WAYLAND_DISPLAY"] = socket
    line = subprocess.run([watch, str(WIDTH), str(HEIGHT), "300", "--"] + command, env=environment,
                          stdout=subprocess.PIPE, text=True, check=True).stdout.split()
    first, pid = float(line[0]), int(line[1])
    time.sleep(1.5)
    resident = status_field(pid, "VmRSS")
    if name.startswith("x11"):  # no window manager gives it the keyboard
        unfocused = idle_switches(pid)
        subprocess.run(["xdotool", "search", "--name", "^Velmorin$", "windowfocus"], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        focused = idle_switches(pid)
        step = bytes_for_up(pid)
    else:  # weston gives the new window the keyboard, and the next one takes it
        focused = idle_switches(pid)
        step = bytes_for_up(pid)
        taker = subprocess.Popen(["weston-flower"], env=dict(environment, WAYLAND_DISPLAY=socket),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        unfocused = idle_switches(pid)
        end(taker.pid)
        taker.wait()
    end(pid)
    return first, resident, focused, unfocused, step


def main():
    watch, runs, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    folder = tempfile.mkdtemp(prefix="velmorin-figures-")
    os.chmod(folder, 0o700)
    xvfb, weston, socket, xwayland = start_servers(folder)
    try:
        print("| program | first whole frame (ms) | resident (KB) | wake-ups in 5 s, focused | unfocused "
              "| bytes per Up |")
        print("|---|---|---|---|---|---|")
        for program in programs:
            name, command = program.replace("{xwayland}", xwayland).split("=", 1)
            results = [one_run(watch, name, command.split(), socket) for _ in range(runs)]
            medians = [statistics.median(r[i] for r in results) for i in range(5)]
            print(f"| {name} | {medians[0]:.1f} | {medians[1]:.0f} | {medians[2]:.0f} | {medians[3]:.0f} "
                  f"| {medians[4]:.0f} |", flush=True)
    finally:
        weston.terminate()
        weston.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
