// Whether this build runs under the address sanitizer, whose quarantine keeps freed memory for
// a while: a test that measures what a process keeps cannot then tell kept from freed.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VELMORIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORIN_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef VELMORIN_ADDRESS_SANITIZER
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif
