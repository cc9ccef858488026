// Glyphs remembered between runs: the file's bytes, checked as they are read, and its writer.
#include "paint/font_glyph_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "paint/font_libraries.h"
#include "paint/font_match_memory.h"
#include "threading/spare_processor.h"

namespace paint {

namespace {

// The version names how the glyphs were made as well as how they are written: a change of the
// fonts' hinting or rendering must change it.
constexpr std::string_view HEADER = "velmorin-font-glyphs 1\n";
constexpr std::size_t MAX_STAMPS = 64;
constexpr std::size_t MAX_STRING_BYTES = 4096;
constexpr std::uint32_t MAX_PIXEL_SIZE = 256;
constexpr std::uint32_t MAX_GLYPH_SIDE = 4 * MAX_PIXEL_SIZE;
constexpr std::uint32_t LAST_CODE_POINT = 0x10FFFF;
constexpr std::size_t MAX_FILE_BYTES =
    FontGlyphMemory::MAX_FACES * (FontGlyphMemory::MAX_COVERAGE_BYTES_PER_FACE + 64 * 1024);
// The environment FreeType reads: its properties change hinting and rendering.
constexpr const char* FREETYPE_ENVIRONMENT = "env:FREETYPE_PROPERTIES";

// Numbers are 32 bits, least significant byte first; strings are a length and their bytes.
void Put(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}
void PutSigned(std::string& bytes, int value) { Put(bytes, static_cast<std::uint32_t>(value)); }
void Put(std::string& bytes, std::string_view text) {
    Put(bytes, static_cast<std::uint32_t>(text.size()));
    bytes += text;
}

// Reads what Put wrote; once anything is missing or out of its bound, every later read fails too.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && bytes_.empty(); }

    std::uint32_t Number(std::uint32_t limit = UINT32_MAX) {
        if (!ok_ || bytes_.size() < 4) return Fail();
        std::uint32_t value = 0;
        for (int n = 0; n < 4; ++n)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[n])) << (8 * n);
        bytes_.remove_prefix(4);
        return value <= limit ? value : Fail();
    }
    int Signed(int low, int high) {
        const auto value = static_cast<std::int32_t>(Number());
        return value >= low && value <= high ? value : static_cast<int>(Fail());
    }
    std::string_view Bytes(std::size_t count) {
        if (!ok_ || bytes_.size() < count) return Fail(), std::string_view();
        const std::string_view taken = bytes_.substr(0, count);
        bytes_.remove_prefix(count);
        return taken;
    }
    std::string Text() { return std::string(Bytes(Number(MAX_STRING_BYTES))); }

private:
    std::uint32_t Fail() {
        ok_ = false;
        return 0;
    }
    std::string_view bytes_;
    bool ok_ = true;
};

void PutFace(std::string& bytes, const RememberedFace& face) {
    Put(bytes, face.file);
    Put(bytes, static_cast<std::uint32_t>(face.index));
    Put(bytes, static_cast<std::uint32_t>(face.pixelSize));
    PutSigned(bytes, face.metrics.averageCharWidth);
    PutSigned(bytes, face.metrics.height);
    PutSigned(bytes, face.metrics.ascent);
    Put(bytes, static_cast<std::uint32_t>(face.glyphs.size()));
    for (const auto& [codePoint, glyph] : face.glyphs) {
        Put(bytes, static_cast<std::uint32_t>(codePoint));
        PutSigned(bytes, glyph->left);
        PutSigned(bytes, glyph->top);
        PutSigned(bytes, glyph->advanceIn64ths);
        Put(bytes, static_cast<std::uint32_t>(glyph->width));
        Put(bytes, static_cast<std::uint32_t>(glyph->height));
        bytes.append(reinterpret_cast<const char*>(glyph->coverage.data()), glyph->coverage.size());
    }
}

// A glyph's place and size are bounded by the largest pixel size, its advance alike.
constexpr int MAX_OFFSET = 16 * static_cast<int>(MAX_PIXEL_SIZE);

std::optional<RememberedFace> ReadFace(Reader& read) {
    RememberedFace face;
    face.file = read.Text();
    face.index = static_cast<int>(read.Number(INT32_MAX));
    face.pixelSize = static_cast<int>(read.Number(MAX_PIXEL_SIZE));
    face.metrics.averageCharWidth = read.Signed(1, MAX_OFFSET);
    face.metrics.height = read.Signed(1, MAX_OFFSET);
    face.metrics.ascent = read.Signed(0, MAX_OFFSET);
    const std::uint32_t count = read.Number(FontGlyphMemory::MAX_GLYPHS_PER_FACE);
    if (!read.Ok() || face.file.empty() || face.pixelSize == 0) return std::nullopt;
    for (std::uint32_t n = 0; n < count; ++n) {
        const char32_t codePoint = read.Number(LAST_CODE_POINT);
        auto glyph = std::make_shared<GlyphImage>();
        glyph->left = read.Signed(-MAX_OFFSET, MAX_OFFSET);
        glyph->top = read.Signed(-MAX_OFFSET, MAX_OFFSET);
        glyph->advanceIn64ths = read.Signed(0, 64 * MAX_OFFSET);
        glyph->width = static_cast<int>(read.Number(MAX_GLYPH_SIDE));
        glyph->height = static_cast<int>(read.Number(MAX_GLYPH_SIDE));
        const std::size_t size = static_cast<std::size_t>(glyph->width) * glyph->height;
        face.coverageBytes += size;
        if (!read.Ok() || face.coverageBytes > FontGlyphMemory::MAX_COVERAGE_BYTES_PER_FACE)
            return std::nullopt;
        const std::string_view coverage = read.Bytes(size);
        glyph->coverage.assign(coverage.begin(), coverage.end());
        // In order, each once: what was written from a map.
        if (!read.Ok() || (!face.glyphs.empty() && face.glyphs.rbegin()->first >= codePoint))
            return std::nullopt;
        face.glyphs.emplace_hint(face.glyphs.end(), codePoint, std::move(glyph));
    }
    return face;
}

}  // namespace

std::string RememberedGlyphs::FileBytes() const {
    std::string bytes(HEADER);
    Put(bytes, static_cast<std::uint32_t>(stamps.size()));
    for (const Stamp& stamp : stamps) {
        Put(bytes, stamp.key);
        Put(bytes, stamp.value);
    }
    Put(bytes, static_cast<std::uint32_t>(faces.size()));
    for (const RememberedFace& face : faces) PutFace(bytes, face);
    return bytes;
}

std::optional<RememberedGlyphs> RememberedGlyphs::FromFileBytes(std::string_view bytes) {
    if (bytes.size() > MAX_FILE_BYTES || bytes.substr(0, HEADER.size()) != HEADER) return std::nullopt;
    Reader read(bytes.substr(HEADER.size()));
    RememberedGlyphs glyphs;
    const std::uint32_t stamps = read.Number(MAX_STAMPS);
    for (std::uint32_t n = 0; n < stamps && read.Ok(); ++n) {
        std::string key = read.Text();
        glyphs.stamps.push_back({std::move(key), read.Text()});
    }
    const std::uint32_t faces = read.Number(FontGlyphMemory::MAX_FACES);
    for (std::uint32_t n = 0; n < faces && read.Ok(); ++n) {
        std::optional<RememberedFace> face = ReadFace(read);
        if (!face) return std::nullopt;
        glyphs.faces.push_back(std::move(*face));
    }
    if (!read.AtEnd()) return std::nullopt;
    return glyphs;
}

bool RememberedGlyphs::StampsHold() const {
    const auto stamped = [this](const std::string& key) {
        return std::any_of(stamps.begin(), stamps.end(),
                           [&](const Stamp& stamp) { return stamp.key == key; });
    };
    if (!stamped("program") || !stamped(FREETYPE_ENVIRONMENT)) return false;
    for (const Stamp& stamp : stamps) {
        const std::optional<std::string> now = CurrentStamp(stamp.key);
        if (!now || *now != stamp.value) return false;
    }
    return std::all_of(faces.begin(), faces.end(),
                       [&](const RememberedFace& face) { return stamped("file:" + face.file); });
}

FontGlyphMemory::FontGlyphMemory(std::chrono::milliseconds settle) : settle_(settle) {}

FontGlyphMemory::~FontGlyphMemory() { Flush(); }

bool FontGlyphMemory::Load(const std::string& file) {
    std::string bytes;
    std::optional<RememberedGlyphs> read;
    if (ReadMemoryFile(file, MAX_FILE_BYTES, bytes)) read = RememberedGlyphs::FromFileBytes(bytes);
    const bool holds = read && read->StampsHold();
    const std::lock_guard<std::mutex> lock(mutex_);
    file_ = file;
    remembered_ = holds ? std::move(*read) : RememberedGlyphs();
    return holds;
}

std::optional<RememberedFace> FontGlyphMemory::Recall(std::string_view file, int index, int pixelSize) {
    const std::lock_guard<std::mutex> lock(mutex_);
    RememberedFace* face = Find(file, index, pixelSize);
    if (face == nullptr) return std::nullopt;
    face->used = true;
    return *face;
}

RememberedFace* FontGlyphMemory::Find(std::string_view file, int index, int pixelSize) {
    for (RememberedFace& face : remembered_.faces)
        if (face.Is(file, index, pixelSize)) return &face;
    return nullptr;
}

void FontGlyphMemory::NoteFace(std::string_view file, int index, int pixelSize, const FontMetrics& metrics) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (RememberedFace* known = Find(file, index, pixelSize)) {
        known->used = true;
        if (known->metrics.averageCharWidth != metrics.averageCharWidth ||
            known->metrics.height != metrics.height || known->metrics.ascent != metrics.ascent) {
            known->metrics = metrics;
            Changed();
        }
        return;
    }
    if (file_.empty() || !MakeRoomForFace()) return;
    RememberedFace& face = remembered_.faces.emplace_back();
    face.file = file;
    face.index = index;
    face.pixelSize = pixelSize;
    face.metrics = metrics;
    face.used = true;
    // Stamped as it was measured: a file replaced later voids what was rendered from this one.
    const std::string key = "file:" + face.file;
    auto& stamps = remembered_.stamps;
    if (std::none_of(stamps.begin(), stamps.end(), [&](const auto& stamp) { return stamp.key == key; }))
        stamps.push_back({key, FileStamp(face.file)});
    Changed();
}

bool FontGlyphMemory::MakeRoomForFace() {
    auto& faces = remembered_.faces;
    if (faces.size() < MAX_FACES) return true;
    const auto unused = std::find_if(faces.begin(), faces.end(), [](const auto& face) { return !face.used; });
    if (unused == faces.end()) return false;
    const std::string file = std::move(unused->file);
    faces.erase(unused);
    // Its file's stamp goes with the last face of it, so that file's removal voids nothing.
    if (std::none_of(faces.begin(), faces.end(), [&](const auto& face) { return face.file == file; }))
        std::erase_if(remembered_.stamps, [&](const auto& stamp) { return stamp.key == "file:" + file; });
    return true;
}

void FontGlyphMemory::NoteGlyph(std::string_view file, int index, int pixelSize, char32_t codePoint,
                                const std::shared_ptr<const GlyphImage>& glyph) {
    const std::lock_guard<std::mutex> lock(mutex_);
    RememberedFace* face = Find(file, index, pixelSize);
    if (face == nullptr || !glyph || face->glyphs.size() >= MAX_GLYPHS_PER_FACE ||
        face->coverageBytes + glyph->coverage.size() > MAX_COVERAGE_BYTES_PER_FACE ||
        !face->glyphs.emplace(codePoint, glyph).second)
        return;
    face->coverageBytes += glyph->coverage.size();
    Changed();
}

// Under the lock: the writer, started when none runs, writes once no new glyph came for a while.
void FontGlyphMemory::Changed() {
    unwritten_ = true;
    due_ = std::chrono::steady_clock::now() + settle_;
    if (writing_) return;
    if (writer_.joinable()) writer_.join();  // done: it said so under this lock
    try {
        writer_ = std::thread([this] { Write(); });
        writing_ = true;
        threading::KeepOffThisProcessor(writer_);
    } catch (const std::system_error&) {
        // No thread to spare: written at the end instead.
    }
}

void FontGlyphMemory::Write() {
    // Below the user-interface thread, which keeps its processor for the frame it draws.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
    std::unique_lock<std::mutex> lock(mutex_);
    WriteWhileUnwritten(lock);
    writing_ = false;
}

void FontGlyphMemory::WriteWhileUnwritten(std::unique_lock<std::mutex>& lock) {
    while (unwritten_) {
        wake_.wait_until(lock, due_,
                         [this] { return flushing_ || std::chrono::steady_clock::now() >= due_; });
        if (!flushing_ && std::chrono::steady_clock::now() < due_) continue;  // a new glyph came
        RememberedGlyphs glyphs = remembered_;  // the glyphs are shared, not copied
        const std::string file = file_;
        unwritten_ = false;
        lock.unlock();
        // What the glyphs were made by, as it is now: FreeType is open, it rendered them.
        const std::string library = FreeTypeFile();
        const RememberedGlyphs::Stamp now[] = {
            {"program", CurrentStamp("program").value_or("-")},
            {FREETYPE_ENVIRONMENT, CurrentStamp(FREETYPE_ENVIRONMENT).value_or("-")},
            {"file:" + library, FileStamp(library)},
        };
        auto& stamps = glyphs.stamps;
        for (const RememberedGlyphs::Stamp& stamp : now) {
            stamps.erase(std::remove_if(stamps.begin(), stamps.end(),
                                        [&](const auto& old) { return old.key == stamp.key; }),
                         stamps.end());
            if (stamp.key != "file:") stamps.push_back(stamp);
        }
        WriteMemoryFile(file, glyphs.FileBytes());
        lock.lock();
    }
}

void FontGlyphMemory::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    flushing_ = true;
    wake_.notify_all();
    lock.unlock();
    if (writer_.joinable()) writer_.join();
    lock.lock();
    WriteWhileUnwritten(lock);  // what no writer could be started for
    flushing_ = false;
}

}  // namespace paint
