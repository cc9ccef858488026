// The up-down control fed ranges, positions, steps, buddy texts in either base, acceleration
// tables, styles, buddies, keys, the wheel and held arrows in any order: its position stays within
// its range, and a step that does not wrap lands where the range's end or the whole step puts it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "controls/standard_controls.h"
#include "controls/up_down.h"
#include "fuzz_input.h"
#include "testing/input_driver.h"
#include "window_system/range_value.h"
#include "window_system/win_api.h"

namespace {

struct Range {
    int lower = 0, upper = 0;
    std::int64_t Low() const { return std::min(lower, upper); }
    std::int64_t High() const { return std::max(lower, upper); }
};

Range RangeOf(HWND upDown) {
    Range range;
    SendMessage(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&range.lower),
                reinterpret_cast<LPARAM>(&range.upper));
    return range;
}

int PositionOf(HWND upDown) { return static_cast<int>(SendMessage(upDown, UDM_GETPOS32, 0, 0)); }

// The parent refuses steps while this is set.
bool refusing = false;
LRESULT ParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) return refusing ? 1 : 0;
    return DefWindowProc(self, message, wParam, lParam);
}

// Where a step of units, asked for as the up arrow asks (towards the maximum), must land when
// the control does not wrap: reckoned without any overflow.
std::int64_t ExpectedAfterStep(const Range& range, std::int64_t from, int units) {
    const std::int64_t towards = range.upper < range.lower ? -std::int64_t{units} : units;
    return std::clamp(from + towards, range.Low(), range.High());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    InputDriver driver;
    RegisterStandardControls();
    refusing = false;
    WNDCLASS parentClass;
    parentClass.lpfnWndProc = ParentProc;
    parentClass.lpszClassName = "FuzzUpDownParent";
    RegisterClass(&parentClass);
    const HWND parent = CreateWindowEx(0, "FuzzUpDownParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 80,
                                       nullptr, nullptr, nullptr, nullptr);
    const HWND buddy = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 80, 22,
                                      parent, nullptr, nullptr, nullptr);
    const DWORD style = input.Byte();  // any of the eight UDS_ styles
    const HWND upDown = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | style, 100, 10, 16, 22,
                                       parent, nullptr, nullptr, nullptr);
    SetFocus(buddy);
    driver.Settle();
    for (int step = 0; step < 200 && !input.Empty(); ++step) {
        const Range range = RangeOf(upDown);
        const int before = PositionOf(upDown);
        bool stepped = false;
        int units = 0;
        const std::uint8_t action = input.Byte();
        if (action >= 0xF0) refusing = !refusing;
        switch (action % 14) {
            case 0: {
                const int lower = input.Take<int>();
                SendMessage(upDown, UDM_SETRANGE32, static_cast<WPARAM>(lower), input.Take<int>());
                break;
            }
            case 1: SendMessage(upDown, UDM_SETRANGE, 0, input.Take<std::uint32_t>()); break;
            case 2: SendMessage(upDown, UDM_SETPOS, 0, input.Take<std::uint32_t>()); break;
            case 3: SendMessage(upDown, UDM_SETPOS32, 0, input.Take<int>()); break;
            case 4:
                units = input.Take<int>();
                SendMessage(upDown, UDM_STEP, static_cast<WPARAM>(static_cast<INT_PTR>(units)), 0);
                stepped = true;
                break;
            case 5:
                units = input.Take<int>();
                UpDownStep(upDown, units);
                stepped = true;
                break;
            case 6: SetWindowText(buddy, input.Text(input.Byte() % 24).c_str()); break;
            case 7: driver.Key(input.Byte() & 1 ? VK_UP : VK_DOWN); break;
            case 8: driver.Wheel({50, 20}, static_cast<std::int8_t>(input.Byte()) % 4); break;
            case 9: {  // an arrow held for a while
                const RECT arrow =
                    UpDownArrowRect(upDown, input.Byte() & 1 ? UpDownArrow::Up : UpDownArrow::Down);
                RECT placed;  // the parent is at the screen's origin
                GetWindowRect(upDown, &placed);
                const paint::Point at{placed.left + (arrow.left + arrow.right) / 2,
                                      placed.top + (arrow.top + arrow.bottom) / 2};
                driver.Press(at);
                driver.Advance(input.Byte() * 40);
                driver.Release(at);
                break;
            }
            case 10: SendMessage(upDown, UDM_SETBASE, input.Byte() % 20, 0); break;
            case 11: {
                UDACCEL table[4];
                const std::size_t count = input.Byte() % 5;  // 0 is refused
                for (std::size_t i = 0; i < count; ++i) table[i] = {input.Byte() % 8u, input.Take<UINT>()};
                SendMessage(upDown, UDM_SETACCEL, count, reinterpret_cast<LPARAM>(table));
                break;
            }
            case 12:
                SetWindowLong(upDown, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE | input.Byte()));
                break;
            case 13:
                SendMessage(upDown, UDM_SETBUDDY, input.Byte() & 1 ? reinterpret_cast<WPARAM>(buddy) : 0, 0);
                break;
        }
        const bool wraps = (GetWindowLong(upDown, GWL_STYLE) & UDS_WRAP) != 0;
        if (!IsWindow(upDown)) std::abort();
        const Range now = RangeOf(upDown);
        const int position = PositionOf(upDown);
        if (position < now.Low() || position > now.High()) std::abort();
        if (stepped && !refusing && !wraps && position != ExpectedAfterStep(range, before, units))
            std::abort();
    }
    return 0;
}
