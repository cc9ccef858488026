// The identifiers by which the program asks for its dialog, the dialog's controls and its icon.
#pragma once

#include "window_system/win_messages.h"  // IDOK, IDCANCEL

constexpr UINT IDD_SPIN_TEST = 102;
constexpr UINT IDR_APP_ICON = 128;

constexpr UINT IDC_LOWER = 1000;
constexpr UINT IDC_UPPER = 1001;
constexpr UINT IDC_DECIMALS = 1003;
constexpr UINT IDC_TRIM_ZEROS = 1004;
constexpr UINT IDC_POSITION = 1005;
constexpr UINT IDC_USE_FORMAT = 1006;
constexpr UINT IDC_PRINT_FORMAT = 1007;
constexpr UINT IDC_USE_DECIMALS = 1008;
constexpr UINT IDC_VALUE = 1009;
constexpr UINT IDC_SPIN = 1010;
constexpr UINT IDC_STEP = 1011;

// Labels and group boxes: controls the code never asks for.
constexpr int IDC_STATIC = -1;
