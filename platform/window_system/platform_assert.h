// Programmer errors in the platform fail loudly and say what to fix.
#pragma once

#include <cstdio>
#include <cstdlib>

#define PLATFORM_ASSERT(condition)                                                                          \
    do {                                                                                                    \
        if (!(condition)) {                                                                                 \
            std::fprintf(stderr, "%s:%d: platform assertion failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                                   \
        }                                                                                                   \
    } while (0)
