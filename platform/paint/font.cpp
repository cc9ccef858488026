// Fonts for the pixel device: FreeType rendering of the file a match names, fallback faces for
// what it lacks, a bounded glyph cache.
#include "paint/font.h"
#include "paint/built_in_font.h"

#include "paint/font_fallback.h"
#include "paint/font_glyph_memory.h"
#include "paint/font_file.h"
#include "paint/font_libraries.h"
#include "paint/font_start.h"
#include "text/combining.h"
#include "text/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <list>
#include <optional>
#include <tuple>

namespace paint {

namespace {

// Hinted in both directions by FreeType's own hinter, which snaps stems to whole pixels: an
// 8-point label's stems are one black pixel, as the classic fonts' were, where light hinting
// leaves them two grey ones. Each advance is then a whole number of pixels, so glyphs stand
// evenly spaced.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT;

constexpr int DEFAULT_POINT_SIZE = 8;
constexpr int BASE_DOTS_PER_INCH = 96;
constexpr int MAX_PIXEL_SIZE = 256;
constexpr std::size_t MAX_CACHED_OTHERS = 1024;
constexpr std::size_t MAX_FALLBACK_FACES = 8;            // faces a font opens for what it lacks
constexpr std::size_t MAX_CACHED_OTHER_BYTES = 1 << 20;  // some 40 glyphs at the largest size
// Fonts kept open beyond those in use: a dialog uses two or three; at the largest size each
// holds a few megabytes of glyphs.
constexpr std::size_t MAX_OPEN_FONTS = 8;

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

FT_Library FreeTypeInstance() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FreeType().Init_FreeType(&created) != 0) created = nullptr;
        return created;
    }();
    return library;
}

int PixelSizeFor(int pointSize, int dotsPerInch) {
    if (pointSize <= 0) pointSize = DEFAULT_POINT_SIZE;
    if (dotsPerInch <= 0) dotsPerInch = BASE_DOTS_PER_INCH;
    const long long pixels = (static_cast<long long>(pointSize) * dotsPerInch + 36) / 72;
    return static_cast<int>(std::clamp(pixels, 1LL, static_cast<long long>(MAX_PIXEL_SIZE)));
}

int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// Ascent and height as the classic system measures a face: from the OS/2 table's Windows
// ascent and descent, each rounded to the nearest pixel (which gives the well-known base units
// of the era's dialog fonts). Faces without them fall back to FreeType's line metrics. For
// Carlito the two differ (its hhea metrics are the tighter typographic ones): 13 pixels at
// 8 points rather than 12, the height the template was laid out for.
void MeasureLine(FT_Face face, int pixelSize, FontMetrics& metrics) {
    const auto* os2 = static_cast<const TT_OS2*>(FreeType().Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent > 0 && face->units_per_EM > 0) {
        const long long em = face->units_per_EM;
        metrics.ascent = static_cast<int>((2LL * os2->usWinAscent * pixelSize + em) / (2 * em));
        metrics.height =
            metrics.ascent + static_cast<int>((2LL * os2->usWinDescent * pixelSize + em) / (2 * em));
        return;
    }
    const FT_Size_Metrics& size = face->size->metrics;
    metrics.ascent = CeilPixels(size.ascender);
    metrics.height = metrics.ascent + CeilPixels(-size.descender);
}

}  // namespace

struct Font::FaceHandle {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    std::unique_ptr<FontStream> stream;  // outlives the face, which reads through it
    ~FaceHandle() {
        if (face != nullptr) FreeType().Done_Face(face);
    }
};

// A face of the file at the pixel size; null when it cannot be opened.
static std::unique_ptr<Font::FaceHandle> OpenFace(const std::string& file, int index, int pixelSize);

std::shared_ptr<Font> Font::Get(std::string_view face, int pointSize, bool bold, int dotsPerInch) {
    using Key = std::tuple<std::string, int, bool, int>;
    static std::list<std::pair<Key, std::shared_ptr<Font>>> recent;  // the last asked for first
    if (dotsPerInch <= 0) dotsPerInch = BASE_DOTS_PER_INCH;
    const int pixelSize = PixelSizeFor(pointSize, dotsPerInch);
    const auto found = std::find_if(recent.begin(), recent.end(), [&](const auto& entry) {
        return std::get<0>(entry.first) == face && std::get<1>(entry.first) == pixelSize &&
               std::get<2>(entry.first) == bold && std::get<3>(entry.first) == dotsPerInch;
    });
    if (found != recent.end()) {
        recent.splice(recent.begin(), recent, found);
        return recent.front().second;
    }
    FontStart::NoteFontOpened(face, pointSize, bold, dotsPerInch);
    std::shared_ptr<Font> made(new Font(face, bold, ResolveFont(face, bold), pixelSize));
    // A remembered match that does not open voids the memory: fontconfig matches the face again.
    if (!made->IsLoaded() && FontStart::ForgetRememberedFace(face))
        made.reset(new Font(face, bold, ResolveFont(face, bold), pixelSize));
    // A face's width at one size is not quite its width at another, and a layout made for 96
    // dpi has no room to spare: "Increment:" overflows its box at 144 dpi by the face's own
    // average. So the base unit grows at least as the text scaling does, from the one at 96,
    // and each text keeps the share of its box it has there.
    if (dotsPerInch != BASE_DOTS_PER_INCH) {
        const int base = Get(face, pointSize, bold, BASE_DOTS_PER_INCH)->Metrics().averageCharWidth;
        const int scaled = (2 * base * dotsPerInch + BASE_DOTS_PER_INCH) / (2 * BASE_DOTS_PER_INCH);
        made->metrics_.averageCharWidth = std::max(made->metrics_.averageCharWidth, scaled);
    }
    recent.emplace_front(Key(std::string(face), pixelSize, bold, dotsPerInch), std::move(made));
    if (recent.size() > MAX_OPEN_FONTS) recent.pop_back();
    return recent.front().second;
}

static std::unique_ptr<Font::FaceHandle> OpenFace(const std::string& file, int index, int pixelSize) {
    FT_Library library = FreeTypeInstance();
    auto handle = std::make_unique<Font::FaceHandle>();
    std::shared_ptr<const FontFile> source = file.empty() ? nullptr : FontFile::Open(file);
    if (library == nullptr || !source) return nullptr;
    handle->stream = std::make_unique<FontStream>(std::move(source));
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = handle->stream->Get();
    if (FreeType().Open_Face(library, &arguments, index, &handle->face) != 0) return nullptr;
    handle->file = file;
    handle->index = index;
    if (FreeType().Set_Pixel_Sizes(handle->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
    return handle;
}

static const BuiltInFont*& BuiltInSlot() {
    static const BuiltInFont* font = nullptr;
    return font;
}

void RegisterBuiltInFont(const BuiltInFont& font) { BuiltInSlot() = &font; }
const BuiltInFont* RegisteredBuiltInFont() { return BuiltInSlot(); }

// Said once a run: a dialog without fonts is the system's to mend, and the person is told how.
static void TellOfNoFont(std::string_view face) {
    static bool told = false;
    if (told) return;
    told = true;
    std::fprintf(stderr,
                 "velmorin: fontconfig finds no font for \"%.*s\" nor any other; install "
                 "fonts-crosextra-carlito (or fonts-dejavu-core)%s\n",
                 static_cast<int>(face.size()), face.data(),
                 RegisteredBuiltInFont() ? "; until then texts are drawn in the built-in font" : "");
}

Font::Font(std::string_view face, bool bold, const ResolvedFont& file, int pixelSize)
    : requested_(face),
      bold_(bold),
      file_(file.file),
      index_(file.index),
      pixelSize_(pixelSize),
      ascii_(128) {
    if (Recall()) return;
    face_ = OpenFace(file.file, file.index, pixelSize).release();
    if (face_ == nullptr) {
        if (file.file.empty()) TellOfNoFont(face);
        // The built-in font at its one size; without it, nothing to draw with, in the proportions
        // of the classic 8-point font so that dialog units stay sensible.
        if ((builtIn_ = RegisteredBuiltInFont()) != nullptr) {
            metrics_ = builtIn_->metrics;
            return;
        }
        metrics_.ascent = std::max(1, (pixelSize * 10 + 5) / 11);
        metrics_.height = std::max(1, (pixelSize * 13 + 5) / 11);
        metrics_.averageCharWidth = std::max(1, (pixelSize * 6 + 5) / 11);
        return;
    }
    Measure();
}

void Font::Measure() {
    MeasureLine(face_->face, pixelSize_, metrics_);
    // Noted before the alphabet, whose glyphs are remembered with it, then again with the base
    // unit: a memory written between the two has none, and is not read.
    FontStart::NoteFace(file_, index_, pixelSize_, metrics_);
    noting_ = true;
    // The dialog base unit, computed as the classic system does: the alphabet's width over 26,
    // rounded half up in whole pixels.
    const int alphabetWidth = TextWidth(ALPHABET);
    metrics_.averageCharWidth = std::max(1, (alphabetWidth / 26 + 1) / 2);
    FontStart::NoteFace(file_, index_, pixelSize_, metrics_);
}

bool Font::Recall() {
    RememberedFace face;
    if (file_.empty() || !FontStart::RecallGlyphs(file_, index_, pixelSize_, face)) return false;
    metrics_ = face.metrics;
    for (auto& [codePoint, glyph] : face.glyphs) {
        if (codePoint < ascii_.size()) {
            ascii_[codePoint] = std::move(glyph);
        } else if (others_.size() < MAX_CACHED_OTHERS && othersBytes_ < MAX_CACHED_OTHER_BYTES) {
            othersBytes_ += glyph->coverage.size();
            others_.emplace(codePoint, std::move(glyph));
        }
    }
    remembered_ = noting_ = true;
    return true;
}

Font::FaceHandle* Font::OwnFace() {
    if (face_ == nullptr && remembered_ && !openTried_) {
        openTried_ = true;
        face_ = OpenFace(file_, index_, pixelSize_).release();
    }
    return face_;
}

Font::~Font() {
    shaping.reset();  // it refers to the faces
    delete face_;
}

Font::FaceHandle* Font::FaceFor(char32_t codePoint, unsigned& index) {
    FaceHandle* own = OwnFace();
    if (own == nullptr) return nullptr;
    if ((index = FreeType().Get_Char_Index(own->face, codePoint)) != 0) return own;
    for (const auto& fallback : fallbacks_)
        if ((index = FreeType().Get_Char_Index(fallback->face, codePoint)) != 0) return fallback.get();
    if (fallbacks_.size() >= MAX_FALLBACK_FACES) return nullptr;
    const std::optional<FallbackFile> file = FallbackFor(requested_, bold_, codePoint);
    if (!file || (file->file == own->file && file->index == own->index)) return nullptr;
    for (const auto& fallback : fallbacks_)
        if (fallback->file == file->file && fallback->index == file->index) return nullptr;  // it lied
    std::unique_ptr<FaceHandle> opened = OpenFace(file->file, file->index, pixelSize_);
    if (!opened || (index = FreeType().Get_Char_Index(opened->face, codePoint)) == 0) return nullptr;
    fallbacks_.push_back(std::move(opened));
    return fallbacks_.back().get();
}

static GlyphImage Rasterize(FT_Face face, unsigned index, bool mark);

// A character the face lacks comes from a fallback face; one that no face has shows as the
// replacement character, unless it is a mark, which then shows as nothing.
GlyphImage Font::Render(char32_t codePoint, bool& own) {
    const GlyphImage image;
    const bool mark = text::IsCombiningMark(codePoint);
    unsigned index = 0;
    FaceHandle* handle = FaceFor(codePoint, index);
    own = handle != nullptr && handle == face_;
    if (handle == nullptr && mark) return image;
    if (handle == nullptr) handle = FaceFor(text::REPLACEMENT_CHARACTER, index);
    if (handle == nullptr) handle = OwnFace();
    return handle != nullptr ? Rasterize(handle->face, index, mark) : image;
}

// A glyph of our own file is remembered as FreeType gave it; a fallback face's is not, as
// fontconfig may name another next time.
Font::GlyphPointer Font::Rendered(char32_t codePoint) {
    bool own = false;
    GlyphPointer glyph = std::make_shared<const GlyphImage>(Render(codePoint, own));
    if (own && noting_) FontStart::NoteGlyph(file_, index_, pixelSize_, codePoint, glyph);
    return glyph;
}

// A glyph as FreeType hints and renders it. Drawn by code point, a mark that its face gives an
// advance of its own goes back over the character before it; the shaper places marks itself.
static GlyphImage Rasterize(FT_Face face, unsigned index, bool mark) {
    GlyphImage image;
    if (FreeType().Load_Glyph(face, index, LOAD_FLAGS) != 0) return image;
    FT_GlyphSlot slot = face->glyph;
    image.advanceIn64ths = static_cast<int>((slot->advance.x + 32) & ~FT_Pos{63});
    // A mark drawn by a face that gives it a width of its own goes back over the character
    // before it; most faces draw marks left of a zero advance already.
    const int markShift = mark ? image.advanceIn64ths / 64 : 0;
    if (mark) image.advanceIn64ths = 0;
    if (FreeType().Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return image;
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!gray && !mono) return image;
    image.left = slot->bitmap_left - markShift;
    image.top = slot->bitmap_top;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.coverage.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < image.width; ++x) {
            const unsigned value = gray ? row[x] : ((row[x / 8] >> (7 - x % 8)) & 1u) * 255u;
            image.coverage[static_cast<std::size_t>(y) * image.width + x] = static_cast<std::uint8_t>(value);
        }
    }
    return image;
}

// Outside its printable ASCII the built-in font shows '?'.
static GlyphImage BuiltInGlyphImage(const BuiltInFont& font, char32_t codePoint) {
    if (codePoint < FIRST_BUILT_IN || codePoint > LAST_BUILT_IN) codePoint = U'?';
    const BuiltInGlyph& glyph = font.glyphs[codePoint - FIRST_BUILT_IN];
    GlyphImage image{glyph.left, glyph.top, glyph.width, glyph.height, glyph.advanceIn64ths, {}};
    image.coverage.assign(
        font.coverage + glyph.offset,
        font.coverage + glyph.offset + static_cast<std::size_t>(glyph.width) * glyph.height);
    return image;
}

const GlyphImage& Font::Glyph(char32_t codePoint) {
    static const GlyphImage none;
    if (!IsLoaded() && builtIn_ == nullptr) return none;
    if (!IsLoaded()) {
        const char32_t slot = codePoint < ascii_.size() ? codePoint : U'?';
        if (!ascii_[slot])
            ascii_[slot] = std::make_shared<const GlyphImage>(BuiltInGlyphImage(*builtIn_, slot));
        return *ascii_[slot];
    }
    if (codePoint < ascii_.size()) {
        GlyphPointer& slot = ascii_[codePoint];
        if (!slot) slot = Rendered(codePoint);
        return *slot;
    }
    auto found = others_.find(codePoint);
    if (found != others_.end()) return *found->second;
    if (others_.size() >= MAX_CACHED_OTHERS || othersBytes_ >= MAX_CACHED_OTHER_BYTES) {
        others_.clear();
        othersBytes_ = 0;
    }
    const GlyphImage& made = *others_.emplace(codePoint, Rendered(codePoint)).first->second;
    othersBytes_ += made.coverage.size();
    return made;
}

int Font::FaceNumberFor(char32_t codePoint) {
    if (!IsLoaded()) return -1;
    unsigned index = 0;
    const FaceHandle* handle = FaceFor(codePoint, index);
    if (handle == nullptr) return -1;
    if (handle == face_) return 0;
    for (std::size_t n = 0; n < fallbacks_.size(); ++n)
        if (fallbacks_[n].get() == handle) return static_cast<int>(n) + 1;
    return -1;
}

FT_FaceRec_* Font::FreeTypeFace(int number) {
    if (number == 0) return OwnFace() != nullptr ? face_->face : nullptr;
    if (number < 0 || static_cast<std::size_t>(number) > fallbacks_.size()) return nullptr;
    return fallbacks_[static_cast<std::size_t>(number) - 1]->face;
}

const GlyphImage& Font::GlyphAt(int faceNumber, unsigned index) {
    static const GlyphImage none;
    FT_Face face = FreeTypeFace(faceNumber);
    if (face == nullptr) return none;
    const auto key = std::make_pair(faceNumber, index);
    if (auto found = placed_.find(key); found != placed_.end()) return found->second;
    if (placed_.size() >= MAX_CACHED_OTHERS || placedBytes_ >= MAX_CACHED_OTHER_BYTES) {
        placed_.clear();
        placedBytes_ = 0;
    }
    GlyphImage& made = placed_.emplace(key, Rasterize(face, index, false)).first->second;
    placedBytes_ += made.coverage.size();
    return made;
}

// An edit measures the run it shows several times a key, and most text is ASCII: a byte below
// 0x80 is its own code point, whose glyph is in the flat table once drawn or measured, so such
// a byte is neither decoded nor looked up further.
int Font::TextWidth(std::string_view utf8) {
    const bool glyphs = IsLoaded() || builtIn_ != nullptr;
    PenPosition pen;
    for (std::size_t position = 0; position < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[position]);
        if (glyphs && byte < ascii_.size()) {
            const GlyphPointer& known = ascii_[byte];
            pen.Advance(known ? known->advanceIn64ths : Glyph(byte).advanceIn64ths);
            ++position;
            continue;
        }
        const char32_t codePoint = text::DecodeAt(utf8, position);
        pen.Advance(glyphs ? Glyph(codePoint).advanceIn64ths : metrics_.averageCharWidth * 64);
    }
    return pen.Pixels();
}

}  // namespace paint
