// The fonts' start in the order font_start.h draws it, and the faces matched so far.
#include "paint/font_start.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "paint/font_configuration.h"
#include "paint/font_glyph_memory.h"
#include "paint/font_match_memory.h"
#include "threading/spare_processor.h"

namespace paint {

namespace {

// Face names whose match is kept for the run: each costs a fontconfig load to find again.
constexpr std::size_t MAX_RESOLVED_FACES = 64;

// The start in charge: the one made last, while it lives.
FontStart* currentStart = nullptr;

// The faces matched so far, each with both weights.
std::map<std::string, FaceWeights, std::less<>> resolvedFaces;

}  // namespace

// What the start prepares on a thread of its own: fontconfig's configuration, and the face that
// PrepareFace named by the time the configuration was loaded, its regular weight first (what a
// dialog draws with) and then its bold. Handed over when joined; the regular weight as soon as
// it is matched.
struct Preparation {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable regularMatched;
    std::string face;  // under the mutex while the thread runs
    bool faceTaken = false, regularReady = false;
    FontConfiguration configuration;  // kept for the first face when none was named in time
    FaceWeights weights;
};

struct FontStart::State {
    std::string file;  // where the matches are remembered; empty for nowhere
    bool begun = false;
    bool remembering = false;        // begun with a file
    bool awaitingFirstFont = false;  // from Begin's end until the program opens its first font
    FontMatchMemory memory;
    std::unique_ptr<FontGlyphMemory> glyphs;  // from Begin, with a file
    Preparation prepared;

    ~State() { Join(); }

    void Join() {
        if (prepared.thread.joinable()) prepared.thread.join();
    }

    std::optional<FaceWeights> RememberedWeights(std::string_view face) const {
        if (!remembering) return std::nullopt;
        std::optional<ResolvedFont> regular = memory.Recall(face, false), bold = memory.Recall(face, true);
        if (!regular || !bold) return std::nullopt;
        return FaceWeights{std::move(*regular), std::move(*bold)};
    }

    void Remember(const FontConfiguration& configuration, std::string_view face, const FaceWeights& weights) {
        if (remembering) memory.Remember(configuration.Config(), face, weights.regular, weights.bold);
    }

    void StartPreparation() {
        try {
            prepared.thread = std::thread([this] { Prepare(); });
            threading::KeepOffThisProcessor(prepared.thread);
        } catch (const std::system_error&) {
            // No thread to spare: the first face loads the configuration, as without a start.
        }
    }

    // On the font thread.
    void Prepare() {
        // Below the user-interface thread, which then has its processor back at once when the
        // two share one: it must open the window meanwhile, not wait for the fonts.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
        FontConfiguration configuration = FontConfiguration::Load();
        {
            const std::lock_guard<std::mutex> lock(prepared.mutex);
            prepared.faceTaken = true;
        }
        const std::string& face = prepared.face;  // no longer written by anyone else
        if (!face.empty()) prepared.weights.regular = configuration.Match(face, false);
        {
            const std::lock_guard<std::mutex> lock(prepared.mutex);
            prepared.regularReady = true;
        }
        prepared.regularMatched.notify_all();
        if (!configuration.IsLoaded() || face.empty()) {
            prepared.configuration = std::move(configuration);
            return;
        }
        prepared.weights.bold = configuration.Match(face, true);
        Remember(configuration, face, prepared.weights);
    }

    // The regular weight of the face the thread prepares, once it has it; none when the thread
    // prepares no face or another.
    std::optional<ResolvedFont> PreparedRegular(std::string_view face) {
        if (!prepared.thread.joinable()) return std::nullopt;
        std::unique_lock<std::mutex> lock(prepared.mutex);
        if (prepared.face.empty() || prepared.face != face) return std::nullopt;
        prepared.regularMatched.wait(lock, [this] { return prepared.regularReady; });
        return prepared.weights.regular;
    }

    // The face's weights: remembered, else as the thread matched them, else matched now by the
    // thread's configuration or one loaded for it. A dialog uses one face, so the configuration
    // answers for both weights at once and is let go again.
    FaceWeights Match(std::string_view face) {
        if (std::optional<FaceWeights> remembered = RememberedWeights(face)) return std::move(*remembered);
        Join();
        if (!prepared.face.empty() && prepared.face == face && !prepared.configuration.IsLoaded()) {
            prepared.face.clear();
            return std::move(prepared.weights);
        }
        const FontConfiguration configuration =
            prepared.configuration.IsLoaded() ? std::move(prepared.configuration) : FontConfiguration::Load();
        FaceWeights weights = configuration.MatchBoth(face);
        if (configuration.IsLoaded()) Remember(configuration, face, weights);
        return weights;
    }
};

FontStart::FontStart() : FontStart(FontMatchMemory::DefaultFile()) {}

FontStart::FontStart(std::string rememberedMatches) : state_(std::make_unique<State>()) {
    state_->file = std::move(rememberedMatches);
    currentStart = this;
}

FontStart::~FontStart() {
    state_->Join();
    if (currentStart == this) currentStart = nullptr;
}

void FontStart::Begin() {
    State& state = *state_;
    if (state.begun) return;
    state.begun = true;
    if (!state.file.empty()) {
        state.remembering = true;
        state.glyphs = std::make_unique<FontGlyphMemory>();
        const std::size_t slash = state.file.rfind('/');
        state.glyphs->Load(state.file.substr(0, slash == std::string::npos ? 0 : slash + 1) + "font-glyphs");
        // Nothing to load while the memory holds: a face it lacks starts the thread then. The
        // font the program opened first last time opens now, while it waits for its display.
        const bool holds = state.memory.Load(state.file);
        const std::optional<FontMatchMemory::FirstFont> first = state.memory.RememberedFirstFont();
        if (holds && first && state.RememberedWeights(first->face))
            Font::Get(first->face, first->points, first->bold, first->dotsPerInch);
        state.awaitingFirstFont = true;  // the program's own first ask, from here on
        if (holds) return;
    }
    state.StartPreparation();
}

void FontStart::NoteFontOpened(std::string_view face, int points, bool bold, int dotsPerInch) {
    if (currentStart == nullptr) return;
    State& state = *currentStart->state_;
    if (!state.awaitingFirstFont || points <= 0) return;
    state.awaitingFirstFont = false;
    state.memory.RememberFirstFont({std::string(face), points, bold, dotsPerInch});
}

bool FontStart::ForgetRememberedFace(std::string_view face) {
    if (currentStart == nullptr) return false;
    State& state = *currentStart->state_;
    if (!state.remembering || !state.memory.ForgetFileWithFace(face)) return false;
    resolvedFaces.clear();  // what came from the memory goes with it
    return true;
}

FontGlyphMemory* FontStart::Glyphs() { return currentStart ? currentStart->state_->glyphs.get() : nullptr; }

bool FontStart::RecallGlyphs(const std::string& file, int index, int pixelSize, RememberedFace& face) {
    FontGlyphMemory* glyphs = Glyphs();
    std::optional<RememberedFace> recalled = glyphs ? glyphs->Recall(file, index, pixelSize) : std::nullopt;
    if (!recalled) return false;
    face = std::move(*recalled);
    return true;
}

void FontStart::NoteFace(const std::string& file, int index, int pixelSize, const FontMetrics& metrics) {
    if (FontGlyphMemory* glyphs = Glyphs()) glyphs->NoteFace(file, index, pixelSize, metrics);
}

void FontStart::NoteGlyph(const std::string& file, int index, int pixelSize, char32_t codePoint,
                          const std::shared_ptr<const GlyphImage>& glyph) {
    if (FontGlyphMemory* glyphs = Glyphs()) glyphs->NoteGlyph(file, index, pixelSize, codePoint, glyph);
}

void PrepareFace(std::string_view face) {
    if (currentStart == nullptr || !currentStart->state_->begun) return;
    FontStart::State& state = *currentStart->state_;
    Preparation& prepared = state.prepared;
    if (!prepared.thread.joinable()) {
        if (!state.remembering || prepared.faceTaken || state.RememberedWeights(face)) return;
        prepared.face = face;  // the thread is not there yet to read it
        state.StartPreparation();
        return;
    }
    const std::lock_guard<std::mutex> lock(prepared.mutex);
    if (!prepared.faceTaken && prepared.face.empty()) prepared.face = face;
}

void AwaitPreparedFonts() {
    if (currentStart != nullptr) currentStart->state_->Join();
}

ResolvedFont ResolveFont(std::string_view face, bool bold) {
    auto found = resolvedFaces.find(face);
    if (found == resolvedFaces.end()) {
        FontStart::State* state = currentStart ? currentStart->state_.get() : nullptr;
        // The prepared face's regular weight is there before the thread has done with the bold.
        if (state != nullptr && !bold && !state->RememberedWeights(face))
            if (std::optional<ResolvedFont> regular = state->PreparedRegular(face)) return *regular;
        if (resolvedFaces.size() >= MAX_RESOLVED_FACES) resolvedFaces.clear();
        found = resolvedFaces
                    .emplace(std::string(face), state != nullptr ? state->Match(face)
                                                                 : FontConfiguration::Load().MatchBoth(face))
                    .first;
    }
    return bold ? found->second.bold : found->second.regular;
}

std::string ResolvedFontFile(std::string_view face, int /*pointSize*/, bool bold) {
    return ResolveFont(face, bold).file;
}

}  // namespace paint
