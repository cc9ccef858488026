// The password edit: each character shown as its password character, in pixels and in a
// terminal's cells, the caret and the selection over what is shown; EM_SETPASSWORDCHAR and
// EM_GETPASSWORDCHAR; its text never copied, cut or offered as the primary selection.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "backends/terminal/cell_device.h"
#include "controls/standard_controls.h"
#include "painted_controls.h"
#include "window_system/accessibility.h"

namespace {

constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;

LRESULT QuietParent(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(self, message, wParam, lParam);
}

class PasswordEdit : public ::testing::Test {
protected:
    InputDriver driver{ControlScreen(240, 80)};
    HWND parent = nullptr;

    void SetUp() override {
        RegisterStandardControls();
        parent = CreateTestParent("PasswordEditParent", QuietParent, 240, 80);
        driver.SetActive(true);
    }
    HWND Make(DWORD style, const char* text, int y = 10) {
        return CreateWindowEx(0, "EDIT", text, EDIT_STYLE | style, 10, y, 100, 21, parent, nullptr, nullptr,
                              nullptr);
    }
    // Every pixel of the edit's client area, after everything due is painted.
    std::vector<std::uint32_t> Pixels(HWND edit) {
        driver.Settle();
        RECT client;
        GetClientRect(edit, &client);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) pixels.push_back(PixelOf(driver.Backend(), edit, x, y));
        return pixels;
    }
    // What the edit shows focused, with bytes start..end selected.
    std::vector<std::uint32_t> Selected(HWND edit, int start, int end) {
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(start), end);
        return Pixels(edit);
    }
    // A click on its own: long enough after the one before not to make a double click.
    void Click(HWND edit, int x) {
        driver.Advance(1000);
        driver.Click(ScreenPoint(edit, x, 10));
    }
    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
};

// The password edit looks exactly like a plain edit holding its mask: the text, the caret at its
// end, and a selection's band over the masked characters. A character of several bytes is one.
TEST_F(PasswordEdit, ShowsEachCharacterAsItsMask) {
    struct Case {
        const char* text;
        const char* shown;
        int selectedFrom, selectedTo;  // in the password's bytes, then in the shown text's
        int shownFrom, shownTo;
    };
    const Case cases[] = {
        {"abc", "***", 1, 2, 1, 2},
        {"WWWii", "*****", 0, 5, 0, 5},
        {"\xC3\xA9\xC3\xA9x", "***", 2, 5, 1, 3},                  // two two-byte characters and one of one
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "****", 2, 6, 1, 3},  // right to left, masked left to right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HWND password = Make(ES_PASSWORD, c.text), plain = Make(0, c.shown, 40);
        EXPECT_EQ(Pixels(password), Pixels(plain));
        EXPECT_EQ(Selected(password, c.selectedFrom, c.selectedTo), Selected(plain, c.shownFrom, c.shownTo));
        SetFocus(password);
        driver.Key(VK_END);
        const auto atEnd = Pixels(password);
        SetFocus(plain);
        driver.Key(VK_END);
        EXPECT_EQ(atEnd, Pixels(plain)) << "the caret stands after the last mask";
        EXPECT_EQ(GetWindowTextString(password), c.text);  // the text itself is kept as typed
        DestroyWindow(password);
        DestroyWindow(plain);
    }
}

// A click falls between masks, at the boundary of the character it stands for.
TEST_F(PasswordEdit, AClickFallsBetweenMasks) {
    const HWND password = Make(ES_PASSWORD, "\xC3\xA9\xC3\xA9\xC3\xA9"), plain = Make(0, "***", 40);
    const HWND both[] = {password, plain};
    for (int boundary = 0; boundary <= 3; ++boundary) {
        SCOPED_TRACE(boundary);
        // Where the plain edit's caret stands for that boundary, found by clicking along it.
        int x = -1;
        for (int probe = 0; probe < 100 && x < 0; ++probe) {
            Click(plain, probe);
            if (Selection(plain).first == static_cast<DWORD>(boundary)) x = probe;
        }
        ASSERT_GE(x, 0);
        for (HWND edit : both) Click(edit, x);
        EXPECT_EQ(Selection(password).first, static_cast<DWORD>(2 * boundary));
    }
}

TEST_F(PasswordEdit, ThePasswordCharacterIsSetAndTakenAway) {
    const HWND password = Make(ES_PASSWORD, "abc", 5), plain = Make(0, "abc", 30);
    EXPECT_EQ(SendMessage(password, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(SendMessage(plain, EM_GETPASSWORDCHAR, 0, 0), 0);

    // A character given makes a plain edit a password's; a bullet of three bytes works as well.
    struct Case {
        WPARAM character;
        const char* shown;
    };
    const Case cases[] = {{'#', "###"}, {0x25CF, "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SendMessage(plain, EM_SETPASSWORDCHAR, c.character, 0);
        EXPECT_EQ(static_cast<WPARAM>(SendMessage(plain, EM_GETPASSWORDCHAR, 0, 0)), c.character);
        EXPECT_TRUE(GetWindowLong(plain, GWL_STYLE) & ES_PASSWORD);
        const HWND showing = Make(0, c.shown, 55);
        EXPECT_EQ(Pixels(plain), Pixels(showing));
        DestroyWindow(showing);
    }
    // What is no character changes nothing.
    SendMessage(plain, EM_SETPASSWORDCHAR, 0x01, 0);
    EXPECT_EQ(SendMessage(plain, EM_GETPASSWORDCHAR, 0, 0), 0x25CF);

    // 0 shows the text again and takes the style away.
    const auto asTyped = Pixels(Make(0, "abc", 55));
    SendMessage(password, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(SendMessage(password, EM_GETPASSWORDCHAR, 0, 0), 0);
    EXPECT_FALSE(GetWindowLong(password, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(Pixels(password), asTyped);
}

// Neither the keys, the messages nor the menu's commands copy or cut a password; a paste works,
// and an empty clipboard pasted over the selection keeps it.
TEST_F(PasswordEdit, ItsTextIsNeverCopiedOrCut) {
    const HWND password = Make(ES_PASSWORD, "secret");
    SetFocus(password);
    SetClipboardText("kept");
    SetPrimarySelectionText("primary");
    driver.Key('A', MOD_CONTROL);
    for (const auto& [key, modifiers] : std::vector<std::pair<UINT, unsigned>>{
             {'C', MOD_CONTROL}, {'X', MOD_CONTROL}, {VK_INSERT, MOD_CONTROL}, {VK_DELETE, MOD_SHIFT}}) {
        driver.Key(key, modifiers);
        SendMessage(password, EM_SETSEL, 0, -1);
    }
    SendMessage(password, WM_COPY, 0, 0);
    SendMessage(password, WM_CUT, 0, 0);
    EXPECT_EQ(GetClipboardText(), "kept");
    EXPECT_EQ(GetPrimarySelectionText(), "primary");
    EXPECT_EQ(GetWindowTextString(password), "secret");

    SetClipboardText("");
    driver.Key('V', MOD_CONTROL);
    EXPECT_EQ(GetWindowTextString(password), "secret");
    EXPECT_EQ(Selection(password), (std::pair<DWORD, DWORD>{0, 6}));
    SetClipboardText("new");
    driver.Key('V', MOD_CONTROL);
    EXPECT_EQ(GetWindowTextString(password), "new");
    // Assistive technology is told the text is protected.
    ACCESSIBLEINFO info;
    ASSERT_TRUE(SendMessage(password, WM_GETACCESSIBLE, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_TRUE(info.state & STATE_SYSTEM_PROTECTED);
}

// In a terminal's cells the masks are what the cells hold.
TEST(PasswordEditInCells, TheCellsHoldTheMasks) {
    const bool localeSet = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    ASSERT_TRUE(localeSet);
    terminal::CellGrid grid;
    grid.Resize(40, 6);
    terminal::CellDevice device{grid, terminal::Charset::Unicode};
    HeadlessOptions options;
    options.device = &device;
    InputDriver driver{options};
    RegisterStandardControls();
    const HWND parent = CreateTestParent("PasswordCellsParent", QuietParent, 40, 6);
    const HWND edit = CreateWindowEx(0, "EDIT", "hidden", EDIT_STYLE | ES_PASSWORD, 2, 2, 20, 1, parent,
                                     nullptr, nullptr, nullptr);
    SetFocus(edit);
    driver.Settle();
    std::string screen;
    for (int y = 0; y < grid.Height(); ++y) screen += grid.RowText(y) + "\n";
    EXPECT_NE(screen.find("******"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("hidden"), std::string::npos) << screen;
}

}  // namespace
