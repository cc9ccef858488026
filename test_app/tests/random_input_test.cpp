// Bounded random streams of what a person can do to the dialog (clicks in and outside it, drags,
// held arrows while time passes, every key, typed text that is not ASCII or not UTF-8, numbers at
// and beyond the double range, pastes of up to 100 KB), from fixed seeds. After every event the
// dialog's invariants hold; a final OK ends it. A failure names its seed: replay that one alone
// with VELMORIN_RANDOM_SEED=<seed>.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "testing/headless_desktop.h"
#include "test_app/spin_test_dlg.h"
#include "window_system/control_device.h"

namespace {

constexpr int EVENTS_PER_SEED = 26000;
const unsigned SEEDS[] = {20261222, 1, 77, 4242};

// The dialog, with its spin control in view, and whether OK ended it.
class ObservedDlg : public CSpinTestDlg {
public:
    using CSpinTestDlg::m_spin;
    bool endedByOk = false;

protected:
    void OnOK() override {
        endedByOk = true;
        CSpinTestDlg::OnOK();
    }
};

const UINT EDITS[] = {IDC_VALUE,        IDC_LOWER,    IDC_UPPER, IDC_POSITION,
                      IDC_PRINT_FORMAT, IDC_DECIMALS, IDC_STEP};

// What must hold after every event; empty when it does, else what does not.
std::string BrokenInvariant(HeadlessDesktop& desktop, ObservedDlg& dialog) {
    int lower = -1, upper = -1;
    SendMessage(desktop.Item(IDC_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                reinterpret_cast<LPARAM>(&upper));
    const int n = std::max(lower, upper);
    if (std::min(lower, upper) != 0 || n < 0 || n > 32767)
        return "integer range " + std::to_string(lower) + ".." + std::to_string(upper);
    BOOL failed = FALSE;
    const auto position = static_cast<int>(
        SendMessage(desktop.Item(IDC_SPIN), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    if (position < 0 || position > n)
        return "position " + std::to_string(position) + " of 0.." + std::to_string(n);
    for (UINT id : EDITS) {
        const std::size_t limit =
            static_cast<std::size_t>(SendMessage(desktop.Item(id), EM_GETLIMITTEXT, 0, 0));
        if (desktop.WindowText(id).size() > limit)
            return "edit " + std::to_string(id) + " holds " + std::to_string(desktop.WindowText(id).size()) +
                   " bytes, over its limit";
    }
    double low = 0, high = 0, step = 0;
    dialog.m_spin.GetRangeAndStep(low, high, step);
    if (!(low < high)) return "bounds " + std::to_string(low) + ", " + std::to_string(high);
    if (step == 0.0 || std::isnan(step)) return "step " + std::to_string(step);
    return {};
}

// One seed's stream; the events it made.
int RunStream(unsigned seed) {
    HeadlessDesktop desktop;
    ObservedDlg* dialog = &desktop.Open<ObservedDlg>();
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    RECT r{};
    GetWindowRect(desktop.Dialog(), &r);
    const paint::Rect window = ToPaintRect(r);
    // In the window or some way beyond it on any side.
    auto anywhere = [&] {
        return paint::Point{window.left - 40 + pick(window.Width() + 80),
                            window.top - 40 + pick(window.Height() + 80)};
    };
    const UINT keys[] = {VK_BACK,   VK_TAB,    VK_RETURN, VK_SHIFT, VK_CONTROL, VK_MENU, VK_ESCAPE, VK_SPACE,
                         VK_PRIOR,  VK_NEXT,   VK_END,    VK_HOME,  VK_LEFT,    VK_UP,   VK_RIGHT,  VK_DOWN,
                         VK_INSERT, VK_DELETE, VK_F1,     VK_F4,    'A',        'C',     'V',       'X',
                         'Z',       '0',       '9',       0xBE,     0x6D};
    const char* texts[] = {"0",
                           "7",
                           ".",
                           "-",
                           "e",
                           "%",
                           "x",
                           "1e308",
                           "-1e308",
                           "1e309",
                           "-1e309",
                           "4.9e-324",
                           "2e-400",
                           "inf",
                           "-inf",
                           "nan",
                           "0x1p-3",
                           "0x1.8p1",
                           "0X",
                           "%.3f",
                           "%g%%",
                           "%d",
                           "%s%n",
                           "%.99999f",
                           "%1000f",
                           " ",
                           "\t",
                           "\xC3\xA9",
                           "\xE2\x82\xAC",
                           "\xF0\x9F\x98\x80",
                           "\xFF",
                           "\xC3",
                           "\xED\xA0\x80",
                           "\xC0\xAF"};
    const char* clipboard[] = {"",       "3.5",     "line one\nline two", "\x01\x02", "-0x1p1023",
                               "1e-320", "\xFE\xFF"};
    std::vector<std::string> pastes;
    for (std::size_t size : {100u << 10, 40u << 10, 30001u}) pastes.emplace_back(size, '9');
    pastes.emplace_back(std::string(50 << 10, '\xFF'));

    int events = 0;
    for (; events < EVENTS_PER_SEED; ++events) {
        const int kind = pick(20);
        switch (kind) {
            case 0:
            case 1: desktop.Click(anywhere()); break;
            case 2: {  // a drag, often out of the window
                const paint::Point from = anywhere();
                desktop.Press(from);
                desktop.MoveTo(anywhere());
                desktop.Advance(static_cast<Milliseconds>(pick(700)));
                desktop.Release(anywhere());
                break;
            }
            case 3:  // an arrow held while the clock runs: it repeats, then speeds up
                desktop.Press(desktop.ArrowPoint(IDC_SPIN, pick(2) ? Arrow::Up : Arrow::Down));
                desktop.Advance(static_cast<Milliseconds>(pick(6000)));
                desktop.Release(anywhere());
                break;
            case 4:
            case 5:
            case 6:
            case 7:
                desktop.Key(keys[pick(static_cast<int>(std::size(keys)))], static_cast<unsigned>(pick(8)));
                break;
            case 8:
            case 9:
            case 10:
            case 11: desktop.Keys(texts[pick(static_cast<int>(std::size(texts)))]); break;
            case 12:
                desktop.Type(EDITS[pick(static_cast<int>(std::size(EDITS)))],
                             texts[pick(static_cast<int>(std::size(texts)))]);
                break;
            case 13: desktop.Key("ACVXZ"[pick(5)], MOD_CONTROL); break;
            case 14:
                if (pick(20) == 0) {  // a long paste into any edit
                    SetClipboardText(pastes[static_cast<std::size_t>(pick(static_cast<int>(pastes.size())))]);
                    desktop.Focus(EDITS[pick(static_cast<int>(std::size(EDITS)))]);
                } else {
                    SetClipboardText(clipboard[pick(static_cast<int>(std::size(clipboard)))]);
                }
                desktop.Key('V', MOD_CONTROL);
                break;
            case 15: desktop.Advance(static_cast<Milliseconds>(pick(3000))); break;
            case 16: desktop.DoubleClick(EDITS[pick(static_cast<int>(std::size(EDITS)))]); break;
            case 17: desktop.Wheel(anywhere(), pick(7) - 3); break;
            case 18: desktop.Click(pick(2) ? IDC_USE_DECIMALS : IDC_USE_FORMAT); break;
            case 19: desktop.Click(IDC_TRIM_ZEROS); break;
        }
        // Enter, Escape, Space on OK or Cancel, Alt+F4 end the dialog, as they should: then a
        // person opens it again.
        if (!IsWindowVisible(desktop.Dialog())) {
            dialog = &desktop.Open<ObservedDlg>();
            continue;
        }
        const std::string broken = BrokenInvariant(desktop, *dialog);
        if (!broken.empty()) {
            ADD_FAILURE() << "seed " << seed << ", event " << events << " (kind " << kind << "): " << broken
                          << "; replay with VELMORIN_RANDOM_SEED=" << seed;
            return events;
        }
    }
    desktop.Click(IDOK);
    EXPECT_TRUE(dialog->endedByOk) << "seed " << seed;
    EXPECT_FALSE(IsWindowVisible(desktop.Dialog())) << "seed " << seed;
    return events;
}

TEST(RandomInput, StreamsFromFixedSeedsKeepTheDialogsInvariantsAndOkEndsIt) {
    std::vector<unsigned> seeds(std::begin(SEEDS), std::end(SEEDS));
    if (const char* replay = std::getenv("VELMORIN_RANDOM_SEED"))
        seeds = {static_cast<unsigned>(std::strtoul(replay, nullptr, 10))};
    int events = 0;
    for (unsigned seed : seeds) events += RunStream(seed);
    RecordProperty("Events", events);
    if (seeds.size() == std::size(SEEDS)) {
        EXPECT_GE(events, 100000);
    }
}

// After a stream, a person puts the settings back and the dialog answers as on the first day.
TEST(RandomInput, TheDialogStillAnswersAfterAStream) {
    HeadlessDesktop desktop;
    desktop.Open<ObservedDlg>();
    std::mt19937 random(SEEDS[0]);
    for (int step = 0; step < 2000; ++step) {
        const UINT id = EDITS[random() % std::size(EDITS)];
        desktop.Type(id, std::to_string(static_cast<int>(random() % 2000) - 1000) + "e" +
                             std::to_string(static_cast<int>(random() % 700) - 350));
        if (!IsWindowVisible(desktop.Dialog())) desktop.Open<ObservedDlg>();
    }
    desktop.Click(IDC_USE_DECIMALS);
    for (const auto& [id, text] : {std::pair{IDC_LOWER, "0"},
                                   {IDC_UPPER, "100"},
                                   {IDC_LOWER, "0"},
                                   {IDC_STEP, "1"},
                                   {IDC_DECIMALS, "-1"},
                                   {IDC_POSITION, "41"}})
        desktop.Type(id, text);
    desktop.ClickArrow(IDC_SPIN, Arrow::Up);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "42");
}

}  // namespace
