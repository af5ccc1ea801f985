/*
 * Exercises the code-page conversions through the Win32-style MultiByteToWideChar and
 * WideCharToMultiByte: the default ANSI page 1252 both ways, UTF-8 with malformed input,
 * terminators, buffer sizes and the error codes of bad calls, and switching the ANSI page with
 * pel::SetAnsiCodePage. ToWide and ToBytes wrap the usual two calls, first asking for the length
 * with no buffer and then filling a buffer of exactly that size. The last test sets the page back
 * to 1252, since the first test asserts that default.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/CodePage.h"
#include "win/kernel.h"

namespace {

std::u16string ToWide(UINT cp, const std::string& in, DWORD flags = 0) {
    // A null buffer with size 0 makes the call return only the length it needs.
    int n = MultiByteToWideChar(cp, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    // Zero means failure or empty input; a second call with size 0 would only ask for the length
    // again.
    if (n > 0) {
        EXPECT_EQ(MultiByteToWideChar(cp, flags, in.data(), static_cast<int>(in.size()), out.data(), n), n);
    }
    return out;
}

std::string ToBytes(UINT cp, const std::u16string& in, BOOL* usedDefault = nullptr, const char* def = nullptr) {
    int n = WideCharToMultiByte(cp, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, def, usedDefault);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(cp, 0, in.data(), static_cast<int>(in.size()), out.data(), n, def, usedDefault),
                  n);
    }
    return out;
}

TEST(CodePage, AnsiIsWindows1252ByDefaultAndEveryByteRoundTrips) {
    ASSERT_EQ(GetACP(), 1252u);
    struct Case {
        std::string ansi;
        std::u16string wide;
    };
    const Case cases[] = {
        {"\x80", u"\u20AC"},
        {"A\x9F\xE9", u"A\u0178\u00E9"},
        {"\x93q\x94", u"\u201Cq\u201D"},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWide(CP_ACP, c.ansi), c.wide);
        // Seeded TRUE so that the check below proves the call wrote FALSE.
        BOOL used = TRUE;
        EXPECT_EQ(ToBytes(CP_ACP, c.wide, &used), c.ansi);
        EXPECT_FALSE(used);
    }
    std::string all;
    // Every byte from 1 to 255 comes back unchanged, which works only because the bytes 1252
    // leaves undefined map to code points of the same value, as the last case shows.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToBytes(CP_ACP, ToWide(CP_ACP, all)), all);
}

TEST(CodePage, UnmappableCharactersBecomeTheDefaultCharacter) {
    BOOL used = FALSE;
    // U+0080 is unmappable here because byte 0x80 already stands for U+20AC in 1252; both misses
    // become the default '?' and set used.
    EXPECT_EQ(ToBytes(CP_ACP, u"a\u4E00b\u0080", &used), "a?b?");
    EXPECT_TRUE(used);
    EXPECT_EQ(ToBytes(CP_ACP, u"\u4E00", &used, "#"), "#");
    EXPECT_EQ(pel::Utf8ToAnsi("caf\xC3\xA9 \xE4\xB8\x80 \xE2\x82\xAC"), "caf\xE9 ? \x80");
    EXPECT_EQ(pel::AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(CodePage, Utf8DecodesSurrogatePairsAndReplacesMalformedInput) {
    struct Case {
        std::string utf8;
        std::u16string wide;
    };
    const Case cases[] = {
        {"a\xC3\xA9", u"a\u00E9"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xE4\xB8\x80", u"\u4E00"},
        {"\xC3", u"\uFFFD"},                   // truncated
        {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong lead byte
        {"\xED\xA0\x80x", u"\uFFFDx"},         // encoded surrogate
        {"\xE0\x80\x80", u"\uFFFD"},           // overlong three-byte form
        {"\xF4\x90\x80\x80", u"\uFFFD"},       // beyond U+10FFFF
        {"\x80z", u"\uFFFDz"},                 // stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToWide(CP_UTF8, c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(ToBytes(CP_UTF8, u"\U0001F600\u00E9"), "\xF0\x9F\x98\x80\xC3\xA9");
    EXPECT_EQ(pel::Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // lone surrogate

    SetLastError(0);
    std::string bad = "ok\xC3";
    // With MB_ERR_INVALID_CHARS the truncated tail fails the whole call instead of becoming U+FFFD
    // as in the truncated case above.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad.data(), 3, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePage, TerminatorsBufferSizesAndBadArguments) {
    char16_t wide[8];
    // Length -1 means the input ends at its NUL, and the count includes that terminator: "ab"
    // gives 3.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, wide, 8), 3);
    EXPECT_EQ(wide[2], u'\0');
    char narrow[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"xyz", -1, narrow, 8, nullptr, nullptr), 4);
    EXPECT_STREQ(narrow, "xyz");

    struct Case {
        const char* what;
        // std::function holds lambdas of different types in one array.
        std::function<int()> call;
        DWORD error;
    };
    const Case cases[] = {
        {"too small", [&] { return MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2); }, ERROR_INSUFFICIENT_BUFFER},
        {"zero length", [&] { return MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 8); }, ERROR_INVALID_PARAMETER},
        {"unknown code page", [&] { return MultiByteToWideChar(932, 0, "abc", 3, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"null text", [&] { return WideCharToMultiByte(CP_ACP, 0, nullptr, 3, narrow, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"too small wide", [&] { return WideCharToMultiByte(CP_ACP, 0, u"abcd", 4, narrow, 3, nullptr, nullptr); },
         ERROR_INSUFFICIENT_BUFFER},
        {"default char with UTF-8", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 8, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Cleared before each call so the error checked can only come from that call.
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST(CodePage, ConfiguredCodePageMustBeOneThatCanServe) {
    // The refusal leaves the page in force unchanged.
    EXPECT_FALSE(pel::SetAnsiCodePage(932));
    EXPECT_EQ(GetACP(), 1252u);
    // Under 28591 byte 0x80 maps straight to U+0080, and U+20AC has no byte, so it becomes '?'.
    ASSERT_TRUE(pel::SetAnsiCodePage(28591));
    EXPECT_EQ(ToWide(CP_ACP, "\x80"), u"\u0080");
    EXPECT_EQ(ToBytes(CP_ACP, u"\u20AC"), "?");
    // Restores the default the first test asserts, whatever order the tests run in.
    ASSERT_TRUE(pel::SetAnsiCodePage(1252));
}

}  // namespace
