"""A screen reader's view of the running program over AT-SPI: the tree's roles, names, relations
and states, the spin button's value and range, its steps and a click by actions, and the events
of the keyboard's focus and the value, in the order a person's keys cause them. With --later,
the screen reader starts after the program, which joins when its window is next activated.

    python3 screen_reader_client.py [--later] PROGRAM_PID   (under a session bus, $DISPLAY set)
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def find_application(pid, within_seconds=20):
    deadline = time.monotonic() + within_seconds
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == pid and application.childCount:
                return application
        time.sleep(0.1)
    return None


def relation_targets(accessible, relation):
    targets = []
    for found in accessible.getRelationSet():
        if found.getRelationType() == relation:
            targets += [found.getTarget(i) for i in range(found.getNTargets())]
    return targets


def states(accessible):
    return set(accessible.getState().getStates())


def descendants(accessible):
    for child in accessible:
        yield child
        yield from descendants(child)


def by_role_and_name(dialog, role, name):
    for child in descendants(dialog):
        if child.getRole() == role and child.name == name:
            return child
    return None


def check_tree(application):
    check(application.name == "Velmorin", "the application is named Velmorin, not %r" % application.name)
    dialog = application[0]
    check(dialog.getRole() == pyatspi.ROLE_DIALOG and dialog.name == "Velmorin", "the dialog, by its caption")
    controls = [
        (pyatspi.ROLE_ENTRY, "Minimum:"), (pyatspi.ROLE_ENTRY, "Maximum:"),
        (pyatspi.ROLE_ENTRY, "Position:"), (pyatspi.ROLE_ENTRY, "Increment:"),
        (pyatspi.ROLE_ENTRY, "Formatting string:"),
        (pyatspi.ROLE_ENTRY, "Number of decimal places (-1 for none):"),
        (pyatspi.ROLE_RADIO_BUTTON, "Formatting string:"),
        (pyatspi.ROLE_RADIO_BUTTON, "Number of decimal places (-1 for none):"),
        (pyatspi.ROLE_CHECK_BOX, "Trim trailing zeros"),
        (pyatspi.ROLE_PUSH_BUTTON, "OK"), (pyatspi.ROLE_PUSH_BUTTON, "Cancel"),
        (pyatspi.ROLE_PANEL, "Test Value"), (pyatspi.ROLE_PANEL, "Range and Position"),
        (pyatspi.ROLE_PANEL, "Formatting options"), (pyatspi.ROLE_LABEL, "Value:"),
    ]
    for role, name in controls:
        check(by_role_and_name(dialog, role, name) is not None, "a %s named %r" % (pyatspi.Role(role), name))

    # The edit and its up-down are one spin button: the value, its text and its steps in one
    # object, the one with the focus; nothing else in the tree is a spin button.
    spins = [child for child in descendants(dialog) if child.getRole() == pyatspi.ROLE_SPIN_BUTTON]
    check(len(spins) == 1, "one spin button")
    spin = value = spins[0] if spins else dialog
    label = by_role_and_name(dialog, pyatspi.ROLE_LABEL, "Value:")
    # Each group box holds the controls drawn in it; the dialog is modal; a label has its text.
    groups = {child.name: child for child in dialog if child.getRole() == pyatspi.ROLE_PANEL}
    check(set(groups) == {"Test Value", "Range and Position", "Formatting options"}, "the group boxes: %r" % groups)
    check(spin.parent == groups.get("Test Value") and
          by_role_and_name(dialog, pyatspi.ROLE_CHECK_BOX, "Trim trailing zeros").parent ==
          groups.get("Formatting options") and by_role_and_name(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK").parent == dialog,
          "a control's parent is the group box it is drawn in, else the dialog")
    check(all(child.getIndexInParent() == i for group in [dialog] + list(groups.values())
              for i, child in enumerate(group)), "each child's index is its place in its parent")
    check(pyatspi.STATE_MODAL in states(dialog), "the dialog is modal")
    check(label.queryText().getText(0, -1) == "Value:", "the label has its text")
    check({"Text", "EditableText", "Value", "Action"} <= set(spin.get_interfaces()),
          "the spin button has text, editable text, value and actions: %r" % spin.get_interfaces())
    # Its label by the relation alone: a screen reader says a spin button's label, then its name.
    check([t.name for t in relation_targets(value, pyatspi.RELATION_LABELLED_BY)] == ["Value:"] and value.name == "",
          "the spin button is labelled by the static text before it, and named by nothing else: %r" % value.name)
    check(relation_targets(label, pyatspi.RELATION_LABEL_FOR) == [spin], "the label is the spin button's")
    radios = relation_targets(by_role_and_name(dialog, pyatspi.ROLE_RADIO_BUTTON, "Formatting string:"),
                              pyatspi.RELATION_MEMBER_OF)
    check(len(radios) == 2, "the option buttons are one group")

    check({pyatspi.STATE_FOCUSED, pyatspi.STATE_EDITABLE, pyatspi.STATE_SELECTABLE_TEXT,
           pyatspi.STATE_ENABLED, pyatspi.STATE_FOCUSABLE} <= states(value), "the value's edit has the focus")
    check(pyatspi.STATE_IS_DEFAULT in states(by_role_and_name(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")),
          "OK is the default button")
    check(pyatspi.STATE_ENABLED not in
          states(by_role_and_name(dialog, pyatspi.ROLE_ENTRY, "Formatting string:")),
          "the format's edit is disabled while decimal places are chosen")
    check(pyatspi.STATE_CHECKED in
          states(by_role_and_name(dialog, pyatspi.ROLE_RADIO_BUTTON, "Number of decimal places (-1 for none):")),
          "decimal places are chosen")

    text = value.queryText()
    check(text.getText(0, -1) == "0.500", "the value's text, %r" % text.getText(0, -1))
    # The text by its pieces, as a screen reader and a braille display read it: at, before and
    # after an offset, by character, word and line; past the end, nothing.
    pieces = [
        (text.getTextAtOffset, 1, pyatspi.TEXT_BOUNDARY_CHAR, (".", 1, 2)),
        (text.getTextBeforeOffset, 1, pyatspi.TEXT_BOUNDARY_CHAR, ("0", 0, 1)),
        (text.getTextAfterOffset, 1, pyatspi.TEXT_BOUNDARY_CHAR, ("5", 2, 3)),
        (text.getTextAtOffset, 5, pyatspi.TEXT_BOUNDARY_CHAR, ("", 5, 5)),
        (text.getTextAtOffset, 3, pyatspi.TEXT_BOUNDARY_WORD_START, ("0.500", 0, 5)),
        (text.getTextAtOffset, 2, pyatspi.TEXT_BOUNDARY_LINE_START, ("0.500", 0, 5)),
        (text.getTextAtOffset, 5, pyatspi.TEXT_BOUNDARY_LINE_START, ("0.500", 0, 5)),
        (text.getTextAfterOffset, 2, pyatspi.TEXT_BOUNDARY_LINE_START, ("", 5, 5)),
        (text.getTextBeforeOffset, 2, pyatspi.TEXT_BOUNDARY_SENTENCE_START, ("", 0, 0)),
    ]
    for read, offset, boundary, wanted in pieces:
        got = tuple(read(offset, boundary))
        check(got == wanted, "%s(%d, %s): %r, wanted %r" % (read.__name__, offset, boundary, got, wanted))
    # Each character where it is drawn, left to right within the edit, on the screen.
    edit = value.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    boxes = [text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS) for i in range(5)]
    check(all(edit.x <= b[0] and b[0] + b[2] <= edit.x + edit.width and edit.y <= b[1] and
              b[1] + b[3] <= edit.y + edit.height and b[2] > 0 and b[3] > 0 for b in boxes) and
          all(boxes[i][0] + boxes[i][2] == boxes[i + 1][0] for i in range(4)),
          "the characters lie side by side within the edit: %r in %r" % (boxes, (edit.x, edit.y, edit.width, edit.height)))
    attributes = text.getAttributeRun(2, False)
    check(list(attributes[0]) == [] and (attributes[1], attributes[2]) == (0, 5),
          "no styles: an empty set, the text one run: %r" % (attributes,))
    range_ = spin.queryValue()
    check((range_.currentValue, range_.minimumValue, range_.maximumValue) == (0.5, 0.1, 1.0),
          "the spin's value and range: %r" % ((range_.currentValue, range_.minimumValue, range_.maximumValue),))
    check(abs(range_.minimumIncrement - 0.05) < 1e-12, "the spin's step, %r" % range_.minimumIncrement)
    return dialog, value, spin


def action_named(accessible, name):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return lambda: action.doAction(i)
    check(False, "%s has an action %r" % (accessible.name, name))
    return lambda: None


def set_assistive_technology(on):
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:" + ("true" if on else "false")], check=True, capture_output=True)


def window_of(pid):
    return subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid)], capture_output=True,
                          text=True).stdout.split()[0]


def joins_later(pid):
    window = window_of(pid)
    time.sleep(1)
    check(find_application(pid, within_seconds=0.5) is None, "no bridge while assistive technology is off")
    set_assistive_technology(True)
    root = subprocess.run(["xdotool", "search", "--maxdepth", "0", "--name", ""], capture_output=True,
                          text=True).stdout.split()[0]
    # The program asks again no sooner than 5 s after it was told no: the window is activated
    # anew until it joins, within 30 s.
    application = None
    deadline = time.monotonic() + 30
    while application is None and time.monotonic() < deadline:
        subprocess.run(["xdotool", "windowfocus", "--sync", root], check=False)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        application = find_application(pid, within_seconds=0.5)
    check(application is not None, "the program joined at its window's activation")
    if application is not None:
        check_tree(application)
        action_named(by_role_and_name(application[0], pyatspi.ROLE_PUSH_BUTTON, "Cancel"), "click")()
    print("%d failed" % len(failures) if failures else "all passed", flush=True)
    return 1 if failures else 0


def main():
    if sys.argv[1] == "--later":
        return joins_later(int(sys.argv[2]))
    pid = int(sys.argv[1])
    application = find_application(pid)
    if application is None:
        print("FAIL: the program never showed in the accessibility tree", flush=True)
        return 1
    dialog, value, spin = check_tree(application)

    # Where things are: inside the dialog, the dialog at the window's place on the screen.
    box = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    entry = value.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    check(box.width > 0 and box.height > 0 and 0 < entry.x < box.width and 0 < entry.y < box.height,
          "the value's edit lies within the dialog: %r in %r" % ((entry.x, entry.y), (box.width, box.height)))

    # Actions: a step as the up arrow makes it, a value written within the range, a click.
    action_named(spin, "increment")()
    check(value.queryText().getText(0, -1) == "0.550", "increment wrote 0.550 into the buddy")
    check(abs(spin.queryValue().currentValue - 0.55) < 1e-12, "the value after increment")
    action_named(spin, "decrement")()
    check(value.queryText().getText(0, -1) == "0.500", "decrement wrote 0.500")
    spin.queryValue().currentValue = 7.0
    check(value.queryText().getText(0, -1) == "1.000", "a value beyond the range is written as its maximum")
    spin.queryValue().currentValue = 0.5
    trim = by_role_and_name(dialog, pyatspi.ROLE_CHECK_BOX, "Trim trailing zeros")
    before = pyatspi.STATE_CHECKED in states(trim)
    action_named(trim, "click")()
    check((pyatspi.STATE_CHECKED in states(trim)) != before, "a click turns the check box over")
    action_named(trim, "click")()
    # A screen reader moves the focus as Tab does, and back.
    minimum = by_role_and_name(dialog, pyatspi.ROLE_ENTRY, "Minimum:")
    check(minimum.queryComponent().grabFocus() and pyatspi.STATE_FOCUSED in states(minimum),
          "the focus moved to Minimum: at a screen reader's asking")
    check(spin.queryComponent().grabFocus() and pyatspi.STATE_FOCUSED in states(value),
          "the focus moved back to the spin button")

    # Events, as a person's keys make them: into the window, Tab away and back, the up arrow.
    heard = []

    def hear(event):
        source = event.source
        heard.append((event.type, source.getRoleName(), source.name, event.detail1))

    pyatspi.Registry.registerEventListener(hear, "focus:", "object:state-changed:focused",
                                           "object:property-change:accessible-value",
                                           "object:text-changed", "window:activate")

    def keys(*names):
        subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=True)

    def first(kind, role, name, after=-1):
        for i, (event, source_role, source_name, _) in enumerate(heard):
            if i > after and event.startswith(kind) and source_role == role and source_name == name:
                return i
        return None

    def order():
        to_minimum = first("focus:", "entry", "Minimum:")
        back = first("focus:", "spin button", "", to_minimum if to_minimum is not None else -1)
        stepped = first("object:property-change:accessible-value", "spin button", "", back if back is not None else -1)
        changed = first("object:text-changed", "spin button", "", back if back is not None else -1)
        return to_minimum, back, stepped, changed

    # Listening ends once the up arrow's events are heard, or after 30 s, as a sanitized program
    # on a loaded machine may be slow to send them.
    deadline = time.monotonic() + 30

    def heard_all():
        if None not in order() or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True

    def act():
        subprocess.run(["xdotool", "windowfocus", "--sync", window_of(pid)], check=False)
        keys("Tab")
        GLib.timeout_add(300, lambda: (keys("shift+Tab"), False)[1])
        GLib.timeout_add(600, lambda: (keys("Up"), False)[1])
        GLib.timeout_add(50, heard_all)
        return False

    GLib.timeout_add(200, act)
    pyatspi.Registry.start()

    activated = first("window:activate", "dialog", "Velmorin")
    to_minimum, back, stepped, changed = order()
    check(activated is not None, "the window's activation was heard")
    # (ATK tells a focus: event only for an object other than the last; its focused state again.)
    refocused = next((i for i, (event, role, name, detail) in enumerate(heard)
                      if activated is not None and i > activated and role == "spin button" and
                      event.startswith(("focus:", "object:state-changed:focused")) and detail == 1), None)
    check(refocused is not None and (to_minimum is None or refocused < to_minimum),
          "the activation, then the focus where it is, before the keys' events: heard %r" % heard)
    check(to_minimum is not None and back is not None and stepped is not None,
          "focus to Minimum:, back to Value:, then the spin's value, in that order; heard %r" % heard)
    check(changed is not None, "the value's text change was heard")
    check(value.queryText().getText(0, -1) == "0.550", "the up arrow stepped the value")

    action_named(by_role_and_name(dialog, pyatspi.ROLE_PUSH_BUTTON, "Cancel"), "click")()
    print("%d failed" % len(failures) if failures else "all passed", flush=True)
    return 1 if failures else 0


sys.exit(main())
