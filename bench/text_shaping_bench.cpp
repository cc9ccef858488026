// What a line costs the pixel device to measure, as the edit measures the text it shows at each
// keystroke: Latin on its own path, Hebrew, Arabic and Devanagari ordered and shaped. Each line
// ends in a number that changes every time, so none is the shaped line remembered last.
#include <benchmark/benchmark.h>

#include <string>

#include "paint/pixel_device.h"
#include "paint/surface.h"

namespace {

void LineMeasured(benchmark::State& state, const char* text) {
    paint::Surface surface(16, 16);
    paint::PixelDevice device(surface);
    device.SetFont("MS Sans Serif", 8);
    const std::string line(text);
    benchmark::DoNotOptimize(device.TextWidth(line + " 0"));  // the libraries and faces opened
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(device.TextWidth(line + ' ' + std::to_string(n++ % 4096)));
}
BENCHMARK_CAPTURE(LineMeasured, Latin, "Value: abc 0.500")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LineMeasured, Hebrew, "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LineMeasured, Arabic,
                  "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LineMeasured, Devanagari,
                  "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
