#!/usr/bin/env python3
"""What the first right-to-left or joined text costs the program, in a window on an Xvfb of its own.

    python3 bench/first_shaped_text.py build/test_app/velmorin [RUNS]

Each run starts the program, lets it settle, then pastes into the value edit (Ctrl+V, the text
put on the clipboard with xclip beforehand) a Latin text, then Hebrew (the first text that needs
shaping: HarfBuzz and FriBidi are opened and the fallback face with Hebrew loaded), then other
Hebrew, and then Arabic (another script of the same face). For each paste: the time from the
key to the program's echo of the value edit's text (VELMORIN_ECHO_CONTROL, written when the
program goes back to sleep, so after it has painted), and how its resident memory grew.
Medians over the runs.
"""
import os
import select
import statistics
import subprocess
import sys
import time

from program_figures import status_field

PASTES = [("Latin", "78"), ("first Hebrew", "\u05e9\u05dc\u05d5\u05dd"), ("more Hebrew", "\u05e2\u05d5\u05dc\u05dd"),
          ("first Arabic", "\u0633\u0644\u0627\u0645")]


def read_line(fd, timeout=10):
    got = b""
    deadline = time.perf_counter() + timeout
    while not got.endswith(b"\n"):
        if not select.select([fd], [], [], max(0, deadline - time.perf_counter()))[0]:
            raise RuntimeError("no echo")
        got += os.read(fd, 1)
    return time.perf_counter(), got


def run(program, display):
    env = dict(os.environ, DISPLAY=display, VELMORIN_BACKEND="x11", VELMORIN_ECHO_CONTROL="1009")
    read_end, write_end = os.pipe()
    child = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=write_end)
    os.close(write_end)
    read_line(read_end)  # the opening text
    while select.select([read_end], [], [], 0.5)[0]:
        os.read(read_end, 65536)
    time.sleep(1)
    window = subprocess.run(["xdotool", "search", "--name", "^Velmorin$"], env=env, capture_output=True,
                            text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "End"], env=env)
    read_line(read_end) if select.select([read_end], [], [], 0.3)[0] else None
    figures = []
    for _, text in PASTES:
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), env=env)
        before = status_field(child.pid, "VmRSS")
        start = time.perf_counter()
        subprocess.run(["xdotool", "key", "ctrl+v"], env=env)
        arrived, _ = read_line(read_end)
        time.sleep(0.3)
        figures.append(((arrived - start) * 1000, status_field(child.pid, "VmRSS") - before))
    child.terminate()
    child.wait(timeout=5)
    os.close(read_end)
    return figures


def main():
    program = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    display = ":" + os.read(read_end, 64).decode().strip()
    try:
        runs = [run(program, display) for _ in range(count)]
    finally:
        xvfb.terminate()
        xvfb.wait()
    for n, (name, _) in enumerate(PASTES):
        print(f"{name:13} paste to echo {statistics.median(r[n][0] for r in runs):6.1f} ms, "
              f"resident memory +{statistics.median(r[n][1] for r in runs):5.0f} KiB (median of {count})")


if __name__ == "__main__":
    main()
