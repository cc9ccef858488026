// Well-formed UTF-8 and what every malformed kind reads as.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace {

TEST(Utf8, SequenceLengthsAndDecoding) {
    struct Case {
        const char* bytes;
        std::size_t length;  // of the sequence at 0
        char32_t code;       // what DecodeAt reads there
    };
    const Case cases[] = {
        {"a", 1, U'a'},
        {"\xC3\xA9", 2, U'\u00E9'},
        {"\xE2\x82\xAC", 3, U'\u20AC'},
        {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
        {"\xC0\xAF", 0, text::REPLACEMENT_CHARACTER},          // overlong '/'
        {"\xE0\x80\xAF", 0, text::REPLACEMENT_CHARACTER},      // overlong, three bytes
        {"\xED\xA0\x80", 0, text::REPLACEMENT_CHARACTER},      // a surrogate
        {"\xF4\x90\x80\x80", 0, text::REPLACEMENT_CHARACTER},  // past U+10FFFF
        {"\xE2\x82", 0, text::REPLACEMENT_CHARACTER},          // cut short at the end
        {"\xE2(\xA1", 0, text::REPLACEMENT_CHARACTER},         // a lead without its continuation
        {"\x80", 0, text::REPLACEMENT_CHARACTER},              // a stray continuation
        {"\xFF", 0, text::REPLACEMENT_CHARACTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string_view bytes(c.bytes);
        EXPECT_EQ(text::SequenceLength(bytes, 0), c.length);
        std::size_t at = 0;
        EXPECT_EQ(text::DecodeAt(bytes, at), c.code);
        EXPECT_EQ(at, c.length == 0 ? 1u : c.length);  // a malformed byte is skipped alone
    }
    EXPECT_EQ(text::SequenceLength("abc", 3), 0u);  // at the end: nothing, and nothing read
}

TEST(Utf8, CutShortIsAStartThatMoreBytesWouldFinish) {
    for (const char* bytes : {"\xC3", "\xE2", "\xE2\x82", "\xE0\xA0", "\xF0\x9F\x98", "\xF4\x8F"})
        EXPECT_TRUE(text::StartsCutShort(bytes, 0)) << bytes;
    // Finished, or past saving: an overlong, a surrogate, past U+10FFFF, no lead, a byte out of place.
    for (const char* bytes :
         {"a", "\xE2\x82\xAC", "\xE0\x80", "\xED\xA0", "\xF4\x90", "\xC0", "\x80", "\xF8", "\xE2("})
        EXPECT_FALSE(text::StartsCutShort(bytes, 0)) << bytes;
    EXPECT_TRUE(text::StartsCutShort("a\xE2", 1));
    EXPECT_FALSE(text::StartsCutShort("a\xE2", 2));
}

TEST(Utf8, EncodingRoundTripsAndRefusesWhatIsNoCharacter) {
    for (char32_t code :
         {U'\0', U'a', U'\u00E9', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string out;
        text::AppendUtf8(out, code);
        std::size_t at = 0;
        EXPECT_EQ(text::DecodeAt(out, at), code);
        EXPECT_EQ(at, out.size());
    }
    for (char32_t code : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string out;
        text::AppendUtf8(out, code);
        EXPECT_EQ(out, "\xEF\xBF\xBD");
    }
}

// A caption any program may set reaches a window manager or compositor as valid UTF-8 within its
// limit, cut before a character rather than through it.
TEST(Utf8, CaptionTextIsValidAndCutBeforeACharacter) {
    EXPECT_EQ(text::CaptionText("Velmorin \xE2\x82\xAC"), "Velmorin \xE2\x82\xAC");
    EXPECT_EQ(text::CaptionText("a\xFF"
                                "b\xE2\x82"),
              "a?b??");
    const std::string ascii(text::MAX_CAPTION_BYTES + 10, 'x');
    EXPECT_EQ(text::CaptionText(ascii), ascii.substr(0, text::MAX_CAPTION_BYTES));
    // A euro sign (three bytes) standing across the limit is left out whole.
    const std::string across = std::string(text::MAX_CAPTION_BYTES - 1, 'x') + "\xE2\x82\xAC" + "tail";
    EXPECT_EQ(text::CaptionText(across), across.substr(0, text::MAX_CAPTION_BYTES - 1));
}

// A position inside a character goes back to its first byte; one past the end comes to the end,
// and a stray continuation byte at the start stays there, having nothing before it.
TEST(Utf8, CharacterStartAtGoesBackToTheLeadByte) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC";  // a, e acute, euro sign
    const std::size_t expected[] = {0, 1, 1, 3, 3, 3, 6, 6};
    for (std::size_t at = 0; at < std::size(expected); ++at)
        EXPECT_EQ(text::CharacterStartAt(text, at), expected[at]) << at;
    EXPECT_EQ(text::CharacterStartAt("\x82x", 0), 0u);
    EXPECT_EQ(text::CharacterStartAt("", 3), 0u);
}

}  // namespace
