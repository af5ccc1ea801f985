// Plain text becomes words, spaces and paragraph breaks, from strings, text
// files in three encodings, and text files opened as documents.
#include <fstream>
#include <string>

#include "ChainTestSupport.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "document/FileQK.h"
#include "foundation/StringW.h"
#include "foundation/testsupport/TempDir.h"

namespace {

class TextToElementsTest : public FreshStyleTables {
protected:
    void SetUp() override {
        FreshStyleTables::SetUp();
        MakeDefaults();
    }
};

TEST_F(TextToElementsTest, StringsFollowTheConversionRules) {
    struct Case {
        const char* text;
        i32 count;
        const char* chain;
    } cases[] = {
        {"ab\r\ncd", 99, "ab | P cd"},
        {"ab\n\rcd", 99, "ab | P cd"},
        {"ab\n\ncd", 99, "ab | P | P cd"},
        {"a\tb", 99, "a _ _ _ _ b"},
        {"  ", 99, "_ _"},
        {"abcdef gh", 3, "abcdef"},
        {"ab\0cd", 99, "ab"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataQK ansi, wide;
        EXPECT_TRUE(ansi.AppendAnsiText(c.text, c.count));
        EXPECT_EQ(DescribeChain(ansi), c.chain);
        std::u16string w(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_TRUE(wide.AppendWideText(reinterpret_cast<const WCHAR*>(w.c_str()), c.count));
        EXPECT_EQ(DescribeChain(wide), c.chain);
    }
}

TEST_F(TextToElementsTest, TextFilesInEveryEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* chain;
    } cases[] = {
        {"8-bit", std::string("ab\r\ncd\0e f", 10), "ab | P cd e _ f"},
        {"UTF-16LE", std::string("\xFF\xFE" "a\0b\0\n\0c\0", 10), "ab | P c"},
        {"UTF-16BE", std::string("\xFE\xFF\0a\0b\0\t\x01\x00", 10), "ab _ _ _ _ <256>"},
        {"lone FF", std::string("\xFF" "A", 2), "A"},
        {"8-bit high byte", std::string("x\xE9", 2), "x<233>"},
        {"only a mark", std::string("\xFF\xFE", 2), ""},
        {"empty", std::string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BytesReader s(std::vector<u8>(c.bytes.begin(), c.bytes.end()));
        DataQK d;
        d.AppendTextFile(s);
        EXPECT_EQ(DescribeChain(d), c.chain);
    }
}

TEST_F(TextToElementsTest, InsertedTagTextKeepsItsStyleAfterEachBreak) {
    DataQK d;
    d.AppendAnsiText("x", 1);
    d.InsertAnsiTextBefore("a b\r\nc", defaultStyles->styleRef.GetCharStyle(), d.first);
    EXPECT_EQ(DescribeChain(d), "a _ b | P s c x");
}

TEST_F(TextToElementsTest, ReplacementTextGoesRightAfterItsElementWithoutBreaks) {
    struct Case {
        const char16_t* text;
        const char* chain;
    } cases[] = {
        {u"", "x _ y"},
        {u"new", "x new _ y"},
        {u"a b", "x a _ b _ y"},
        {u"a\tb", "x a _ _ _ _ b _ y"},
        {u"a\r\nb\n", "x a _ _ b _ _ y"},
        {u" \u00e9t\u00e9 ", "x _ <233>t<233> _ _ y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        DataQK d;
        d.AppendAnsiText("x y", 3);
        BlQK* x = d.first;
        d.InsertTextAfter(x, StringW(c.text));
        EXPECT_EQ(DescribeChain(d), c.chain);
    }
    // After the last element the text is appended.
    DataQK d;
    d.AppendAnsiText("x", 1);
    d.InsertTextAfter(d.first, StringW(u"end"));
    EXPECT_EQ(DescribeChain(d), "x end");
}

TEST_F(TextToElementsTest, TextFilesOpenAsUntitledDocuments) {
    TempDir dir;
    struct Case {
        const char* file;
        std::string bytes;
        const char* chain;
    } cases[] = {
        {"README", "one\ntwo", "F P one | P two | E"},
        {"notes.txt", "", "F P | E"},
        {"my.docs/letter", "hi", "F P hi | E"},
        {"plain.pmw", "text", "F P text | E"},
    };
    ASSERT_EQ(system(("mkdir -p '" + dir.File("my.docs") + "'").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir.File(c.file);
        std::ofstream(path, std::ios::binary) << c.bytes;
        FileQK doc(nullptr, nullptr, dir.Path().c_str());
        doc.Clear();
        doc.AppendFramePair();
        doc.name.Assign(path.c_str());
        doc.Open(StringA(path.c_str()));
        EXPECT_EQ(doc.state, Loaded);
        EXPECT_TRUE(doc.name.IsEmpty());
        EXPECT_EQ(DescribeChain(doc), c.chain);
        u32 expected = 0;
        for (BlQK* e = doc.first; e; e = e->next) {
            EXPECT_EQ(e->position, expected);
            expected += e->GetLength();
        }
    }
}

}  // namespace
