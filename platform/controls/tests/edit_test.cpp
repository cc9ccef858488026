// The edit control through its window: input as a backend delivers it, notifications to the
// parent, the clipboard, undo, the limit, the mouse, greying and what it repaints.
#include "controls/edit.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "controls/edit_view.h"
#include "painted_controls.h"
#include "testing/message_recorder.h"
#include "paint/classic_style.h"
#include "paint/pixel_device.h"
#include "window_system/control_device.h"
#include "window_system/win_api.h"

namespace {

using paint::ColorRole;

// Every EN_CHANGE comes just after an EN_UPDATE, and every EN_UPDATE just before an EN_CHANGE:
// checked on every notification of every test.
bool updatePending = false;
int unpairedUpdates = 0;

void CheckUpdateBeforeChange(UINT code) {
    if (code == EN_CHANGE) {
        unpairedUpdates += !updatePending;
        updatePending = false;
        return;
    }
    unpairedUpdates += updatePending;
    updatePending = code == EN_UPDATE;
}

LRESULT ParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(self, message, wParam, lParam);
    if (message == WM_COMMAND) CheckUpdateBeforeChange(HIWORD(wParam));
    return DefWindowProc(self, message, wParam, lParam);
}

constexpr int EDIT_ID = 100;
constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

class EditWindow : public ::testing::Test {
protected:
    InputDriver driver{ControlScreen(240, 80)};
    MessageRecorder recorder;
    HeadlessBackend* backend = &driver.Backend();
    HWND parent = nullptr;
    HWND edit = nullptr;

    void SetUp() override {
        updatePending = false;
        unpairedUpdates = 0;
        // With each notification, the edit's text when the parent heard it.
        recorder.NoteWith([](HWND, UINT message, WPARAM, LPARAM lParam) {
            return message == WM_COMMAND ? GetWindowTextString(reinterpret_cast<HWND>(lParam))
                                         : std::string();
        });
        ASSERT_TRUE(RegisterEditClass());
        WNDCLASS parentClass;
        parentClass.lpfnWndProc = ParentProc;
        parentClass.lpszClassName = "EditTestParent";
        RegisterClass(&parentClass);
        parent = CreateWindow("EditTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 80, nullptr, nullptr,
                              nullptr, nullptr);
        driver.SetActive(true);  // a person at the window: its selection shows
        edit = Make(EDIT_STYLE, "");
        recorder.Name(parent, "parent");
        recorder.Name(edit, "edit");
        SetFocus(edit);
        Settle();
    }
    void TearDown() override {
        EXPECT_EQ(unpairedUpdates, 0) << "an EN_CHANGE without an EN_UPDATE just before it, or the reverse";
        EXPECT_FALSE(updatePending);
    }

    HWND Make(DWORD style, const char* text, int width = 100) {
        HWND made = CreateWindow("EDIT", text, style, 10, 10, width, 21, parent,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(EDIT_ID)), nullptr, nullptr);
        recorder.Clear();
        return made;
    }
    void Settle() { driver.Settle(); }
    void Key(UINT key, unsigned modifiers = 0) { driver.Key(key, modifiers); }
    void Type(std::string_view text) { driver.Keys(text); }
    // Client x in the edit, as a point on the screen.
    paint::Point At(int x) const { return ScreenPoint(edit, x, 10); }
    void Click(int x, unsigned modifiers = 0, int clicks = 1) {
        driver.HoldModifiers(modifiers);
        driver.Press(At(x), MouseButton::Left, clicks);
        driver.Release(At(x));
        driver.ReleaseModifiers(modifiers);
    }
    // Where the boundary after prefix stands, with nothing scrolled.
    int XAfter(std::string_view prefix) const {
        return controls::EDIT_BORDER + controls::EDIT_MARGIN + MeasuringDevice(edit)->TextWidth(prefix);
    }

    std::string Text() const { return GetWindowTextString(edit); }
    std::pair<DWORD, DWORD> Selection() const {
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // The notifications the parent heard, each with the edit's text then.
    std::vector<HeardMessage> Commands() const { return recorder.Of({WM_COMMAND}); }
    int Heard(UINT code) const {
        int count = 0;
        for (const HeardMessage& command : Commands()) count += command.Code() == code;
        return count;
    }
    // A notification the parent hears from the edit, with its text then.
    ExpectedMessage Told(UINT code, const char* text, HWND from = nullptr) const {
        return Sent(parent, WM_COMMAND)
            .Params(MAKEWPARAM(from ? 0 : EDIT_ID, static_cast<WORD>(code)),
                    reinterpret_cast<LPARAM>(from ? from : edit))
            .State(text);
    }
    // Pixels of this colour inside the field's border.
    int Count(ColorRole role) const {
        RECT client;
        GetClientRect(edit, &client);
        const int border = controls::EDIT_BORDER;
        int count = 0;
        for (int y = client.top + border; y < client.bottom - border; ++y)
            for (int x = client.left + border; x < client.right - border; ++x) {
                POINT point{x, y};
                ClientToScreen(edit, &point);
                count += backend->Pixels().Pixel(point.x, point.y) == paint::ClassicColor(role);
            }
        return count;
    }
};

TEST_F(EditWindow, SetTextNotifiesBeforeItReturnsEvenWhenTheTextIsTheSame) {
    Type("12");
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), TRUE);
    recorder.Clear();
    SetWindowText(edit, "0.5");
    // Stored before the parent hears.
    EXPECT_SEQUENCE(recorder, {Told(EN_UPDATE, "0.5"), Told(EN_CHANGE, "0.5")}, Commands());
    SetWindowText(edit, "0.5");
    EXPECT_EQ(Heard(EN_CHANGE), 2);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
    SendMessage(edit, WM_SETTEXT, 0, 0);  // no text is the empty text
    EXPECT_EQ(Text(), "");
}

TEST_F(EditWindow, EveryKeyThatChangesTheTextNotifiesOnceAndNoOtherDoes) {
    struct Step {
        UINT key;  // 0: type text instead
        unsigned modifiers;
        const char* text;
        const char* after;
        int changes;
    };
    const Step steps[] = {
        {0, 0, "-0.5", "-0.5", 4},
        {VK_HOME, 0, nullptr, "-0.5", 0},
        {VK_BACK, 0, nullptr, "-0.5", 0},  // nothing before the caret
        {VK_DELETE, 0, nullptr, "0.5", 1},
        {VK_END, 0, nullptr, "0.5", 0},
        {VK_DELETE, 0, nullptr, "0.5", 0},      // nothing after it
        {'V', MOD_CONTROL, nullptr, "0.5", 0},  // an empty clipboard pastes nothing
        {VK_TAB, 0, nullptr, "0.5", 0},         // Tab, Enter and Escape are the dialog's
        {VK_RETURN, 0, nullptr, "0.5", 0},
        {VK_ESCAPE, 0, nullptr, "0.5", 0},
        {'B', MOD_CONTROL, nullptr, "0.5", 0},
        {VK_BACK, 0, nullptr, "0.", 1},
        {VK_BACK, MOD_CONTROL, nullptr, "", 1},  // the word before the caret
        {0, 0, "7", "7", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.after);
        recorder.Clear();
        if (step.key == 0)
            Type(step.text);
        else
            Key(step.key, step.modifiers);
        EXPECT_EQ(Text(), step.after);
        EXPECT_EQ(Heard(EN_CHANGE), step.changes);
        if (!Commands().empty()) {
            EXPECT_EQ(Commands().back().state, step.after);  // after the change, never before
        }
    }
}

TEST_F(EditWindow, CutCopyAndPasteGoThroughTheClipboard) {
    Type("alpha beta");
    Key(VK_LEFT, MOD_CONTROL | MOD_SHIFT);
    Key('C', MOD_CONTROL);
    EXPECT_EQ(backend->ClipboardText(), "beta");
    Key('X', MOD_CONTROL);
    EXPECT_EQ(Text(), "alpha ");
    Key(VK_HOME);
    Key('V', MOD_CONTROL);
    EXPECT_EQ(Text(), "betaalpha ");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 4}));

    Key(VK_END, MOD_SHIFT);
    Key(VK_INSERT, MOD_CONTROL);  // copy
    EXPECT_EQ(backend->ClipboardText(), "alpha ");
    Key(VK_DELETE, MOD_SHIFT);  // cut
    EXPECT_EQ(Text(), "beta");
    backend->SetClipboardText("one\ttwo\nthree");
    recorder.Clear();
    Key(VK_INSERT, MOD_SHIFT);  // paste: the first line, without the tab
    EXPECT_EQ(Text(), "betaonetwo");
    EXPECT_EQ(Heard(EN_CHANGE), 1);

    Key(VK_LEFT);
    SendMessage(edit, WM_COPY, 0, 0);  // nothing selected: the clipboard keeps its text
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(backend->ClipboardText(), "one\ttwo\nthree");
    EXPECT_EQ(Text(), "betaonetwo");
    SendMessage(edit, EM_SETSEL, 0, 4);
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(), "onetwo");
    EXPECT_EQ(backend->ClipboardText(), "one\ttwo\nthree");
}

TEST_F(EditWindow, UndoSwapsWithTheTextBeforeTheLastChange) {
    Type("0.05");
    SendMessage(edit, EM_SETSEL, 0, -1);
    Type("1");
    Key('Z', MOD_CONTROL);
    EXPECT_EQ(Text(), "0.05");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));
    recorder.Clear();
    EXPECT_EQ(SendMessage(edit, EM_UNDO, 0, 0), TRUE);  // and back again
    EXPECT_EQ(Text(), "1");
    EXPECT_EQ(Heard(EN_CHANGE), 1);
    SendMessage(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(), "0.05");
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    recorder.Clear();
    EXPECT_EQ(SendMessage(edit, EM_UNDO, 0, 0), FALSE);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(EditWindow, CaretMovesAndDeletesWholeCharacters) {
    Type("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, e acute, euro, a four-byte emoji
    Key(VK_LEFT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{6, 6}));
    Key(VK_LEFT);
    Key(VK_BACK);
    EXPECT_EQ(Text(), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
    Key(VK_RIGHT, MOD_SHIFT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 4}));
    SendMessage(edit, EM_SETSEL, 2, 6);  // inside characters: back to their starts
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 4}));
    Key(VK_DELETE);
    EXPECT_EQ(Text(), "a\xF0\x9F\x98\x80");

    SetWindowText(edit, "\xE2\x82x");  // a sequence cut short: two characters of one byte each
    Key(VK_END);
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(Text(), "\xE2");
}

TEST_F(EditWindow, TheLimitCutsTypingAndPastingAtAWholeCharacter) {
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 4);
    Type("abcde");
    EXPECT_EQ(Text(), "abcd");
    EXPECT_EQ(Heard(EN_CHANGE), 4);
    EXPECT_EQ(Heard(EN_MAXTEXT), 1);

    Key(VK_BACK);
    Key(VK_BACK);
    backend->SetClipboardText("\xC3\xA9\xC3\xA9");
    recorder.Clear();
    Key('V', MOD_CONTROL);
    EXPECT_EQ(Text(), "ab\xC3\xA9");
    EXPECT_EQ(Heard(EN_MAXTEXT), 1);
    EXPECT_EQ(Heard(EN_CHANGE), 1);

    SetWindowText(edit, "longer than four");  // the program's text is not limited
    EXPECT_EQ(Text(), "longer than four");
    // 0 is the most a single line may hold, which also caps anything larger.
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    SendMessage(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

// The parent hears EN_UPDATE, with the new text, just before each EN_CHANGE (the fixture checks
// the pairing on every notification of every test); here each way of changing the text.
TEST_F(EditWindow, EachChangeIsAnnouncedWithEnUpdateFirst) {
    const auto change = [&](auto act, const char* after) {
        SCOPED_TRACE(after);
        recorder.Clear();
        act();
        std::vector<HeardMessage> changes;
        for (const HeardMessage& command : Commands())
            if (command.Code() == EN_UPDATE || command.Code() == EN_CHANGE) changes.push_back(command);
        EXPECT_SEQUENCE(recorder, {Told(EN_UPDATE, after), Told(EN_CHANGE, after)}, changes);
    };
    change([&] { SetWindowText(edit, "7"); }, "7");
    change([&] { Type("8"); }, "87");  // the program's text leaves the caret at the start
    change([&] { Key(VK_BACK); }, "7");
    change(
        [&] {
            SendMessage(edit, EM_SETSEL, 0, -1);
            SendMessage(edit, WM_CUT, 0, 0);
        },
        "");
    change([&] { SendMessage(edit, WM_UNDO, 0, 0); }, "7");
    change([&] { SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("9")); }, "9");
    change(
        [&] {
            backend->SetClipboardText("5");
            Key('V', MOD_CONTROL);
        },
        "95");
    recorder.Clear();
    Key(VK_LEFT);  // no change, no notice
    EXPECT_TRUE(Commands().empty());
}

TEST_F(EditWindow, ASingleLineAnswersOneToCharactersAndEnter) {
    EXPECT_EQ(SendMessage(edit, WM_CHAR, 'a', 1), 1);
    EXPECT_EQ(SendMessage(edit, WM_CHAR, 0x01, 1), 1);  // Ctrl+A
    EXPECT_EQ(SendMessage(edit, WM_CHAR, VK_RETURN, 1), 1);
    EXPECT_EQ(SendMessage(edit, WM_KEYDOWN, VK_RETURN, 1), 1);
    EXPECT_EQ(SendMessage(edit, WM_KEYDOWN, VK_LEFT, 1), 0);
    const HWND fixed = Make(EDIT_STYLE | ES_READONLY, "fixed");
    EXPECT_EQ(SendMessage(fixed, WM_CHAR, 'a', 1), 1);
    EXPECT_EQ(Text(), "a");
}

// The field draws its sunken edge itself: WS_BORDER becomes that edge, not the window system's
// one-pixel line, and the client area stays the whole window.
TEST_F(EditWindow, ItsBorderIsItsSunkenEdge) {
    EXPECT_EQ(GetWindowLong(edit, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_NE(GetWindowLong(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    RECT client;
    GetClientRect(edit, &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 21);
}

// A popup edit made with a parent is owned by it, and its notifications reach the owner
// through GetParent, as a child's reach its parent.
TEST_F(EditWindow, APopupEditTellsItsOwner) {
    const HWND popup =
        CreateWindow("EDIT", "", WS_POPUP | WS_BORDER, 10, 10, 100, 21, parent, nullptr, nullptr, nullptr);
    ASSERT_EQ(GetWindow(popup, GW_OWNER), parent);
    recorder.Clear();
    SetWindowText(popup, "owned");
    EXPECT_SEQUENCE(recorder, {Told(EN_UPDATE, "owned", popup), Told(EN_CHANGE, "owned", popup)}, Commands());
}

TEST_F(EditWindow, APasswordIsNeitherCutNorCopied) {
    const HWND password = Make(EDIT_STYLE | ES_PASSWORD, "secret");
    SetFocus(password);
    backend->SetClipboardText("kept");
    SendMessage(password, EM_SETSEL, 0, -1);
    for (const auto& [key, name] : {std::pair{'C', "Ctrl+C"}, std::pair{'X', "Ctrl+X"}}) {
        SCOPED_TRACE(name);
        Key(static_cast<UINT>(key), MOD_CONTROL);
    }
    Key(VK_INSERT, MOD_CONTROL);
    Key(VK_DELETE, MOD_SHIFT);
    SendMessage(password, WM_COPY, 0, 0);
    SendMessage(password, WM_CUT, 0, 0);
    EXPECT_EQ(GetWindowTextString(password), "secret");
    EXPECT_EQ(backend->ClipboardText(), "kept");
    EXPECT_EQ(Heard(EN_CHANGE), 0);
    Key('V', MOD_CONTROL);  // pasting into it still works
    EXPECT_EQ(GetWindowTextString(password), "kept");
}

TEST_F(EditWindow, TheMouseSelects) {
    SetWindowText(edit, "one two");
    SetFocus(parent);
    Click(XAfter("on") + 1);  // a click that brings the focus places the caret, selects nothing
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 2}));
    Click(XAfter("one t") - 1, MOD_SHIFT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 5}));

    driver.Press(At(XAfter("o")));
    driver.MoveTo(At(XAfter("one tw")));
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 6}));
    driver.Release(At(XAfter("one tw")));
    EXPECT_EQ(GetCapture(), nullptr);

    Click(XAfter("one t"));
    Click(XAfter("one t"), 0, 2);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 7}));
    EXPECT_EQ(Heard(EN_CHANGE), 1);  // only the text set above
}

// What the person selects (with the mouse, Shift and a key, a double click or Ctrl+A) becomes
// the primary selection; what the program selects does not. The middle button pastes it where
// it is pressed, whoever had the focus.
TEST_F(EditWindow, SelectingOffersThePrimarySelectionAndTheMiddleButtonPastesIt) {
    SetWindowText(edit, "one two");
    SendMessage(edit, EM_SETSEL, 0, 3);
    EXPECT_EQ(backend->PrimaryText(), "");
    driver.Press(At(XAfter("o")));
    driver.MoveTo(At(XAfter("one tw")));
    EXPECT_EQ(backend->PrimaryText(), "") << "offered before the drag ended";
    driver.Release(At(XAfter("one tw")));
    EXPECT_EQ(backend->PrimaryText(), "ne tw");
    Click(XAfter("one t"), 0, 2);
    EXPECT_EQ(backend->PrimaryText(), "two");
    Key(VK_HOME);
    Key(VK_RIGHT, MOD_SHIFT);
    EXPECT_EQ(backend->PrimaryText(), "o");
    Key('A', MOD_CONTROL);
    EXPECT_EQ(backend->PrimaryText(), "one two");

    backend->SetPrimaryText("3 ");
    SetFocus(parent);
    recorder.Clear();
    driver.Press(At(XAfter("one ") + 1), MouseButton::Middle);
    driver.Release(At(XAfter("one ") + 1), MouseButton::Middle);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Text(), "one 3 two");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{6, 6}));
    EXPECT_EQ(Heard(EN_CHANGE), 1);
    EXPECT_EQ(backend->ClipboardText(), "") << "the clipboard is another selection";

    HWND password = Make(EDIT_STYLE | ES_PASSWORD, "secret");
    SetFocus(password);
    SendMessage(password, WM_CHAR, 0x01, 0);
    EXPECT_EQ(backend->PrimaryText(), "3 ") << "a password is never offered";
}

TEST_F(EditWindow, ALongTextScrollsToKeepTheCaretInView) {
    const std::string text(60, 'm');
    SetWindowText(edit, text.c_str());
    RECT client;
    GetClientRect(edit, &client);
    const int rightmost = client.right - controls::EDIT_BORDER - controls::EDIT_MARGIN - 1;
    Key(VK_END);
    Click(rightmost);  // the end is in view at the right edge
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{60, 60}));

    // A drag beyond the left edge goes on scrolling while the mouse stays there.
    driver.Press(At(rightmost));
    driver.MoveTo(At(-20));
    for (int tick = 0; tick < 80; ++tick) {
        driver.Advance(EDIT_DRAG_SCROLL_MS);
    }
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 60}));
    driver.Release(At(-20));
    Key(VK_RIGHT);
    Key(VK_HOME);
    Click(XAfter("m") - 1);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 1}));
}

// Keys that reach the edit faster than it paints (a burst) leave it scrolled, with the caret and
// the pixels, as the same keys painted one at a time do: where the field scrolls is worked out at
// the paint, once for the burst.
TEST_F(EditWindow, KeysInABurstShowWhatTheSameKeysOneAtATimeShow) {
    struct Row {
        const char* what;
        int rightsFromHome;  // where the caret starts: -1 at the end
        std::vector<UINT> keys;
    };
    const std::vector<Row> rows = {
        {"typed at the end of a scrolled text", -1, {'X', 'Y', 'Z', 'W', 'V', 'U'}},
        {"Backspace at the end of a scrolled text", -1, {VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK}},
        {"typed at the start, pushing the text right", 0, {'A', 'B', 'C', 'D'}},
        {"typed past the right edge from the middle", 8, std::vector<UINT>(24, 'M')},
        {"Backspace past the left edge", 30, std::vector<UINT>(28, VK_BACK)},
        {"Delete at the caret", 10, {VK_DELETE, VK_DELETE, VK_DELETE}},
    };
    std::string text;
    for (int word = 0; text.size() < 3000; ++word) text += "word" + std::to_string(word) + " ";
    RECT client;
    GetClientRect(edit, &client);
    struct Seen {
        std::vector<std::uint32_t> pixels;
        POINT caret{};
        std::pair<DWORD, DWORD> selection;
        std::string text;
    };
    const auto run = [&](const Row& row, bool burst) {
        SetWindowText(edit, text.c_str());
        if (row.rightsFromHome < 0) {
            Key(VK_END);
        } else {
            Key(VK_END);  // scrolled away first, so the caret's way back scrolls too
            Key(VK_HOME);
            for (int right = 0; right < row.rightsFromHome; ++right) Key(VK_RIGHT);
        }
        const auto press = [&] {
            for (UINT key : row.keys) {
                if (key >= 'A' && key <= 'Z')
                    driver.Keys(std::string(1, static_cast<char>(key)));
                else
                    Key(key);
            }
        };
        if (burst)
            driver.Burst(press);
        else
            press();
        Seen seen;
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                seen.pixels.push_back(PixelOf(*backend, edit, x, y));
        GetCaretPos(&seen.caret);
        seen.selection = Selection();
        seen.text = Text();
        return seen;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Seen oneByOne = run(row, false), together = run(row, true);
        EXPECT_EQ(together.text, oneByOne.text);
        EXPECT_EQ(together.selection, oneByOne.selection);
        EXPECT_EQ(together.caret.x, oneByOne.caret.x);
        EXPECT_EQ(together.pixels, oneByOne.pixels);
    }
}

TEST_F(EditWindow, WithoutAutoScrollTheTextStopsAtTheRightEdge) {
    DestroyWindow(edit);
    edit = Make(EDIT_STYLE & ~ES_AUTOHSCROLL, "", 40);
    SetFocus(edit);
    Type(std::string(20, 'm'));
    const std::string typed = Text();
    EXPECT_GT(typed.size(), 0u);
    EXPECT_LT(typed.size(), 20u);
    EXPECT_LE(XAfter(typed), 40 - controls::EDIT_BORDER - controls::EDIT_MARGIN - controls::CARET_WIDTH);
    EXPECT_GT(XAfter(typed + "m"),
              40 - controls::EDIT_BORDER - controls::EDIT_MARGIN - controls::CARET_WIDTH);
    EXPECT_EQ(Heard(EN_CHANGE), static_cast<int>(typed.size()));
    EXPECT_EQ(Heard(EN_MAXTEXT), 20 - static_cast<int>(typed.size()));
}

TEST_F(EditWindow, SelectionShowsOnlyWhileFocusedAndTypingRepaintsOnlyTheEdit) {
    SetWindowText(edit, "0.500");
    SendMessage(edit, EM_SETSEL, 0, -1);
    Settle();
    EXPECT_GT(Count(ColorRole::Selection), 0);
    SetFocus(parent);
    Settle();
    EXPECT_EQ(Count(ColorRole::Selection), 0);
    SetFocus(edit);
    Settle();
    EXPECT_GT(Count(ColorRole::Selection), 0);

    backend->ForgetPresented();
    Type("1");
    RECT rect;
    GetWindowRect(edit, &rect);
    EXPECT_FALSE(backend->Presented().IsEmpty());
    EXPECT_EQ(backend->Presented().Union(ToPaintRect(rect)), ToPaintRect(rect));
}

// The band of a selection runs from where the caret stands before its first character to
// where it stands after its last, whichever characters it starts and ends at.
TEST_F(EditWindow, TheSelectionsBandEndsWhereTheCaretStands) {
    SetWindowText(edit, "Wij+0.125");
    const auto bandColumns = [&] {
        paint::Rect band;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 100; ++x) {
                POINT at{x, y};
                ClientToScreen(edit, &at);
                if (backend->Pixels().Pixel(at.x, at.y) == paint::ClassicColor(ColorRole::Selection))
                    band = band.Union({x, 0, x + 1, 1});
            }
        return std::pair{band.left, band.right};
    };
    for (const auto& [start, end] : {std::pair{0, 3}, {1, 4}, {3, 9}, {2, 3}}) {
        SCOPED_TRACE(std::to_string(start) + ".." + std::to_string(end));
        SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(start), end);
        Settle();
        const std::string text = Text();
        EXPECT_EQ(bandColumns(), std::pair(XAfter(text.substr(0, static_cast<std::size_t>(start))),
                                           XAfter(text.substr(0, static_cast<std::size_t>(end)))));
    }
}

// A selection that ends at a letter's accent draws the accent in the selection's colours too:
// every pixel the text inks unselected is inked over the band, none left solid highlight.
TEST_F(EditWindow, TheBandDrawsTheMarksOfItsLastLetter) {
    Type("xe\xCC\x81");  // x, e and a combining acute
    Settle();
    const auto field = [&] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 100; ++x) pixels.push_back(PixelOf(*backend, edit, x, y));
        return pixels;
    };
    Key(VK_END);  // the caret away from the letter, so it covers none of its ink
    Settle();
    const std::vector<std::uint32_t> unselected = field();
    Key(VK_HOME);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_LEFT, MOD_SHIFT);
    ASSERT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 4}));
    const std::vector<std::uint32_t> selected = field();
    int inked = 0, lost = 0;
    for (std::size_t n = 0; n < selected.size(); ++n) {
        if (selected[n] == Classic(ColorRole::Selection) || selected[n] == unselected[n]) {
            const bool ink = unselected[n] != Classic(ColorRole::Window);
            lost += ink && selected[n] == Classic(ColorRole::Selection);
            continue;
        }
        ++inked;
    }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(lost, 0) << "pixels of the selected letter's ink left as the band's plain colour";
}

TEST_F(EditWindow, ADisabledEditIsGreyAndTakesNoInput) {
    SetWindowText(edit, "0.1");
    EnableWindow(edit, FALSE);
    Settle();
    EXPECT_NE(GetFocus(), edit);
    EXPECT_EQ(Count(ColorRole::Window), 0);
    EXPECT_GT(Count(ColorRole::Face), 0);
    recorder.Clear();
    Click(XAfter("0"));
    Type("5");
    EXPECT_EQ(Text(), "0.1");
    EXPECT_TRUE(Commands().empty());
    EnableWindow(edit, TRUE);
    Settle();
    EXPECT_GT(Count(ColorRole::Window), 0);
}

TEST_F(EditWindow, ReadOnlyMovesAndCopiesButDoesNotChange) {
    DestroyWindow(edit);
    edit = Make(EDIT_STYLE | ES_READONLY, "fixed");
    SetFocus(edit);
    Settle();
    EXPECT_EQ(Count(ColorRole::Window), 0);  // a grey field
    Key('A', MOD_CONTROL);
    Key('C', MOD_CONTROL);
    EXPECT_EQ(backend->ClipboardText(), "fixed");
    Type("x");
    Key(VK_BACK);
    Key('X', MOD_CONTROL);
    Key('V', MOD_CONTROL);
    EXPECT_EQ(Text(), "fixed");
    EXPECT_EQ(Heard(EN_CHANGE), 0);
}

TEST_F(EditWindow, SelectionMessages) {
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0),
              LRESULT{DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS});
    SetWindowText(edit, "12345");
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
    SendMessage(edit, EM_SETSEL, 4, 1);  // the caret goes to the second end
    Key(VK_LEFT, MOD_SHIFT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));
    SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // deselects, the caret stays
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
    SendMessage(edit, EM_SETSEL, 2, 99);
    recorder.Clear();
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ab\ncd"));
    EXPECT_EQ(Text(), "12ab");
    EXPECT_EQ(Heard(EN_CHANGE), 1);
    EXPECT_EQ(SendMessage(edit, EM_UNDO, 0, 0), TRUE);
    EXPECT_EQ(Text(), "12345");
    SendMessage(edit, EM_SETSEL, 5, 5);
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("x"));
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
    SendMessage(edit, EM_REPLACESEL, TRUE, 0);  // no text inserts nothing
    EXPECT_EQ(Text(), "12345x");
}

}  // namespace

// "ab" and the Hebrew "shalom", shown as a b then the Hebrew from the right: the caret walks the
// text in its order, so into the Hebrew it jumps to the right end and then steps left; a
// selection across the change of direction shows in two bands; a click and Backspace go by the
// letters as shown.
TEST_F(EditWindow, TheCaretAndTheSelectionGoThroughARightToLeftRun) {
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // shin lamed vav final-mem
    Type("ab" + hebrew);
    const int left = XAfter(""), afterAb = XAfter("ab"), end = XAfter("ab" + hebrew);
    const auto caretX = [&] {
        POINT caret;
        GetCaretPos(&caret);
        return static_cast<int>(caret.x);
    };
    EXPECT_EQ(caretX(), afterAb) << "after its last letter, at the left of the Hebrew";
    Key(VK_HOME);
    std::vector<int> xs{caretX()};
    for (int n = 0; n < 6; ++n) {
        Key(VK_RIGHT);
        xs.push_back(caretX());
    }
    EXPECT_EQ(xs[0], left);
    EXPECT_EQ(xs[2], end) << "before shin, at the Hebrew's right end";
    for (std::size_t n = 3; n < xs.size(); ++n) EXPECT_LT(xs[n], xs[n - 1]) << "letter " << n;
    EXPECT_EQ(xs[6], afterAb);

    // a, b and shin: shin is the rightmost letter, so the band is in two pieces with the rest of
    // the Hebrew between them.
    Key(VK_HOME);
    for (int n = 0; n < 3; ++n) Key(VK_RIGHT, MOD_SHIFT);
    Settle();
    std::vector<std::pair<int, int>> bands;
    for (int x = 0; x < 100; ++x) {
        const bool band = PixelOf(*backend, edit, x, 4) == Classic(ColorRole::Selection);
        if (band && (bands.empty() || bands.back().second != x)) bands.emplace_back(x, x);
        if (band) bands.back().second = x + 1;
    }
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0], std::pair(left, afterAb));
    EXPECT_EQ(bands[1].second, end);
    EXPECT_GT(bands[1].first, afterAb);

    // A click on the Hebrew's right edge is before shin; on its left edge, after final mem.
    Click(end - 1);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 2}));
    Click(afterAb + 1);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{10, 10}));
    Key(VK_BACK);
    EXPECT_EQ(Text(), "ab" + hebrew.substr(0, 6)) << "Backspace takes final mem, the last letter typed";
}

// Where each character is drawn, as a screen reader's extents ask: at the boundary before it,
// on the text's line; scrolled with the text; nothing past the end.
TEST_F(EditWindow, PositionFromCharacterIsWhereItIsDrawn) {
    SetWindowText(edit,
                  "a\xC3\xA9"
                  "b");  // a, é (two bytes), b
    const auto x = [&](WPARAM index) {
        return static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, index, 0)));
    };
    EXPECT_EQ(x(0), XAfter(""));
    EXPECT_EQ(x(1), XAfter("a"));
    EXPECT_EQ(x(3), XAfter("a\xC3\xA9"));
    EXPECT_EQ(x(4), XAfter("a\xC3\xA9"
                           "b"));  // where the text ends
    EXPECT_EQ(SendMessage(edit, EM_POSFROMCHAR, 5, 0), -1);
    const int line = HIWORD(SendMessage(edit, EM_POSFROMCHAR, 0, 0));
    RECT client;
    GetClientRect(edit, &client);
    EXPECT_GE(line, controls::EDIT_BORDER);
    EXPECT_LT(line, client.bottom / 2);

    const std::string text(60, 'm');
    SetWindowText(edit, text.c_str());
    Key(VK_END);  // scrolled: the first characters are left of the field, the last in it
    EXPECT_LT(x(0), 0);
    EXPECT_GT(x(60), x(59));
    EXPECT_LE(x(60), client.right);
}
