// Included by symbols.h: a header that includes another.
#define SMALL_STYLE (0x80000000 | 0x00C00000)
