// What a person's keys and mouse, through xdotool, become: virtual keys, text, repeats, clicks.
#include "x11_fixture.h"

namespace x11_test {
namespace {

class X11Input : public X11BackendTest {};

TEST_F(X11Input, TypedTextComesAsKeyDownThenText) {
    Focus();
    ASSERT_TRUE(Succeeds({"xdotool", "type", "--delay", "1", "aB1"}));
    const std::vector<InputEvent> events = UntilKeyUp('1');
    std::string text;
    std::vector<unsigned> keys;
    for (const InputEvent& event : events) {
        if (event.kind == InputKind::Text) text += event.text;
        if (event.kind == InputKind::KeyDown && event.virtualKey != VK_SHIFT)
            keys.push_back(event.virtualKey);
        if (event.kind == InputKind::KeyDown && event.virtualKey == 'B') {
            EXPECT_EQ(event.modifiers, unsigned{MOD_SHIFT});
        }
    }
    EXPECT_EQ(text, "aB1");
    EXPECT_EQ(keys, (std::vector<unsigned>{'A', 'B', '1'}));
    // Each Text follows its own key's KeyDown.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != InputKind::Text) continue;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(events[i - 1].kind, InputKind::KeyDown);
    }
}

// A key whose symbol is a letter beyond ASCII types it as UTF-8, with no virtual key of its own.
TEST_F(X11Input, AccentedKeyTypesItsLetter) {
    // Put é on a free key for good: xdotool's own remapping is undone before we look the key up.
    ASSERT_TRUE(BindToSpareKey(observer, {XK_eacute, XK_Eacute}));
    Focus();
    ASSERT_TRUE(Succeeds({"xdotool", "key", "eacute"}));
    const std::vector<InputEvent> events = UntilKeyUp(0);
    std::string text;
    for (const InputEvent& event : events)
        if (event.kind == InputKind::Text) text += event.text;
    EXPECT_EQ(text, "\xC3\xA9");
}

// A dead key composes with the letter after it, however many keys that compose nothing came
// before, between and after it; a key that cuts a sequence short is the input method's, and
// the letter after that is itself. Each key below: +press, -release (virtual keys), 'text'.
TEST_F(X11Input, DeadKeyComposesWithTheLetterAfterIt) {
    ASSERT_TRUE(BindToSpareKey(observer, {XK_dead_acute}));
    Focus();
    ASSERT_TRUE(Succeeds({"xdotool", "key", "Up", "Up", "dead_acute", "e", "Down", "Up", "dead_acute", "e",
                          "a", "dead_acute", "Up", "e", "dead_acute", "e", "Down", "Escape"}));
    std::string told;
    for (const InputEvent& event : UntilKeyUp(VK_ESCAPE)) {
        if (event.kind == InputKind::KeyDown) told += "+" + std::to_string(event.virtualKey) + " ";
        if (event.kind == InputKind::KeyUp) told += "-" + std::to_string(event.virtualKey) + " ";
        if (event.kind == InputKind::Text) told += "'" + event.text + "' ";
    }
    EXPECT_EQ(told,
              "+38 -38 +38 -38 "                    // Up, Up
              "-0 '\xC3\xA9' -69 "                  // dead acute, e: é, the two releases
              "+40 -40 +38 -38 "                    // Down, Up
              "-0 '\xC3\xA9' -69 +65 'a' -65 "      // é again, then a
              "-0 -38 +69 'e' -69 "                 // dead acute cut short by Up, then e
              "-0 '\xC3\xA9' -69 +40 -40 +27 -27 "  // é after a plain e, Down, Escape
    );
}

// A release is named as the keyboard names the key in the state it comes in, which a modifier
// pressed while the key was down changes.
TEST_F(X11Input, AReleaseIsNamedInTheStateItComesIn) {
    Focus();
    const auto releaseOfA = [&](std::vector<std::string> keys) -> KeySym {
        keys.insert(keys.begin(), "xdotool");
        EXPECT_TRUE(Succeeds(keys));
        for (const InputEvent& event : UntilKeyUp('A'))
            if (event.kind == InputKind::KeyUp && event.virtualKey == 'A') return event.keyboard.symbol;
        return NoSymbol;
    };
    EXPECT_EQ(releaseOfA({"keydown", "a", "keyup", "a"}), KeySym{XK_a});
    EXPECT_EQ(releaseOfA({"keydown", "a", "keydown", "shift", "keyup", "a", "keyup", "shift"}), KeySym{XK_A});
    EXPECT_EQ(releaseOfA({"keydown", "a", "keyup", "a"}), KeySym{XK_a});
}

// A key whose symbol is beyond Latin-1 types it too: the input method converts it.
TEST_F(X11Input, KeyBeyondLatin1TypesItsCharacter) {
    ASSERT_TRUE(BindToSpareKey(observer, {XK_EuroSign}));
    Focus();
    ASSERT_TRUE(Succeeds({"xdotool", "key", "Up", "EuroSign"}));
    std::string text;
    for (const InputEvent& event : UntilKeyUp(0))
        if (event.kind == InputKind::Text) text += event.text;
    EXPECT_EQ(text, "\xE2\x82\xAC");
}

// A key types what it is bound to now: the same key, bound anew between two presses, types
// the new binding's text the second time.
TEST_F(X11Input, AKeyTypesWhatItIsBoundToNow) {
    const int spare = BindToSpareKey(observer, {XK_x});
    ASSERT_NE(spare, 0);
    Focus();
    const auto typedBySpare = [&] {
        EXPECT_TRUE(Succeeds({"xdotool", "key", std::to_string(spare), "Escape"}));
        std::string text;
        for (const InputEvent& event : UntilKeyUp(VK_ESCAPE))
            if (event.kind == InputKind::Text) text += event.text;
        return text;
    };
    EXPECT_EQ(typedBySpare(), "x");
    EXPECT_EQ(typedBySpare(), "x");
    KeySym rebound = XK_y;
    XChangeKeyboardMapping(observer, spare, 1, &rebound, 1);
    XSync(observer, False);
    EXPECT_EQ(typedBySpare(), "y");
}

TEST_F(X11Input, NamedKeysBecomeVirtualKeysWithoutText) {
    Focus();
    struct Case {
        const char* key;
        unsigned virtualKey;
        unsigned modifiers;
        const char* text;  // the Text event that follows, if any
    };
    const Case cases[] = {
        {"BackSpace", VK_BACK, 0, nullptr},
        {"Tab", VK_TAB, 0, nullptr},
        {"ISO_Left_Tab", VK_TAB, MOD_SHIFT, nullptr},
        {"Return", VK_RETURN, 0, nullptr},
        {"KP_Enter", VK_RETURN, 0, nullptr},
        {"Escape", VK_ESCAPE, 0, nullptr},
        {"Home", VK_HOME, 0, nullptr},
        {"End", VK_END, 0, nullptr},
        {"Left", VK_LEFT, 0, nullptr},
        {"Right", VK_RIGHT, 0, nullptr},
        {"Up", VK_UP, 0, nullptr},
        {"Down", VK_DOWN, 0, nullptr},
        {"KP_Left", VK_LEFT, 0, nullptr},
        {"Delete", VK_DELETE, 0, nullptr},
        {"Insert", VK_INSERT, 0, nullptr},
        {"Prior", VK_PRIOR, 0, nullptr},
        {"Next", VK_NEXT, 0, nullptr},
        {"F1", VK_F1, 0, nullptr},
        {"F12", VK_F1 + 11, 0, nullptr},
        {"space", VK_SPACE, 0, " "},
        {"ctrl+a", 'A', MOD_CONTROL, nullptr},
        {"alt+x", 'X', MOD_ALT, nullptr},
        {"shift+1", '1', MOD_SHIFT, "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(Succeeds({"xdotool", "key", c.key}));
        const std::vector<InputEvent> events = UntilKeyUp(c.virtualKey);
        std::vector<const InputEvent*> downs;
        std::string text;
        for (const InputEvent& event : events) {
            if (event.kind == InputKind::KeyDown && event.virtualKey == c.virtualKey) downs.push_back(&event);
            if (event.kind == InputKind::Text) text += event.text;
        }
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0]->modifiers, c.modifiers);
        EXPECT_FALSE(downs[0]->repeat);
        EXPECT_EQ(text, c.text ? c.text : "");
    }
}

// A key held down repeats as press, press, press (the server's detectable auto-repeat): the
// later presses are repeats, and one release ends it.
TEST_F(X11Input, HeldKeyRepeats) {
    Focus();
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = window;
    key.xkey.root = DefaultRootWindow(observer);
    key.xkey.keycode = XKeysymToKeycode(observer, XK_x);
    key.xkey.same_screen = True;
    for (int press = 0; press < 3; ++press) SendToWindow(key, KeyPressMask);
    key.xkey.type = KeyRelease;
    SendToWindow(key, KeyReleaseMask);
    std::vector<bool> repeats;
    int texts = 0, ups = 0;
    for (const InputEvent& event : UntilKeyUp('X')) {
        if (event.kind == InputKind::KeyDown) repeats.push_back(event.repeat);
        texts += event.kind == InputKind::Text;
        ups += event.kind == InputKind::KeyUp;
    }
    EXPECT_EQ(repeats, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(texts, 3);
    EXPECT_EQ(ups, 1);
    // Released, the key goes down afresh.
    key.xkey.type = KeyPress;
    SendToWindow(key, KeyPressMask);
    std::optional<InputEvent> again = NextOf(InputKind::KeyDown);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->repeat);
}

// Another client's key events (XSendEvent sets send_event) never reach the input method: a
// forged key with keycode 0, which only the input method itself may hand over, is dropped,
// and any other is taken as its key says. The window goes on reading real keys.
TEST_F(X11Input, ForgedKeysNeverReachTheInputMethod) {
    Focus();
    ASSERT_TRUE(Succeeds({"xdotool", "type", "a"}));  // the input method is open by now
    ASSERT_TRUE(NextOf(InputKind::Text));
    XEvent forged{};
    forged.xkey.type = KeyPress;
    forged.xkey.window = window;
    forged.xkey.root = DefaultRootWindow(observer);
    forged.xkey.same_screen = True;
    forged.xkey.keycode = 0;
    for (int i = 0; i < 7; ++i) SendToWindow(forged, KeyPressMask);
    forged.xkey.keycode = XKeysymToKeycode(observer, XK_x);
    SendToWindow(forged, KeyPressMask);
    const std::optional<InputEvent> taken = NextOf(InputKind::Text);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->text, "x");
    ASSERT_TRUE(Succeeds({"xdotool", "type", "b"}));
    const std::optional<InputEvent> real = NextOf(InputKind::Text);
    ASSERT_TRUE(real);
    EXPECT_EQ(real->text, "b");
}

TEST_F(X11Input, ClicksCountDoubleClicksByTimeAndPlace) {
    const std::string w = WindowArgument();
    ASSERT_TRUE(Succeeds({"xdotool",  "mousemove", "--window", w,       "30", "40",        "click",
                          "--repeat", "2",         "--delay",  "60",    "1",  "mousemove", "--window",
                          w,          "60",        "40",       "click", "1",  "click",     "3",
                          "click",    "4",         "click",    "5"}));
    std::vector<InputEvent> downs;
    std::vector<int> wheel;
    while (std::optional<InputEvent> event = NextOf(InputKind::MouseWheel)) {
        wheel.push_back(event->wheel);
        if (wheel.size() == 2) break;
    }
    for (const InputEvent& event : seen)
        if (event.kind == InputKind::MouseDown) downs.push_back(event);
    ASSERT_EQ(downs.size(), 4u);
    EXPECT_EQ(downs[0].point, (paint::Point{30, 40}));
    EXPECT_EQ(downs[0].clickCount, 1);
    EXPECT_EQ(downs[1].clickCount, 2);
    EXPECT_EQ(downs[2].point, (paint::Point{60, 40}));
    EXPECT_EQ(downs[2].clickCount, 1);  // too far from the double click
    EXPECT_EQ(downs[3].button, MouseButton::Right);
    EXPECT_EQ(downs[3].clickCount, 1);
    EXPECT_EQ(wheel, (std::vector<int>{WHEEL_NOTCH, -WHEEL_NOTCH}));
    for (const InputEvent& event : seen) EXPECT_FALSE(event.kind == InputKind::MouseUp && event.wheel != 0);
}

// While the button is held, the mouse stays ours outside the window, up to the release.
TEST_F(X11Input, DragOutsideTheWindowStillReports) {
    const std::string w = WindowArgument();
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", w, "20", "20", "mousedown", "1", "mousemove",
                          "400", "300", "mousemove", "450", "310", "mouseup", "1"}));
    std::optional<InputEvent> up = NextOf(InputKind::MouseUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->point, (paint::Point{450, 310}));
    std::vector<paint::Point> moves;
    for (const InputEvent& event : seen)
        if (event.kind == InputKind::MouseMove) moves.push_back(event.point);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), (paint::Point{450, 310}));
}

TEST_F(X11Input, MotionsQueuedTogetherArriveAsTheLastOne) {
    for (int x = 10; x <= 50; x += 10) XWarpPointer(observer, None, window, 0, 0, 0, 0, x, 15);
    XSync(observer, False);
    std::optional<InputEvent> move;
    while ((move = NextOf(InputKind::MouseMove)) && move->point.x != 50) {
    }
    ASSERT_TRUE(move);
    EXPECT_EQ(move->point, (paint::Point{50, 15}));
    int moves = 0;
    for (const InputEvent& event : seen) moves += event.kind == InputKind::MouseMove;
    EXPECT_LT(moves, 5);
}

}  // namespace
}  // namespace x11_test
