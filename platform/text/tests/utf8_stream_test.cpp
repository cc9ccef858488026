// Bytes pushed one at a time: each character as soon as its bytes decide it, one U+FFFD for each
// byte that starts none, and nothing well-formed around a bad byte lost.
#include "text/utf8_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What the stream gives, as the code points in hex: "61 FFFD 62".
std::string Taken(text::Utf8Stream& stream) {
    std::string out;
    for (char32_t code; stream.Take(code);) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s%X", out.empty() ? "" : " ", static_cast<unsigned>(code));
        out += hex;
    }
    return out;
}

TEST(Utf8Stream, DecodesEachCharacterAsSoonAsItsBytesDecideIt) {
    struct Case {
        const char* bytes;
        const char* before;  // taken as the bytes arrive
        const char* ended;   // taken once no more are coming
    };
    const Case cases[] = {
        {"plain", "70 6C 61 69 6E", ""},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", "E9 20AC 1F600 10FFFF", ""},
        {"a\xE2\x82z", "61 FFFD FFFD 7A", ""},       // cut short by ASCII
        {"a\xE2\x82", "61", "FFFD FFFD"},            // cut short by a pause
        {"\xE2\xF0\x9F\x98\x80", "FFFD 1F600", ""},  // cut short by another lead
        {"\xF0\x9F\x98", "", "FFFD FFFD FFFD"},
        {"\xC3\xC3\xA9", "FFFD E9", ""},
        {"a\x80\xBFz", "61 FFFD FFFD 7A", ""},                // stray continuations
        {"1\xC0\xAF!", "31 FFFD FFFD 21", ""},                // overlong, two bytes
        {"\xE0\x80\xAF!", "FFFD FFFD FFFD 21", ""},           // overlong, three bytes
        {"\xF0\x80\x80\xAF!", "FFFD FFFD FFFD FFFD 21", ""},  // overlong, four bytes
        {"\xED\xA0\x80x", "FFFD FFFD FFFD 78", ""},           // a surrogate
        {"\xF4\x90\x80\x80x", "FFFD FFFD FFFD FFFD 78", ""},  // past U+10FFFF
        {"\xF5\x80\xF8\xFFx", "FFFD FFFD FFFD FFFD 78", ""},  // bytes above F4
        {"x\xFF\xC3\xA9\xE2\x82\xE2\x82\xACy", "78 FFFD E9 FFFD FFFD 20AC 79", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        text::Utf8Stream stream;
        std::string before;
        for (const char* byte = c.bytes; *byte != '\0'; ++byte) {
            stream.Push(*byte);
            const std::string taken = Taken(stream);
            before += before.empty() || taken.empty() ? taken : " " + taken;
        }
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(stream.Holds(), *c.ended != '\0');
        stream.End();
        EXPECT_FALSE(stream.Holds());
        EXPECT_EQ(Taken(stream), c.ended);
    }
}

}  // namespace
