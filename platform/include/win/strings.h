// Formatting and length helpers for 8-bit and UTF-16 text.
#pragma once

#include <cstdarg>

#include "win/types.h"

// The most characters, terminator included, that wsprintfA and wsprintfW
// store; longer output is cut there.
constexpr int WSPRINTF_LIMIT = 1024;

// Formats into buf (room for WSPRINTF_LIMIT characters) and returns the
// characters stored, without the terminator. Understood: %d %i %u %x %X %c
// %s %% with the flags '-', '0' and '#', a width and a precision, and the size
// prefixes h, l and ll. In wsprintfA "%s" and "%hs" take a char string and
// "%ls" and "%S" a UTF-16 string; in wsprintfW "%s" and "%ls" take a UTF-16
// string and "%hs" and "%S" a char string. A null string prints "(null)".
// UTF-16 text reaching wsprintfA, and char text reaching wsprintfW, is taken
// one byte per unit; units above 0xFF become '?'.
int wsprintfA(LPSTR buf, LPCSTR format, ...);
int wsprintfW(LPWSTR buf, LPCWSTR format, ...);
int wvsprintfA(LPSTR buf, LPCSTR format, va_list args);
int wvsprintfW(LPWSTR buf, LPCWSTR format, va_list args);

// Lengths in characters; 0 for a null pointer.
int lstrlenA(LPCSTR s);
int lstrlenW(LPCWSTR s);
