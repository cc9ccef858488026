// A key's whole way through the window system on the in-memory backend: the backend's event, the
// queue, the dialog's routing, the control's answer, the repaint and the present. Each key is a
// press and a release; items per second are keys. Alone, each key is settled (painted) before
// the next; in a burst all of them are queued first, as keys sent faster than they are taken.
#include <benchmark/benchmark.h>

#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"

namespace {

constexpr int BURST_KEYS = 200;

// The test dialog as it opens, the value's edit focused.
struct OpenDialog {
    HeadlessDesktop desktop;
    OpenDialog() {
        desktop.Open<CSpinTestDlg>();
        desktop.Focus(IDC_VALUE);
    }
};

// Up and Down in turn, so the value stays in its range and every key changes it.
void ArrowKey(benchmark::State& state) {
    OpenDialog open;
    bool up = true;
    for (auto _ : state) {
        open.desktop.Key(up ? VK_UP : VK_DOWN);
        up = !up;
    }
    state.SetItemsProcessed(state.iterations());
}

void ArrowKeysInABurst(benchmark::State& state) {
    OpenDialog open;
    for (auto _ : state)
        open.desktop.Burst([&] {
            for (int i = 0; i < BURST_KEYS; ++i) open.desktop.Key(i % 2 ? VK_DOWN : VK_UP);
        });
    state.SetItemsProcessed(state.iterations() * BURST_KEYS);
}

// A digit typed at the end of the value's text, then taken back, so its length stays the same.
void TypedKey(benchmark::State& state) {
    OpenDialog open;
    open.desktop.Key(VK_END);
    for (auto _ : state) {
        open.desktop.Keys("7");
        open.desktop.Key(VK_BACK);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

}  // namespace

BENCHMARK(ArrowKey);
BENCHMARK(ArrowKeysInABurst);
BENCHMARK(TypedKey);

BENCHMARK_MAIN();
