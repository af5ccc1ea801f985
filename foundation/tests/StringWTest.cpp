#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/StringA.h"
#include "foundation/StringW.h"
#include "platform/core/RegistryStore.h"

namespace {

class HookedW : public StringW {
public:
    using StringW::StringW;
    void OnChanged() override { ++changes; }
    int changes = 0;
};

void ExpectConsistent(const StringW& s, const std::u16string& text) {
    EXPECT_EQ(std::u16string(s.Text()), text);
    EXPECT_EQ(s.Length(), text.size());
    EXPECT_GE(s.Capacity(), s.Length());
    EXPECT_EQ(s.Text()[s.Length()], u'\0');
}

TEST(StringW, AnsiConversionsGoThroughTheCodePageBothWays) {
    struct Case {
        const char* ansi;
        std::u16string wide;
        const char* back;  // the ANSI text of wide
    };
    const Case cases[] = {
        {"\x80", u"\u20AC", "\x80"},
        {"caf\xE9 \x93x\x94", u"caf\u00E9 \u201Cx\u201D", "caf\xE9 \x93x\x94"},
        {"", u"", ""},
    };
    for (const Case& c : cases) {
        HookedW w(u"longer than any case", 0);
        w.AssignMultiByte(c.ansi);
        ExpectConsistent(w, c.wide);
        EXPECT_EQ(w.changes, 0);  // no hook
        StringA a(u32{0});
        a.AssignWide(w);
        EXPECT_STREQ(a.Text(), c.back);
    }
    // What the code page lacks becomes '?', one byte per unit.
    StringW cjk(u"a\u4E00b\U0001F600");
    StringA a("x");
    a.AssignWide(cjk);
    EXPECT_STREQ(a.Text(), "a?b??");
    // A short buffer grows to exactly the text.
    StringW small(u32{1});
    small.AssignMultiByte("abcd");
    ExpectConsistent(small, u"abcd");
    EXPECT_EQ(small.Capacity(), 4u);
}

TEST(StringW, GrowthAppendsAndEditsKeepLengthCapacityAndTerminator) {
    HookedW s(u"ab", 2);
    s.Append(u"cde");
    ExpectConsistent(s, u"abcde");
    EXPECT_EQ(s.Capacity(), 5u);
    s.AppendChar(u'f');
    ExpectConsistent(s, u"abcdef");
    EXPECT_EQ(s.Capacity(), 6u);
    s.AppendNumber(-42);
    ExpectConsistent(s, u"abcdef-42");
    s.Append(s.Text() + 6);  // from its own buffer
    ExpectConsistent(s, u"abcdef-42-42");
    EXPECT_TRUE(s.DropLastChar());
    EXPECT_TRUE(s.Truncate(3));
    ExpectConsistent(s, u"abc");
    EXPECT_FALSE(s.Truncate(4));
    EXPECT_FALSE(s.DropLast(5));
    ExpectConsistent(s, u"");
    EXPECT_FALSE(s.DropLastChar());
    s.AssignChar(u'\u20AC');
    ExpectConsistent(s, u"\u20AC");
    EXPECT_EQ(s.changes, 8);  // every change but the refused ones

    StringW empty(u32{0});
    empty.AssignChar(u'z');
    ExpectConsistent(empty, u"z");
    StringW copy(s, 10);
    ExpectConsistent(copy, u"\u20AC");
    EXPECT_EQ(copy.Capacity(), 10u);
    StringW null(nullptr);
    ExpectConsistent(null, u"");

    StringW direct(u32{8});
    direct.Buffer()[0] = u'q';
    direct.Buffer()[1] = 0;
    EXPECT_EQ(direct.UpdateLength(), 1u);
    ExpectConsistent(direct, u"q");
}

TEST(StringW, EditsTakingTextFromTheirOwnBuffer) {
    // Each edit reads text that lies in the string's own buffer, with and
    // without room to spare; the result is spelled out by hand.
    struct Case {
        const char16_t* text;
        u32 capacity;
        int edit;  // 0: assign from offset 2, 1: append the whole text, 2: append from offset 1
        std::u16string want;
    };
    const Case cases[] = {
        {u"abcdef", 0, 0, u"cdef"},     {u"abcdef", 20, 0, u"cdef"},
        {u"abc", 0, 1, u"abcabc"},      {u"abc", 6, 1, u"abcabc"},
        {u"abcd", 0, 2, u"abcdbcd"},    {u"abcd", 30, 2, u"abcdbcd"},
        {u"€xy", 0, 0, u"y"},      {u"", 4, 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << " " << c.capacity);
        HookedW s(c.text, c.capacity);
        u32 capacityBefore = s.Capacity();
        if (c.edit == 0)
            s.Assign(s.Text() + 2);
        else if (c.edit == 1)
            s.Append(s.Text());
        else
            s.Append(s.Text() + 1);
        ExpectConsistent(s, c.want);
        EXPECT_EQ(s.Capacity(), std::max<u32>(capacityBefore, static_cast<u32>(c.want.size())));
        EXPECT_EQ(s.changes, 1);  // the edit (the constructor runs before the hook is ours)
    }
    // Assigning a string its own text keeps it whole.
    HookedW same(u"same", 0);
    same.Assign(same.Text());
    ExpectConsistent(same, u"same");

    // A direct write that fills the whole capacity, with no zero inside it.
    StringW direct(u32{3});
    direct.Buffer()[0] = u'x';
    direct.Buffer()[1] = u'y';
    direct.Buffer()[2] = u'z';
    EXPECT_EQ(direct.UpdateLength(), 3u);
    ExpectConsistent(direct, u"xyz");
}

TEST(StringW, ComparisonsAndPrefixes) {
    StringW abc(u"ABC");
    EXPECT_TRUE(abc.EqualsIgnoreCase(u"abc"));
    EXPECT_TRUE(abc.EqualsIgnoreCase(StringW(u"aBc")));
    EXPECT_FALSE(abc.EqualsIgnoreCase(u"abcd"));
    EXPECT_FALSE(StringW(u"[").EqualsIgnoreCase(u"{"));  // only letters fold
    EXPECT_FALSE(abc.Equals(u"abc"));
    EXPECT_TRUE(abc.Equals(u"ABC"));
    EXPECT_TRUE(abc.Differs(u"AB"));
    EXPECT_TRUE(StringW(u32{3}).Equals(nullptr));

    StringW rest(u32{0});
    EXPECT_TRUE(rest.AssignAfterPrefix(StringW(u"/dir/file"), StringW(u"/dir/")));
    EXPECT_TRUE(rest.Equals(u"file"));
    EXPECT_FALSE(rest.AssignAfterPrefix(StringW(u"/d"), StringW(u"/dir/")));
    EXPECT_TRUE(rest.Equals(u"file"));
    EXPECT_TRUE(rest.AssignAfterPrefix(rest, StringW(u"fi")));
    EXPECT_TRUE(rest.Equals(u"le"));
}

TEST(StringW, AnsiCodePageIsReadFromEitherKeyAndNeedsRoom) {
    pel::UseMemoryRegistry();
    StringA cp(u32{8});
    ASSERT_TRUE(ReadAnsiCodePage(cp));
    EXPECT_STREQ(cp.Text(), "1252");
    EXPECT_EQ(cp.Length(), 4u);
    // The value is 5 bytes with its terminator: a capacity of 3 is too small.
    StringA tight(u32{3});
    EXPECT_FALSE(ReadAnsiCodePage(tight));
    StringA exact(u32{4});
    EXPECT_TRUE(ReadAnsiCodePage(exact));
}

}  // namespace
