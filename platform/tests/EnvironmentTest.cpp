/*
 * Checks the layer's environment expansion and system message texts against the behaviour Windows
 * callers expect. ExpandEnvironmentStringsA is called twice, once for the needed size and once
 * into a buffer of that size. FormatMessageA is asked for an allocated text for each error code
 * the layer sets, and then for its failures on a small buffer and on an unknown code. The tests
 * set and unset process variables with setenv and unsetenv, so they rely on nothing else changing
 * the environment while they run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "win/kernel.h"

namespace {

// The first call, with no buffer, answers the size including the terminating null. The string is
// made that long and filled by the second call, which must report the same count. It is then
// trimmed by one to drop the null, so for "" n is 1 and the result is empty.
std::string Expand(const char* in) {
    DWORD n = ExpandEnvironmentStringsA(in, nullptr, 0);
    std::string out(n, '\0');
    EXPECT_EQ(ExpandEnvironmentStringsA(in, out.data(), n), n);
    out.resize(n - 1);
    return out;
}

TEST(Environment, ExpandsTmpAndOtherVariablesAndKeepsUnknownNames) {
    setenv("TMPDIR", "/var/tmp/pel", 1);
    setenv("PEL_SAMPLE", "value", 1);
    unsetenv("PEL_MISSING");
    struct Case {
        const char* in;
        const char* out;
    };
    // %TMP% and %temp% both answer TMPDIR, so names match without regard to case. An unknown name
    // stays with its percent signs. In "%PEL_MISSING%PEL_SAMPLE%", the unknown name's closing sign
    // is then read as the opening sign of PEL_SAMPLE. A lone or doubled percent sign is kept as
    // written.
    const Case cases[] = {
        {"%TMP%\\x.pmt", "/var/tmp/pel\\x.pmt"},
        {"%temp%", "/var/tmp/pel"},
        {"a%PEL_SAMPLE%b", "avalueb"},
        {"%PEL_MISSING%", "%PEL_MISSING%"},
        {"%PEL_MISSING%PEL_SAMPLE%", "%PEL_MISSINGvalue"},
        {"100%", "100%"},
        {"%%", "%%"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.in), c.out) << c.in;
    // A folder's name in any script stays its UTF-8 (Временные).
    const char* const named = "/var/\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";
    setenv("TMPDIR", named, 1);
    EXPECT_EQ(Expand("%TMP%/x"), std::string(named) + "/x");
    unsetenv("TMPDIR");
    // With TMPDIR unset, %TMP% falls back to /tmp.
    EXPECT_EQ(Expand("%TMP%"), "/tmp");
}

TEST(Environment, SmallBufferGetsNothingButTheNeededSize) {
    unsetenv("TMPDIR");
    char buf[4] = "zzz";
    // "/tmp/a" needs 7 chars with its null but buf holds 4, so the call answers 7 and leaves an
    // empty string, not a truncated one.
    EXPECT_EQ(ExpandEnvironmentStringsA("%TMP%/a", buf, sizeof buf), 7u);
    EXPECT_STREQ(buf, "");
}

TEST(SystemMessages, TextsOfTheLayersCodesAndTheirFailures) {
    char* text = nullptr;
    DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    // Every code the layer sets has a text.
    const DWORD codes[] = {ERROR_SUCCESS, ERROR_INVALID_FUNCTION, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
                           ERROR_TOO_MANY_OPEN_FILES, ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE,
                           ERROR_NOT_ENOUGH_MEMORY, ERROR_INVALID_DATA, ERROR_OUTOFMEMORY, ERROR_WRITE_PROTECT,
                           ERROR_NOT_READY, ERROR_NOT_SAME_DEVICE, ERROR_SHARING_VIOLATION, ERROR_HANDLE_EOF,
                           ERROR_FILE_EXISTS, ERROR_INVALID_PARAMETER, ERROR_NEGATIVE_SEEK, ERROR_DISK_FULL,
                           ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE, ERROR_DIR_NOT_EMPTY, ERROR_ALREADY_EXISTS,
                           ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ERROR_NOACCESS, ERROR_CANCELLED, ERROR_BADKEY,
                           ERROR_KEY_DELETED, ERROR_NO_UNICODE_TRANSLATION};
    for (DWORD code : codes) {
        DWORD n = FormatMessageA(flags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                 reinterpret_cast<LPSTR>(&text), 0, nullptr);
        // More than two characters, since every text must end with the "\r\n" checked next.
        ASSERT_GT(n, 2u) << code;
        // n counts characters without the terminating null, so the string is built from exactly n
        // of them.
        std::string s(text, n);
        EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
        // A buffer allocated through FORMAT_MESSAGE_ALLOCATE_BUFFER is released with LocalFree.
        LocalFree(text);
    }
    // Without ALLOCATE_BUFFER the caller's 8 chars do not hold the text, so the call answers 0 and
    // sets ERROR_INSUFFICIENT_BUFFER.
    char small[8];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, small, sizeof small,
                             nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Reset so the last check shows that a failed call writes no pointer.
    text = nullptr;
    // A code with no text fails with ERROR_MR_MID_NOT_FOUND.
    EXPECT_EQ(FormatMessageA(flags, nullptr, 0xDEAD, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    EXPECT_EQ(text, nullptr);
}

}  // namespace
