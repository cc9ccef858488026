// Fonts for the pixel device: fontconfig picks the file, FreeType renders, glyphs are cached.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "paint/device.h"

struct FT_FaceRec_;

namespace paint {

// Where fontconfig's answer for a face leads, with our substitute in place of its default.
struct ResolvedFont {
    std::string file;          // empty when nothing at all was found
    int index = 0;             // the face within a collection file
    std::string family;        // what the file calls itself
    bool substituted = false;  // the face asked for is not installed
};
// The face's match at the weight: through the program's FontStart while one lives
// (font_start.h), else by fontconfig's configuration loaded for it. Kept for the run.
ResolvedFont ResolveFont(std::string_view face, bool bold);
// The file a device draws face at pointSize from (the size picks no other file today).
std::string ResolvedFontFile(std::string_view face, int pointSize, bool bold = false);

// One rendered glyph: 8-bit coverage, its top-left relative to the pen on the baseline. A
// combining mark advances nothing and is drawn over the character before it.
struct GlyphImage {
    int left = 0, top = 0;  // top is how far above the baseline the first row is
    int width = 0, height = 0;
    int advanceIn64ths = 0;  // the hinted advance, whole pixels in 1/64 pixel
    std::vector<std::uint8_t> coverage;
};

// Where each glyph of a run starts. Pens move by the glyphs' hinted advances, whole pixels, so
// the width of any prefix is exactly where the next glyph is drawn (where a caret goes) and a
// run measured in parts is as wide as measured whole.
class PenPosition {
public:
    int Pixels() const { return static_cast<int>((in64ths_ + 32) >> 6); }
    void Advance(int in64ths) { in64ths_ = std::min(in64ths_ + in64ths, MAX_IN_64THS); }

private:
    static constexpr long long MAX_IN_64THS = 1LL << 36;
    long long in64ths_ = 0;
};

// A face at one pixel size. Fonts are shared by the process: Get opens a (face, size, weight)
// on first use and keeps the few asked for last open, so a program that asks for every size of
// every face holds a bounded number; a device keeps its own font alive for as long as it uses
// it. Glyphs render when first drawn or measured; while a FontStart remembers glyphs, a face it
// holds opens with them, and FreeType and the file only when a glyph it lacks is asked for.
// Used from the one user-interface thread.
class Font {
public:
    struct FaceHandle;  // an open FreeType face and the file it came from

    static std::shared_ptr<Font> Get(std::string_view face, int pointSize, bool bold, int dotsPerInch = 96);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False when no file could be opened (nor was one remembered): text then measures by the
    // metrics and draws nothing.
    bool IsLoaded() const { return face_ != nullptr || remembered_; }
    int PixelSize() const { return pixelSize_; }
    const FontMetrics& Metrics() const { return metrics_; }
    // The glyph's image, valid until the next call.
    const GlyphImage& Glyph(char32_t codePoint);
    int TextWidth(std::string_view utf8);

    // For the shaper (paint/text_shaping.cpp), which places glyphs by their index in a face: the
    // faces by number, 0 ours and then the fallbacks as they were opened; -1 when none has the
    // code point. A glyph by index is drawn where the shaper puts it (valid until the next call).
    int FaceNumberFor(char32_t codePoint);
    FT_FaceRec_* FreeTypeFace(int number);
    const GlyphImage& GlyphAt(int faceNumber, unsigned index);
    // The shaper's own state for this font, which refers to its faces: let go before them.
    std::shared_ptr<void> shaping;

private:
    using GlyphPointer = std::shared_ptr<const GlyphImage>;

    Font(std::string_view face, bool bold, const ResolvedFont& file, int pixelSize);
    // Measures the face FreeType opened (noting it for the glyph memory).
    void Measure();
    // Takes the face's metrics and glyphs as remembered, opening nothing; false when they are not.
    bool Recall();
    // Drawn by code point: own is whether the face's own file has it (what may be remembered).
    GlyphImage Render(char32_t codePoint, bool& own);
    GlyphPointer Rendered(char32_t codePoint);
    // Our face, opened at its first need when it was taken as remembered; null when it does not open.
    FaceHandle* OwnFace();

    // The face that has the code point, and its glyph index there: ours, or a fallback face
    // fontconfig names for it (opened on first need, a bounded few); null when none has it.
    FaceHandle* FaceFor(char32_t codePoint, unsigned& index);

    std::string requested_;  // the face asked for, whose fallback list is searched
    bool bold_ = false;
    FaceHandle* face_ = nullptr;
    std::string file_;  // our face's, opened from when it was remembered
    int index_ = 0;
    bool remembered_ = false;                      // the metrics and some glyphs are the memory's
    bool noting_ = false;                          // what renders is remembered
    bool openTried_ = false;                       // a remembered face's file was opened (or would not open)
    const struct BuiltInFont* builtIn_ = nullptr;  // drawn with when no face could be opened
    std::vector<std::unique_ptr<FaceHandle>> fallbacks_;
    int pixelSize_ = 0;
    FontMetrics metrics_;
    // ASCII in a flat table, the rest in a map that is emptied when it grows past its bound in
    // glyphs or in bytes, so a stream of distinct characters cannot grow memory without end.
    std::vector<GlyphPointer> ascii_;
    std::unordered_map<char32_t, GlyphPointer> others_;
    std::size_t othersBytes_ = 0;
    std::map<std::pair<int, unsigned>, GlyphImage> placed_;  // by face and index, bounded alike
    std::size_t placedBytes_ = 0;
};

}  // namespace paint
