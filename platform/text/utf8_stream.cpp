// Decoding as bytes arrive: what the bytes held so far are, decided as soon as it can be.
#include "text/utf8_stream.h"

#include "text/utf8.h"

namespace text {

void Utf8Stream::Push(char byte) {
    held_ += byte;
    std::size_t at = 0;
    while (at < held_.size() && !StartsCutShort(held_, at)) decoded_ += DecodeAt(held_, at);
    held_.erase(0, at);
}

void Utf8Stream::End() {
    for (std::size_t at = 0; at < held_.size();) decoded_ += DecodeAt(held_, at);
    held_.clear();
}

bool Utf8Stream::Take(char32_t& code) {
    if (next_ == decoded_.size()) return false;
    code = decoded_[next_++];
    if (next_ == decoded_.size()) {
        decoded_.clear();
        next_ = 0;
    }
    return true;
}

}  // namespace text
