// What a window's making and destruction tell others: WM_PARENTNOTIFY up the chain of parents,
// the answer to a common control's WM_NOTIFYFORMAT, and a text that is gone after WM_NCDESTROY;
// and a window's text read whole, whatever its length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/message_recorder.h"
#include "window_system/desktop.h"
#include "window_system/dialog_template.h"
#include "window_system/win_api.h"

namespace {

class WindowLife : public ::testing::Test {
protected:
    MessageRecorder recorder;
    HWND top = nullptr;
    void SetUp() override {
        ResetWindowSystem();
        WNDCLASS heard;
        heard.lpfnWndProc = MessageRecorder::HearingProcedure;
        heard.lpszClassName = "Recorder";
        RegisterClass(&heard);
        top = Make(WS_OVERLAPPED, 0, nullptr, 0);
        recorder.Name(top, "top");
        recorder.Clear();
    }
    void TearDown() override { ResetWindowSystem(); }

    static HWND Make(DWORD style, DWORD exStyle, HWND parent, int id) {
        return CreateWindowEx(exStyle, "Recorder", "", style, 0, 0, 50, 20, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    std::vector<HeardMessage> Notices() const { return recorder.Of({WM_PARENTNOTIFY}); }
    // A parent told of a child's making or destruction.
    static ExpectedMessage Notice(HWND parent, WORD event, WORD id, HWND child) {
        return Sent(parent, WM_PARENTNOTIFY).Params(MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(child));
    }
};

TEST_F(WindowLife, AChildTellsItsParentsOfItsMakingAndDestruction) {
    const HWND middle = Make(WS_CHILD, 0, top, 5);
    EXPECT_SEQUENCE(recorder, {Notice(top, WM_CREATE, 5, middle)}, Notices());
    // The last message CreateWindowEx sends the parent, after the child's own WM_CREATE.
    EXPECT_EQ(recorder.Heard().back().message, WM_PARENTNOTIFY);

    recorder.Clear();
    const HWND inner = Make(WS_CHILD, 0, middle, 7);  // up the chain: the middle child, then the top
    EXPECT_SEQUENCE(recorder, {Notice(middle, WM_CREATE, 7, inner), Notice(top, WM_CREATE, 7, inner)},
                    Notices());
    recorder.Clear();
    DestroyWindow(inner);
    EXPECT_SEQUENCE(recorder, {Notice(middle, WM_DESTROY, 7, inner), Notice(top, WM_DESTROY, 7, inner)},
                    Notices());
    EXPECT_EQ(recorder.Heard().front().message, WM_PARENTNOTIFY);  // before the child hears WM_DESTROY

    // WS_EX_NOPARENTNOTIFY keeps the child quiet, and a parent that has it passes nothing on.
    recorder.Clear();
    const HWND quiet = Make(WS_CHILD, WS_EX_NOPARENTNOTIFY, top, 9);
    const HWND belowQuiet = Make(WS_CHILD, 0, quiet, 11);
    DestroyWindow(belowQuiet);
    DestroyWindow(quiet);
    EXPECT_SEQUENCE(recorder,
                    {Notice(quiet, WM_CREATE, 11, belowQuiet), Notice(quiet, WM_DESTROY, 11, belowQuiet)},
                    Notices());
    // Only the window DestroyWindow was called for tells of its destruction, not its children;
    // a top-level window tells nobody.
    const HWND withChild = Make(WS_CHILD, 0, top, 13);
    Make(WS_CHILD, 0, withChild, 15);
    recorder.Clear();
    DestroyWindow(withChild);
    EXPECT_SEQUENCE(recorder, {Notice(top, WM_DESTROY, 13, withChild)}, Notices());
    recorder.Clear();
    DestroyWindow(Make(WS_POPUP, 0, nullptr, 0));
    EXPECT_SEQUENCE(recorder, {}, Notices());
}

TEST_F(WindowLife, ADialogsControlsDoNotTellIt) {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION;
    dialog.cx = 100;
    dialog.cy = 50;
    DialogItemTemplate item;
    item.style = WS_CHILD | WS_VISIBLE;
    item.cx = 20;
    item.cy = 10;
    item.id = 10;
    item.windowClass = "Recorder";
    dialog.items.push_back(item);
    const HWND made = CreateDialogIndirectParam(nullptr, &dialog, nullptr, nullptr, 0);
    ASSERT_NE(made, nullptr);
    const HWND control = GetDlgItem(made, 10);
    EXPECT_NE(GetWindowLong(control, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY, 0);
    DestroyWindow(made);
    EXPECT_SEQUENCE(recorder, {}, Notices());
}

TEST_F(WindowLife, DefWindowProcAnswersTheNotifyFormatForEightBitStrings) {
    EXPECT_EQ(DefWindowProc(top, WM_NOTIFYFORMAT, 0, NF_QUERY), NFR_ANSI);
}

// The text's owner is the window system; after WM_NCDESTROY there is none left to read.
HWND g_readAfter = nullptr;
std::vector<std::pair<LRESULT, std::string>> readsAfterNcDestroy;
LRESULT ReadsItselfLastProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(self, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        for (HWND each : {self, g_readAfter}) {
            char buffer[16] = "untouched";
            const LRESULT copied =
                SendMessage(each, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
            readsAfterNcDestroy.emplace_back(copied, buffer);
        }
    }
    return result;
}

TEST_F(WindowLife, AfterNcDestroyTheTextIsGone) {
    WNDCLASS reads;
    reads.lpfnWndProc = ReadsItselfLastProc;
    reads.lpszClassName = "ReadsItselfLast";
    RegisterClass(&reads);
    // The parent reads its own text, and that of a child already through WM_NCDESTROY.
    const HWND parent = CreateWindowEx(0, "ReadsItselfLast", "parent", WS_POPUP, 0, 0, 50, 50, nullptr,
                                       nullptr, nullptr, nullptr);
    g_readAfter =
        CreateWindowEx(0, "Recorder", "child", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindowTextString(g_readAfter), "child");
    DestroyWindow(parent);
    EXPECT_EQ(readsAfterNcDestroy, (std::vector<std::pair<LRESULT, std::string>>{{0, ""}, {0, ""}}));
}

// Short texts are read in one go and longer ones at their length: around that bound, in
// characters of one to four bytes, every text comes back whole.
TEST_F(WindowLife, ATextIsReadWholeAtAnyLength) {
    for (const std::string unit : {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x99\x82"})
        for (std::size_t bytes = 116; bytes <= 136; ++bytes) {
            std::string text;
            while (text.size() + unit.size() <= bytes) text += unit;
            SCOPED_TRACE(text.size());
            SetWindowText(top, text.c_str());
            EXPECT_EQ(GetWindowTextString(top), text);
        }
}

// A window may answer WM_GETTEXTLENGTH with anything; a negative length reads as no text, not as
// a buffer of that many bytes.
LRESULT CALLBACK NegativeLength(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_GETTEXTLENGTH ? -1000 : DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowLife, ANegativeTextLengthReadsAsNoText) {
    WNDCLASS odd;
    odd.lpfnWndProc = NegativeLength;
    odd.lpszClassName = "NegativeLength";
    RegisterClass(&odd);
    const std::string text(200, 'x');  // longer than one small read takes
    const HWND window = CreateWindowEx(0, "NegativeLength", text.c_str(), WS_OVERLAPPED, 0, 0, 50, 20,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowTextString(window), "");
}

}  // namespace
