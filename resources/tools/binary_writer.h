// Writing the window system's binary resource formats: little-endian words, UTF-16 text, and
// the version block's nodes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script_reader.h"
#include "text/utf8.h"

namespace rc {

// --- Writing the binary formats ---

inline void PutWord(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void PutDword(Bytes& out, std::uint32_t value) {
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}
inline void AlignTo4(Bytes& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

// A script's string, UTF-8, as the formats' UTF-16; a string that is not well-formed UTF-8 fails.
inline std::u16string Utf16FromUtf8(const std::string& script, const std::string& where) {
    std::u16string units;
    for (std::size_t i = 0; i < script.size();) {
        if (text::SequenceLength(script, i) == 0) Fail(where, "a string is not UTF-8");
        const char32_t c = text::DecodeAt(script, i);
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

inline void PutText(Bytes& out, const std::u16string& units) {
    for (char16_t unit : units) PutWord(out, unit);
    PutWord(out, 0);
}

// --- The resources ---

struct Resource {
    std::uint16_t type = 0, id = 0, language = 0;
    Bytes bytes;
    std::string what;  // for the generated source's comments
};

// A node of the version block: a BLOCK (children, no value), or a VALUE of text or of WORDs.
struct VersionNode {
    std::u16string key;
    bool text = true;
    Bytes value;                    // UTF-16 with its NUL for text, raw WORDs otherwise
    std::uint16_t valueLength = 0;  // in UTF-16 units for text, in bytes otherwise
    std::vector<VersionNode> children;
};

// wLength covers the node up to the end of its last part; every part begins 4-aligned.
inline void PutVersionNode(Bytes& out, const VersionNode& node) {
    AlignTo4(out);
    const std::size_t start = out.size();
    PutWord(out, 0);
    PutWord(out, node.valueLength);
    PutWord(out, node.text ? 1 : 0);
    PutText(out, node.key);
    AlignTo4(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const VersionNode& child : node.children) PutVersionNode(out, child);
    const std::size_t length = out.size() - start;
    if (length > 0xFFFF) Fail("VERSIONINFO", "the version block is too long");
    out[start] = static_cast<std::uint8_t>(length);
    out[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

}  // namespace rc
