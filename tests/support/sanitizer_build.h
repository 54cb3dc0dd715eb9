// Whether this test program is built with AddressSanitizer: gcc says so by a macro, clang
// by a feature test.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TX_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TX_ADDRESS_SANITIZED 1
#endif
#endif
