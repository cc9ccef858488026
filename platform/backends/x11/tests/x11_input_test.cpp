// The rules that turn X input into the window system's: virtual keys, text encodings.
#include "backends/x11/x11_input.h"

#include <gtest/gtest.h>

#include "window_system/virtual_keys.h"

#include <X11/keysym.h>

namespace x11 {
namespace {

TEST(VirtualKeyFromKeysym, KeysTheWindowSystemNames) {
    struct Case {
        unsigned long keysym;
        unsigned virtualKey;
    };
    const Case cases[] = {
        {XK_a, 'A'},
        {XK_Z, 'Z'},
        {XK_0, '0'},
        {XK_9, '9'},
        {XK_KP_7, '7'},
        {XK_F1, VK_F1},
        {XK_F4, VK_F4},
        {XK_F12, VK_F1 + 11},
        {XK_ISO_Left_Tab, VK_TAB},
        {XK_KP_Enter, VK_RETURN},
        {XK_KP_Home, VK_HOME},
        {XK_KP_Next, VK_NEXT},
        {XK_KP_Delete, VK_DELETE},
        {XK_Alt_R, VK_MENU},
        {XK_Control_L, VK_CONTROL},
        {XK_Shift_R, VK_SHIFT},
        {XK_exclam, 0},
        {XK_eacute, 0},
        {XK_F13, 0},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.virtualKey) << std::hex << c.keysym;
}

TEST(TextEncodings, Latin1BothWaysAndBrokenUtf8) {
    EXPECT_EQ(Utf8ToLatin1("Gr\xC3\xBC\xC3\x9F"
                           "e \xE2\x82\xAC"),
              "Gr\xFC\xDF"
              "e ?");
    EXPECT_EQ(Utf8ToLatin1("\xF0\x9F\x98\x80!"), "?!");
    EXPECT_EQ(Latin1ToUtf8("caf\xE9 \xFF"), "caf\xC3\xA9 \xC3\xBF");
    struct Case {
        const char* bytes;
        const char* valid;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a?b"},
        {"\xC0\xAF", "??"},            // an overlong '/'
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"x\xE2\x82", "x??"},          // cut short at the end
        {"\xE2(\xA1", "?(?"},          // a lead byte without its continuation
        {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.bytes), c.valid) << c.bytes;
}

// XLookupString's bytes may be Latin-1 or UTF-8 for the same key: the text is UTF-8 once either way.
TEST(TextEncodings, AKeysTextIsItsKeysymsWhateverTheBytesEncoding) {
    struct Case {
        unsigned long keysym;
        const char* lookedUp;
        const char* text;
    };
    const Case cases[] = {
        {XK_a, "a", "a"},
        {XK_Return, "\r", "\r"},
        {XK_KP_1, "1", "1"},
        {XK_eacute, "\xE9", "\xC3\xA9"},      // Latin-1 bytes
        {XK_eacute, "\xC3\xA9", "\xC3\xA9"},  // UTF-8 bytes, not encoded again
        {XK_EuroSign, "", "\xE2\x82\xAC"},    // no Latin-1 byte for it
        {XK_EuroSign, "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {0x01000000 | 0x1F600, "", "\xF0\x9F\x98\x80"},  // a Unicode keysym
        {XK_Cyrillic_a, "\xD0\xB0", ""},                 // an older set's, bytes of unknown encoding
        {XK_Left, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyText(c.keysym, c.lookedUp), c.text) << std::hex << c.keysym;
}

TEST(TextEncodings, OnlyTypedCharactersArePrintable) {
    EXPECT_TRUE(IsPrintable("a"));
    EXPECT_TRUE(IsPrintable("\xC3\xA9"));
    EXPECT_TRUE(IsPrintable(" "));
    for (const char* control : {"", "\r", "\t", "\b", "\x1B", "\x7F"})
        EXPECT_FALSE(IsPrintable(control)) << int(control[0]);
}

}  // namespace
}  // namespace x11
