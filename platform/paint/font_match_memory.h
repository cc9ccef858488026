// Fontconfig's matches remembered between runs. Loading fontconfig's configuration is most of a
// start's cost before the first text (bench/font_start_bench.cpp measures it); a start whose
// configuration and fonts are as they were can open the files it matched last time instead.
// Beside the matches the file keeps what they depend on: the configuration's files and folders
// (and the user's that did not exist), the font folders, the matched files, the environment
// fontconfig reads, its version, and the program that reads it (where it is and as it is). Any
// difference voids the whole memory, which is then made again from a fresh configuration.
#pragma once

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paint/font.h"

namespace paint {

// What the file holds, as plain values: no file and no lock of its own.
struct RememberedMatches {
    struct Stamp {
        std::string key;    // "file:" + path, "env:" + name, "fontconfig" or "program"
        std::string value;  // what it was, "-" when absent
    };
    struct Match {
        std::string face;
        bool bold = false;
        ResolvedFont font;
    };
    // The first font the program opened: face, size, weight, resolution.
    struct FirstFont {
        std::string face;
        int points = 0;
        bool bold = false;
        int dotsPerInch = 0;
        bool operator==(const FirstFont&) const = default;
    };

    std::vector<Stamp> stamps;
    std::vector<Match> matches;
    std::optional<FirstFont> firstFont;

    // The text of the file, and the values a text holds (none when it is not whole).
    std::string FileText() const;
    static std::optional<RememberedMatches> FromFileText(std::string_view text);
    // Whether each stamp still holds and every file a match opens is stamped; a memory that
    // depends on nothing was never made by us, and holds nothing.
    bool StampsHold() const;
    bool IsStamped(const std::string& path) const;  // whether a "file:" stamp names the path
    bool HasStamp(std::string_view key) const;
};

// The memory a start shares with its font thread: every member takes the lock.
class FontMatchMemory {
public:
    using FirstFont = RememberedMatches::FirstFont;

    // $XDG_CACHE_HOME/velmorin/font-matches, else under $HOME/.cache; empty without either.
    static std::string DefaultFile();

    // Reads the file, where Remember writes back; true when it is whole and everything its
    // matches depend on is unchanged.
    bool Load(const std::string& file);
    // The match remembered for the face at the weight, if the memory holds one.
    std::optional<ResolvedFont> Recall(std::string_view face, bool bold) const;
    // Keeps a face's matches made under the configuration and writes the file again (atomically, by
    // rename; quietly not when the folder cannot be written). A void memory starts over.
    void Remember(FcConfig* config, std::string_view face, const ResolvedFont& regular,
                  const ResolvedFont& bold);
    // A face's match as read from the file that does not open voids the whole memory, as a changed
    // stamp does: true when it did (a match made in this run is fontconfig's own answer).
    bool ForgetFileWithFace(std::string_view face);

    // The first font the program opened last time, as the file has it: opening it again while
    // the display connects has it ready by the time the dialog asks. Remembered with the next
    // match, or at once when the memory holds and it changed.
    std::optional<FirstFont> RememberedFirstFont() const;
    void RememberFirstFont(const FirstFont& font);

private:
    void Save() const;
    void Void();

    mutable std::mutex mutex_;
    std::string file_;
    bool valid_ = false;
    bool readFromFile_ = false;  // the matches are the file's, not made in this run
    RememberedMatches remembered_;
};

// A path's state as the stamps compare it: type, size, modification time and inode; "-" when it
// does not exist.
std::string FileStamp(const std::string& path);
// What a stamp's key ("file:" + path, "env:" + name, "program") says now; none for a key of no
// kind we know.
std::optional<std::string> CurrentStamp(std::string_view key);

// For the memories' files (this one and the glyphs'): a regular file of at most limit bytes read
// whole, and a file written whole or not at all (by rename; quietly not when the folder cannot
// be written).
bool ReadMemoryFile(const std::string& file, std::size_t limit, std::string& text);
void WriteMemoryFile(const std::string& file, const std::string& bytes);

}  // namespace paint
