// PEL_ADDRESS_SANITIZER is 1 in a build with the address sanitizer (GCC
// names it with a macro of its own, clang as a feature), else 0. Code that
// holds freed memory back for reuse lets the sanitizer do that instead, so
// that a use after free is still found.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef PEL_ADDRESS_SANITIZER
#define PEL_ADDRESS_SANITIZER 0
#endif
