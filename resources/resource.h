// The identifiers by which the program asks for its dialog, the dialog's controls and its icon.
// Plain #defines: resource compilers read this too, and they know only the preprocessor.
#pragma once

#define IDD_SPIN_TEST 102
#define IDR_APP_ICON 128

#define IDC_LOWER 1000
#define IDC_UPPER 1001
#define IDC_DECIMALS 1003
#define IDC_TRIM_ZEROS 1004
#define IDC_POSITION 1005
#define IDC_USE_FORMAT 1006
#define IDC_PRINT_FORMAT 1007
#define IDC_USE_DECIMALS 1008
#define IDC_VALUE 1009
#define IDC_SPIN 1010
#define IDC_STEP 1011

// Labels and group boxes: controls the code never asks for.
#define IDC_STATIC (-1)
