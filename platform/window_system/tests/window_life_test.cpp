// What a window's making and destruction tell others: WM_PARENTNOTIFY up the chain of parents,
// the answer to a common control's WM_NOTIFYFORMAT, and a text that is gone after WM_NCDESTROY.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "window_system/desktop.h"
#include "window_system/dialog_template.h"
#include "window_system/win_api.h"

namespace {

// Every message a "Recorder" window heard.
struct Heard {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Heard> heard;

LRESULT RecorderProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    heard.push_back({self, message, wParam, lParam});
    return DefWindowProc(self, message, wParam, lParam);
}

class WindowLife : public ::testing::Test {
protected:
    HWND top = nullptr;
    void SetUp() override {
        ResetWindowSystem();
        heard.clear();
        WNDCLASS recorder;
        recorder.lpfnWndProc = RecorderProc;
        recorder.lpszClassName = "Recorder";
        RegisterClass(&recorder);
        top = Make(WS_OVERLAPPED, 0, nullptr, 0);
    }
    void TearDown() override { ResetWindowSystem(); }

    static HWND Make(DWORD style, DWORD exStyle, HWND parent, int id) {
        return CreateWindowEx(exStyle, "Recorder", "", style, 0, 0, 50, 20, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    // The WM_PARENTNOTIFY each window heard, in order: (who heard it, the event, the child).
    static std::vector<std::tuple<HWND, WORD, WORD, HWND>> Notices() {
        std::vector<std::tuple<HWND, WORD, WORD, HWND>> notices;
        for (const Heard& h : heard)
            if (h.message == WM_PARENTNOTIFY)
                notices.emplace_back(h.window, LOWORD(h.wParam), HIWORD(h.wParam),
                                     reinterpret_cast<HWND>(h.lParam));
        return notices;
    }
};

TEST_F(WindowLife, AChildTellsItsParentsOfItsMakingAndDestruction) {
    const HWND middle = Make(WS_CHILD, 0, top, 5);
    EXPECT_EQ(Notices(), (std::vector<std::tuple<HWND, WORD, WORD, HWND>>{{top, WM_CREATE, 5, middle}}));
    // The last message CreateWindowEx sends the parent, after the child's own WM_CREATE.
    EXPECT_EQ(heard.back().message, WM_PARENTNOTIFY);

    heard.clear();
    const HWND inner = Make(WS_CHILD, 0, middle, 7);  // up the chain: the middle child, then the top
    EXPECT_EQ(Notices(), (std::vector<std::tuple<HWND, WORD, WORD, HWND>>{{middle, WM_CREATE, 7, inner},
                                                                          {top, WM_CREATE, 7, inner}}));
    heard.clear();
    DestroyWindow(inner);
    EXPECT_EQ(Notices(), (std::vector<std::tuple<HWND, WORD, WORD, HWND>>{{middle, WM_DESTROY, 7, inner},
                                                                          {top, WM_DESTROY, 7, inner}}));
    EXPECT_EQ(heard.front().message, WM_PARENTNOTIFY);  // before the child hears WM_DESTROY

    // WS_EX_NOPARENTNOTIFY keeps the child quiet, and a parent that has it passes nothing on.
    heard.clear();
    const HWND quiet = Make(WS_CHILD, WS_EX_NOPARENTNOTIFY, top, 9);
    const HWND belowQuiet = Make(WS_CHILD, 0, quiet, 11);
    DestroyWindow(belowQuiet);
    DestroyWindow(quiet);
    EXPECT_EQ(Notices(), (std::vector<std::tuple<HWND, WORD, WORD, HWND>>{
                             {quiet, WM_CREATE, 11, belowQuiet}, {quiet, WM_DESTROY, 11, belowQuiet}}));
    // Only the window DestroyWindow was called for tells of its destruction, not its children;
    // a top-level window tells nobody.
    const HWND withChild = Make(WS_CHILD, 0, top, 13);
    Make(WS_CHILD, 0, withChild, 15);
    heard.clear();
    DestroyWindow(withChild);
    EXPECT_EQ(Notices(), (std::vector<std::tuple<HWND, WORD, WORD, HWND>>{{top, WM_DESTROY, 13, withChild}}));
    heard.clear();
    DestroyWindow(Make(WS_POPUP, 0, nullptr, 0));
    EXPECT_TRUE(Notices().empty());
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
    EXPECT_TRUE(Notices().empty());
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

}  // namespace
