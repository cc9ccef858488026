// Symbols for the resource compiler's fuzz target: a define, a constexpr, and a header of its own.
#include "more_symbols.h"
#define IDR_SMALL 7
constexpr int IDD_SMALL = IDR_SMALL + 93;
