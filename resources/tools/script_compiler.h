// The resource-script compiler: a script's text in, the resources in the window system's binary
// formats out. Every fault is an rc::Error with its file and line.
//
// It knows the part of the resource-script language that the program's script uses:
//   #include "header"      headers give symbols through `#define NAME value` and one-line
//                          `constexpr TYPE NAME = value;`; other lines are passed over
//   #ifdef, #ifndef NAME, #else, #endif   in the script, on the headers' symbols; _WIN32 is
//                          not defined here, so a script can take the platform's own headers
//                          where the platform's resource compiler reads it
//   LANGUAGE primary, sub
//   id ICON "file.ico"     one RT_ICON per image (ids 1, 2, ... in order) and an RT_GROUP_ICON
//   id DIALOGEX x, y, cx, cy [, helpId]  with STYLE, EXSTYLE, CAPTION, FONT and CONTROL lines
//   id VERSIONINFO         with FILEVERSION ... FILESUBTYPE, BLOCK and VALUE
// Numbers are decimal or 0x hex (an L or U suffix is ignored) joined by | & + - ~ and brackets.
// A CONTROL's style is taken as written (WS_CHILD and WS_VISIBLE are not added); FONT adds
// DS_SETFONT and CAPTION adds WS_CAPTION to the dialog's style. Strings are UTF-8 and written as
// UTF-16. With --version, FILEVERSION and PRODUCTVERSION must equal it, so the program never
// carries a version that the build does not.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "binary_writer.h"
#include "script_reader.h"

namespace rc {

class Compiler {
public:
    Compiler(std::vector<std::filesystem::path> includeDirs, std::optional<std::string> version)
        : includeDirs_(std::move(includeDirs)), version_(std::move(version)) {}

    std::vector<Resource> Compile(const std::filesystem::path& script) {
        return CompileText(ReadFile(script, script.string()), script);
    }

    // The script's text as if read from `script`, whose folder holds its icons and headers.
    std::vector<Resource> CompileText(std::string text, const std::filesystem::path& script) {
        script_ = script;
        Lexer lexer(std::move(text), script.string());
        HeaderSymbols headers(symbols_, includeDirs_);
        std::vector<bool> taken;  // per open #ifdef, its condition
        const auto reading = [&taken] {
            return std::all_of(taken.begin(), taken.end(), [](bool b) { return b; });
        };
        for (;;) {
            const Token token = lexer.Next();
            // A preprocessor line is read whole, before the tokens after it.
            if (token.kind == TokenKind::Name && token.text[0] == '#' && token.firstOnLine) {
                const std::string rest = lexer.RestOfLine();
                if (Conditional(token, rest, taken) || !reading()) continue;
                if (token.text == "#include")
                    headers.Read(
                        FindInclude(QuotedIncludeName(rest, token.where), script, includeDirs_, token.where),
                        token.where);
                else if (token.text != "#pragma")
                    Fail(token.where, "unsupported directive " + token.text);
                continue;
            }
            if (token.kind == TokenKind::End) {
                if (!taken.empty()) Fail(token.where, "#ifdef without #endif");
                tokens_.push_back(token);
                break;
            }
            if (reading()) tokens_.push_back(token);
        }
        while (Peek().kind != TokenKind::End) Statement();
        if (version_ && !versionChecked_)
            Fail(script.string(), "--version given but the script has no VERSIONINFO");
        return std::move(resources_);
    }

private:
    // #ifdef NAME, #ifndef NAME, #else and #endif, each level's condition kept in `taken` (a
    // line is read when every level's holds); false for any other directive.
    bool Conditional(const Token& token, const std::string& rest, std::vector<bool>& taken) const {
        if (token.text == "#ifdef" || token.text == "#ifndef") {
            std::istringstream words(rest);
            std::string name;
            if (!(words >> name)) Fail(token.where, token.text + " without a name");
            taken.push_back((symbols_.count(name) != 0) == (token.text == "#ifdef"));
        } else if (token.text == "#else") {
            if (taken.empty()) Fail(token.where, "#else without #ifdef");
            taken.back() = !taken.back();
        } else if (token.text == "#endif") {
            if (taken.empty()) Fail(token.where, "#endif without #ifdef");
            taken.pop_back();
        } else {
            return false;
        }
        return true;
    }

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
        if (!defined_.insert({type, id, language_}).second) Fail(what, "resource defined twice");
        // An icon file's entries may all name one large image: bound what they add up to.
        totalBytes_ += bytes.size();
        if (totalBytes_ > kMaxFileBytes * 4) Fail(what, "the resources are too large");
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
        // DS_SETFONT says the font's fields follow the caption: without FONT there are none.
        if ((style & DS_SETFONT) && !typeface) Fail(where, "a STYLE with DS_SETFONT needs a FONT");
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
        if (className.empty()) Fail(where, "a CONTROL without a class");  // "" is no class in the binary form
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
    std::vector<VersionNode> VersionChildren(const std::string& where, int depth = 0) {
        if (depth > kMaxNesting) Fail(Peek().where, "BLOCK nested too deeply");
        Begin();
        std::vector<VersionNode> children;
        while (!AcceptEnd()) {
            VersionNode node;
            if (PeekWord("BLOCK")) {
                Take();
                node.key = Utf16FromUtf8(String(), where);
                node.children = VersionChildren(where, depth + 1);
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
    std::set<std::tuple<std::uint16_t, std::uint16_t, std::uint16_t>> defined_;
    std::size_t totalBytes_ = 0;
};

}  // namespace rc
