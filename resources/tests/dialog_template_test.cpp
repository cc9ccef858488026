// The compiled test dialog as the dialog manager reads it, and the decoder's handling of bad bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "window_system/dialog_template.h"
#include "window_system/win_messages.h"
#include "window_system/resources.h"

namespace {

std::vector<BYTE> TestDialogBytes() {
    const std::span<const BYTE> bytes = ResourceBytes(RT_DIALOG, IDD_SPIN_TEST);
    return {bytes.begin(), bytes.end()};
}

TEST(TestDialogTemplate, HeaderIsTheDialogsFrame) {
    DialogTemplate dialog;
    ASSERT_TRUE(DecodeDialogTemplate(TestDialogBytes(), dialog));
    EXPECT_EQ(dialog.style, 0x90C800C0u);
    EXPECT_EQ(dialog.style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog.exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(dialog.helpId, 0u);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.cx, 209);
    EXPECT_EQ(dialog.cy, 198);
    EXPECT_EQ(dialog.menu, "");
    EXPECT_EQ(dialog.windowClass, "");
    EXPECT_EQ(dialog.caption, "Velmorin");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.weight, 0);
    EXPECT_EQ(dialog.italic, 0);
    EXPECT_EQ(dialog.charset, DEFAULT_CHARSET);
    EXPECT_EQ(dialog.typeface, "MS Sans Serif");
}

TEST(TestDialogTemplate, ControlsInCreationOrder) {
    struct Row {
        const char* windowClass;
        DWORD id;
        const char* text;
        short x, y, cx, cy;
        DWORD style;
    };
    const DWORD none = static_cast<DWORD>(-1);
    const Row rows[] = {
        {"BUTTON", none, "Test Value", 7, 7, 195, 36, 0x50000007},
        {"STATIC", none, "Value:", 17, 19, 21, 14, 0x50020200},
        {"EDIT", IDC_VALUE, "", 43, 19, 98, 14, 0x50810080},
        {"msctls_updown32", IDC_SPIN, "Spin1", 144, 19, 11, 14, 0x50000034},
        {"BUTTON", none, "Range and Position", 7, 48, 195, 55, 0x50000007},
        {"STATIC", none, "Minimum:", 17, 60, 41, 14, 0x50020200},
        {"EDIT", IDC_LOWER, "", 61, 60, 40, 14, 0x50810080},
        {"STATIC", none, "Maximum:", 18, 78, 41, 14, 0x50020200},
        {"EDIT", IDC_UPPER, "", 62, 78, 40, 14, 0x50810080},
        {"STATIC", none, "Position:", 115, 78, 34, 14, 0x50020200},
        {"EDIT", IDC_POSITION, "", 153, 78, 40, 14, 0x50810080},
        {"BUTTON", none, "Formatting options", 7, 106, 195, 66, 0x50020007},
        {"BUTTON", IDC_USE_FORMAT, "Formatting string:", 20, 120, 69, 10, 0x50030009},
        {"BUTTON", IDC_USE_DECIMALS, "Number of decimal places (-1 for none):", 20, 138, 139, 10, 0x50000009},
        {"EDIT", IDC_PRINT_FORMAT, "", 91, 118, 50, 14, 0x50830080},
        {"EDIT", IDC_DECIMALS, "", 162, 136, 33, 14, 0x50830080},
        {"BUTTON", IDC_TRIM_ZEROS, "Trim trailing zeros", 38, 153, 70, 10, 0x50030003},
        {"BUTTON", IDOK, "OK", 97, 177, 50, 14, 0x50010001},
        {"BUTTON", IDCANCEL, "Cancel", 152, 177, 50, 14, 0x50010000},
        {"STATIC", none, "Increment:", 115, 60, 34, 14, 0x50020200},
        {"EDIT", IDC_STEP, "", 153, 60, 40, 14, 0x50810080},
    };
    DialogTemplate dialog;
    ASSERT_TRUE(DecodeDialogTemplate(TestDialogBytes(), dialog));
    ASSERT_EQ(dialog.items.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        const Row& row = rows[i];
        const DialogItemTemplate& item = dialog.items[i];
        EXPECT_EQ(item.windowClass, row.windowClass);
        EXPECT_EQ(item.id, row.id);
        EXPECT_EQ(item.text, row.text);
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.cx);
        EXPECT_EQ(item.cy, row.cy);
        EXPECT_EQ(item.style, row.style);
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(item.helpId, 0u);
        EXPECT_TRUE(item.creationData.empty());
    }
}

// The bytes themselves, where the decoder and the compiler could agree on a wrong layout.
TEST(TestDialogTemplate, ExtendedFormLayout) {
    const std::vector<BYTE> bytes = TestDialogBytes();
    ASSERT_GT(bytes.size(), 26u);
    const std::vector<BYTE> start(bytes.begin(), bytes.begin() + 26);
    const std::vector<BYTE> expected = {
        0x01, 0x00, 0xFF, 0xFF,  // dlgVer, signature
        0,    0,    0,    0,     // helpID
        0x00, 0x00, 0x04, 0x00,  // exStyle
        0xC0, 0x00, 0xC8, 0x90,  // style
        21,   0,                 // cDlgItems
        0,    0,    0,    0,    209, 0, 198, 0,
    };
    EXPECT_EQ(start, expected);
    EXPECT_EQ(bytes[26], 0);  // no menu
    EXPECT_EQ(bytes[28], 0);  // the default class
    EXPECT_EQ(bytes[30], 'V');
}

TEST(DecodeDialogTemplate, RejectsEveryTruncation) {
    const std::vector<BYTE> bytes = TestDialogBytes();
    DialogTemplate dialog;
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeDialogTemplate(std::span(bytes).first(length), dialog)) << length << " bytes";
}

TEST(DecodeDialogTemplate, RejectsMoreItemsThanTheBytesHold) {
    std::vector<BYTE> bytes = TestDialogBytes();
    bytes[16] = 0xFF;
    bytes[17] = 0xFF;
    DialogTemplate dialog;
    EXPECT_FALSE(DecodeDialogTemplate(bytes, dialog));
}

// Random bytes, and the real template with bytes changed, reach every branch; under the
// sanitizers this shows that no input is read out of bounds.
TEST(DecodeDialogTemplate, SurvivesGarbage) {
    const std::vector<BYTE> real = TestDialogBytes();
    std::mt19937 random(20240601);
    DialogTemplate dialog;
    for (int round = 0; round < 3000; ++round) {
        std::vector<BYTE> bytes = real;
        if (round % 3 == 0) {
            bytes.resize(random() % 200);
            for (BYTE& b : bytes) b = static_cast<BYTE>(random());
            if (bytes.size() >= 4 && round % 2 == 0) bytes[0] = 1, bytes[1] = 0, bytes[2] = bytes[3] = 0xFF;
        } else {
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<BYTE>(random());
            bytes.resize(bytes.size() - random() % 8);
        }
        if (DecodeDialogTemplate(bytes, dialog)) {
            EXPECT_LE(dialog.items.size(), bytes.size() / 24);
        }
    }
}

// Little-endian fields for templates made by hand.
struct Bytes {
    std::vector<BYTE> data;
    Bytes& Word(unsigned w) {
        data.push_back(static_cast<BYTE>(w));
        data.push_back(static_cast<BYTE>(w >> 8));
        return *this;
    }
    Bytes& Dword(DWORD d) { return Word(d & 0xFFFF).Word(d >> 16); }
    Bytes& Text(std::u16string_view s) {
        for (char16_t c : s) Word(c);
        return Word(0);
    }
    Bytes& Align() {
        while (data.size() % 4) data.push_back(0);
        return *this;
    }
};

TEST(DecodeDialogTemplate, PlainFormWithNumberedNames) {
    Bytes t;
    t.Dword(WS_POPUP | DS_SETFONT).Dword(0).Word(2).Word(1).Word(2).Word(30).Word(40);
    t.Word(0xFFFF).Word(7);  // menu 7
    t.Text(u"MyDialogClass").Text(u"Plain");
    t.Word(9).Text(u"Face");  // plain form: point size and face only
    t.Align().Dword(WS_CHILD | 3).Dword(0x200).Word(1).Word(2).Word(3).Word(4).Word(0xFFFF);
    t.Word(0xFFFF).Word(0x85);  // COMBOBOX by atom
    t.Word(0xFFFF).Word(128);   // a numbered title
    t.Word(4).Word(0xBEEF);     // creation data: its size word counts itself
    t.Align().Dword(WS_CHILD).Dword(0).Word(0).Word(0).Word(5).Word(5).Word(IDOK);
    t.Text(u"Custom").Text(u"").Word(0);
    DialogTemplate dialog;
    ASSERT_TRUE(DecodeDialogTemplate(t.data, dialog));
    EXPECT_EQ(dialog.style, WS_POPUP | DS_SETFONT);
    EXPECT_EQ(dialog.menu, "#7");
    EXPECT_EQ(dialog.windowClass, "MyDialogClass");
    EXPECT_EQ(dialog.caption, "Plain");
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_EQ(dialog.typeface, "Face");
    ASSERT_EQ(dialog.items.size(), 2u);
    EXPECT_EQ(dialog.items[0].style, WS_CHILD | 3);
    EXPECT_EQ(dialog.items[0].exStyle, 0x200u);
    EXPECT_EQ(dialog.items[0].id, 0xFFFFu);
    EXPECT_EQ(dialog.items[0].windowClass, "COMBOBOX");
    EXPECT_EQ(dialog.items[0].text, "#128");
    EXPECT_EQ(dialog.items[0].creationData, (std::vector<BYTE>{0xEF, 0xBE}));
    EXPECT_EQ(dialog.items[1].windowClass, "Custom");
    EXPECT_EQ(dialog.items[1].id, static_cast<DWORD>(IDOK));
}

TEST(Utf8FromUtf16, SurrogatesAndTerminator) {
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    const Case cases[] = {
        {u"Ab", "Ab"},
        {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {std::u16string{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},          // a pair
        {std::u16string{0xD83D, u'x'}, "\xEF\xBF\xBDx"},               // high alone
        {std::u16string{u'x', 0xDE00}, "x\xEF\xBF\xBD"},               // low alone
        {std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed
        {std::u16string{0xD83D}, "\xEF\xBF\xBD"},                      // high at the end
        {std::u16string{u'a', 0, u'b'}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        Bytes b;
        for (char16_t unit : c.units) b.Word(unit);
        EXPECT_EQ(Utf8FromUtf16(b.data), c.utf8);
    }
}

}  // namespace
