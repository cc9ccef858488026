// The fuzzer's bytes taken apart into the values a target needs: numbers from the front, and
// what is left as text. Past the end every read gives zeros, so any input is a whole case.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return offset_ >= size_; }
    std::size_t Remaining() const { return size_ - offset_; }

    template <class T>
    T Take() {
        T value{};
        const std::size_t count = std::min(sizeof(T), Remaining());
        if (count > 0) std::memcpy(&value, data_ + offset_, count);
        offset_ += count;
        return value;
    }
    std::uint8_t Byte() { return Take<std::uint8_t>(); }
    // Up to `most` bytes, as text.
    std::string Text(std::size_t most) {
        const std::size_t count = std::min(most, Remaining());
        std::string text(reinterpret_cast<const char*>(data_ + offset_), count);
        offset_ += count;
        return text;
    }
    std::string Rest() { return Text(Remaining()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};
