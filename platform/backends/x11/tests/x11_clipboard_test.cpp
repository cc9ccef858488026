// The clipboard both ways, with xclip as the other client.
#include "x11_fixture.h"

#include "backends/x11/x11_clipboard.h"
#include "selection_peer.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace x11_test {
namespace {

class X11Clipboard : public X11BackendTest {};

TEST_F(X11Clipboard, OtherClientsPasteWhatWeCopied) {
    const std::string copied =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC 1.5";
    backend->SetClipboardText(copied);
    EXPECT_EQ(ClipboardOwner(), window);
    EXPECT_EQ(backend->ClipboardText(), copied);
    struct Case {
        const char* target;
        bool answered;
        std::string text;
    };
    const Case cases[] = {
        {"UTF8_STRING", true, copied},
        {"TEXT", true, copied},
        {"STRING", true,
         "Gr\xFC\xDF"
         "e ? 1.5"},
        {"image/png", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Child xclip;
        ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-o", "-t", c.target}));
        int exitCode = -1;
        ASSERT_TRUE(FinishServing(xclip, exitCode));
        EXPECT_EQ(exitCode == 0, c.answered);
        EXPECT_EQ(xclip.Output(), c.text);
    }
    Child targets;
    ASSERT_TRUE(targets.Start({"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"}));
    int exitCode = -1;
    ASSERT_TRUE(FinishServing(targets, exitCode));
    for (const char* target : {"TARGETS", "UTF8_STRING", "STRING", "TEXT"})
        EXPECT_NE(targets.Output().find(target), std::string::npos) << target;
}

// A text larger than a part goes out by parts (INCR), also one larger than a request carries;
// and the next copy goes out whole again.
TEST_F(X11Clipboard, AHugeCopyGoesOutByParts) {
    for (std::size_t size : {std::size_t{600} << 10, std::size_t{20} << 20}) {
        SCOPED_TRACE(size);
        std::string huge(size, 'x');
        huge.back() = 'y';
        backend->SetClipboardText(huge);
        Child xclip;
        ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-o"}));
        int exitCode = -1;
        ASSERT_TRUE(FinishServing(xclip, exitCode));
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(xclip.Output().size(), huge.size());
        EXPECT_TRUE(xclip.Output() == huge);
    }
    backend->SetClipboardText("small");
    Child again;
    ASSERT_TRUE(again.Start({"xclip", "-selection", "clipboard", "-o"}));
    int exitCode = -1;
    ASSERT_TRUE(FinishServing(again, exitCode));
    EXPECT_EQ(again.Output(), "small");
}

// A request naming our own window as the requestor of a large copy: the parts go to it as to
// any other, and the window keeps the events it asked for (focus and keys among them).
TEST_F(X11Clipboard, ARequestorThatIsOurOwnWindowKeepsItsEvents) {
    backend->SetClipboardText(std::string(x11::SELECTION_PART_BYTES + 1, 'x'));
    XEvent request{};
    request.xselectionrequest = {SelectionRequest,
                                 0,
                                 True,
                                 observer,
                                 window,
                                 window,
                                 Intern("CLIPBOARD"),
                                 Intern("UTF8_STRING"),
                                 Intern("OURS_BY_PARTS"),
                                 CurrentTime};
    SendToWindow(request);
    // Answered by parts: the property is INCR.
    ASSERT_TRUE(Eventually([&] {
        InputEvent event;
        while (backend->WaitInput(event, backend->Time().Now() + 5)) seen.push_back(event);
        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        Property("OURS_BY_PARTS", type, format, count);
        return type == Intern("INCR");
    }));
    Focus();
    ASSERT_TRUE(Succeeds({"xdotool", "key", "--clearmodifiers", "Up"}));
    const std::vector<InputEvent> events = UntilKeyUp(VK_UP);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const InputEvent& event) {
        return event.kind == InputKind::KeyDown && event.virtualKey == VK_UP;
    }));
}

TEST_F(X11Clipboard, WePasteWhatOtherClientsCopied) {
    backend->SetClipboardText("ours, until someone copies");
    struct Case {
        std::vector<std::string> xclip;
        std::string input;
        std::string pasted;
    };
    const Case cases[] = {
        {{"xclip", "-selection", "clipboard", "-i", "-quiet"}, "pasted \xC3\xBC", "pasted \xC3\xBC"},
        // An owner with Latin-1 only, and bytes that are not UTF-8.
        {{"xclip", "-selection", "clipboard", "-i", "-quiet", "-t", "STRING"}, "caf\xE9", "caf\xC3\xA9"},
        {{"xclip", "-selection", "clipboard", "-i", "-quiet"}, "bad \xFF", "bad ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        Child xclip;
        const ::Window before = ClipboardOwner();
        ASSERT_TRUE(xclip.Start(c.xclip, c.input));
        ASSERT_TRUE(Eventually([&] {
            const ::Window owner = ClipboardOwner();
            return owner != None && owner != before;
        }));
        // Something that arrives while we wait for the owner stays ours to read afterwards.
        PressCloseBox();
        EXPECT_EQ(backend->ClipboardText(), c.pasted);
        EXPECT_TRUE(NextOf(InputKind::Close));
    }
}

// A text too large for one transfer comes by parts (INCR): we read them to the end, or to our
// limit.
TEST_F(X11Clipboard, AHugeClipboardPastesWhole) {
    for (std::size_t size : {std::size_t{700} << 10, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        Child xclip;
        ASSERT_TRUE(
            xclip.Start({"xclip", "-selection", "clipboard", "-i", "-quiet"}, std::string(size, 'a')));
        ASSERT_TRUE(Eventually([&] { return ClipboardOwner() != None && ClipboardOwner() != window; }));
        const std::string pasted = backend->ClipboardText();
        EXPECT_EQ(pasted.size(), std::min(size, std::size_t{1} << 20));
        EXPECT_EQ(pasted.find_first_not_of('a'), std::string::npos);
        backend->SetClipboardText("ours again");  // xclip leaves once it has lost the selection
    }
}

// The first owner's text is larger than we take, so it is still serving when the second owner
// copies: each paste is the owner's of the moment, whole, the second paste as the first.
TEST_F(X11Clipboard, EachPasteIsItsOwnersAlsoWhileAnOldOwnerServesOn) {
    PartsOwner first(server->Display(), std::string((1 << 20) + (300 << 10), 'a'));
    const std::string firstPaste = backend->ClipboardText();
    EXPECT_EQ(firstPaste.size(), std::size_t{1} << 20);
    EXPECT_EQ(firstPaste.find_first_not_of('a'), std::string::npos);
    PartsOwner second(server->Display(), std::string(200 << 10, 'b'));
    for (int paste = 0; paste < 2; ++paste) {
        SCOPED_TRACE(paste);
        EXPECT_TRUE(backend->ClipboardText() == std::string(200 << 10, 'b'));
    }
}

// An owner that never answers costs a bounded wait, and what came meanwhile is still ours.
TEST_F(X11Clipboard, ASilentOwnerPastesNothing) {
    const ::Window silent = XCreateSimpleWindow(observer, DefaultRootWindow(observer), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(observer, Intern("CLIPBOARD"), silent, CurrentTime);
    XSync(observer, False);
    PressCloseBox();
    EXPECT_EQ(backend->ClipboardText(), "");
    EXPECT_TRUE(NextOf(InputKind::Close));
}

TEST_F(X11Clipboard, AnEmptyClipboardPastesNothing) {
    XSetSelectionOwner(observer, Intern("CLIPBOARD"), None, CurrentTime);
    XSync(observer, False);
    EXPECT_EQ(backend->ClipboardText(), "");
}

// The text selected last is PRIMARY, apart from the clipboard, both ways.
TEST_F(X11Clipboard, ThePrimarySelectionIsAnotherSelection) {
    backend->SetClipboardText("copied");
    backend->SetPrimaryText("selected \xC3\xBC");
    EXPECT_EQ(XGetSelectionOwner(observer, XA_PRIMARY), window);
    Child out;
    ASSERT_TRUE(out.Start({"xclip", "-selection", "primary", "-o"}));
    int exitCode = -1;
    ASSERT_TRUE(FinishServing(out, exitCode));
    EXPECT_EQ(out.Output(), "selected \xC3\xBC");

    Child in;
    ASSERT_TRUE(in.Start({"xclip", "-selection", "primary", "-i", "-quiet"}, "theirs"));
    ASSERT_TRUE(Eventually([&] {
        const ::Window owner = XGetSelectionOwner(observer, XA_PRIMARY);
        return owner != None && owner != window;
    }));
    EXPECT_EQ(backend->PrimaryText(), "theirs");
    EXPECT_EQ(backend->ClipboardText(), "copied");
}

// A clipboard manager as the desktops run one: it owns CLIPBOARD_MANAGER and, asked to
// SAVE_TARGETS, takes the clipboard's text for itself before it answers. On its own connection
// and thread, since our backend waits for it while it ends.
class ClipboardManager {
public:
    explicit ClipboardManager(const std::string& display)
        : peer_(display, "CLIPBOARD_MANAGER", [this](Display* connection, ::Window self, XEvent& event) {
              Handle(connection, self, event);
              return true;
          }) {}
    // Once the manager has answered: the text it saved.
    std::string Saved() const { return answered_ ? saved_ : "(no answer)"; }

private:
    void Handle(Display* display, ::Window self, const XEvent& event) {
        if (answered_ || event.type != SelectionRequest ||
            event.xselectionrequest.target != XInternAtom(display, "SAVE_TARGETS", False))
            return;
        const XSelectionRequestEvent request = event.xselectionrequest;
        saved_ = Fetch(display, self, XInternAtom(display, "CLIPBOARD", False));
        answered_ = true;  // before the reply, which ends the test's wait
        AnswerRequest(display, request, request.property);
        XSync(display, False);
    }
    static std::string Fetch(Display* display, ::Window self, ::Atom selection) {
        const ::Atom property = XInternAtom(display, "SAVED", False);
        XConvertSelection(display, selection, XInternAtom(display, "UTF8_STRING", False), property, self,
                          CurrentTime);
        XEvent event;
        for (int waited = 0; waited < 1000; ++waited) {
            if (XCheckTypedWindowEvent(display, self, SelectionNotify, &event)) break;
            usleep(2000);
        }
        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(display, self, property, 0, 1 << 16, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }

    std::atomic<bool> answered_{false};
    std::string saved_;
    SelectionPeer peer_;  // last: its thread starts once the rest is made
};

TEST_F(X11Clipboard, OnExitTheClipboardGoesToTheClipboardManager) {
    ClipboardManager manager(server->Display());
    backend->SetClipboardText("kept after we are gone");
    backend.reset();
    EXPECT_EQ(manager.Saved(), "kept after we are gone");
}

}  // namespace
}  // namespace x11_test
