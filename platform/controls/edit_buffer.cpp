// The edit's text block: changes move the shorter side of the text into the room at its end.
#include "controls/edit_buffer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace controls {

namespace {

// Room at each end of a text set whole: a burst of typing at either end fits without a copy.
constexpr std::size_t TYPING_ROOM = 64;
// How much more than twice what a text set whole needs a block may be and still be kept for it.
constexpr std::size_t KEPT_SLACK = 1024;

}  // namespace

TextBuffer::TextBuffer(std::string_view text)
    : storage_(std::make_unique_for_overwrite<char[]>(text.size() + 2 * TYPING_ROOM + 1)),
      capacity_(text.size() + 2 * TYPING_ROOM + 1),
      start_(TYPING_ROOM),
      size_(text.size()) {
    std::copy_n(text.data(), text.size(), storage_.get() + start_);
    storage_[start_ + size_] = '\0';
}

TextBuffer& TextBuffer::operator=(const TextBuffer& other) {
    if (this != &other) Assign(other.View());
    return *this;
}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    storage_ = std::move(other.storage_);
    capacity_ = std::exchange(other.capacity_, 0);
    start_ = std::exchange(other.start_, 0);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

void TextBuffer::Assign(std::string_view text) {
    const std::size_t needed = text.size() + 2 * TYPING_ROOM + 1;
    // A block left by a long text is given back once the text set is a small part of it.
    const bool keep = storage_ && capacity_ >= needed && capacity_ <= 2 * needed + KEPT_SLACK;
    if (!keep) {
        *this = TextBuffer(text);
        return;
    }
    // The text may be part of this one, so it moves as memmove moves, into room at each end again.
    if (!text.empty()) std::memmove(storage_.get() + TYPING_ROOM, text.data(), text.size());
    start_ = TYPING_ROOM;
    size_ = text.size();
    storage_[start_ + size_] = '\0';
}

void TextBuffer::Replace(std::size_t from, std::size_t to, std::string_view with) {
    to = std::min(to, size_);
    from = std::min(from, to);
    const auto inside = [&](const char* p) {
        return std::greater_equal<>()(p, View().data()) && std::less<>()(p, View().data() + size_);
    };
    if (!with.empty() && inside(with.data())) {
        const std::string copy(with);  // the text below is about to move
        return Replace(from, to, copy);
    }
    if (!storage_) return Reallocate(from, to, with);
    const std::size_t before = from, after = size_ - to, removed = to - from, added = with.size();
    char* const text = storage_.get() + start_;
    // Whichever side is shorter moves, towards the front or away from it, by the difference.
    if (added > removed) {
        const std::size_t grow = added - removed;
        if (before <= after && start_ >= grow) {
            std::copy_n(text, before, text - grow);
            start_ -= grow;
        } else if (before > after && RoomAfter() >= grow) {
            std::copy_backward(text + to, text + size_, text + size_ + grow);
        } else {
            return Reallocate(from, to, with);
        }
    } else if (removed > added) {
        const std::size_t shrink = removed - added;
        if (before <= after) {
            std::copy_backward(text, text + before, text + before + shrink);
            start_ += shrink;
        } else {
            std::copy_n(text + to, after, text + to - shrink);
        }
    }
    size_ = size_ - removed + added;
    std::copy_n(with.data(), added, storage_.get() + start_ + from);
    storage_[start_ + size_] = '\0';
}

void TextBuffer::Reallocate(std::size_t from, std::size_t to, std::string_view with) {
    const std::string_view old = View();
    const std::size_t size = old.size() - (to - from) + with.size();
    const std::size_t room = size / 4 + TYPING_ROOM;
    const std::size_t capacity = size + 2 * room + 1;
    auto storage = std::make_unique_for_overwrite<char[]>(capacity);
    char* out = std::copy_n(old.data(), from, storage.get() + room);
    out = std::copy_n(with.data(), with.size(), out);
    out = std::copy_n(old.data() + to, old.size() - to, out);
    *out = '\0';
    storage_ = std::move(storage);
    capacity_ = capacity;
    start_ = room;
    size_ = size;
}

}  // namespace controls
