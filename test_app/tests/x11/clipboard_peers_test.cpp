// The program's clipboard against other clients that misbehave: an owner that sends its text by
// parts too slowly, without end, or that leaves before its closing part, and a clipboard
// manager that never answers. Each is a small X client of the test's own, on a connection and
// thread of its own.
#include "program_window.h"

#include "backends/x11/tests/selection_peer.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace x11_test {
namespace {

class ClipboardPeers : public ProgramWindowTest {
protected:
    bool WindowUnmappedButThere() {
        XWindowAttributes attributes;
        return XGetWindowAttributes(observer, window, &attributes) && attributes.map_state == IsUnmapped;
    }
    // Into a clipboard no one held before.
    void CopyTheValue() {
        XSetSelectionOwner(observer, Intern("CLIPBOARD"), 0, CurrentTime);
        XSync(observer, False);
        ASSERT_TRUE(Keys({"ctrl+a", "ctrl+c"}));
        ASSERT_TRUE(Eventually([&] { return ClipboardOwner() == window; })) << "the copy took no clipboard";
    }
};

// A text that does not come whole is not pasted: the key after the paste steps the value as it
// was. The owner of "0.98765" leaving after "0.9", and one byte every 0.45 s (18 s for the
// whole), which the paste gives up on.
TEST_F(ClipboardPeers, ATransferThatDoesNotEndProperlyPastesNothing) {
    struct Case {
        std::string text;
        PartsScript script;
    };
    const Case cases[] = {
        {"0.9", {1, std::chrono::milliseconds(0), PartsEnd::LeavesBeforeItEnds}},
        {"0.12345678901234567890123456789012345678", {1, std::chrono::milliseconds(450), PartsEnd::Closes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (&c != cases) {  // each with the program started afresh
            TearDown();
            SetUp();
            if (HasFatalFailure()) return;
        }
        PartsOwner owner(server->Display(), c.text, c.script);
        ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v", "Down"}));
        EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.450"});
    }
}

// While an owner sends without end, the dialog runs on: it shows itself again where it was
// spoilt and takes keys. Escape ends the paste, with nothing pasted, and is not the dialog's
// Cancel; the next Escape is.
TEST_F(ClipboardPeers, DuringAnEndlessPasteTheDialogRunsOnAndEscapeEndsThePaste) {
    PartsOwner owner(server->Display(), "0.5", {1, std::chrono::milliseconds(20), PartsEnd::NeverEnds});
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v"}));
    ASSERT_TRUE(Eventually([&] { return owner.PartsSent() >= 2; })) << "the paste did not begin";
    // Another client draws over the dialog's corner; the exposure asks the program for it again.
    GC gc = XCreateGC(observer, window, 0, nullptr);
    XSetForeground(observer, gc, 0);
    XFillRectangle(observer, window, gc, 0, 0, 20, 20);
    XFreeGC(observer, gc);
    XClearArea(observer, window, 0, 0, 20, 20, True);
    XSync(observer, False);
    EXPECT_TRUE(Eventually([&] {
        const paint::Surface corner = OnScreen({2, 2, 3, 3});
        return corner.Width() == 1 && corner.Pixel(0, 0) == FACE;
    })) << "the dialog did not repaint";
    ASSERT_TRUE(Keys({"Down"}));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.450"}) << "the dialog waited for the paste";
    const int sentByThen = owner.PartsSent();
    EXPECT_TRUE(Eventually([&] { return owner.PartsSent() > sentByThen; })) << "the paste ended before";
    ASSERT_TRUE(Keys({"Escape", "Down"}));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"0.450", "0.400"}));
    ASSERT_TRUE(Keys({"Escape"}));
    int exitCode = -1;
    ASSERT_TRUE(program.Finish(exitCode)) << "Escape did not end the program";
    EXPECT_EQ(exitCode, 0);
}

// Owns CLIPBOARD_MANAGER and never answers what it is asked.
class MuteClipboardManager {
public:
    explicit MuteClipboardManager(const std::string& display)
        : peer_(display, "CLIPBOARD_MANAGER", [this](Display*, ::Window, XEvent& event) {
              if (event.type == SelectionRequest) asked_ = true;
              return true;
          }) {}
    bool Asked() const { return asked_; }

private:
    std::atomic<bool> asked_{false};
    SelectionPeer peer_;  // last: its thread starts once the rest is made
};

// The hand-over of a copy waits for the manager within a bound; the window is gone from the
// screen meanwhile, not frozen on it.
TEST_F(ClipboardPeers, ClosingWithAMuteClipboardManagerTakesTheWindowAwayFirst) {
    MuteClipboardManager manager(server->Display());
    CopyTheValue();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_TRUE(Eventually([&] { return manager.Asked() && WindowUnmappedButThere(); }))
        << "the window stayed on the screen while the manager was asked";
    int exitCode = -1;
    ASSERT_TRUE(program.Finish(exitCode)) << "the hand-over did not end";
    EXPECT_EQ(exitCode, 0);
}

// What a manager that watches the clipboard does once we copy: it takes the text at once, on a
// window of its own. Empty when nothing came within a second.
std::string TakeClipboardText(Display* display) {
    const ::Window taker = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const ::Atom property = XInternAtom(display, "TAKEN", False);
    XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False),
                      XInternAtom(display, "UTF8_STRING", False), property, taker, CurrentTime);
    XFlush(display);
    std::string text;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    XEvent event;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (!XCheckTypedWindowEvent(display, taker, SelectionNotify, &event)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        ::Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (event.xselection.property == property &&
            XGetWindowProperty(display, taker, property, 0, 1024, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        break;
    }
    XDestroyWindow(display, taker);
    XSync(display, False);
    return text;
}

// A manager that took our text when we copied and never answers the hand-over does not hold the
// exit for the whole bound: the program ends soon after the manager was asked.
TEST_F(ClipboardPeers, ClosingWithAManagerThatTookTheTextAlreadyEndsWithoutTheWholeWait) {
    MuteClipboardManager manager(server->Display());
    CopyTheValue();
    if (HasFatalFailure()) return;
    ASSERT_EQ(TakeClipboardText(observer), "0.500");
    const auto escaped = std::chrono::steady_clock::now();
    ASSERT_TRUE(Keys({"Escape"}));
    int exitCode = -1;
    ASSERT_TRUE(program.Finish(exitCode)) << "the hand-over did not end";
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(manager.Asked());
    EXPECT_LT(std::chrono::steady_clock::now() - escaped, std::chrono::milliseconds(1000))
        << "the exit waited for a manager that already had the text";
}

}  // namespace
}  // namespace x11_test
