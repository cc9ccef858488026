// UTF-8, the window system's 8-bit encoding: where a well-formed character starts and ends, and
// the bytes of a code point. One set of rules for every layer that takes text apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The length (1 to 4) of the well-formed character that starts at text[position], or 0 when none
// does: a stray or cut-short byte, an overlong form, a surrogate, or a code point past U+10FFFF.
// Nothing past the end is read.
std::size_t SequenceLength(std::string_view text, std::size_t position);

// Whether the bytes from text[position] to the end begin a well-formed character that the end
// cut short: what a reader of bytes as they arrive waits on before calling them malformed.
bool StartsCutShort(std::string_view text, std::size_t position);

// The code point at text[position], moving position past it; a byte that starts no well-formed
// character reads as U+FFFD and moves position by that one byte.
char32_t DecodeAt(std::string_view text, std::size_t& position);

// Whether the byte continues a character (10xxxxxx) rather than starting one.
constexpr bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Position within the text, moved back over continuation bytes to the byte they follow: a cut
// there splits no character. The text's ends stay its ends.
std::size_t CharacterStartAt(std::string_view text, std::size_t position);

// Appends the code point's bytes; a surrogate or a value past U+10FFFF appends U+FFFD instead.
void AppendUtf8(std::string& out, char32_t codePoint);

// The bytes as valid UTF-8: each byte that starts no whole sequence becomes '?'.
std::string ValidUtf8(std::string_view bytes);

// The bytes as valid UTF-8 (ValidUtf8), cut before the first character that would pass limit:
// bytes read up to a bound, given 3 more, lose no character the bound split to '?'.
std::string ValidUtf8Within(std::string_view bytes, std::size_t limit);

// A window's caption as window managers and compositors take it: valid UTF-8 (ValidUtf8), cut
// before the first character that would pass MAX_CAPTION_BYTES. No caption shows more, an X
// property must fit one request, and a Wayland message has a size limit of its own.
constexpr std::size_t MAX_CAPTION_BYTES = 4096;
std::string CaptionText(std::string_view bytes);

// Whether the text is something typed: not empty, and no control characters (C0 or DEL).
bool IsPrintable(std::string_view utf8);

}  // namespace text
