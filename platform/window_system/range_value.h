// The number an up-down control stands for, as assistive technology reads, sets and steps it.
// The class library's own messages, with no counterpart on the real platform: plain types only,
// so the class library takes them on either platform.
#pragma once

// What UDM_GETRANGEVALUE fills in.
struct UDRANGEVALUE {
    double value = 0.0;    // the number the control stands for now
    double minimum = 0.0;  // the range, minimum <= maximum
    double maximum = 0.0;  // minimum <= maximum
    double step = 1.0;     // what one arrow step adds
};

// UDM_GETRANGEVALUE: sent to an up-down control to read its value and range as numbers.
// lParam: UDRANGEVALUE* to fill. The up-down answers with its position (read back from the buddy
// as UDM_GETPOS does), its range in order and a step of 1; a control class that shows other
// numbers in the buddy answers for them. Result: TRUE when filled.
constexpr unsigned UDM_GETRANGEVALUE = 0x0400 + 120;
// UDM_SETRANGEVALUE: sent to an up-down control to move its value to a number. lParam: const
// double*. The up-down sets the nearest position in its range, a control class writes what its
// own rules allow. Raises no UDN_DELTAPOS. Result: TRUE when a value was set.
constexpr unsigned UDM_SETRANGEVALUE = 0x0400 + 121;
// UDM_STEP: sent to an up-down control to step as a press of an arrow does, UDN_DELTAPOS first.
// wParam: the signed number of steps, positive towards the maximum. Result: 0.
constexpr unsigned UDM_STEP = 0x0400 + 122;
