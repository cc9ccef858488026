// The clipboard both ways, with xclip as the other client.
#include "x11_fixture.h"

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

// We send no chunks: a text beyond what one request carries is refused, and we carry on.
TEST_F(X11Clipboard, ACopyTooLargeForOneTransferIsRefused) {
    backend->SetClipboardText(std::string(20 << 20, 'x'));
    Child xclip;
    ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-o"}));
    int exitCode = -1;
    ASSERT_TRUE(FinishServing(xclip, exitCode));
    EXPECT_NE(exitCode, 0);
    EXPECT_EQ(xclip.Output(), "");
    backend->SetClipboardText("small");
    Child again;
    ASSERT_TRUE(again.Start({"xclip", "-selection", "clipboard", "-o"}));
    ASSERT_TRUE(FinishServing(again, exitCode));
    EXPECT_EQ(again.Output(), "small");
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

// A text too large for one transfer comes in chunks (INCR): we keep the first, within our limit.
TEST_F(X11Clipboard, AHugeClipboardPastesItsFirstMebibyteAtMost) {
    Child xclip;
    ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-i", "-quiet"}, std::string(3 << 20, 'a')));
    ASSERT_TRUE(Eventually([&] { return ClipboardOwner() != None; }));
    const std::string pasted = backend->ClipboardText();
    EXPECT_GT(pasted.size(), 0u);
    EXPECT_LE(pasted.size(), std::size_t{1} << 20);
    EXPECT_EQ(pasted.find_first_not_of('a'), std::string::npos);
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

}  // namespace
}  // namespace x11_test
