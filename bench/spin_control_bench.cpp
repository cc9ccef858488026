// The spin control's text and arrow steps, each as a ratio to one plain snprintf("%g") of the
// same value measured in the same run; long texts as a ratio to snprintf("%.*f") of as many
// decimals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "controls/standard_controls.h"
#include "controls/up_down.h"
#include "spin_control/number_text.h"
#include "spin_control/real_spin_button_ctrl.h"
#include "window_system/desktop.h"

namespace {

constexpr int ID_BUDDY = 101;
constexpr int ID_SPIN = 102;
constexpr double VALUE = 0.55;

class MeasuredSpin : public CRealSpinButtonCtrl {
public:
    using CRealSpinButtonCtrl::ValueText;
};

// A parent with the buddy edit and an up-down after it, attached to the control, with the test
// dialog's settings: 0.1 to 1.0 by 0.05, three decimals, wrapping so that steps go on forever.
struct Stage {
    CWnd parent;
    MeasuredSpin spin;

    Stage() {
        ResetWindowSystem();
        RegisterStandardControls();
        WNDCLASS parentClass;
        parentClass.lpfnWndProc = ::DefWindowProc;
        parentClass.lpszClassName = "VelmorinBenchParent";
        RegisterClass(&parentClass);
        parent.CreateEx(0, "VelmorinBenchParent", "bench", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, 0);
        ::CreateWindowEx(0, "EDIT", "", WS_CHILD, 10, 10, 80, 20, parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_BUDDY)), nullptr, nullptr);
        spin.SubclassWindow(
            ::CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | UDS_AUTOBUDDY | UDS_WRAP, 90, 10, 16, 20, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_SPIN)), nullptr, nullptr));
        spin.SetRangeAndStep(0.1, 1.0, 0.05);
        spin.SetDecimals(3);
        spin.SetTrimZeros(TRUE);
        spin.SetValue(0.5);
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void Snprintf(benchmark::State& state) {
    char text[64];
    double value = VALUE;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::snprintf(text, sizeof text, "%g", value);
        benchmark::DoNotOptimize(text);
    }
}

// The text that the control writes for a value: by decimal places (three, trimmed, as the test
// dialog starts) when there is no print format, else through it.
void ValueText(benchmark::State& state, LPCSTR printFormat) {
    MeasuredSpin spin;
    spin.SetDecimals(3);
    spin.SetTrimZeros(TRUE);
    spin.SetPrintFormat(printFormat);
    double value = VALUE;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        CString text = spin.ValueText(value);
        benchmark::DoNotOptimize(text);
    }
}

void SetValue(benchmark::State& state) {
    MeasuredSpin& spin = TheStage().spin;
    double value = VALUE;
    for (auto _ : state) {
        spin.SetValue(value);
        value = value == VALUE ? 0.5 : VALUE;  // a new text each time, so the edit changes
    }
}

// A step with as many decimals as the argument, untrimmed so the text keeps its length: the
// buddy's text read and parsed, the new value formatted and set.
void ArrowStep(benchmark::State& state) {
    MeasuredSpin& spin = TheStage().spin;
    const int count = static_cast<int>(state.range(0));
    spin.SetDecimals(count);
    spin.SetTrimZeros(count <= 3 ? TRUE : FALSE);
    spin.SetValue(0.5);
    for (auto _ : state) UpDownStep(spin, 1);
    spin.SetDecimals(3);
    spin.SetTrimZeros(TRUE);
    spin.SetValue(0.5);
}

// A value's text with as many decimals as the argument: the C library writing it into a buffer
// that already fits, and AppendConversion making the text for it.
void SnprintfDecimals(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<char> text(static_cast<std::size_t>(count) + 400);
    double value = VALUE;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::snprintf(text.data(), text.size(), "%.*f", count, value);
        benchmark::DoNotOptimize(text.data());
    }
}

// What a step cannot do without: the value's text of that many decimals read by the C library.
void StrtodDecimals(benchmark::State& state) {
    std::string text;
    RealConversion conversion;
    conversion.letter = 'f';
    conversion.precision = static_cast<int>(state.range(0));
    AppendConversion(text, conversion, VALUE);
    for (auto _ : state) {
        double value = std::strtod(text.c_str(), nullptr);
        benchmark::DoNotOptimize(value);
    }
}

void AppendConversionDecimals(benchmark::State& state) {
    RealConversion conversion;
    conversion.letter = 'f';
    conversion.precision = static_cast<int>(state.range(0));
    double value = VALUE;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text;
        AppendConversion(text, conversion, value);
        benchmark::DoNotOptimize(text.data());
    }
}

constexpr int DECIMAL_COUNTS[] = {3, 100, 1000, 29000};

void DecimalCounts(benchmark::internal::Benchmark* benchmark) {
    for (int count : DECIMAL_COUNTS) benchmark->Arg(count);
}

BENCHMARK(Snprintf);
BENCHMARK(SnprintfDecimals)->Apply(DecimalCounts);
BENCHMARK(AppendConversionDecimals)->Apply(DecimalCounts);
BENCHMARK_CAPTURE(ValueText, decimals, nullptr);
BENCHMARK_CAPTURE(ValueText, print_format, "%.3f");
BENCHMARK(SetValue);
BENCHMARK(StrtodDecimals)->Apply(DecimalCounts);
BENCHMARK(ArrowStep)->Arg(3)->Arg(29000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TheStage();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    struct Goal {
        std::string name;
        std::string label;
        double most;
        std::string base = "Snprintf";
    };
    std::vector<Goal> goals = {
        {"ValueText/decimals", "FormatNumber/decimals", 2.5},
        {"ValueText/print_format", "FormatNumber/print format", 2.5},
        {"SetValue", "SetValue", 3.0},
        {"ArrowStep/3", "arrow step", 4.0},
    };
    for (int count : DECIMAL_COUNTS) {
        const std::string arg = "/" + std::to_string(count);
        goals.push_back({"AppendConversionDecimals" + arg,
                         "AppendConversion, " + std::to_string(count) + " decimals", 1.3,
                         "SnprintfDecimals" + arg});
    }
    // A long step against what it cannot do without: one strtod and one formatting of its text.
    const auto step = reporter.timeOf.find("ArrowStep/29000");
    const auto read = reporter.timeOf.find("StrtodDecimals/29000");
    const auto write = reporter.timeOf.find("AppendConversionDecimals/29000");
    if (step != reporter.timeOf.end() && read != reporter.timeOf.end() && write != reporter.timeOf.end())
        std::printf("\nratio %-32s vs %-22s %5.2fx  (goal at most 1.2x)\n", "arrow step, 29000 decimals",
                    "one strtod and format:", step->second / (read->second + write->second));
    std::printf("\n");
    for (const Goal& goal : goals) {
        const auto found = reporter.timeOf.find(goal.name);
        const auto base = reporter.timeOf.find(goal.base);
        if (found == reporter.timeOf.end() || base == reporter.timeOf.end() || base->second <= 0) continue;
        const double ratio = found->second / base->second;
        std::printf("ratio %-32s vs %-22s %5.2fx  (goal at most %.1fx%s)\n", goal.label.c_str(),
                    (goal.base + ":").c_str(), ratio, goal.most, ratio <= goal.most ? "" : ", missed");
    }
    return 0;
}
