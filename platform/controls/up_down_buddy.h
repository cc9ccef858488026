// What the up-down control does to its buddy window: subclass it for the arrow keys, and
// place itself beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controls/up_down_paint.h"
#include "window_system/win_api.h"

// Only for a control with UDS_ARROWKEYS when the buddy is set: the buddy's Up and Down keys
// step the control, it asks its dialog for them, and its wheel goes to the control.
void SubclassBuddy(HWND buddy, HWND upDown);
// Undoes SubclassBuddy, if upDown is still the buddy's.
void ReleaseBuddy(HWND buddy, HWND upDown);

// Moves the control beside the buddy as its style says; the side the buddy then lies on, if
// the control is to continue the buddy's edge.
BuddySide AlignWithBuddy(HWND self, HWND buddy);

// The position as a buddy shows it with UDS_SETBUDDYINT. Base 10: signed decimal, with a comma
// between groups of three digits unless the control has UDS_NOTHOUSANDS. Base 16: unsigned, "0x"
// and at least four upper-case digits, never grouped.
std::string BuddyIntegerText(int position, int base, bool thousands);
// What the buddy shows read back in the base: blanks around; in base 10 an optional sign and
// decimal digits, group commas allowed; in base 16 an optional "0x" and hexadecimal digits.
// Nothing for any other text or a number beyond 32 bits.
std::optional<std::int64_t> ParseBuddyInteger(std::string_view text, int base);
