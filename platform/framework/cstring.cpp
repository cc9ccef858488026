// The string class's formatting, searching and trimming.
#include "cstring.h"

#include <cstdio>
#include <cstring>

void CString::Format(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CString::FormatV(LPCSTR format, va_list arguments) {
    char small[256];
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(small, sizeof small, format ? format : "", measure);
    va_end(measure);
    if (length < 0) {
        text_.clear();
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        text_.assign(small, static_cast<std::size_t>(length));
        return;
    }
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, arguments);
    out.resize(static_cast<std::size_t>(length));
    text_ = std::move(out);
}

int CString::Find(char ch) const {
    const std::size_t at = text_.find(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(std::string_view(text_).substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    const std::size_t n = std::min(text_.size(), static_cast<std::size_t>(count));
    return CString(std::string_view(text_).substr(text_.size() - n));
}

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count <= 0 || static_cast<std::size_t>(first) >= text_.size()) return CString();
    return CString(
        std::string_view(text_).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString& CString::TrimRight(char ch) {
    const std::size_t keep = text_.find_last_not_of(ch);
    text_.resize(keep == std::string::npos ? 0 : keep + 1);
    return *this;
}

CString& CString::TrimRight() {
    const std::size_t keep = text_.find_last_not_of(" \t\r\n\v\f");
    text_.resize(keep == std::string::npos ? 0 : keep + 1);
    return *this;
}

LPSTR CString::GetBuffer(int minLength) {
    if (minLength > 0 && text_.size() < static_cast<std::size_t>(minLength))
        text_.resize(static_cast<std::size_t>(minLength));
    return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) newLength = static_cast<int>(std::strlen(text_.c_str()));
    text_.resize(std::min(text_.size(), static_cast<std::size_t>(newLength)));
}
