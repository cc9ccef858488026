// The edit's text in one block with room kept before and after it: a change moves whichever side
// of it is shorter, so typing at either end of a long text moves nothing, and every reader still
// finds the whole text in one piece (and terminated, for the window's own copy).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace controls {

class TextBuffer {
public:
    explicit TextBuffer(std::string_view text = {});
    TextBuffer(const TextBuffer& other) : TextBuffer(other.View()) {}
    TextBuffer& operator=(const TextBuffer& other);
    // A text moved from is empty.
    TextBuffer(TextBuffer&& other) noexcept { *this = std::move(other); }
    TextBuffer& operator=(TextBuffer&& other) noexcept;

    std::string_view View() const { return {CString(), size_}; }
    const char* CString() const { return storage_ ? storage_.get() + start_ : ""; }  // View() and a zero

    // The whole text becomes text, in the block already held when it fits and is not far too big.
    void Assign(std::string_view text);
    // The bytes [from, to) become with (which may be part of this text).
    void Replace(std::size_t from, std::size_t to, std::string_view with);

private:
    // Into a new block with a quarter of the text's size free at each end, so that a run of
    // changes at one end copies the text once in so many bytes typed.
    void Reallocate(std::size_t from, std::size_t to, std::string_view with);
    std::size_t RoomAfter() const { return capacity_ - start_ - size_ - 1; }

    std::unique_ptr<char[]> storage_;
    std::size_t capacity_ = 0;  // bytes of storage_
    std::size_t start_ = 0;     // where the text begins in it
    std::size_t size_ = 0;
};

}  // namespace controls
