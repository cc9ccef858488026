// The rules of well-formed UTF-8, after the Unicode standard's table of byte ranges.
#include "text/utf8.h"

#include <algorithm>

namespace text {

namespace {

// The character text[position] leads: how long it would be (0 when that byte leads none), and
// how many of its bytes, from the lead on, are there and within their ranges.
struct Lead {
    std::size_t length = 0, fitting = 0;
};

Lead Examine(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) return {1, 1};
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {};
    }
    const std::size_t there = std::min(length, text.size() - position);
    std::size_t fitting = 1;
    for (; fitting < there; ++fitting) {
        const auto byte = static_cast<unsigned char>(text[position + fitting]);
        if (fitting == 1 ? byte < low || byte > high : (byte & 0xC0) != 0x80) break;
    }
    return {length, fitting};
}

}  // namespace

std::size_t SequenceLength(std::string_view text, std::size_t position) {
    if (position >= text.size()) return 0;
    const Lead lead = Examine(text, position);
    return lead.length != 0 && lead.fitting == lead.length ? lead.length : 0;
}

bool StartsCutShort(std::string_view text, std::size_t position) {
    if (position >= text.size()) return false;
    const Lead lead = Examine(text, position);
    return lead.fitting < lead.length && position + lead.fitting == text.size();
}

char32_t DecodeAt(std::string_view text, std::size_t& position) {
    const std::size_t length = SequenceLength(text, position);
    if (length == 0) {
        ++position;
        return REPLACEMENT_CHARACTER;
    }
    const auto lead = static_cast<unsigned char>(text[position]);
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3Fu);
    position += length;
    return code;
}

void AppendUtf8(std::string& out, char32_t code) {
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = REPLACEMENT_CHARACTER;
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (code < 0x80) {
        out += byte(code);
    } else if (code < 0x800) {
        out += byte(0xC0 | (code >> 6));
        out += byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += byte(0xE0 | (code >> 12));
        out += byte(0x80 | ((code >> 6) & 0x3F));
        out += byte(0x80 | (code & 0x3F));
    } else {
        out += byte(0xF0 | (code >> 18));
        out += byte(0x80 | ((code >> 12) & 0x3F));
        out += byte(0x80 | ((code >> 6) & 0x3F));
        out += byte(0x80 | (code & 0x3F));
    }
}

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = text::SequenceLength(bytes, at);
        if (length == 0)
            out += '?';
        else
            out.append(bytes.substr(at, length));
        at += std::max<std::size_t>(length, 1);
    }
    return out;
}

std::size_t CharacterStartAt(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    while (position > 0 && position < text.size() && IsContinuationByte(text[position])) --position;
    return position;
}

std::string ValidUtf8Within(std::string_view bytes, std::size_t limit) {
    std::string valid = ValidUtf8(bytes.substr(0, limit + 4));
    if (valid.size() > limit) valid.resize(CharacterStartAt(valid, limit));
    return valid;
}

std::string CaptionText(std::string_view bytes) { return ValidUtf8Within(bytes, MAX_CAPTION_BYTES); }

bool IsPrintable(std::string_view utf8) {
    if (utf8.empty()) return false;
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace text
