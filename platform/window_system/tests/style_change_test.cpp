// A window hears of a new style word from SetWindowLong before and after it is stored, and may
// change it as it hears the first.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testing/message_recorder.h"
#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

DWORD forcedOn = 0;  // bits the window adds to every proposed style word
bool destroyOnChanging = false;

LRESULT StyledProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(self, message, wParam, lParam);
    if (message == WM_STYLECHANGING) {
        reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew |= forcedOn;
        if (destroyOnChanging) DestroyWindow(self);
    }
    return DefWindowProc(self, message, wParam, lParam);
}

// The words a style message carries, as "old -> new".
std::string Words(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_STYLECHANGING && message != WM_STYLECHANGED) return "";
    const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
    char words[32];
    std::snprintf(words, sizeof words, "%lx -> %lx", static_cast<unsigned long>(change->styleOld),
                  static_cast<unsigned long>(change->styleNew));
    return words;
}

class StyleChange : public ::testing::Test {
protected:
    HWND window = nullptr;
    MessageRecorder recorder;
    void SetUp() override {
        ResetWindowSystem();
        forcedOn = 0;
        destroyOnChanging = false;
        WNDCLASS styled;
        styled.lpfnWndProc = StyledProc;
        styled.lpszClassName = "Styled";
        RegisterClass(&styled);
        window = CreateWindowEx(WS_EX_CLIENTEDGE, "Styled", "", WS_POPUP | 0x0001, 0, 0, 50, 20, nullptr,
                                nullptr, nullptr, nullptr);
        recorder.NoteWith(Words);
        recorder.Clear();
    }
    void TearDown() override { ResetWindowSystem(); }
    ExpectedMessage Told(UINT message, int index, const char* words) {
        return Sent(window, message).WParam(static_cast<WPARAM>(index)).State(words);
    }
};

TEST_F(StyleChange, BothWordsAreToldBeforeAndAfter) {
    struct Case {
        int index;
        DWORD before, proposed;
        const char* words;
    };
    const Case cases[] = {
        {GWL_STYLE, WS_POPUP | 0x0001, WS_POPUP | 0x0002, "80000001 -> 80000002"},
        {GWL_EXSTYLE, WS_EX_CLIENTEDGE, 0, "200 -> 0"},
        {GWL_STYLE, WS_POPUP | 0x0002, WS_POPUP | 0x0002, "80000002 -> 80000002"},  // the same word too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        recorder.Clear();
        EXPECT_EQ(static_cast<DWORD>(SetWindowLong(window, c.index, static_cast<LONG>(c.proposed))),
                  c.before);
        EXPECT_SEQUENCE(recorder,
                        {Told(WM_STYLECHANGING, c.index, c.words), Told(WM_STYLECHANGED, c.index, c.words)});
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, c.index)), c.proposed);
    }
    // Other fields are not styles: nothing is told.
    recorder.Clear();
    SetWindowLong(window, GWL_ID, 7);
    EXPECT_SEQUENCE(recorder, {});
}

// What is stored, and told after, is the word as the window left it.
TEST_F(StyleChange, TheWindowMayChangeTheNewStyleAsItHearsOfIt) {
    forcedOn = 0x0010;
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)), WS_POPUP | 0x0010);
    EXPECT_SEQUENCE(recorder, {Told(WM_STYLECHANGING, GWL_STYLE, "80000001 -> 80000000"),
                               Told(WM_STYLECHANGED, GWL_STYLE, "80000001 -> 80000010")});
}

TEST_F(StyleChange, AWindowDestroyedAsItHearsIsLeftAlone) {
    destroyOnChanging = true;
    EXPECT_EQ(static_cast<DWORD>(SetWindowLong(window, GWL_STYLE, static_cast<LONG>(WS_POPUP))),
              WS_POPUP | 0x0001);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(recorder.Of({WM_STYLECHANGED}).empty());
}

}  // namespace
