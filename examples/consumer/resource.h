// The voltage dialog's identifiers.
#pragma once

#include "window_system/win_messages.h"  // IDOK, IDCANCEL

constexpr UINT IDD_VOLTAGE = 200;
constexpr UINT IDC_VOLTAGE = 1100;
constexpr UINT IDC_VOLTAGE_SPIN = 1101;
constexpr int IDC_STATIC = -1;
