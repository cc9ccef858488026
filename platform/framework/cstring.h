// The class library's string of 8-bit characters, with its own length (embedded zeros allowed).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <utility>

#include "window_api.h"

class CString {
public:
    CString() = default;
    CString(LPCSTR text) : text_(text ? text : "") {}  // NOLINT: converts, as the library's does
    CString(std::string_view text) : text_(text) {}    // NOLINT
    explicit CString(std::string&& text) : text_(std::move(text)) {}
    CString(char ch, int repeat = 1) : text_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}

    CString& operator=(LPCSTR text) {
        text_ = text ? text : "";
        return *this;
    }
    CString& operator+=(const CString& other) {
        text_ += other.text_;
        return *this;
    }
    CString& operator+=(char ch) {
        text_ += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
    friend CString operator+(const CString& a, LPCSTR b) { return a + CString(b); }
    friend CString operator+(LPCSTR a, const CString& b) { return CString(a) + b; }
    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.text_ == (b ? b : ""); }

    operator LPCSTR() const { return text_.c_str(); }  // NOLINT: the library's implicit view
    int GetLength() const { return static_cast<int>(text_.size()); }
    BOOL IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    char GetAt(int index) const { return text_.at(static_cast<std::size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }

    // printf-style formatting into this string. The caller vouches that the format suits the
    // arguments; output that the C library cannot produce leaves the string empty.
    void Format(LPCSTR format, ...);
    void FormatV(LPCSTR format, va_list arguments);

    int Find(char ch) const;  // first index, or -1
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first, int count) const;
    CString& TrimRight(char ch);  // removes the whole trailing run of ch
    CString& TrimRight();         // removes trailing white space

    // Room for at least minLength characters to be written in place, as GetWindowText does.
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);  // -1: up to the first zero

    const std::string& Str() const { return text_; }

private:
    std::string text_;
};
