"""What a blind person hears: the real screen reader (Orca) speaking the running program, its
speech written to a file by speech-dispatcher's generic module instead of sound, the keys a
person presses sent with xdotool. Each step waits for what Orca is to say, within PATIENCE.

    python3 screen_reader_speech.py PROGRAM   (under x_session.sh and dbus-run-session)

VELMORIN_KEEP_SESSION=1 keeps the run's folder (the speech, Orca's debug log, speech-dispatcher's
logs) and says where it is.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PATIENCE = 60  # seconds for anything awaited: Orca's start, its answer to a key
QUIET = 1.5  # seconds of silence after which what was said to a key is taken as whole

failures = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def eventually(condition, within=PATIENCE):
    deadline = time.monotonic() + within
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


class Session:
    """A home of the run's own: Orca's preferences, speech-dispatcher's configuration and socket."""

    def __init__(self, folder):
        self.folder = folder
        self.speech_log = os.path.join(folder, "speech.log")
        self.debug_log = os.path.join(folder, "orca-debug.log")
        env = dict(os.environ)
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                          ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
            env[name] = os.path.join(folder, sub)
            os.makedirs(env[name], mode=0o700)
        # Nothing of a desktop of the user's: no other speech, no other screen reader's settings.
        env.pop("SPEECHD_ADDRESS", None)
        env["GTK_MODULES"] = ""
        self.env = env
        speechd = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(os.path.join(speechd, "modules"))
        with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
            conf.write('LogLevel 3\nLogDir "%s"\n' % folder +
                       'AudioOutputMethod "libao"\n'
                       'AddModule "sd_generic" "sd_generic" "speech-to-file.conf"\n'
                       'DefaultModule sd_generic\nLanguageDefaultModule "en" "sd_generic"\n')
        # Each utterance appended to the log, one a line, in place of sound. The module would cut
        # an utterance at each sentence's end (a full stop before a space, as in a typed "0."),
        # which a synthesizer is handed whole: it cuts only at a character nothing here says.
        with open(os.path.join(speechd, "modules", "speech-to-file.conf"), "w") as conf:
            conf.write("GenericExecuteSynth \"printf '%%s\\\\n' \\'$DATA\\' >> %s\"\n" % self.speech_log +
                       'GenericDelimiters "~"\nGenericLanguage "en" "en" "utf-8"\nAddVoice "en" "MALE1" "file"\nDefaultVoice "file"\n')
        open(self.speech_log, "w").close()
        self.children = []

    def start(self, command):
        child = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.children.append(child)
        return child

    def end(self):
        # Orca leaves a plain SIGTERM until its next event; nothing here needs a gentle end.
        for child in reversed(self.children):
            if child.poll() is None:
                child.send_signal(signal.SIGKILL)
            child.wait()
        # speech-dispatcher was started by Orca's client library and keeps its process id here.
        pid_file = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid_file) as f:
                os.kill(int(f.read().strip()), signal.SIGKILL)
        except (OSError, ValueError):
            pass


class Speech:
    """What Orca said, an utterance a line as speech-dispatcher spoke it to the file (Orca's debug
    log has the same as SPEECH OUTPUT, but written late); a mark says from where to listen."""

    def __init__(self, path):
        self.path = path

    def said(self):
        with open(self.path, errors="replace") as log:
            return [line.rstrip("\n") for line in log if line.strip()]

    def mark(self):
        return len(self.said())

    def since(self, mark):
        return self.said()[mark:]

    # What was said from the mark once it is whole: something came, then QUIET of nothing more.
    def answer(self, mark, within=PATIENCE):
        deadline = time.monotonic() + within
        last, settled = None, None
        while time.monotonic() < deadline:
            now = self.since(mark)
            if now != last:
                last, settled = now, time.monotonic()
            elif now and time.monotonic() - settled >= QUIET:
                return now
            time.sleep(0.05)
        return last or []


def in_order(utterances, wanted):
    """Whether the wanted phrases come in that order in what was said (case aside)."""
    text = " | ".join(utterances).lower()
    at = 0
    for phrase in wanted:
        found = text.find(phrase.lower(), at)
        if found < 0:
            return False
        at = found + len(phrase)
    return True


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(names), check=True)


def main():
    program = sys.argv[1]
    session = Session(tempfile.mkdtemp(prefix="velmorin-orca."))
    speech = Speech(session.speech_log)
    try:
        return run(session, speech, program)
    finally:
        session.end()
        print("Orca said:", " | ".join(speech.said()), flush=True)
        if not os.environ.get("VELMORIN_KEEP_SESSION"):
            shutil.rmtree(session.folder, ignore_errors=True)
        else:
            print("kept", session.folder)


def start_orca(session, speech):
    mark = speech.mark()
    orca = session.start(["orca", "--debug-file", session.debug_log, "-u", os.path.join(session.folder, "orca")])
    if check(eventually(lambda: in_order(speech.since(mark), ["screen reader on"])), "Orca started and spoke"):
        return orca
    return None


def run(session, speech, program):
    manager = session.start(["openbox", "--sm-disable"])
    if not check(eventually(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                   capture_output=True, text=True).stdout.count("window id"), 30),
                 "openbox manages the screen"):
        return 1
    orca = start_orca(session, speech)
    if orca is None:
        return 1

    def step(what, press, wanted):
        mark = speech.mark()
        if press:
            keys(*press)
        said = speech.answer(mark)
        check(in_order(said, wanted), "%s: heard %r, wanted %r" % (what, said, wanted))
        return said

    mark = speech.mark()
    child = session.start([program])
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(child.pid)],
                            capture_output=True, text=True, timeout=PATIENCE).stdout.split()
    if not check(bool(window), "the program's window came"):
        return 1
    subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], check=False, timeout=PATIENCE)
    said = speech.answer(mark)
    check(in_order(said, ["Velmorin dialog", "Value:", "0.500", "spin button"]), "at start: heard %r" % said)

    # Each step of the value is heard, by the arrow keys as by the up-down's own.
    step("Up", ["Up"], ["0.550"])
    step("Up", ["Up"], ["0.600"])
    step("Down", ["Down"], ["0.550"])

    # Keys reach Orca before the program: each typed character is echoed, over the whole text
    # selected, and only echoed: the value that typing changes is not said again as a whole.
    keys("ctrl+a")
    for key, spoken, text in (("0", "0", "0"), ("period", "dot", "0."), ("7", "7", "0.7"),
                              ("BackSpace", "backspace", "0.")):
        said = step("typing " + key, [key], [spoken])
        check(sum(line.strip() == text for line in said) == (1 if text == spoken else 0),
              "typing %s, the text %r not said after the echo: heard %r" % (key, text, said))
    # The caret moves onto the dot: the character there is read.
    step("Left", ["Left"], ["dot"])
    # Orca's own command (where am I) is Orca's: the dialog never sees it, so OK is not pressed.
    # It says the label, the role and the text, the label once.
    said = step("KP_Enter, where am I", ["KP_Enter"], ["Value:", "spin button", "0."])
    check(" ".join(said).count("Value:") == 1, "where am I says the label once: heard %r" % said)
    check(child.poll() is None, "KP_Enter did not reach the dialog (OK would have ended it)")

    # Tab through every control: each with its label and role, the choices with their states and
    # (where am I) their place in their group.
    for what, key, wanted in (
            ("Tab to Minimum", "Tab", ["Minimum:", "entry", "0.1"]),
            ("Tab to Maximum", "Tab", ["Maximum:", "entry", "1.0"]),
            ("Tab to Position", "Tab", ["Position:", "entry"]),
            ("Tab to the option", "Tab", ["Formatting options", "Number of decimal places", "selected radio button"]),
            ("where am I on the option", "KP_Enter", ["Number of decimal places", "radio button", "2 of 2"]),
            ("Tab to decimals", "Tab", ["Number of decimal places", "entry", "3"]),
            ("Tab to Trim", "Tab", ["Trim trailing zeros", "check box", "not checked"]),
            ("Tab to OK", "Tab", ["OK", "button"]), ("Tab to Cancel", "Tab", ["Cancel", "button"]),
            ("Tab to Increment", "Tab", ["Range and Position", "Increment:", "entry"]),
            ("Tab back to the value", "Tab", ["Test Value", "Value:", "spin button"])):
        said = step(what, [key], wanted)
    # The value with its label and role is one utterance, though its typed text ends in a full stop.
    check(any(in_order([line], ["Value: 0.", "spin button"]) for line in said),
          "back on the value, one utterance: heard %r" % said)

    keys("Escape")
    check(eventually(lambda: child.poll() is not None, 30), "Escape ended the program")

    # Orca started after the program: the program joins at its window's next activation (asked
    # again no sooner than 5 s after it was told no), and Orca hears the window and its focus.
    orca.send_signal(signal.SIGKILL)
    orca.wait()
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:ScreenReaderEnabled",
                    "variant:boolean:false"], check=False, capture_output=True)
    child = session.start([program])
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(child.pid)],
                            capture_output=True, text=True, timeout=PATIENCE).stdout.split()
    if check(bool(window), "the program's window came, before Orca") and start_orca(session, speech):
        mark = speech.mark()
        root = subprocess.run(["xdotool", "search", "--maxdepth", "0", "--name", ""], capture_output=True,
                              text=True).stdout.split()

        def joined():
            subprocess.run(["xdotool", "windowfocus", "--sync", root[0]], check=False, timeout=PATIENCE)
            subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], check=False, timeout=PATIENCE)
            return eventually(lambda: in_order(speech.since(mark), ["Value:", "0.500", "spin button"]), 1)

        # Orca may take the program in while its own start is under way, before it listens, and
        # then hears a later activation without a key of its own as nothing new: where am I
        # (KP_Enter) says whether it knows where the focus is.
        if not eventually(joined, 30):
            step("KP_Enter, where am I, Orca started later", ["KP_Enter"], ["Value:", "spin button"])
        check(in_order(speech.since(mark), ["Value:", "spin button"]),
              "Orca started later knows the focus: heard %r" % speech.since(mark))
        keys("Escape")
        check(eventually(lambda: child.poll() is not None, 30), "Escape ended the program")
    print("%d failed" % len(failures) if failures else "all passed", flush=True)
    return 1 if failures else 0


sys.exit(main())
