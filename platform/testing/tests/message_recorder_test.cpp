// The recorder every window test leans on, on either window system: a message is posted only
// when the queue handed it out, and a table matches only the messages heard, in order, an
// optional row passed over when absent.
#include "testing/message_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include "window_system/desktop.h"  // ResetWindowSystem
#endif

namespace {

std::string TextOf(HWND window) {
    char text[64] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// What is in the queue, taken and dispatched.
void Pump() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

constexpr UINT WM_FIRST = WM_USER + 1, WM_SECOND = WM_USER + 2;

// Sends WM_SECOND to itself while it handles WM_FIRST.
LRESULT CALLBACK EchoingProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(self, message, wParam, lParam);
    if (message == WM_FIRST) SendMessage(self, WM_SECOND, wParam, lParam);
    return DefWindowProc(self, message, wParam, lParam);
}

class Recorder : public ::testing::Test {
protected:
    MessageRecorder recorder;
    HWND window = nullptr, other = nullptr;
    void SetUp() override {
#ifndef _WIN32
        ResetWindowSystem();  // the platform's starts afresh with each process; ours with each test
#endif
        INITCOMMONCONTROLSEX classes;
        classes.dwSize = sizeof classes;
        classes.dwICC = ICC_STANDARD_CLASSES;
        InitCommonControlsEx(&classes);
        WNDCLASS echoing{};
        echoing.lpfnWndProc = EchoingProc;
        echoing.hInstance = GetModuleHandle(nullptr);
        echoing.lpszClassName = "RecorderTestEchoing";
        RegisterClass(&echoing);
        window = CreateWindowEx(0, "RecorderTestEchoing", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        other = CreateWindowEx(0, "RecorderTestEchoing", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
        Pump();
        recorder.Clear();
    }
    void TearDown() override {
        DestroyWindow(window);
        DestroyWindow(other);
    }
};

TEST_F(Recorder, APostedMessageIsPostedAndWhatItsHandlerSendsIsSent) {
    PostMessage(window, WM_FIRST, 1, 2);
    SendMessage(other, WM_FIRST, 1, 2);  // the same message sent to another window, before
    Pump();
    EXPECT_SEQUENCE(recorder,
                    {Sent(other, WM_FIRST).Params(1, 2), Sent(other, WM_SECOND).Params(1, 2),
                     Posted(window, WM_FIRST).Params(1, 2), Sent(window, WM_SECOND).Params(1, 2)},
                    recorder.Of({WM_FIRST, WM_SECOND}));
}

TEST_F(Recorder, ATableMatchesWhatWasHeardRowByRow) {
    SendMessage(window, WM_FIRST, 7, 0);  // and WM_SECOND from its handler
    const std::vector<HeardMessage> heard = recorder.Of({WM_FIRST, WM_SECOND});
    struct Case {
        const char* what;
        std::vector<ExpectedMessage> rows;
        bool matches;
    };
    const Case cases[] = {
        {"all of it", {Sent(window, WM_FIRST).WParam(7), Sent(window, WM_SECOND)}, true},
        {"an optional row there", {Sent(window, WM_FIRST), Sent(window, WM_SECOND).Optional()}, true},
        {"an optional row absent",
         {Sent(other, WM_FIRST).Optional(), Sent(window, WM_FIRST), Sent(window, WM_SECOND)},
         true},
        {"a row missing", {Sent(window, WM_FIRST)}, false},
        {"a row too many", {Sent(window, WM_FIRST), Sent(window, WM_SECOND), Sent(window, WM_SECOND)}, false},
        {"out of order", {Sent(window, WM_SECOND), Sent(window, WM_FIRST)}, false},
        {"another window", {Sent(other, WM_FIRST), Sent(window, WM_SECOND)}, false},
        {"posted, not sent", {Posted(window, WM_FIRST), Sent(window, WM_SECOND)}, false},
        {"another wParam", {Sent(window, WM_FIRST).WParam(8), Sent(window, WM_SECOND)}, false},
        {"another lParam", {Sent(window, WM_FIRST).LParam(1), Sent(window, WM_SECOND)}, false},
        {"another state", {Sent(window, WM_FIRST).State("x"), Sent(window, WM_SECOND)}, false},
        {"nothing expected", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(recorder.Differences(c.rows, heard).empty(), c.matches)
            << recorder.Differences(c.rows, heard);
    }
}

TEST_F(Recorder, ANoteAndACopyAreTakenAsTheMessageIsHeard) {
    recorder.NoteWith([](HWND self, UINT message, WPARAM, LPARAM) {
        return message == WM_FIRST ? TextOf(self) : std::string();
    });
    SetWindowText(window, "before");
    SendMessage(window, WM_FIRST, 0, 0);
    SetWindowText(window, "after");
    NMHDR header{other, 5, 42};
    SendMessage(window, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header));
    header.code = 0;  // changed after: the copy keeps what was sent
    EXPECT_SEQUENCE(recorder, {Sent(window, WM_FIRST).State("before"), Sent(window, WM_NOTIFY).Code(42)},
                    recorder.Of({WM_FIRST, WM_NOTIFY}));
    EXPECT_EQ(recorder.Of({WM_NOTIFY}).at(0).CopiedAs<NMHDR>().hwndFrom, other);
}

TEST_F(Recorder, AWatchedWindowIsHeardBeforeItsProcedureAndPassesOnToIt) {
    const HWND edit =
        CreateWindowEx(0, "EDIT", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    recorder.Watch(edit);
    SetWindowText(edit, "typed");
    EXPECT_EQ(TextOf(edit), "typed");
    EXPECT_SEQUENCE(recorder, {Sent(edit, WM_SETTEXT)}, recorder.Of({WM_SETTEXT}));
    DestroyWindow(edit);
}

}  // namespace
