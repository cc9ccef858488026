// Compiles the program's resource script into a C++ source of byte arrays in the window system's binary
// formats.
//
// Usage: resource_compiler [--version A.B.C.D] [-I dir]... -o out.cpp script.rc
//
// It knows the part of the resource-script language that the program's script uses:
//   #include "header"      headers give symbols through `#define NAME value` and one-line
//                          `constexpr TYPE NAME = value;`; other lines are passed over
//   LANGUAGE primary, sub
//   id ICON "file.ico"     one RT_ICON per image (ids 1, 2, ... in order) and an RT_GROUP_ICON
//   id DIALOGEX x, y, cx, cy [, helpId]  with STYLE, EXSTYLE, CAPTION, FONT and CONTROL lines
//   id VERSIONINFO         with FILEVERSION ... FILESUBTYPE, BLOCK and VALUE
// Numbers are decimal or 0x hex (an L or U suffix is ignored) joined by | & + - ~ and brackets.
// A CONTROL's style is taken as written (WS_CHILD and WS_VISIBLE are not added); FONT adds
// DS_SETFONT and CAPTION adds WS_CAPTION to the dialog's style. Strings are UTF-8 and written as
// UTF-16. With --version, FILEVERSION and PRODUCTVERSION must equal it, so the program never
// carries a version that the build does not.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t RT_ICON = 3, RT_DIALOG = 5, RT_GROUP_ICON = 14, RT_VERSION = 16;
constexpr std::uint32_t DS_SETFONT = 0x40, WS_CAPTION = 0x00C00000;

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", where.c_str(), message.c_str());
    std::exit(1);
}

std::string ReadFile(const std::filesystem::path& path, const std::string& where) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(where, "cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// --- Writing the binary formats ---

void PutWord(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void PutDword(Bytes& out, std::uint32_t value) {
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}
void AlignTo4(Bytes& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

std::u16string Utf16FromUtf8(const std::string& text, const std::string& where) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size()) Fail(where, "a string is not UTF-8");
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

void PutText(Bytes& out, const std::u16string& units) {
    for (char16_t unit : units) PutWord(out, unit);
    PutWord(out, 0);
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

bool SameWord(const std::string& a, const char* b) {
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

    const std::vector<Token>& tokens_;
    std::size_t& position_;
    const Symbols& symbols_;
};

// A whole line's text as a value, or nullopt when it is anything else.
std::optional<std::int64_t> LineValue(const std::string& text, const Symbols& symbols) {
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

std::filesystem::path FindInclude(const std::string& name, const std::filesystem::path& from,
                                  const std::vector<std::filesystem::path>& includeDirs,
                                  const std::string& where) {
    if (std::filesystem::exists(from.parent_path() / name)) return from.parent_path() / name;
    for (const auto& dir : includeDirs)
        if (std::filesystem::exists(dir / name)) return dir / name;
    Fail(where, "cannot find include file " + name);
}

std::string QuotedIncludeName(const std::string& directive, const std::string& where) {
    const std::size_t open = directive.find('"'), close = directive.rfind('"');
    if (open == std::string::npos || close <= open) Fail(where, "only #include \"file\" is supported");
    return directive.substr(open + 1, close - open - 1);
}

class HeaderSymbols {
public:
    HeaderSymbols(Symbols& symbols, const std::vector<std::filesystem::path>& includeDirs)
        : symbols_(symbols), includeDirs_(includeDirs) {}

    void Read(const std::filesystem::path& path, const std::string& where) {
        if (!seen_.insert(std::filesystem::weakly_canonical(path)).second) return;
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
                Read(FindInclude(QuotedIncludeName(rest, here), path, includeDirs_, here), here);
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

// --- The resources ---

struct Resource {
    std::uint16_t type = 0, id = 0, language = 0;
    Bytes bytes;
    std::string what;  // for the generated source's comments
};

// A node of the version block: a BLOCK (children, no value), or a VALUE of text or of WORDs.
struct VersionNode {
    std::u16string key;
    bool text = true;
    Bytes value;                    // UTF-16 with its NUL for text, raw WORDs otherwise
    std::uint16_t valueLength = 0;  // in UTF-16 units for text, in bytes otherwise
    std::vector<VersionNode> children;
};

// wLength covers the node up to the end of its last part; every part begins 4-aligned.
void PutVersionNode(Bytes& out, const VersionNode& node) {
    AlignTo4(out);
    const std::size_t start = out.size();
    PutWord(out, 0);
    PutWord(out, node.valueLength);
    PutWord(out, node.text ? 1 : 0);
    PutText(out, node.key);
    AlignTo4(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const VersionNode& child : node.children) PutVersionNode(out, child);
    const std::size_t length = out.size() - start;
    if (length > 0xFFFF) Fail("VERSIONINFO", "the version block is too long");
    out[start] = static_cast<std::uint8_t>(length);
    out[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

class Compiler {
public:
    Compiler(std::vector<std::filesystem::path> includeDirs, std::optional<std::string> version)
        : includeDirs_(std::move(includeDirs)), version_(std::move(version)) {}

    std::vector<Resource> Compile(const std::filesystem::path& script) {
        script_ = script;
        Lexer lexer(ReadFile(script, script.string()), script.string());
        HeaderSymbols headers(symbols_, includeDirs_);
        for (;;) {
            const Token token = lexer.Next();
            // A preprocessor line is read whole, before the tokens after it.
            if (token.kind == TokenKind::Name && token.text[0] == '#' && token.firstOnLine) {
                const std::string rest = lexer.RestOfLine();
                if (token.text == "#include")
                    headers.Read(
                        FindInclude(QuotedIncludeName(rest, token.where), script, includeDirs_, token.where),
                        token.where);
                else if (token.text != "#pragma")
                    Fail(token.where, "unsupported directive " + token.text);
                continue;
            }
            tokens_.push_back(token);
            if (token.kind == TokenKind::End) break;
        }
        while (Peek().kind != TokenKind::End) Statement();
        if (version_ && !versionChecked_)
            Fail(script.string(), "--version given but the script has no VERSIONINFO");
        return std::move(resources_);
    }

private:
    const Token& Peek() const { return tokens_[position_]; }
    const Token& Take() {
        const Token& token = tokens_[position_];
        if (token.kind != TokenKind::End) ++position_;
        return token;
    }
    bool PeekWord(const char* word) const {
        return Peek().kind == TokenKind::Name && SameWord(Peek().text, word);
    }
    void ExpectWord(const char* word) {
        if (!PeekWord(word)) Fail(Peek().where, std::string("expected ") + word);
        Take();
    }
    void ExpectComma() {
        if (Peek().kind != TokenKind::Punctuation || Peek().text != ",") Fail(Peek().where, "expected ','");
        Take();
    }
    bool AcceptComma() {
        if (Peek().kind != TokenKind::Punctuation || Peek().text != ",") return false;
        Take();
        return true;
    }
    std::int64_t Value(std::int64_t lowest, std::int64_t highest) {
        const Token& start = Peek();
        const auto value = Expression(tokens_, position_, symbols_).Evaluate();
        if (!value) Fail(start.where, "expected a number or a known name, found '" + start.text + "'");
        if (*value < lowest || *value > highest) Fail(start.where, "value out of range");
        return *value;
    }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Value(-0x8000, 0xFFFF)); }
    std::uint32_t Dword() { return static_cast<std::uint32_t>(Value(-0x80000000LL, 0xFFFFFFFFLL)); }
    std::string String() {
        if (Peek().kind != TokenKind::String) Fail(Peek().where, "expected a string");
        return Take().text;
    }
    void Begin() {
        if (PeekWord("BEGIN") || (Peek().kind == TokenKind::Punctuation && Peek().text == "{"))
            return void(Take());
        Fail(Peek().where, "expected BEGIN");
    }
    bool AcceptEnd() {
        if (PeekWord("END") || (Peek().kind == TokenKind::Punctuation && Peek().text == "}"))
            return Take(), true;
        if (Peek().kind == TokenKind::End) Fail(Peek().where, "missing END");
        return false;
    }

    void Add(std::uint16_t type, std::uint16_t id, Bytes bytes, std::string what) {
        for (const Resource& resource : resources_)
            if (resource.type == type && resource.id == id && resource.language == language_)
                Fail(what, "resource defined twice");
        resources_.push_back({type, id, language_, std::move(bytes), std::move(what)});
    }

    void Statement() {
        if (PeekWord("LANGUAGE")) {
            Take();
            const std::uint16_t primary = Word();
            ExpectComma();
            language_ = static_cast<std::uint16_t>((Word() << 10) | primary);
            return;
        }
        const std::string where = Peek().where;
        const std::uint16_t id = static_cast<std::uint16_t>(Value(1, 0xFFFF));
        if (PeekWord("ICON")) return Take(), Icon(id, where);
        if (PeekWord("DIALOGEX")) return Take(), Dialog(id, where);
        if (PeekWord("VERSIONINFO")) return Take(), VersionInfo(id, where);
        Fail(Peek().where, "unsupported resource kind '" + Peek().text + "'");
    }

    // An .ico file: ICONDIR, 16-byte entries, images. Each image becomes an RT_ICON as it is;
    // the group repeats the entries with the RT_ICON's id in place of the file offset.
    void Icon(std::uint16_t id, const std::string& where) {
        const std::string name = String();
        const std::string file = ReadFile(script_.parent_path() / name, where);
        auto at = [&](std::size_t offset, int size) {
            if (offset + size > file.size()) Fail(where, name + " is truncated");
            std::uint32_t value = 0;
            for (int k = size - 1; k >= 0; --k)
                value = (value << 8) | static_cast<unsigned char>(file[offset + k]);
            return value;
        };
        if (at(0, 2) != 0 || at(2, 2) != 1) Fail(where, name + " is not an icon file");
        const std::uint32_t count = at(4, 2);
        Bytes group;
        PutWord(group, 0);
        PutWord(group, 1);
        PutWord(group, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t entry = 6 + 16 * i;
            const std::uint32_t size = at(entry + 8, 4), offset = at(entry + 12, 4);
            at(offset, 1);
            if (size < 40 || size > file.size() - offset)
                Fail(where, name + ": an image lies outside the file");
            const auto image = std::string_view(file).substr(offset, size);
            const std::uint16_t imageId = nextIconId_++;
            Add(RT_ICON, imageId, Bytes(image.begin(), image.end()),
                "RT_ICON " + std::to_string(imageId) + " from " + name);
            for (int k = 0; k < 12; ++k) group.push_back(static_cast<std::uint8_t>(file[entry + k]));
            PutWord(group, imageId);
        }
        Add(RT_GROUP_ICON, id, std::move(group), "RT_GROUP_ICON " + std::to_string(id));
    }

    // DLGTEMPLATEEX, then each DLGITEMTEMPLATEEX on a 4-byte boundary of the template.
    void Dialog(std::uint16_t id, const std::string& where) {
        std::uint16_t geometry[4];
        for (int i = 0; i < 4; ++i) {
            if (i > 0) ExpectComma();
            geometry[i] = Word();
        }
        const std::uint32_t helpId = AcceptComma() ? Dword() : 0;
        std::uint32_t style = 0, exStyle = 0;
        std::string caption;
        std::optional<std::string> typeface;
        std::uint16_t pointSize = 0, weight = 0, italic = 0, charset = 1;
        for (;;) {
            if (PeekWord("STYLE")) {
                Take();
                style |= Dword();
            } else if (PeekWord("EXSTYLE")) {
                Take();
                exStyle = Dword();
            } else if (PeekWord("CAPTION")) {
                Take();
                caption = String();
                style |= WS_CAPTION;
            } else if (PeekWord("FONT")) {
                Take();
                pointSize = Word();
                ExpectComma();
                typeface = String();
                if (AcceptComma()) {
                    weight = Word();
                    ExpectComma();
                    italic = Word();
                    ExpectComma();
                    charset = Word();
                }
                style |= DS_SETFONT;
            } else {
                break;
            }
        }
        Begin();
        std::vector<Bytes> items;
        while (!AcceptEnd()) items.push_back(Control());
        if (items.size() > 0xFFFF) Fail(where, "too many controls");

        Bytes out;
        PutWord(out, 1);       // dlgVer
        PutWord(out, 0xFFFF);  // signature
        PutDword(out, helpId);
        PutDword(out, exStyle);
        PutDword(out, style);
        PutWord(out, static_cast<std::uint32_t>(items.size()));
        for (std::uint16_t value : geometry) PutWord(out, value);
        PutWord(out, 0);  // no menu
        PutWord(out, 0);  // the default dialog class
        PutText(out, Utf16FromUtf8(caption, where));
        if (typeface) {
            PutWord(out, pointSize);
            PutWord(out, weight);
            out.push_back(static_cast<std::uint8_t>(italic));
            out.push_back(static_cast<std::uint8_t>(charset));
            PutText(out, Utf16FromUtf8(*typeface, where));
        }
        for (const Bytes& item : items) {
            AlignTo4(out);
            out.insert(out.end(), item.begin(), item.end());
        }
        Add(RT_DIALOG, id, std::move(out), "RT_DIALOG " + std::to_string(id));
    }

    // CONTROL text, id, class, style, x, y, cx, cy [, exStyle [, helpId]] as a DLGITEMTEMPLATEEX.
    // The predefined classes are stored as their atoms, others by name.
    Bytes Control() {
        ExpectWord("CONTROL");
        const std::string where = Peek().where;
        const std::string text = String();
        ExpectComma();
        const std::uint32_t id = Dword();
        ExpectComma();
        const std::string className = String();
        ExpectComma();
        const std::uint32_t style = Dword();
        std::uint16_t geometry[4];
        for (std::uint16_t& value : geometry) {
            ExpectComma();
            value = Word();
        }
        const std::uint32_t exStyle = AcceptComma() ? Dword() : 0;
        const std::uint32_t helpId = AcceptComma() ? Dword() : 0;

        Bytes item;
        PutDword(item, helpId);
        PutDword(item, exStyle);
        PutDword(item, style);
        for (std::uint16_t value : geometry) PutWord(item, value);
        PutDword(item, id);
        static const char* const atoms[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
        std::uint32_t atom = 0;
        for (std::uint32_t i = 0; i < 6; ++i)
            if (SameWord(className, atoms[i])) atom = 0x80 + i;
        if (atom != 0) {
            PutWord(item, 0xFFFF);
            PutWord(item, atom);
        } else {
            PutText(item, Utf16FromUtf8(className, where));
        }
        PutText(item, Utf16FromUtf8(text, where));
        PutWord(item, 0);  // no creation data
        return item;
    }

    // VS_VERSIONINFO: the fixed part (VS_FIXEDFILEINFO), then the BLOCKs as version nodes.
    void VersionInfo(std::uint16_t id, const std::string& where) {
        std::uint32_t fixed[13] = {0xFEEF04BD, 0x00010000};
        enum { FileMS = 2, FileLS, ProductMS, ProductLS };  // then the flags, OS and type: FixedField()
        for (;;) {
            if (PeekWord("FILEVERSION") || PeekWord("PRODUCTVERSION")) {
                const Token& keyword = Take();
                const bool file = SameWord(keyword.text, "FILEVERSION");
                std::uint16_t parts[4] = {};
                for (int i = 0; i < 4; ++i) {
                    if (i > 0 && !AcceptComma()) break;
                    parts[i] = Word();
                }
                CheckVersion(keyword, parts);
                fixed[file ? FileMS : ProductMS] = (static_cast<std::uint32_t>(parts[0]) << 16) | parts[1];
                fixed[file ? FileLS : ProductLS] = (static_cast<std::uint32_t>(parts[2]) << 16) | parts[3];
            } else if (const int field = FixedField(); field != 0) {
                Take();
                fixed[field] = Dword();
            } else {
                break;
            }
        }
        VersionNode root;
        root.key = u"VS_VERSION_INFO";
        root.text = false;
        for (std::uint32_t field : fixed) PutDword(root.value, field);
        root.valueLength = static_cast<std::uint16_t>(root.value.size());
        root.children = VersionChildren(where);
        Bytes out;
        PutVersionNode(out, root);
        versionChecked_ = true;
        Add(RT_VERSION, id, std::move(out), "RT_VERSION " + std::to_string(id));
    }

    // The VS_FIXEDFILEINFO field that the next keyword sets, 0 for none.
    int FixedField() const {
        static const std::pair<const char*, int> fields[] = {
            {"FILEFLAGSMASK", 6}, {"FILEFLAGS", 7}, {"FILEOS", 8}, {"FILETYPE", 9}, {"FILESUBTYPE", 10}};
        for (const auto& [keyword, field] : fields)
            if (PeekWord(keyword)) return field;
        return 0;
    }

    // BEGIN { BLOCK "key" BEGIN ... END | VALUE "key", "text" | VALUE "key", word, ... } END
    std::vector<VersionNode> VersionChildren(const std::string& where) {
        Begin();
        std::vector<VersionNode> children;
        while (!AcceptEnd()) {
            VersionNode node;
            if (PeekWord("BLOCK")) {
                Take();
                node.key = Utf16FromUtf8(String(), where);
                node.children = VersionChildren(where);
            } else {
                ExpectWord("VALUE");
                node.key = Utf16FromUtf8(String(), where);
                ExpectComma();
                if (Peek().kind == TokenKind::String) {
                    const std::u16string text = Utf16FromUtf8(String(), where);
                    PutText(node.value, text);
                    node.valueLength = static_cast<std::uint16_t>(text.size() + 1);
                } else {
                    node.text = false;
                    do PutWord(node.value, Word());
                    while (AcceptComma());
                    node.valueLength = static_cast<std::uint16_t>(node.value.size());
                }
            }
            children.push_back(std::move(node));
        }
        return children;
    }

    void CheckVersion(const Token& keyword, const std::uint16_t (&parts)[4]) {
        if (!version_) return;
        std::string written;
        for (int i = 0; i < 4; ++i) written += (i ? "." : "") + std::to_string(parts[i]);
        if (written != *version_)
            Fail(keyword.where,
                 keyword.text + " " + written + " differs from the project's version " + *version_);
    }

    std::vector<std::filesystem::path> includeDirs_;
    std::optional<std::string> version_;
    bool versionChecked_ = false;
    std::filesystem::path script_;
    Symbols symbols_;
    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    std::uint16_t language_ = 0;
    std::uint16_t nextIconId_ = 1;
    std::vector<Resource> resources_;
};

}  // namespace

namespace {

// The project's version as four dotted numbers (missing ones are 0), to compare with the script's.
std::string FourPartVersion(const std::string& version) {
    std::istringstream parts(version);
    std::string result, part;
    int count = 0;
    while (std::getline(parts, part, '.')) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || ++count > 4)
            Fail("--version", "expected A.B.C.D, got " + version);
        result += (result.empty() ? "" : ".") + std::to_string(std::stoul(part));
    }
    for (; count < 4; ++count) result += (result.empty() ? "0" : ".0");
    return result;
}

void WriteSource(const std::vector<Resource>& resources, const std::string& scriptName, std::ostream& out) {
    out << "// The program's resources, compiled from " << scriptName
        << " by resource_compiler at build time.\n"
        << "#include \"window_system/resources.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        out << "\n// " << resources[i].what << "\nalignas(4) const BYTE kResource" << i << "[] = {";
        const Bytes& bytes = resources[i].bytes;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X,", bytes[k]);
            out << (k % 16 == 0 ? "\n    " : " ") << hex;
        }
        out << "\n};\n";
    }
    out << "\nconst ResourceEntry kProgramResources[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i)
        out << "    {" << resources[i].type << ", " << resources[i].id << ", " << resources[i].language
            << ", kResource" << i << ", " << resources[i].bytes.size() << "},\n";
    out << "};\n\n"
        << "// Registered before main. The link pulls this file in through the symbol below, which the\n"
        << "// library asks every executable that links it to keep.\n"
        << "struct Registration {\n    Registration() { RegisterResources(kProgramResources); }\n} "
           "registration;\n\n"
        << "}  // namespace\n\nextern \"C\" void velmorin_program_resources() {}\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> includeDirs;
    std::optional<std::string> version;
    std::filesystem::path output, script;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "-I" && hasValue)
            includeDirs.emplace_back(argv[++i]);
        else if (argument == "-o" && hasValue)
            output = argv[++i];
        else if (argument == "--version" && hasValue)
            version = FourPartVersion(argv[++i]);
        else if (!argument.empty() && argument[0] != '-' && script.empty())
            script = argument;
        else
            Fail("resource_compiler",
                 "usage: resource_compiler [--version A.B.C.D] [-I dir]... -o out.cpp script.rc");
    }
    if (output.empty() || script.empty())
        Fail("resource_compiler",
             "usage: resource_compiler [--version A.B.C.D] [-I dir]... -o out.cpp script.rc");
    const std::vector<Resource> resources = Compiler(includeDirs, version).Compile(script);
    std::ostringstream source;
    WriteSource(resources, script.filename().string(), source);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << source.str();
    if (!out.flush()) Fail(output.string(), "cannot write");
    return 0;
}
