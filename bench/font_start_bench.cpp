// What the remembered font matches save a start: fontconfig's configuration loaded and asked for
// the template's face (what a start without the memory does, on its font thread), beside the
// memory read and asked instead. The heap counters say what a loaded configuration holds and
// what of it stays once it is let go. Then the same for the first font: opened by FreeType, its
// alphabet rendered for the base unit, beside its glyphs read from their memory.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "paint/font.h"
#include "paint/font_configuration.h"
#include "paint/font_glyph_memory.h"
#include "paint/font_match_memory.h"

namespace {

constexpr const char* TEMPLATE_FACE = "MS Sans Serif";

double HeapKilobytes() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

// A folder of the benchmark's own for a memory's file, removed after it; empty when none could
// be made, which skips the benchmark.
class ScratchFolder {
public:
    explicit ScratchFolder(benchmark::State& state) : state_(state) {
        char pattern[] = "/tmp/velmorin-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            path_ = pattern;
        else
            state.SkipWithError("no folder for the memory");
    }
    ~ScratchFolder() {
        if (!path_.empty() && std::system(("rm -rf '" + path_ + "'").c_str()) != 0)
            state_.SkipWithError("left behind");
    }
    bool Made() const { return !path_.empty(); }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    benchmark::State& state_;
    std::string path_;
};

void FontconfigLoadedAndAsked(benchmark::State& state) {
    double held = 0, kept = 0;
    for (auto _ : state) {
        const double before = HeapKilobytes();
        {
            const paint::FontConfiguration configuration = paint::FontConfiguration::Load();
            benchmark::DoNotOptimize(configuration.MatchBoth(TEMPLATE_FACE));
            held = HeapKilobytes() - before;
        }
        kept = HeapKilobytes() - before;
    }
    state.counters["heap_kB_loaded"] = held;
    state.counters["heap_kB_after"] = kept;
}
BENCHMARK(FontconfigLoadedAndAsked)->Unit(benchmark::kMicrosecond);

void RememberedMatchesReadAndAsked(benchmark::State& state) {
    const ScratchFolder folder(state);
    if (!folder.Made()) return;
    const std::string file = folder.File("font-matches");
    {
        const paint::FontConfiguration configuration = paint::FontConfiguration::Load();
        const paint::FaceWeights weights = configuration.MatchBoth(TEMPLATE_FACE);
        paint::FontMatchMemory memory;
        memory.Load(file);
        memory.Remember(configuration.Config(), TEMPLATE_FACE, weights.regular, weights.bold);
    }
    for (auto _ : state) {
        paint::FontMatchMemory memory;
        if (!memory.Load(file)) state.SkipWithError("the memory does not hold");
        benchmark::DoNotOptimize(memory.Recall(TEMPLATE_FACE, false));
        benchmark::DoNotOptimize(memory.Recall(TEMPLATE_FACE, true));
    }
}
BENCHMARK(RememberedMatchesReadAndAsked)->Unit(benchmark::kMicrosecond);

// The fonts keep the last 8 asked for: each of 9 sizes in turn is opened anew.
void FirstFontOpenedByFreeType(benchmark::State& state) {
    int size = 0;
    for (auto _ : state) benchmark::DoNotOptimize(paint::Font::Get(TEMPLATE_FACE, 8 + size++ % 9, false));
}
BENCHMARK(FirstFontOpenedByFreeType)->Unit(benchmark::kMicrosecond);

// The memory of the template's font with what the dialog's first frame draws, read and checked.
void FirstFontReadFromGlyphMemory(benchmark::State& state) {
    const ScratchFolder folder(state);
    if (!folder.Made()) return;
    const std::string file = folder.File("font-glyphs");
    const paint::ResolvedFont resolved = paint::ResolveFont(TEMPLATE_FACE, false);
    paint::Font& font = *paint::Font::Get(TEMPLATE_FACE, 8, false);
    {
        paint::FontGlyphMemory memory;
        memory.Load(file);
        memory.NoteFace(resolved.file, resolved.index, font.PixelSize(), font.Metrics());
        for (const char c :
             std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-:()"))
            memory.NoteGlyph(resolved.file, resolved.index, font.PixelSize(), static_cast<char32_t>(c),
                             std::make_shared<const paint::GlyphImage>(font.Glyph(static_cast<char32_t>(c))));
    }
    for (auto _ : state) {
        paint::FontGlyphMemory memory;
        if (!memory.Load(file)) state.SkipWithError("the memory does not hold");
        benchmark::DoNotOptimize(memory.Recall(resolved.file, resolved.index, font.PixelSize()));
    }
}
BENCHMARK(FirstFontReadFromGlyphMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
