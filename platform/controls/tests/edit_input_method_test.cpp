// What an input method is told of the edit that has the keyboard, and what it does there: its
// text round the caret (at most a message's worth, cut at characters), the selection, what the
// edit is for; a preedit drawn at the caret that changes no text; text deleted round the
// selection in whole characters.
#include <gtest/gtest.h>

#include <string>

#include "controls/standard_controls.h"
#include "painted_controls.h"
#include "testing/message_recorder.h"
#include "text/utf8.h"
#include "window_system/control_device.h"

namespace {

HeadlessOptions WithInputMethod() {
    HeadlessOptions options = ControlScreen(300, 120);
    options.inputMethod = true;
    return options;
}

class EditInputMethod : public ::testing::Test {
protected:
    InputDriver driver{WithInputMethod()};
    HWND parent = nullptr;

    void SetUp() override {
        RegisterStandardControls();
        parent = CreateTestParent("EditInputMethodParent", MessageRecorder::HearingProcedure, 300, 120);
        driver.SetActive(true);
    }
    HWND Make(const std::string& text, DWORD style = 0, int y = 10) {
        return CreateWindowEx(0, "EDIT", text.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, 10, y, 200, 21,
                              parent, nullptr, nullptr, nullptr);
    }
    const TextInputState& Told() {
        driver.Settle();
        return driver.Backend().ToldTextInput();
    }
    void Hear(InputEvent event) {
        driver.Backend().Push(event);
        driver.Settle();
    }
    static std::string TextOf(HWND edit) {
        char text[256] = {};
        GetWindowText(edit, text, sizeof text);
        return text;
    }
};

TEST_F(EditInputMethod, TheFocusedEditIsToldWithWhatItIsFor) {
    const HWND plain = Make("abc"), digits = Make("12", ES_NUMBER, 40),
               secret = Make("secret", ES_PASSWORD, 70), fixed = Make("fixed", ES_READONLY, 100);
    const HWND buddy = Make("0.5", 0, 130);
    const HWND upDown = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE, 220, 130, 16, 21, parent,
                                       nullptr, nullptr, nullptr);
    SendMessage(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    struct Case {
        const char* name;
        HWND focus;
        bool active;
        TextInputState::Purpose purpose;
        std::string surrounding;
    };
    const Case cases[] = {
        {"plain", plain, true, TextInputState::Purpose::Normal, "abc"},
        {"digits", digits, true, TextInputState::Purpose::Digits, "12"},
        {"a password's text is never told", secret, true, TextInputState::Purpose::Password, ""},
        {"read-only takes no typing", fixed, false, TextInputState::Purpose::Normal, ""},
        {"an up-down's buddy is a number", buddy, true, TextInputState::Purpose::Number, "0.5"},
        {"no edit", parent, false, TextInputState::Purpose::Normal, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(c.focus);
        SendMessage(c.focus, EM_SETSEL, 1, 2);
        const TextInputState& told = Told();
        EXPECT_EQ(told.active, c.active);
        if (!c.active) continue;
        EXPECT_EQ(told.purpose, c.purpose);
        EXPECT_EQ(told.surrounding, c.surrounding);
        if (c.surrounding.empty()) continue;
        EXPECT_EQ(told.anchor, 1);
        EXPECT_EQ(told.cursor, 2);
        // The caret, in the window's coordinates, is inside the edit.
        RECT edit{};
        GetWindowRect(c.focus, &edit);
        EXPECT_TRUE(ToPaintRect(edit).Contains({told.caret.left, told.caret.top})) << told.caret.left;
    }
}

// Told again only when something changed, so that an idle program tells nothing.
TEST_F(EditInputMethod, ToldOnlyWhenTheEditChanges) {
    const HWND edit = Make("abc");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 3, 3);
    Told();
    const int tellings = driver.Backend().TextInputTellings();
    driver.Settle();
    driver.Advance(GetCaretBlinkTime());  // the caret blinks: nothing of the text changed
    EXPECT_EQ(driver.Backend().TextInputTellings(), tellings);
    driver.Keys("d");
    EXPECT_EQ(Told().surrounding, "abcd");
    EXPECT_EQ(driver.Backend().TextInputTellings(), tellings + 1);
}

// A long text is told as a window round the caret of at most MAX_SURROUNDING bytes, which begins
// and ends at characters, so that the method's offsets land on them.
TEST_F(EditInputMethod, ALongTextIsToldRoundTheCaretInWholeCharacters) {
    std::string text;
    // Numbers between two-byte characters (é): no part of it is found twice.
    for (int i = 0; i < 2000; ++i) text += std::to_string(i) + "\xC3\xA9";
    const HWND edit = Make("");
    SendMessage(edit, EM_LIMITTEXT, 100000, 0);
    SetWindowText(edit, text.c_str());
    SetFocus(edit);
    ASSERT_GT(text.size(), TextInputState::MAX_SURROUNDING * 2);
    // A caret whose window would begin inside a character, were it cut by bytes alone.
    const auto inside = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    int awkward = 4000;
    while (inside(static_cast<std::size_t>(awkward)) ||
           !inside(static_cast<std::size_t>(awkward) - TextInputState::MAX_SURROUNDING / 2))
        ++awkward;
    for (int caret : {static_cast<int>(text.size()), 0, awkward}) {
        SCOPED_TRACE(caret);
        SendMessage(edit, EM_SETSEL, caret, caret);
        const TextInputState told = Told();
        EXPECT_LE(told.surrounding.size(), TextInputState::MAX_SURROUNDING);
        EXPECT_EQ(text::ValidUtf8(told.surrounding), told.surrounding);
        EXPECT_NE(text.find(told.surrounding), std::string::npos);
        // The caret's place in the window is its place in the text.
        const std::size_t from = text.find(told.surrounding);
        DWORD start = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        EXPECT_EQ(from + static_cast<std::size_t>(told.cursor), start);
    }
}

TEST_F(EditInputMethod, APreeditShowsAtTheCaretAndChangesNoText) {
    const HWND edit = Make("abc");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 3, 3);
    driver.Settle();
    const paint::Surface before = driver.Backend().Pixels();
    RECT client{};
    GetClientRect(edit, &client);
    const auto ink = [&] {
        return CountOf(driver.Backend(), edit, ToPaintRect(client), Classic(paint::ColorRole::WindowText));
    };
    const int inkBefore = ink();
    InputEvent preedit;
    preedit.kind = InputKind::Preedit;
    preedit.text = "xyz";
    preedit.preeditCursor = 1;
    Hear(preedit);
    EXPECT_EQ(TextOf(edit), "abc");
    EXPECT_EQ(Told().surrounding, "abc");
    EXPECT_GT(ink(), inkBefore) << "no preedit drawn";
    // Cleared, the edit shows as before (in either phase of its caret).
    preedit.text.clear();
    Hear(preedit);
    const paint::Surface cleared = driver.Backend().Pixels();
    driver.Advance(GetCaretBlinkTime());
    const bool same =
        std::equal(before.Data(), before.Data() + before.Width() * before.Height(), cleared.Data()) ||
        std::equal(before.Data(), before.Data() + before.Width() * before.Height(),
                   driver.Backend().Pixels().Data());
    EXPECT_TRUE(same) << "the preedit left marks";
}

// A preedit belongs to its edit: when another takes the keyboard it goes, and the other is a new
// field to the method.
TEST_F(EditInputMethod, APreeditGoesWhenItsEditLosesTheKeyboard) {
    const HWND first = Make("abc"), second = Make("def", 0, 40);
    RECT client{};
    GetClientRect(first, &client);
    const auto ink = [&] {
        driver.Settle();
        return CountOf(driver.Backend(), first, ToPaintRect(client), Classic(paint::ColorRole::WindowText));
    };
    SetFocus(second);
    const unsigned secondField = Told().field;
    const int withoutKeyboard = ink();
    SetFocus(first);
    EXPECT_NE(Told().field, secondField);
    InputEvent preedit;
    preedit.kind = InputKind::Preedit;
    preedit.text = "xyz";
    Hear(preedit);
    ASSERT_GT(ink(), withoutKeyboard);
    SetFocus(second);
    EXPECT_EQ(ink(), withoutKeyboard) << "the preedit stayed on the edit that lost the keyboard";
    SetFocus(first);
    driver.Settle();
    EXPECT_TRUE(driver.Backend().ToldTextInput().active);
    EXPECT_LE(ink(), withoutKeyboard + 40) << "the preedit came back with the keyboard";
}

// Bytes round the selection, whole characters only; a count past the text stops at its end.
TEST_F(EditInputMethod, DeletingRoundTheSelectionTakesWholeCharacters) {
    struct Case {
        const char* name;
        int start, end;
        std::size_t before, after;
        const char* left;
    };
    // "xéyz": x at 0, é at 1-2, y at 3, z at 4.
    const Case cases[] = {
        {"a character each side", 3, 3, 2, 1, "xz"},
        {"half a character is kept", 3, 3, 1, 0, "x\xC3\xA9yz"},
        {"past both ends", 3, 3, 100, 100, ""},
        {"the selection itself stays", 1, 3, 1, 1, "\xC3\xA9z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND edit = Make("x\xC3\xA9yz");
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, c.start, c.end);
        InputEvent removal;
        removal.kind = InputKind::DeleteSurrounding;
        removal.surroundingBefore = c.before;
        removal.surroundingAfter = c.after;
        Hear(removal);
        EXPECT_EQ(TextOf(edit), c.left);
        DestroyWindow(edit);
    }
}

}  // namespace
