/*
 * Checks the character classes behind word breaking: the four blanks ending words in byte and
 * UTF-16 text, leading word lengths in both widths, high-byte-first unit reads and punctuation
 * scans.
 */
#include "document/CharClasses.h"

#include <gtest/gtest.h>

#include "foundation/ByteStreams.h"

namespace {

TEST(CharClassesTest, WhiteCharactersEndWords) {
    for (char c : {'\n', '\r', '\t', ' '}) {
        EXPECT_FALSE(IsWordCharA(c)) << int(c);
        EXPECT_FALSE(IsWordCharW(u16(u8(c)))) << int(c);
    }
    // Printed through u8 so that bytes above 0x7F show as 160 or 255 rather than as negative
    // numbers.
    for (char c : {'a', '.', '\x01', '\xA0', '\xFF'})
        EXPECT_TRUE(IsWordCharA(c)) << int(u8(c));
    EXPECT_TRUE(IsWordCharW(0x00A0));
    EXPECT_TRUE(IsWordCharW(0x200A));  // not one of the four
    EXPECT_TRUE(IsWordCharW(0x0120));  // low byte of a blank is not a blank
}

TEST(CharClassesTest, LeadingWordLength) {
    struct Case { const char* text; u32 length; } cases[] = {
        {"abc\td", 3}, {"\nabc", 0}, {"", 0}, {"word", 4}, {"a b", 1}, {"\xA0x y", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingWordLengthA(c.text), c.length) << c.text;
        std::u16string wide;
        // Each byte widens through u8, so 0xA0 becomes U+00A0 rather than a sign-extended 0xFFA0.
        for (const char* p = c.text; *p; ++p)
            wide.push_back(char16_t(u8(*p)));
        EXPECT_EQ(LeadingWordLengthW(wide.c_str()), c.length) << c.text;
    }
}

TEST(CharClassesTest, ReadUnitBigEndian) {
    const u8 bytes[] = {0x04, 0x3F, 0x00, 0xE9, 0x20, 0xAC, 0x7F};
    FileBinRdMem s(bytes, sizeof bytes);
    u16 unit = 0;
    for (u16 want : {u16(0x043F), u16(0x00E9), u16(0x20AC)}) {
        ASSERT_TRUE(ReadUnitBigEndian(&unit, &s));
        EXPECT_EQ(unit, want);
    }
    // The seventh byte 0x7F is only half a unit, so the read fails and unit keeps 0x20AC.
    EXPECT_FALSE(ReadUnitBigEndian(&unit, &s));
    EXPECT_EQ(unit, 0x20AC);
}

TEST(CharClassesTest, Punctuation) {
    for (char c : std::string(".,;:=+-"))
        EXPECT_TRUE(IsPunctuationA(c)) << c;
    EXPECT_FALSE(IsPunctuationA('a'));
    EXPECT_TRUE(IsNotPunctuationA('!'));
    const char* s = "ab!c;d";
    // '!' is not punctuation, so the scan passes it and stops at ';', four bytes in.
    EXPECT_EQ(SkipNonPunctuationA(s), s + 4);
    EXPECT_EQ(*SkipNonPunctuationA("abc"), '\0');
}

}  // namespace
