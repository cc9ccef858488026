// A paste of another program's text, which comes while the program runs on: where it lands,
// what happens meanwhile, and how it ends short.
#include <gtest/gtest.h>

#include <string>

#include "controls/edit.h"
#include "painted_controls.h"
#include "testing/test_window.h"
#include "window_system/win_api.h"

namespace {

constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

class PasteLater : public ::testing::Test {
protected:
    static HeadlessOptions Options() {
        HeadlessOptions options = ControlScreen(240, 80);
        options.pastesLater = true;
        return options;
    }
    InputDriver driver{Options()};
    HeadlessBackend& backend = driver.Backend();
    HWND parent = nullptr, edit = nullptr, other = nullptr;

    void SetUp() override {
        ASSERT_TRUE(RegisterEditClass());
        parent = CreateTestParent("PasteLaterParent", DefWindowProc, 240, 80);
        driver.SetActive(true);
        edit = Make(10, "ab");
        other = Make(40, "");
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 2, 2);
        backend.SetClipboardText("xyz");
        driver.Settle();
    }
    HWND Make(int y, const char* text) {
        return CreateWindow("EDIT", text, EDIT_STYLE, 10, y, 100, 21, parent, nullptr, nullptr, nullptr);
    }
    static std::string Text(HWND window) { return GetWindowTextString(window); }
    void Answer() {
        backend.AnswerPaste();
        driver.Settle();
    }
};

// The text goes where it was asked for, whatever the person did meanwhile, in one step undone;
// asking again while it is read starts no second read, and a paste asked for once it came is a
// new one.
TEST_F(PasteLater, GoesWhereItWasAskedForWhileTheProgramRunsOn) {
    driver.Key('V', MOD_CONTROL);
    EXPECT_TRUE(backend.PasteUnderWay());
    EXPECT_EQ(Text(edit), "ab") << "pasted before the owner sent it";
    driver.Keys("c");
    driver.Key(VK_INSERT, MOD_SHIFT);
    EXPECT_EQ(backend.PastesBegun(), 1);
    SetFocus(other);
    driver.Keys("d");
    Answer();
    EXPECT_EQ(Text(edit), "abcxyz");
    EXPECT_EQ(Text(other), "d");
    SetFocus(edit);
    driver.Key('Z', MOD_CONTROL);
    EXPECT_EQ(Text(edit), "abc");

    driver.Key('V', MOD_CONTROL);
    EXPECT_EQ(backend.PastesBegun(), 2);
    Answer();
    EXPECT_EQ(Text(edit), "abcxyz");
}

// The middle button's paste goes in at the press, the primary selection's text, not the clipboard's.
TEST_F(PasteLater, TheMiddleButtonsGoesInAtThePress) {
    backend.SetPrimaryText("P");
    const paint::Point start = ScreenPoint(edit, 3, 10);
    driver.Press(start, MouseButton::Middle);
    driver.Release(start, MouseButton::Middle);
    EXPECT_TRUE(backend.PasteUnderWay());
    Answer();
    EXPECT_EQ(Text(edit), "Pab");
}

// Escape ends the read with nothing pasted and is not the dialog's Cancel meanwhile; a window
// gone before the text came gets nothing, and the next paste is a read of its own.
TEST_F(PasteLater, EndsShortWithEscapeOrItsWindowGone) {
    driver.Key('V', MOD_CONTROL);
    driver.Key(VK_ESCAPE);
    EXPECT_FALSE(backend.PasteUnderWay());
    driver.Settle();
    EXPECT_EQ(Text(edit), "ab");

    driver.Key('V', MOD_CONTROL);
    EXPECT_EQ(backend.PastesBegun(), 2);
    DestroyWindow(edit);
    Answer();
    SetFocus(other);
    driver.Key('V', MOD_CONTROL);
    EXPECT_EQ(backend.PastesBegun(), 3);
    Answer();
    EXPECT_EQ(Text(other), "xyz");
}

}  // namespace
