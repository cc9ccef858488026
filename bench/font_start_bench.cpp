// What the remembered font matches save a start: fontconfig's configuration loaded and asked for
// the template's face (what a start without the memory does, on its font thread), beside the
// memory read and asked instead. The heap counters say what a loaded configuration holds and
// what of it stays once it is let go.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "paint/font_configuration.h"
#include "paint/font_match_memory.h"

namespace {

constexpr const char* TEMPLATE_FACE = "MS Sans Serif";

double HeapKilobytes() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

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
    char folder[] = "/tmp/velmorin-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no folder for the memory");
        return;
    }
    const std::string file = std::string(folder) + "/font-matches";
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
    if (std::system(("rm -rf '" + std::string(folder) + "'").c_str()) != 0)
        state.SkipWithError("left behind");
}
BENCHMARK(RememberedMatchesReadAndAsked)->Unit(benchmark::kMicrosecond);

}  // namespace
