// UTF-8 that arrives a byte at a time (typed, pasted, read from a device) as code points, by the
// rules of utf8.h: each well-formed character once its last byte is in, U+FFFD for each byte that
// starts none, so a bad byte never costs the characters round it.
#pragma once

#include <cstddef>
#include <string>

namespace text {

class Utf8Stream {
public:
    void Push(char byte);
    // No more bytes are coming for now: those held for a character not yet complete are
    // malformed, one U+FFFD each.
    void End();
    // The next code point decoded, if there is one.
    bool Take(char32_t& code);
    bool Holds() const { return !held_.empty(); }  // the start of a character, waiting for its rest
    bool HasDecoded() const { return next_ < decoded_.size(); }

private:
    std::string held_;        // fewer bytes than the character they start
    std::u32string decoded_;  // at most a character's length of code points, not yet taken
    std::size_t next_ = 0;    // the first of them not taken
};

}  // namespace text
