// Reading a resource script: failing with the place, files, tokens, expressions over the
// headers' symbols, and the headers themselves.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t RT_ICON = 3, RT_DIALOG = 5, RT_GROUP_ICON = 14, RT_VERSION = 16;
constexpr std::uint32_t DS_SETFONT = 0x40, WS_CAPTION = 0x00C00000;

// What went wrong and where (file:line); the compiler's entry prints it and exits with status 1.
struct Error : std::runtime_error {
    Error(std::string place, const std::string& message)
        : std::runtime_error(message), where(std::move(place)) {}
    std::string where;
};

[[noreturn]] inline void Fail(const std::string& where, const std::string& message) {
    throw Error(where, message);
}

// Scripts, headers and icons are small; anything larger, or not a regular file (a device, a pipe,
// a folder), is refused before it is read, so no script can make the compiler read without end.
constexpr std::uintmax_t kMaxFileBytes = 4 << 20;
// Brackets, unary operators, nested BLOCKs and #include chains recurse: bounded far above any
// real script, far below the stack.
constexpr int kMaxNesting = 200;

inline bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

inline std::string ReadFile(const std::filesystem::path& path, const std::string& where) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        Fail(where, "cannot read " + path.string() + ": not a file");
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) Fail(where, "cannot read " + path.string());
    if (size > kMaxFileBytes)
        Fail(where, path.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(where, "cannot read " + path.string());
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// --- Reading the script ---

enum class TokenKind { Name, Number, String, Punctuation, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // a name, a string's contents, or the punctuation character
    std::int64_t number = 0;
    std::string where;  // file:line
    bool firstOnLine = false;
};

class Lexer {
public:
    Lexer(std::string text, std::string file) : text_(std::move(text)), file_(std::move(file)) {}

    std::string Where() const { return file_ + ":" + std::to_string(line_); }

    // The rest of the current line, for preprocessor lines.
    std::string RestOfLine() {
        std::string rest;
        while (position_ < text_.size() && text_[position_] != '\n') rest += text_[position_++];
        return rest;
    }

    Token Next() {
        SkipSpaceAndComments();
        Token token;
        token.where = Where();
        if (position_ >= text_.size()) return token;
        token.firstOnLine = atLineStart_;
        atLineStart_ = false;
        const char c = text_[position_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
            token.kind = TokenKind::Name;
            do token.text += text_[position_++];
            while (position_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[position_])) || text_[position_] == '_'));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            token.kind = TokenKind::Number;
            token.number = ReadNumber(token.where);
        } else if (c == '"') {
            token.kind = TokenKind::String;
            token.text = ReadString(token.where);
        } else {
            token.kind = TokenKind::Punctuation;
            token.text = std::string(1, c);
            ++position_;
        }
        return token;
    }

private:
    void SkipSpaceAndComments() {
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c == '\n') {
                ++line_;
                ++position_;
                atLineStart_ = true;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++position_;
            } else if (text_.compare(position_, 2, "//") == 0) {
                while (position_ < text_.size() && text_[position_] != '\n') ++position_;
            } else if (text_.compare(position_, 2, "/*") == 0) {
                const std::size_t end = text_.find("*/", position_ + 2);
                if (end == std::string::npos) Fail(Where(), "unterminated comment");
                for (std::size_t i = position_; i < end; ++i) line_ += text_[i] == '\n';
                position_ = end + 2;
            } else {
                return;
            }
        }
    }

    std::int64_t ReadNumber(const std::string& where) {
        const std::size_t start = position_;
        const bool hex = text_.compare(position_, 2, "0x") == 0 || text_.compare(position_, 2, "0X") == 0;
        if (hex) position_ += 2;
        std::int64_t value = 0;
        std::size_t digits = 0;
        for (; position_ < text_.size(); ++position_, ++digits) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[position_])));
            const int digit = c >= '0' && c <= '9'          ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                            : -1;
            if (digit < 0) break;
            value = value * (hex ? 16 : 10) + digit;
            if (value > 0xFFFFFFFFLL)
                Fail(where, "number too large: " + text_.substr(start, position_ - start));
        }
        if (digits == 0) Fail(where, "malformed number");
        while (position_ < text_.size() && std::strchr("lLuU", text_[position_]) != nullptr) ++position_;
        if (position_ < text_.size() &&
            (std::isalnum(static_cast<unsigned char>(text_[position_])) || text_[position_] == '_'))
            Fail(where, "malformed number: " + text_.substr(start, position_ - start + 1));
        return value;
    }

    // A double quote inside is written "" or \"; \\, \n and \t are the other escapes.
    std::string ReadString(const std::string& where) {
        std::string value;
        for (++position_;; ++position_) {
            if (position_ >= text_.size() || text_[position_] == '\n') Fail(where, "unterminated string");
            const char c = text_[position_];
            // The binary forms end a string at its first NUL: one inside would cut it short.
            if (c == '\0') Fail(where, "NUL character in string");
            if (c == '"') {
                if (text_.compare(position_, 2, "\"\"") != 0) break;
                value += '"';
                ++position_;
            } else if (c == '\\') {
                const char escaped = position_ + 1 < text_.size() ? text_[++position_] : '\0';
                if (escaped == 'n')
                    value += '\n';
                else if (escaped == 't')
                    value += '\t';
                else if (escaped == '"' || escaped == '\\')
                    value += escaped;
                else
                    Fail(where, std::string("unknown escape \\") + escaped);
            } else {
                value += c;
            }
        }
        ++position_;
        return value;
    }

    std::string text_, file_;
    std::size_t position_ = 0;
    int line_ = 1;
    bool atLineStart_ = true;
};

inline bool SameWord(const std::string& a, const char* b) {
    std::string lower;
    for (char c : a) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string other;
    for (const char* c = b; *c; ++c) other += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return lower == other;
}

using Symbols = std::map<std::string, std::int64_t>;

// Tokens of one expression, evaluated with C's precedence for | & + - and unary - ~.
class Expression {
public:
    Expression(const std::vector<Token>& tokens, std::size_t& position, const Symbols& symbols)
        : tokens_(tokens), position_(position), symbols_(symbols) {}

    // nullopt when the tokens do not form a value (an unknown name, say).
    std::optional<std::int64_t> Evaluate() { return Or(); }

private:
    bool Accept(const char* punctuation) {
        if (position_ < tokens_.size() && tokens_[position_].kind == TokenKind::Punctuation &&
            tokens_[position_].text == punctuation) {
            ++position_;
            return true;
        }
        return false;
    }
    std::optional<std::int64_t> Or() {
        auto value = And();
        while (value && Accept("|")) {
            const auto right = And();
            value = right ? std::optional(*value | *right) : std::nullopt;
        }
        return value;
    }
    std::optional<std::int64_t> And() {
        auto value = Sum();
        while (value && Accept("&")) {
            const auto right = Sum();
            value = right ? std::optional(*value & *right) : std::nullopt;
        }
        return value;
    }
    std::optional<std::int64_t> Sum() {
        auto value = Unary();
        for (;;) {
            const bool plus = Accept("+");
            if (!plus && !Accept("-")) return value;
            const auto right = Unary();
            if (!value || !right) return std::nullopt;
            value = plus ? *value + *right : *value - *right;
        }
    }
    std::optional<std::int64_t> Unary() {
        const Nested nested(*this);
        if (Accept("-")) {
            const auto value = Unary();
            return value ? std::optional(-*value) : std::nullopt;
        }
        if (Accept("~")) {
            const auto value = Unary();
            return value ? std::optional(~*value & 0xFFFFFFFFLL) : std::nullopt;
        }
        if (Accept("(")) {
            const auto value = Or();
            return Accept(")") ? value : std::nullopt;
        }
        if (position_ >= tokens_.size()) return std::nullopt;
        const Token& token = tokens_[position_];
        if (token.kind == TokenKind::Number) {
            ++position_;
            return token.number;
        }
        if (token.kind == TokenKind::Name) {
            const auto found = symbols_.find(token.text);
            if (found == symbols_.end()) return std::nullopt;
            ++position_;
            return found->second;
        }
        return std::nullopt;
    }

    // Counts the depth of Unary() calls, which every bracket and unary operator goes through.
    struct Nested {
        explicit Nested(Expression& expression) : expression_(expression) {
            if (++expression_.depth_ > kMaxNesting) {
                const std::size_t at = std::min(expression_.position_, expression_.tokens_.size() - 1);
                Fail(expression_.tokens_.empty() ? "" : expression_.tokens_[at].where,
                     "expression nested too deeply");
            }
        }
        ~Nested() { --expression_.depth_; }
        Expression& expression_;
    };

    const std::vector<Token>& tokens_;
    std::size_t& position_;
    const Symbols& symbols_;
    int depth_ = 0;
};

// A whole line's text as a value, or nullopt when it is anything else.
inline std::optional<std::int64_t> LineValue(const std::string& text, const Symbols& symbols) {
    Lexer lexer(text, "");
    std::vector<Token> tokens;
    for (Token token = lexer.Next(); token.kind != TokenKind::End; token = lexer.Next()) {
        if (token.kind == TokenKind::Punctuation && token.text == ";") break;
        if (token.kind == TokenKind::String ||
            (token.kind == TokenKind::Punctuation && !std::strchr("|&+-~()", token.text[0])))
            return std::nullopt;
        tokens.push_back(token);
    }
    std::size_t position = 0;
    const auto value = Expression(tokens, position, symbols).Evaluate();
    return position == tokens.size() ? value : std::nullopt;
}

inline std::filesystem::path FindInclude(const std::string& name, const std::filesystem::path& from,
                                         const std::vector<std::filesystem::path>& includeDirs,
                                         const std::string& where) {
    if (IsRegularFile(from.parent_path() / name)) return from.parent_path() / name;
    for (const auto& dir : includeDirs)
        if (IsRegularFile(dir / name)) return dir / name;
    Fail(where, "cannot find include file " + name);
}

inline std::string QuotedIncludeName(const std::string& directive, const std::string& where) {
    const std::size_t open = directive.find('"'), close = directive.rfind('"');
    if (open == std::string::npos || close <= open) Fail(where, "only #include \"file\" is supported");
    return directive.substr(open + 1, close - open - 1);
}

class HeaderSymbols {
public:
    HeaderSymbols(Symbols& symbols, const std::vector<std::filesystem::path>& includeDirs)
        : symbols_(symbols), includeDirs_(includeDirs) {}

    void Read(const std::filesystem::path& path, const std::string& where, int depth = 0) {
        if (depth > kMaxNesting) Fail(where, "#include nested too deeply");
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
        if (error) Fail(where, "cannot read " + path.string());
        if (!seen_.insert(canonical).second) return;
        std::istringstream lines(ReadFile(path, where));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            const std::string here = path.string() + ":" + std::to_string(number);
            if (const std::size_t comment = line.find("//"); comment != std::string::npos)
                line.erase(comment);
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == "#include") {
                const std::string rest = line.substr(line.find("#include") + 8);
                if (rest.find('<') != std::string::npos) continue;  // the language's own headers
                Read(FindInclude(QuotedIncludeName(rest, here), path, includeDirs_, here), here, depth + 1);
            } else if (first == "#define") {
                std::string name;
                words >> name;
                std::string rest;
                std::getline(words, rest);
                Define(name, rest);
            } else if (line.find("constexpr") != std::string::npos && line.find('=') != std::string::npos &&
                       line.find('(') > line.find('=')) {
                // constexpr TYPE NAME = value;   (functions, with a bracket before '=', are not values)
                const std::string left = line.substr(0, line.find('='));
                std::istringstream names(left);
                std::string name;
                for (std::string word; names >> word;) name = word;
                Define(name, line.substr(line.find('=') + 1));
            }
        }
    }

private:
    void Define(const std::string& name, const std::string& value) {
        if (const auto evaluated = LineValue(value, symbols_)) symbols_[name] = *evaluated;
    }

    Symbols& symbols_;
    const std::vector<std::filesystem::path>& includeDirs_;
    std::set<std::filesystem::path> seen_;
};

}  // namespace rc
