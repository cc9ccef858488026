// The up-down control ("msctls_updown32"): two stacked arrow buttons that step an integer
// position, telling the parent first with UDN_DELTAPOS, optionally joined to a buddy window.
#pragma once

#include "window_system/clock.h"
#include "window_system/win_types.h"

// Registers the window class; TRUE when it is available (also if it already was).
BOOL RegisterUpDownClass();

// One step of delta units, as a press of an arrow makes it (positive for the up arrow):
// UDN_DELTAPOS to the parent, then, unless the parent refuses, the position moves within the
// range, towards the maximum for the up arrow, so down when the maximum is below the minimum.
// Ignores other windows.
void UpDownStep(HWND upDown, int delta);

enum class UpDownArrow { Up, Down };
// Where a press steps that way, in the control's client coordinates.
RECT UpDownArrowRect(HWND upDown, UpDownArrow arrow);

// A held arrow, timed by how long the pointer has held it down over the arrow (time spent
// outside it does not count), with the acceleration table at its default (UDM_SETACCEL sets
// another: each stage's units from its second on):
//
//   held for         what happens
//   0 (the press)    one step of 1 unit
//   400 ms           the first repeat, then one every 100 ms
//   until 2 s        1 unit per repeat
//   from 2 s         5 units per repeat
//   from 5 s         20 units per repeat
//
// A repeat is one UDN_DELTAPOS whose iDelta carries all its units; the press steps the first
// stage's units. (The keys and the wheel step 1 unit whatever the table.)
constexpr UINT UPDOWN_REPEAT_DELAY_MS = 400;
constexpr UINT UPDOWN_REPEAT_INTERVAL_MS = 100;
constexpr UDACCEL UPDOWN_DEFAULT_ACCELERATIONS[] = {{0, 1}, {2, 5}, {5, 20}};
