// A password edit as a screen reader's client reads it through the module's objects: ATK's
// password role, and its text by every way of reading it as its password character for each
// character, offsets kept; its text never copied. A plain edit beside it is read as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/headless_desktop.h"
#include "testing/test_window.h"
#include "window_system/win_api.h"

// After the window system's headers: GLib's TRUE and FALSE are macros.
#include "../atk/atk_objects.h"

namespace {

HWND g_top = nullptr;

const AccessibilityHost& TestHost() {
    static const AccessibilityHost host = {
        SendMessage,
        GetWindow,
        [](HWND window) -> HWND { return window == g_top ? nullptr : GetParent(window); },
        [](std::size_t index) -> HWND { return index == 0 ? g_top : nullptr; },
        IsWindow,
        GetWindowLong,
        GetWindowRect,
        ClientToScreen,
        [] {
            return POINT{0, 0};
        },
        GetFocus,
        SetWinEventHook,
        UnhookWinEvent,
        [](WaitSource*) {},
        [](KeyListener*) {},
        [](unsigned long) -> const char* { return nullptr; },
        nullptr,
    };
    return host;
}

LRESULT QuietParent(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(self, message, wParam, lParam);
}

std::string Taken(gchar* text) {
    std::string taken = text ? text : "";
    g_free(text);
    return taken;
}

void HearInsert(AtkText*, gint, gint, gchar* text, gpointer heard) {
    static_cast<std::vector<std::string>*>(heard)->push_back(text);
}

class PasswordText : public ::testing::Test {
protected:
    HeadlessDesktop desktop;  // the window system, the standard controls registered
    HWND password = nullptr, plain = nullptr;

    void SetUp() override {
        g_top = CreateTestParent("PasswordTextParent", QuietParent, 240, 80);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
        password = CreateWindowEx(0, "EDIT", "s\xC3\xA9 cret", style | ES_PASSWORD, 10, 10, 100, 21, g_top,
                                  nullptr, nullptr, nullptr);
        plain = CreateWindowEx(0, "EDIT", "ab cd", style, 10, 40, 100, 21, g_top, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        atspi::ForgetAccessible(password);
        atspi::ForgetAccessible(plain);
        DestroyWindow(g_top);
        g_top = nullptr;
    }
};

TEST_F(PasswordText, IsReadAsItsMaskOnly) {
    AtkObject* object = &atspi::AccessibleFor(password)->parent;
    AtkText* text = ATK_TEXT(object);
    EXPECT_EQ(atk_object_get_role(object), ATK_ROLE_PASSWORD_TEXT);
    EXPECT_EQ(atk_text_get_character_count(text), 7);
    EXPECT_EQ(Taken(atk_text_get_text(text, 0, -1)), "*******");
    EXPECT_EQ(Taken(atk_text_get_text(text, 1, 3)), "**");
    EXPECT_EQ(atk_text_get_character_at_offset(text, 1), gunichar('*'));
    // By its pieces, as AT-SPI's bridge still asks for them: the space is not told either, so
    // the whole is one word.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gint start = -1, end = -1;
    EXPECT_EQ(Taken(atk_text_get_text_at_offset(text, 1, ATK_TEXT_BOUNDARY_CHAR, &start, &end)), "*");
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 2));
    EXPECT_EQ(Taken(atk_text_get_text_before_offset(text, 1, ATK_TEXT_BOUNDARY_CHAR, &start, &end)), "*");
    EXPECT_EQ(Taken(atk_text_get_text_after_offset(text, 1, ATK_TEXT_BOUNDARY_CHAR, &start, &end)), "*");
    EXPECT_EQ(Taken(atk_text_get_text_at_offset(text, 0, ATK_TEXT_BOUNDARY_WORD_START, &start, &end)),
              "*******");
    G_GNUC_END_IGNORE_DEPRECATIONS
    EXPECT_EQ(Taken(atk_text_get_string_at_offset(text, 4, ATK_TEXT_GRANULARITY_LINE, &start, &end)),
              "*******");
    // The selection, by characters, and the caret after it.
    SendMessage(password, EM_SETSEL, 1, 4);  // bytes: "é " is three
    EXPECT_EQ(Taken(atk_text_get_selection(text, 0, &start, &end)), "**");
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
    EXPECT_EQ(atk_text_get_caret_offset(text), 3);
    // A change is told as its mask, where it happened.
    std::vector<std::string> heard;
    g_signal_connect(object, "text-insert", G_CALLBACK(HearInsert), &heard);
    SendMessage(password, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x\xC3\xA9"));
    atspi::TellTextChange(atspi::AccessibleFor(password));
    EXPECT_EQ(heard, std::vector<std::string>{"**"});
    // A mask of its own, any character; and the text is not copied out.
    SendMessage(password, EM_SETPASSWORDCHAR, 0x25CF, 0);
    EXPECT_EQ(Taken(atk_text_get_text(text, 0, 2)), "\xE2\x97\x8F\xE2\x97\x8F");
    SetClipboardText("before");
    atk_editable_text_copy_text(ATK_EDITABLE_TEXT(object), 0, 3);
    atk_editable_text_cut_text(ATK_EDITABLE_TEXT(object), 0, 3);
    EXPECT_EQ(GetClipboardText(), "before");
    EXPECT_EQ(atk_text_get_character_count(text), 7);
    // A plain edit keeps its role and its text.
    AtkObject* other = &atspi::AccessibleFor(plain)->parent;
    EXPECT_EQ(atk_object_get_role(other), ATK_ROLE_ENTRY);
    EXPECT_EQ(Taken(atk_text_get_text(ATK_TEXT(other), 0, -1)), "ab cd");
}

}  // namespace

namespace atspi {
const AccessibilityHost& Host() { return TestHost(); }
AtkObject* Root() { return nullptr; }
}  // namespace atspi
