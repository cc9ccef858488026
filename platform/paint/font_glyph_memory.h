// Glyphs remembered between runs. A start whose memory holds draws its first frame from the
// coverage FreeType gave the last run, and opens neither FreeType nor the font's file until a
// glyph it lacks is asked for. Beside the glyphs the file keeps what they depend on: each font
// file, FreeType's library file, the environment FreeType reads and the program (where it is
// and as it is); any difference voids the whole memory, which the run then makes again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "paint/font.h"

namespace paint {

// One face at one pixel size, and the glyphs it rendered by code point from its own file.
struct RememberedFace {
    std::string file;
    int index = 0;
    int pixelSize = 0;
    FontMetrics metrics;  // the line's and the base unit, as the face measured them
    std::map<char32_t, std::shared_ptr<const GlyphImage>> glyphs;
    std::size_t coverageBytes = 0;
    bool used = false;  // recalled or noted by this run (not in the file)

    bool Is(std::string_view otherFile, int otherIndex, int otherPixelSize) const {
        return file == otherFile && index == otherIndex && pixelSize == otherPixelSize;
    }
};

// What the file holds, as plain values: no file and no lock of its own.
struct RememberedGlyphs {
    struct Stamp {
        std::string key;  // as RememberedMatches' stamps: "file:" + path, "env:" + name, "program"
        std::string value;
    };
    std::vector<Stamp> stamps;
    std::vector<RememberedFace> faces;

    // The file's bytes, and the values they hold (none when they are not whole and sound: every
    // size and count is checked against its bound and what is left of the bytes).
    std::string FileBytes() const;
    static std::optional<RememberedGlyphs> FromFileBytes(std::string_view bytes);
    // Whether each stamp still holds and every face's file is stamped.
    bool StampsHold() const;
};

// The glyphs a start remembers, shared by the user-interface thread that renders them and the
// writer that puts them in the file a little after the last new one. The members are the
// user-interface thread's to call (Flush joins the writer outside the lock, and a note may start
// it); what they share with the writer is under the lock.
class FontGlyphMemory {
public:
    // Bounds of what is remembered, so that a run of many sizes and characters writes a small file.
    static constexpr std::size_t MAX_FACES = 4;
    static constexpr std::size_t MAX_GLYPHS_PER_FACE = 256;
    static constexpr std::size_t MAX_COVERAGE_BYTES_PER_FACE = 128 * 1024;

    // The writer waits this long after a new glyph for the next, so that a frame's are written
    // together.
    explicit FontGlyphMemory(std::chrono::milliseconds settle = std::chrono::milliseconds(50));
    ~FontGlyphMemory();  // writes what is not written yet
    FontGlyphMemory(const FontGlyphMemory&) = delete;
    FontGlyphMemory& operator=(const FontGlyphMemory&) = delete;

    // Reads the file, where the glyphs are written back; true when it is whole and everything
    // its glyphs depend on is unchanged.
    bool Load(const std::string& file);
    // The face's metrics and glyphs, if remembered.
    std::optional<RememberedFace> Recall(std::string_view file, int index, int pixelSize);
    // A face measured by FreeType, and a glyph it rendered from its own file; each new one is
    // written a little later. A new face takes the place of one this run has not used (one of
    // another size or density the program no longer asks for), else, beyond the bounds, nothing
    // more is kept.
    void NoteFace(std::string_view file, int index, int pixelSize, const FontMetrics& metrics);
    void NoteGlyph(std::string_view file, int index, int pixelSize, char32_t codePoint,
                   const std::shared_ptr<const GlyphImage>& glyph);
    // Writes now what is not written yet, and waits for the writer.
    void Flush();

private:
    RememberedFace* Find(std::string_view file, int index, int pixelSize);
    // Room for one more face, if the bound leaves it or a face this run has not used gives it up.
    bool MakeRoomForFace();
    void Changed();
    void Write();  // the writer's
    void WriteWhileUnwritten(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::milliseconds settle_;
    std::string file_;
    RememberedGlyphs remembered_;
    bool unwritten_ = false, flushing_ = false, writing_ = false;
    std::chrono::steady_clock::time_point due_;
    std::thread writer_;
};

}  // namespace paint
