#!/usr/bin/env python3
"""Whole-program figures of the built program, in a terminal and in a window, side by side.

    python3 bench/program_figures.py build/test_app/velmorin [RUNS]

Terminal: under a pseudo-terminal of 80 x 24 (TERM=xterm-256color, C.UTF-8), the time from exec
to the dialog's last cell written, the resident and proportional memory once idle and the shared
libraries mapped, wake-ups (context switches)
over 10 idle seconds, the bytes written for one Up key (one arrow step), and a burst of 201 keys
written at once (200 Up, then Down; median over the runs): the time to the last byte the program
writes for it and the processor time it takes. Window: the same
under an Xvfb of its own, the first figure up to the window being mapped (xdotool, looking
every few milliseconds, so a few milliseconds late), the bytes
being what the program writes to the X server (pixels go through shared memory).
"""
import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import termios
import fcntl
import time

BOTTOM_RIGHT = "┘".encode()


def proc_field(pid, file, name):
    """A number from a /proc/PID file of "name: value" lines (status, smaps_rollup); 0 without."""
    with open(f"/proc/{pid}/{file}") as lines:
        for line in lines:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return 0


def status_field(pid, name):
    return proc_field(pid, "status", name)


def written(pid):
    return proc_field(pid, "io", "wchar")


def switches(pid):
    return status_field(pid, "voluntary_ctxt_switches") + status_field(pid, "nonvoluntary_ctxt_switches")


def libraries(pid):
    """The shared libraries (and the program's modules) mapped: each path loads only its own."""
    with open(f"/proc/{pid}/maps") as maps:
        return len({line.split()[-1] for line in maps if ".so" in line.split()[-1]})


def settled(pid, idle_seconds):
    """Resident and proportional memory and the libraries mapped a second after the first screen,
    and wake-ups over the idle seconds."""
    time.sleep(1)
    rss, pss, mapped = status_field(pid, "VmRSS"), proc_field(pid, "smaps_rollup", "Pss"), libraries(pid)
    before = switches(pid)
    time.sleep(idle_seconds)
    return rss, switches(pid) - before, pss, mapped


def bytes_per_step(pid, step, count=5):
    """What the program writes for each of count arrow steps (Up keys)."""
    steps = []
    for _ in range(count):
        before = written(pid)
        step()
        steps.append(written(pid) - before)
    return steps


def cpu_ns(pid):
    """Nanoseconds the process has run on a processor."""
    with open(f"/proc/{pid}/schedstat") as schedstat:
        return int(schedstat.read().split()[0])


def drain_timed(fd, quiet=0.3):
    """Reads until nothing came for `quiet` seconds; when the last byte came."""
    last = time.perf_counter()
    while select.select([fd], [], [], quiet)[0]:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
        last = time.perf_counter()
    return last


def drain(fd, quiet=0.3):
    """Reads until nothing came for `quiet` seconds; the bytes read."""
    got = b""
    while select.select([fd], [], [], quiet)[0]:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        got += chunk
    return got


def terminal_run(program, idle_seconds):
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env.update(TERM="xterm-256color", LC_ALL="C.UTF-8", VELMORIN_BACKEND="terminal")
    start = time.perf_counter()
    child = subprocess.Popen([program], stdin=slave, stdout=slave, stderr=slave, env=env,
                             start_new_session=True,
                             preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)
    seen = b""
    first = None
    while first is None and select.select([master], [], [], 5)[0]:
        seen += os.read(master, 65536)
        if BOTTOM_RIGHT in seen:
            first = time.perf_counter() - start
    first_bytes = len(seen + drain(master))
    rss, idle, pss, mapped = settled(child.pid, idle_seconds)
    steps = bytes_per_step(child.pid, lambda: (os.write(master, b"\x1bOA"), drain(master)))  # Up, keypad in application mode
    before = cpu_ns(child.pid)
    start = time.perf_counter()
    os.write(master, b"\x1bOA" * 200 + b"\x1bOB")
    burst_ms = (drain_timed(master) - start) * 1000
    burst_cpu_ms = (cpu_ns(child.pid) - before) / 1e6
    os.write(master, b"\x1b")
    drain(master)
    child.wait(timeout=5)
    os.close(master)
    return (first * 1000, rss / 1024, idle, statistics.median(steps), first_bytes, pss / 1024, mapped, burst_ms,
            burst_cpu_ms)


def window_run(program, idle_seconds, display):
    env = dict(os.environ, DISPLAY=display, VELMORIN_BACKEND="x11")
    start = time.perf_counter()
    child = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    # xdotool's own --sync waits half a second between looks: look again at once instead.
    while subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Velmorin$"], env=env,
                         stdout=subprocess.DEVNULL).returncode != 0:
        if time.perf_counter() - start > 10:
            raise RuntimeError("no window")
    first = time.perf_counter() - start
    rss, idle, pss, mapped = settled(child.pid, idle_seconds)
    steps = bytes_per_step(child.pid, lambda: (
        subprocess.run(["xdotool", "search", "--name", "^Velmorin$", "windowfocus", "--sync", "key", "Up"],
                       env=env, stdout=subprocess.DEVNULL), time.sleep(0.3)))
    child.terminate()
    child.wait(timeout=5)
    return first * 1000, rss / 1024, idle, statistics.median(steps), 0, pss / 1024, mapped


def report(name, runs):
    first = statistics.median(r[0] for r in runs)
    print(f"{name:9} exec->first full screen {first:6.1f} ms (median of {len(runs)}), "
          f"VmRSS {runs[-1][1]:.1f} MiB, PSS {runs[-1][5]:.1f} MiB, {runs[-1][6]} shared libraries, "
          f"wake-ups in 10 s idle {runs[-1][2]}, "
          f"bytes written per arrow step {runs[-1][3]:.0f}"
          + (f", first screen {runs[-1][4]} bytes" if runs[-1][4] else "")
          + (f", 201-key burst {statistics.median(r[7] for r in runs):.1f} ms to its last byte, "
             f"{statistics.median(r[8] for r in runs):.1f} ms processor" if len(runs[-1]) > 7 else ""))


def main():
    program = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    runs = [terminal_run(program, 10 if i == count - 1 else 0) for i in range(count)]
    report("terminal", runs)
    if shutil.which("Xvfb") and shutil.which("xdotool"):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = ":" + os.read(read_end, 64).decode().strip()
        try:
            runs = [window_run(program, 10 if i == count - 1 else 0, display) for i in range(count)]
            report("window", runs)
        finally:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
