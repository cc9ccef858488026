// What the up-down control does to its buddy window: subclass it for the arrow keys, and
// place itself beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controls/up_down_paint.h"
#include "window_system/win_api.h"

// The buddy's wheel goes to the up-down control; with UDS_ARROWKEYS its Up and Down keys step
// the control too, and it asks its dialog for them.
void SubclassBuddy(HWND buddy, HWND upDown);
// Undoes SubclassBuddy, if upDown is still the buddy's.
void ReleaseBuddy(HWND buddy, HWND upDown);

// Moves the control beside the buddy as its style says; the side the buddy then lies on, if
// the control is to continue the buddy's edge.
BuddySide AlignWithBuddy(HWND self, HWND buddy);

// The position as a buddy shows it with UDS_SETBUDDYINT: decimal, with a comma between groups
// of three digits unless the control has UDS_NOTHOUSANDS.
std::string BuddyIntegerText(int position, bool thousands);
// What the buddy shows read back: an optional sign and decimal digits, group commas allowed,
// blanks around; nothing for any other text or a number beyond 32 bits.
std::optional<std::int64_t> ParseBuddyInteger(std::string_view text);
