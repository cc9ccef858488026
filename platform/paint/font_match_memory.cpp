// Fontconfig's matches remembered between runs, with what they depend on.
#include "paint/font_match_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cerrno>

#include "paint/font_libraries.h"

namespace paint {

namespace {

constexpr std::string_view HEADER = "velmorin-font-matches 1";
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
constexpr std::size_t MAX_STAMPS = 4096;
constexpr std::size_t MAX_MATCHES = 128;

// What fontconfig reads from the environment: where its configuration is, the user's folders its
// standard configuration names, and the languages a pattern gets by default.
constexpr const char* ENVIRONMENT[] = {
    "FONTCONFIG_FILE",
    "FONTCONFIG_PATH",
    "FONTCONFIG_SYSROOT",
    "FC_LANG",
    "LC_ALL",
    "LC_CTYPE",
    "LANG",
    "HOME",
    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",
    "XDG_DATA_DIRS",
    "XDG_CACHE_HOME",
};

// Bytes a line's fields cannot hold as they are become %XX; every field starts with '=', so an
// empty one is still a field.
std::string Encode(std::string_view raw) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded = "=";
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || byte == '%') {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 15];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view field) {
    if (field.empty() || field.front() != '=') return std::nullopt;
    std::string raw;
    for (std::size_t at = 1; at < field.size(); ++at) {
        if (field[at] != '%') {
            raw += field[at];
            continue;
        }
        if (at + 2 >= field.size()) return std::nullopt;
        const int high = HexDigit(field[at + 1]), low = HexDigit(field[at + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        raw += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return raw;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        fields.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return fields;
}

std::optional<bool> Flag(std::string_view field) {
    if (field == "0") return false;
    if (field == "1") return true;
    return std::nullopt;
}

std::optional<int> NonNegative(std::string_view field) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || value < 0) return std::nullopt;
    return value;
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

// The program that reads or writes the memory, where it is and as it is: each program asks by its
// own pattern (the substitute face among it), and one built or installed anew, or another beside
// it, may ask otherwise. "-" when the system does not say.
std::string ProgramStamp() {
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return "-";
    const std::string path(program, static_cast<std::size_t>(length));
    return path + ' ' + FileStamp(path);
}

void AddFiles(std::vector<std::string>& paths, FcStrList* list) {
    if (list == nullptr) return;
    while (FcChar8* path = Fontconfig().StrListNext(list))
        paths.emplace_back(reinterpret_cast<const char*>(path));
    Fontconfig().StrListDone(list);
}

bool MakeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    const bool noParent = errno == ENOENT;
    const std::string parent = ParentOf(folder);
    return noParent && parent != folder && !parent.empty() && MakeFolder(parent) &&
           (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST);
}

// The stamps of what a configuration's matches depend on.
std::vector<RememberedMatches::Stamp> ConfigurationStamps(FcConfig* config) {
    std::vector<RememberedMatches::Stamp> stamps;
    std::vector<std::string> paths;
    AddFiles(paths, Fontconfig().ConfigGetConfigFiles(config));
    const std::size_t configurationFiles = paths.size();
    // A folder's time changes as files come and go in it: a new file in conf.d, local.conf.
    for (std::size_t n = 0; n < configurationFiles; ++n) paths.push_back(ParentOf(paths[n]));
    AddFiles(paths, Fontconfig().ConfigGetConfigDirs(config));
    AddFiles(paths, Fontconfig().ConfigGetFontDirs(config));
    // The user's configuration that the standard one includes when it exists.
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string configHome = xdg != nullptr && xdg[0] == '/' ? xdg
                                   : home != nullptr               ? std::string(home) + "/.config"
                                                                   : "";
    if (!configHome.empty()) {
        paths.push_back(configHome + "/fontconfig/fonts.conf");
        paths.push_back(configHome + "/fontconfig/conf.d");
    }
    if (home != nullptr) {
        paths.push_back(std::string(home) + "/.fonts.conf");
        paths.push_back(std::string(home) + "/.fonts.conf.d");
    }
    // Fontconfig itself as the file it was opened from, not its version, so that checking the
    // memory never opens it.
    paths.push_back(FontconfigFile());
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    stamps.push_back({"program", ProgramStamp()});
    for (const char* name : ENVIRONMENT) {
        const std::string key = std::string("env:") + name;
        stamps.push_back({key, *CurrentStamp(key)});
    }
    for (const std::string& path : paths)
        if (!path.empty()) stamps.push_back({"file:" + path, FileStamp(path)});
    return stamps;
}

}  // namespace

std::optional<std::string> CurrentStamp(std::string_view key) {
    if (key == "program") return ProgramStamp();
    if (key.rfind("file:", 0) == 0) return FileStamp(std::string(key.substr(5)));
    if (key.rfind("env:", 0) == 0) {
        const char* value = std::getenv(std::string(key.substr(4)).c_str());
        return value ? "=" + std::string(value) : std::string("-");
    }
    if (key == "fontconfig") return std::to_string(Fontconfig().GetVersion());  // a memory of an earlier kind
    return std::nullopt;
}

// Only a regular file within the limit is read. Opened without blocking, so that a FIFO with no
// writer or a terminal cannot hold start-up, and never as a controlling terminal; what is not a
// regular file, or is larger than the limit, is not read at all.
bool ReadMemoryFile(const std::string& file, std::size_t limit, std::string& text) {
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<unsigned long long>(status.st_size) > limit) {
        close(fd);
        return false;
    }
    char buffer[16384];
    ssize_t got = 0;
    // Bounded again as it is read: the file may grow meanwhile.
    while ((got = read(fd, buffer, sizeof buffer)) > 0 && text.size() <= limit)
        text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return got == 0 && text.size() <= limit;
}

std::string FileStamp(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return "-";
    const char type = S_ISDIR(status.st_mode) ? 'd' : S_ISREG(status.st_mode) ? 'f' : 'o';
    char text[96];
    std::snprintf(text, sizeof text, "%c %lld %lld.%09ld %llu", type, static_cast<long long>(status.st_size),
                  static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec,
                  static_cast<unsigned long long>(status.st_ino));
    return text;
}

std::string FontMatchMemory::DefaultFile() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (cache != nullptr && cache[0] == '/') {
        folder = cache;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        folder = std::string(home) + "/.cache";
    } else {
        return {};
    }
    return folder + "/velmorin/font-matches";
}

bool FontMatchMemory::Load(const std::string& file) {
    const std::lock_guard<std::mutex> lock(mutex_);
    file_ = file;
    std::string text;
    std::optional<RememberedMatches> read;
    if (ReadMemoryFile(file, MAX_FILE_BYTES, text)) read = RememberedMatches::FromFileText(text);
    // A memory with no program's stamp was written by an older build, which stamped another way.
    if (!read || !read->StampsHold() || !read->HasStamp("program")) {
        Void();
        return false;
    }
    remembered_ = std::move(*read);
    valid_ = readFromFile_ = true;
    return true;
}

void FontMatchMemory::Void() {
    valid_ = readFromFile_ = false;
    remembered_ = {};
}

std::optional<ResolvedFont> FontMatchMemory::Recall(std::string_view face, bool bold) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!valid_) return std::nullopt;
    for (const RememberedMatches::Match& match : remembered_.matches)
        if (match.face == face && match.bold == bold) return match.font;
    return std::nullopt;
}

void FontMatchMemory::Remember(FcConfig* config, std::string_view face, const ResolvedFont& regular,
                               const ResolvedFont& bold) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (config == nullptr) return;
    std::vector<RememberedMatches::Match>& matches = remembered_.matches;
    if (!valid_) {
        remembered_.stamps = ConfigurationStamps(config);
        matches.clear();
        valid_ = true;
        readFromFile_ = false;
    }
    for (const ResolvedFont* match : {&regular, &bold})
        if (!match->file.empty() && !remembered_.IsStamped(match->file))
            remembered_.stamps.push_back({"file:" + match->file, FileStamp(match->file)});
    matches.erase(std::remove_if(matches.begin(), matches.end(),
                                 [&](const RememberedMatches::Match& known) { return known.face == face; }),
                  matches.end());
    while (matches.size() + 2 > MAX_MATCHES) matches.erase(matches.begin());
    matches.push_back({std::string(face), false, regular});
    matches.push_back({std::string(face), true, bold});
    Save();
}

bool FontMatchMemory::ForgetFileWithFace(std::string_view face) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto& matches = remembered_.matches;
    if (!valid_ || !readFromFile_ ||
        std::none_of(matches.begin(), matches.end(), [&](const auto& match) { return match.face == face; }))
        return false;
    Void();
    return true;
}

std::optional<FontMatchMemory::FirstFont> FontMatchMemory::RememberedFirstFont() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return valid_ ? remembered_.firstFont : std::nullopt;
}

void FontMatchMemory::RememberFirstFont(const FirstFont& font) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (remembered_.firstFont == font) return;
    remembered_.firstFont = font;
    if (valid_) Save();
}

std::string RememberedMatches::FileText() const {
    std::string text(HEADER);
    text += '\n';
    for (const Stamp& stamp : stamps) text += "stamp " + Encode(stamp.key) + ' ' + Encode(stamp.value) + '\n';
    for (const Match& match : matches) {
        text += "match " + Encode(match.face) + (match.bold ? " 1 " : " 0 ") + Encode(match.font.file) + ' ' +
                std::to_string(match.font.index) + ' ' + Encode(match.font.family) +
                (match.font.substituted ? " 1\n" : " 0\n");
    }
    if (firstFont) {
        text += "first " + Encode(firstFont->face) + ' ' + std::to_string(firstFont->points) +
                (firstFont->bold ? " 1 " : " 0 ") + std::to_string(firstFont->dotsPerInch) + '\n';
    }
    return text;
}

std::optional<RememberedMatches> RememberedMatches::FromFileText(std::string_view text) {
    if (text.size() > MAX_FILE_BYTES || text.substr(0, HEADER.size() + 1) != std::string(HEADER) + '\n')
        return std::nullopt;
    RememberedMatches read;
    text.remove_prefix(HEADER.size() + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        const std::vector<std::string_view> fields = Fields(text.substr(0, end));
        text.remove_prefix(end + 1);
        if (fields.size() == 3 && fields[0] == "stamp" && read.stamps.size() < MAX_STAMPS) {
            std::optional<std::string> key = Decode(fields[1]), value = Decode(fields[2]);
            if (!key || !value) return std::nullopt;
            read.stamps.push_back({std::move(*key), std::move(*value)});
        } else if (fields.size() == 7 && fields[0] == "match" && read.matches.size() < MAX_MATCHES) {
            std::optional<std::string> face = Decode(fields[1]), file = Decode(fields[3]),
                                       family = Decode(fields[5]);
            const std::optional<bool> bold = Flag(fields[2]), substituted = Flag(fields[6]);
            const std::optional<int> index = NonNegative(fields[4]);
            if (!face || !file || !family || !bold || !substituted || !index) return std::nullopt;
            read.matches.push_back(
                {std::move(*face), *bold, {std::move(*file), *index, std::move(*family), *substituted}});
        } else if (fields.size() == 5 && fields[0] == "first" && !read.firstFont) {
            std::optional<std::string> face = Decode(fields[1]);
            const std::optional<int> points = NonNegative(fields[2]), dotsPerInch = NonNegative(fields[4]);
            const std::optional<bool> bold = Flag(fields[3]);
            if (!face || !points || !bold || !dotsPerInch) return std::nullopt;
            read.firstFont = FirstFont{std::move(*face), *points, *bold, *dotsPerInch};
        } else {
            return std::nullopt;
        }
    }
    return read;
}

bool RememberedMatches::StampsHold() const {
    if (stamps.empty()) return false;
    for (const Stamp& stamp : stamps) {
        const std::optional<std::string> now = CurrentStamp(stamp.key);
        if (!now || *now != stamp.value) return false;
    }
    // Every file a match opens is stamped, so a font replaced in place is noticed.
    return std::all_of(matches.begin(), matches.end(), [&](const Match& match) {
        return match.font.file.empty() || IsStamped(match.font.file);
    });
}

bool RememberedMatches::IsStamped(const std::string& path) const { return HasStamp("file:" + path); }

bool RememberedMatches::HasStamp(std::string_view key) const {
    return std::any_of(stamps.begin(), stamps.end(), [&](const Stamp& stamp) { return stamp.key == key; });
}

void FontMatchMemory::Save() const { WriteMemoryFile(file_, remembered_.FileText()); }

void WriteMemoryFile(const std::string& file, const std::string& bytes) {
    if (file.empty() || !MakeFolder(ParentOf(file))) return;
    std::string temporary = file + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put <= 0) break;
        written += static_cast<std::size_t>(put);
    }
    const bool whole = close(fd) == 0 && written == bytes.size();
    if (!whole || rename(temporary.c_str(), file.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace paint
