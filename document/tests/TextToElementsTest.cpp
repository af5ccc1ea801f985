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
    // Default styles are made after the fresh tables, since the tests read defaultStyles.
    void SetUp() override {
        FreshStyleTables::SetUp();
        MakeDefaults();
    }
};

// The size account against the stored sizes the elements report, and, where
// the content was built only by appending, the numbering.
void ExpectAccounted(const DataQK& d, bool numbered) {
    // Sums each element's stored size. When numbered is set, each element must start exactly where
    // the lengths of the elements before it end.
    i32 size = 0;
    u32 position = 0;
    for (const BlQK* e = d.first; e; e = e->next) {
        if (numbered) {
            EXPECT_EQ(e->position, position) << "element at " << position;
        }
        position += e->GetLength();
        size += i32(e->GetStoredSize());
    }
    // The chain's own size account must equal the sum of what its elements report.
    EXPECT_EQ(d.Size(), size);
}

TEST_F(TextToElementsTest, StringsFollowTheConversionRules) {
    // count caps the characters read: "abcdef gh" with 3 keeps "abc". A NUL ends the text early.
    // CR LF and LF CR make one break, LF LF makes two, and a tab becomes four spaces.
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
        {"abcdef gh", 3, "abc"},
        {"ab cd", 4, "ab _ c"},
        {"ab\0cd", 99, "ab"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataQK ansi, wide;
        EXPECT_TRUE(ansi.AppendAnsiText(c.text, c.count));
        EXPECT_EQ(DescribeChain(ansi), c.chain);
        ExpectAccounted(ansi, true);
        // The UTF-16 copy widens each byte only up to the first NUL, so "ab\0cd" reaches the wide
        // reader as "ab" alone.
        std::u16string w(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_TRUE(wide.AppendWideText(reinterpret_cast<const WCHAR*>(w.c_str()), c.count));
        EXPECT_EQ(DescribeChain(wide), c.chain);
        ExpectAccounted(wide, true);
    }
}

TEST_F(TextToElementsTest, TextFilesInEveryEncoding) {
    // A FF FE or FE FF mark selects little- or big-endian UTF-16 and is not kept. A lone FF is
    // dropped before 8-bit text. A NUL in an 8-bit file does not end the text as it does in a
    // string, and byte 0xE9 becomes 233.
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
        ExpectAccounted(d, true);
    }
}

// 8-bit files that are valid UTF-8 with at least one multi-byte sequence
// read as UTF-8; any invalid sequence keeps the whole file in Windows-1252.
// Expected units are the characters' code points (and, beyond U+FFFF, the
// surrogate pair) written out by hand.
TEST_F(TextToElementsTest, Utf8TextFilesAreDecodedWhenValid) {
    // Most invalid cases begin with a valid two-byte sequence, so their Windows-1252 results show
    // that one bad sequence anywhere decides the whole file: D0 9F becomes <208><376> and a lone
    // 0x80 becomes <8364>. A lone leading FF is dropped, and the rest still reads as UTF-8.
    struct Case {
        const char* name;
        std::string bytes;
        const char* chain;
    } cases[] = {
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\nx",
         "<1055><1088><1080><1074><1077><1090> _ <1084><1080><1088> | P x"},
        {"Greek", "\xCE\xB1\xCE\xB2\xCE\xB3\t\xCE\xB4", "<945><946><947> _ _ _ _ <948>"},
        {"CJK", "\xE4\xBD\xA0\xE5\xA5\xBD \xE4\xB8\x96\xE7\x95\x8C", "<20320><22909> _ <19990><30028>"},
        {"emoji", "a\xF0\x9F\x98\x80!", "a<55357><56832>!"},
        {"mark skipped", "\xEF\xBB\xBF" "ab", "ab"},
        {"only a mark", "\xEF\xBB\xBF", ""},
        {"rules kept", std::string("\xD0\xB4\r\n\xD0\xB5\t\xD1\x91\0\xD0\xB6\n\r\n", 16),
         "<1076> | P <1077> _ _ _ _ <1105> <1078> | P | P"},
        {"ASCII", "ab\ncd", "ab | P cd"},
        {"1252 caf\xE9", "caf\xE9", "caf<233>"},
        {"C3 28", "\xD0\x9F \xC3\x28", "<208><376> _ <195>("},
        {"overlong C0 AF", "\xD0\x9F\xC0\xAF", "<208><376><192><175>"},
        {"lone continuation", "\xD0\x9F\x80", "<208><376><8364>"},
        {"encoded surrogate", "\xD0\x9F\xED\xA0\x80", "<208><376><237><160><8364>"},
        {"beyond U+10FFFF", "\xD0\x9F\xF7\xBF\xBF\xBF", "<208><376><247><191><191><191>"},
        {"cut sequence", "\xD0\x9F\xD0", "<208><376><208>"},
        {"after a lone FF", "\xFF" "a\xD0\x9F", "a<208><376>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BytesReader s(std::vector<u8>(c.bytes.begin(), c.bytes.end()));
        DataQK d;
        d.AppendTextFile(s);
        EXPECT_EQ(DescribeChain(d), c.chain);
        ExpectAccounted(d, true);
    }
}

// Every line end is a break of its own: CR LF and LF CR are one line end,
// two CRs or two LFs are two, whatever the text comes from.
TEST_F(TextToElementsTest, RepeatedLineEndsAreBlankLinesInEveryForm) {
    // CR CR, CR LF CR LF, LF CR LF CR, CR LF LF, CR CR LF and CR LF CR each make two breaks; three
    // LFs make three.
    const struct {
        const char* text;
        const char* chain;
    } ends[] = {
        {"a\r\rb", "a | P | P b"},
        {"a\n\nb", "a | P | P b"},
        {"a\r\n\r\nb", "a | P | P b"},
        {"a\n\r\n\rb", "a | P | P b"},
        {"a\r\n\nb", "a | P | P b"},
        {"a\r\r\nb", "a | P | P b"},
        {"a\n\n\nb", "a | P | P | P b"},
        {"a\r\n\rb", "a | P | P b"},
    };
    // Reads the bytes as a text file into a fresh chain and describes that chain.
    auto fileChain = [](std::string bytes) {
        BytesReader s(std::vector<u8>(bytes.begin(), bytes.end()));
        DataQK d;
        d.AppendTextFile(s);
        return DescribeChain(d);
    };
    // Builds a UTF-16 file with its mark by pairing each byte with a zero byte, so only
    // single-byte text comes through intact.
    auto utf16 = [](const std::string& text, bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : text) {
            out += bigEndian ? '\0' : c;
            out += bigEndian ? c : '\0';
        }
        return out;
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(testing::PrintToString(std::string(e.text)));
        const std::string text = e.text;
        DataQK ansi, wide;
        ansi.AppendAnsiText(text.c_str(), i32(text.size()));
        EXPECT_EQ(DescribeChain(ansi), e.chain) << "ANSI string";
        const std::u16string w(text.begin(), text.end());
        wide.AppendWideText(reinterpret_cast<const WCHAR*>(w.c_str()), i32(w.size()));
        EXPECT_EQ(DescribeChain(wide), e.chain) << "UTF-16 string";
        EXPECT_EQ(fileChain(text), e.chain) << "8-bit file";
        EXPECT_EQ(fileChain("\xEF\xBB\xBF" + text), e.chain) << "UTF-8 file with its mark";
        // A leading 0xE9 followed by ASCII is not valid UTF-8, so the file stays Windows-1252 and
        // only gains <233> in front of the same chain.
        EXPECT_EQ(fileChain("\xE9" + text), "<233>" + std::string(e.chain)) << "Windows-1252 file";
        EXPECT_EQ(fileChain(utf16(text, false)), e.chain) << "UTF-16LE file";
        EXPECT_EQ(fileChain(utf16(text, true)), e.chain) << "UTF-16BE file";
        // Tag text: each new paragraph starts with the style post.
        DataQK tag;
        tag.AppendAnsiText("x", 1);
        // Inserting with a char style adds "s" after each paragraph start, so the expected chain
        // is the plain one with every "| P " turned into "| P s ".
        tag.InsertAnsiTextBefore(text.c_str(), defaultStyles->styleRef.GetCharStyle(), tag.first);
        std::string styled = e.chain;
        // Advancing by 6, the length of "| P s ", moves the search past the text just replaced.
        for (size_t at = 0; (at = styled.find("| P ", at)) != std::string::npos; at += 6)
            styled.replace(at, 4, "| P s ");
        EXPECT_EQ(DescribeChain(tag), styled + " x") << "tag text";
    }
}

TEST_F(TextToElementsTest, InsertedTagTextKeepsItsStyleAfterEachBreak) {
    DataQK d;
    d.AppendAnsiText("x", 1);
    d.InsertAnsiTextBefore("a b\r\nc", defaultStyles->styleRef.GetCharStyle(), d.first);
    EXPECT_EQ(DescribeChain(d), "a _ b | P s c x");
    // Built by insertion, this chain is checked for sizes only, not for numbering.
    ExpectAccounted(d, false);
}

TEST_F(TextToElementsTest, ReplacementTextGoesRightAfterItsElementWithoutBreaks) {
    // InsertTextAfter makes no breaks: CR and LF each become a space and a tab becomes four
    // spaces. The text follows its element directly ("x new _ y"), and empty text changes nothing.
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
        ExpectAccounted(d, false);
    }
    // After the last element the text is appended.
    DataQK d;
    d.AppendAnsiText("x", 1);
    // When the element is the last one, the text goes at the chain's end.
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
        {"utf8.txt", "\xD0\x9F\xD1\x80\n\xC3\xA9", "F P <1055><1088> | P <233> | E"},
    };
    // A directory whose name holds a dot, so that "my.docs/letter" has a dot only in its directory
    // part.
    ASSERT_EQ(system(("mkdir -p '" + dir.File("my.docs") + "'").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir.File(c.file);
        // Binary mode writes the bytes exactly as given.
        std::ofstream(path, std::ios::binary) << c.bytes;
        FileQK doc(nullptr, nullptr, dir.Path().c_str());
        // The document is cleared, given a frame pair and given the file's own name before Open.
        doc.Clear();
        doc.AppendFramePair();
        doc.name.Assign(path.c_str());
        doc.Open(StringA(path.c_str()));
        EXPECT_EQ(doc.state, Loaded);
        // Whatever the file's name or extension, its text becomes the chain shown and the
        // document's name is emptied.
        EXPECT_TRUE(doc.name.IsEmpty());
        EXPECT_EQ(DescribeChain(doc), c.chain);
        ExpectAccounted(doc, true);
    }
}

}  // namespace
