// A key in the edit control as a function of its text's length: typing a character and
// Backspace at the end of texts of 10, 1,000 and 30,000 characters, on the in-memory backend's
// pixels with the dialog's font, the caret scrolled into view. The goal is that a long text costs
// a key about what a short one does; the ratios to the 10-character case are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "controls/standard_controls.h"
#include "testing/input_driver.h"
#include "testing/test_window.h"
#include "window_system/win_api.h"

namespace {

constexpr int ID_EDIT = 101;
// The text is set back to its length this often, the same for every length, so that a text of
// 10 characters stays about that long (within the field) and the reset costs each case alike.
constexpr int KEYS_BEFORE_RESET = 5;

// A top-level window holding one focused, scrolling edit as wide as the test dialog's value.
struct Field {
    InputDriver driver;
    HWND parent = nullptr, edit = nullptr;

    Field() {
        RegisterStandardControls();
        parent = CreateTestParent("VelmorinTypingBench", ::DefWindowProc, 200, 60);
        edit =
            CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 90, 22,
                           parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_EDIT)), nullptr, nullptr);
        SendMessage(edit, EM_LIMITTEXT, 0, 0);  // room for the longest text and the keys after it
        SetFocus(edit);
        driver.Settle();
    }

    // The text of that length, the caret at its end, painted, as after a person's End key.
    void Reset(const std::string& text) {
        SetWindowText(edit, text.c_str());
        SendMessage(edit, EM_SETSEL, text.size(), text.size());
        driver.Settle();
    }
};

std::string TextOf(std::size_t length) {
    static const std::string pattern = "0.1234 5678 abcdefghij ";
    std::string text;
    while (text.size() < length) text += pattern;
    text.resize(length);
    return text;
}

// A key, and its paint when asked: on its own so that callgrind can count only this
// (--toggle-collect='*TakeKey*').
[[gnu::noinline]] void TakeKey(Field& field, WPARAM character, bool painted) {
    SendMessage(field.edit, WM_CHAR, character, 1);
    if (painted) field.driver.Settle();
}

// One key a loop; the paint that follows a burst of keys runs with the reset, outside the clock,
// unless painted, when every key is painted as it would be typed one at a time.
void Keys(benchmark::State& state, WPARAM character, bool painted, bool atStart = false) {
    auto field = std::make_unique<Field>();
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::string text = TextOf(length + (character == '\b' ? KEYS_BEFORE_RESET : 0));
    const auto reset = [&] {
        field->Reset(text);
        if (atStart) SendMessage(field->edit, EM_SETSEL, 0, 0);
    };
    reset();
    int keys = 0;
    for (auto _ : state) {
        TakeKey(*field, character, painted);
        if (++keys == KEYS_BEFORE_RESET) {
            state.PauseTiming();
            reset();
            keys = 0;
            state.ResumeTiming();
        }
    }
}

void TypedKey(benchmark::State& state) { Keys(state, 'x', false); }
void Backspace(benchmark::State& state) { Keys(state, '\b', false); }
void TypedKeyPainted(benchmark::State& state) { Keys(state, 'x', true); }
void TypedKeyAtStart(benchmark::State& state) { Keys(state, 'x', false, true); }

constexpr int LENGTHS[] = {10, 1000, 30000};

void Lengths(benchmark::internal::Benchmark* benchmark) {
    for (int length : LENGTHS) benchmark->Arg(length);
}

BENCHMARK(TypedKey)->Apply(Lengths);
BENCHMARK(Backspace)->Apply(Lengths);
BENCHMARK(TypedKeyPainted)->Apply(Lengths);
BENCHMARK(TypedKeyAtStart)->Apply(Lengths);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    constexpr double MOST = 1.2;
    std::printf("\n");
    for (const char* name : {"TypedKey", "Backspace", "TypedKeyPainted", "TypedKeyAtStart"}) {
        const auto base = reporter.timeOf.find(std::string(name) + "/" + std::to_string(LENGTHS[0]));
        if (base == reporter.timeOf.end() || base->second <= 0) continue;
        for (int length : LENGTHS) {
            const auto found = reporter.timeOf.find(std::string(name) + "/" + std::to_string(length));
            if (found == reporter.timeOf.end()) continue;
            const double ratio = found->second / base->second;
            std::printf("ratio %-16s %6d characters vs %d: %5.2fx  (goal at most %.1fx%s)\n", name, length,
                        LENGTHS[0], ratio, MOST, ratio <= MOST ? "" : ", missed");
        }
    }
    return 0;
}
