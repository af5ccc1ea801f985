/*
 * Checks wsprintfA and wsprintfW against the conversions, widths, flags and cut-off rules the
 * expected strings require. FormatA formats into a WSPRINTF_LIMIT buffer and checks that the
 * returned count equals the string's length before comparing.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/strings.h"

namespace {

struct Case {
    std::string expected;
    std::string got;
};

template <typename... Args>
std::string FormatA(const char* format, Args... args) {
    char buf[WSPRINTF_LIMIT];
    // The buffer is exactly WSPRINTF_LIMIT chars, so formatting must never write past the limit.
    int n = wsprintfA(buf, format, args...);
    EXPECT_EQ(n, lstrlenA(buf));
    return std::string(buf, n);
}

TEST(Wsprintf, FormatsTheConversionsTheEditorUses) {
    const Case cases[] = {
        {"Size: 3 KB  Play time: 12 sec.", FormatA("Size: %d KB  Play time: %d sec.", 3, 12)},
        {"-2147483648", FormatA("%d", INT32_MIN)},
        {"4294967295", FormatA("%u", 0xFFFFFFFFu)},
        {"ff 0XFF FF", FormatA("%x %#X %X", 255u, 255u, 255u)},
        {"y07m03d09_042", FormatA("y%02dm%02dd%02d_%03d", 7, 3, 9, 42)},
        {"-05|  -5|-5  |100", FormatA("%03d|%4d|%-4d|%02d", -5, -5, -5, 100)},
        {"[ab   ][  abc][ab]", FormatA("[%-5s][%5s][%.2s]", "ab", "abc", "abc")},
        {"wide: h\xE9?", FormatA("wide: %ls", u"h\u00e9\u4e2d")},
        {"wide: x", FormatA("wide: %S", u"x")},
        {"(null) 100% Z", FormatA("%s 100%% %c", static_cast<const char*>(nullptr), 'Z')},
        {"c=\xE9", FormatA("c=%c", static_cast<char>(0xE9))},
        {"12345678901", FormatA("%lld", 12345678901LL)},
        {"-1 65535", FormatA("%hd %hu", 0xFFFF, 0xFFFFFFFFu)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Wsprintf, WideFormatsTakeWideAndNarrowText) {
    char16_t buf[WSPRINTF_LIMIT];
    // In the wide function %s and %S swap roles: %s takes wide text, while %hs and %S take narrow
    // text.
    int n = wsprintfW(buf, u"%d/%s/%hs/%S/%03u", -42, u"\u4e2dx", "ab", "cd", 7u);
    EXPECT_EQ(std::u16string(buf, n), u"-42/\u4e2dx/ab/cd/007");
    EXPECT_EQ(n, lstrlenW(buf));
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrlenA(nullptr), 0);
}

TEST(Wsprintf, LongOutputIsCutAtTheLimit) {
    std::string big(3000, 'q');
    char buf[WSPRINTF_LIMIT + 16];
    std::fill(buf, buf + sizeof buf, '#');
    int n = wsprintfA(buf, "<%s>", big.c_str());
    // Output is cut to WSPRINTF_LIMIT - 1 characters plus the terminator, so the closing > and
    // most of the 3000 q's are lost.
    EXPECT_EQ(n, WSPRINTF_LIMIT - 1);
    EXPECT_EQ(buf[0], '<');
    EXPECT_EQ(buf[WSPRINTF_LIMIT - 2], 'q');
    EXPECT_EQ(buf[WSPRINTF_LIMIT - 1], 0);
    EXPECT_EQ(buf[WSPRINTF_LIMIT], '#');  // nothing written behind the limit

    char16_t wbuf[WSPRINTF_LIMIT + 1];
    wbuf[WSPRINTF_LIMIT] = u'#';
    // Two 999-wide fields overflow the limit; the wide form is cut the same way.
    EXPECT_EQ(wsprintfW(wbuf, u"%999d%999d", 1, 2), WSPRINTF_LIMIT - 1);
    EXPECT_EQ(wbuf[WSPRINTF_LIMIT], u'#');
}

}  // namespace
