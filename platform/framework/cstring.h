// The class library's string of 8-bit characters, with its own length (embedded zeros allowed).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <utility>

#include "window_api.h"

// A value: copies are independent; every index is in bytes, not characters.
class CString {
public:
    CString() = default;
    // The text up to its zero; null reads as empty. Converts, as the library's does.
    CString(LPCSTR text) : text_(text ? text : "") {}  // NOLINT
    // The bytes, zeros among them. Converts.
    CString(std::string_view text) : text_(text) {}  // NOLINT
    // Takes the string's bytes.
    explicit CString(std::string&& text) : text_(std::move(text)) {}
    // The character repeated; empty for a count below 1.
    CString(char ch, int repeat = 1) : text_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}

    // The text up to its zero; null reads as empty.
    CString& operator=(LPCSTR text) {
        text_ = text ? text : "";
        return *this;
    }
    // Appends the other string, or one character.
    CString& operator+=(const CString& other) {
        text_ += other.text_;
        return *this;
    }
    // Appends one character.
    CString& operator+=(char ch) {
        text_ += ch;
        return *this;
    }
    // The two joined; a null text reads as empty.
    friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
    // The two joined; a null text reads as empty.
    friend CString operator+(const CString& a, LPCSTR b) { return a + CString(b); }
    // The two joined; a null text reads as empty.
    friend CString operator+(LPCSTR a, const CString& b) { return CString(a) + b; }
    // Byte for byte.
    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
    // Byte for byte; null equals the empty string.
    friend bool operator==(const CString& a, LPCSTR b) { return a.text_ == (b ? b : ""); }

    // The text, ended with a zero, valid until the string next changes.
    operator LPCSTR() const { return text_.c_str(); }                 // NOLINT: the library's implicit view
    int GetLength() const { return static_cast<int>(text_.size()); }  // in bytes
    BOOL IsEmpty() const { return text_.empty(); }                    // whether it has no bytes
    void Empty() { text_.clear(); }                                   // makes the string empty
    // The byte at the index; an index outside the string is a programmer's error (it throws).
    char GetAt(int index) const { return text_.at(static_cast<std::size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }  // GetAt(index)

    // printf-style formatting into this string. The caller vouches that the format suits the
    // arguments; output that the C library cannot produce leaves the string empty.
    void Format(LPCSTR format, ...);
    // Format with the arguments as a va_list.
    void FormatV(LPCSTR format, va_list arguments);

    int Find(char ch) const;  // first index, or -1
    // The first count bytes; the whole for a larger count, empty for a negative one.
    CString Left(int count) const;
    // The last count bytes; the whole for a larger count, empty for a negative one.
    CString Right(int count) const;
    // count bytes from first (a negative first reads as 0), as many as there are; empty when
    // first is past the end.
    CString Mid(int first, int count) const;
    CString& TrimRight(char ch);  // removes the whole trailing run of ch
    CString& TrimRight();         // removes trailing white space

    // Room for at least minLength characters to be written in place, as GetWindowText does.
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);  // -1: up to the first zero

    const std::string& Str() const { return text_; }  // the bytes, for the C++ library

private:
    std::string text_;
};
