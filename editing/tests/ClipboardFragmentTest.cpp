// The reading side of paste: which block is read, text turned into
// paragraphs, text without a terminator, own blocks read back record for
// record, and damaged or malformed own blocks refused.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_WordW.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "editing/ClipboardFragment.h"
#include "editing/FormatEtc.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

// Takes the characters as raw bytes, adding no terminator beyond those the string already holds.
std::vector<u8> Bytes(const std::string& s) { return std::vector<u8>(s.begin(), s.end()); }

// Writes little-endian UTF-16 with no terminator. A u16string built from a literal stops at its
// first zero, so an embedded \0 is dropped.
std::vector<u8> Utf16(const std::u16string& s) {
    std::vector<u8> out;
    for (char16_t c : s) {
        out.push_back(u8(c));
        out.push_back(u8(c >> 8));
    }
    return out;
}

class ClipboardFragmentTest : public ClipboardFixture {
protected:
    // What pasting from another program's clipboard with these blocks reads.
    ClipboardRead Paste(std::vector<hl::ClipBlock> blocks) {
        // Puts the blocks on the headless foreign clipboard and reads them through the OLE
        // clipboard, the same way a paste would.
        hl::SetForeignClipboard(std::move(blocks));
        IDataObject* clip = nullptr;
        EXPECT_EQ(OleGetClipboard(&clip), S_OK);
        ClipboardRead r = ReadDataObjectFragment(clip);
        clip->Release();
        return r;
    }
    // An own block: the header with its length, the default tables, then
    // the records given.
    static std::vector<u8> OwnBlock(const std::string& records, u8 version = 4) {
        struct Collect : IWrStream {
            bool Write(const void* p, u32 n) override {
                bytes.insert(bytes.end(), static_cast<const u8*>(p), static_cast<const u8*>(p) + n);
                return true;
            }
            std::vector<u8> bytes;
        } body;
        // Writes the current global tables, so the block names exactly the styles the fixture
        // holds.
        globalStyleTables->Write(body);
        waveFormatTable->Write(body);
        std::vector<u8> r = HexBytes(records);
        body.bytes.insert(body.bytes.end(), r.begin(), r.end());
        // The length also counts the 9 header bytes. For the records "20 01 61 00", it is 9 plus
        // the size of both tables plus 4.
        const u32 length = u32(body.bytes.size()) + 9;
        std::vector<u8> out{0x11, 0x11, 0x22, 0x22, version, u8(length), u8(length >> 8), u8(length >> 16),
                            u8(length >> 24)};
        out.insert(out.end(), body.bytes.begin(), body.bytes.end());
        return out;
    }
};

// By these cases, CR LF, LF CR and a lone LF each make a paragraph end followed by a paragraph
// tag, and a tab becomes four spaces. UTF-16 is preferred to ANSI, and reading stops at a
// terminator or at the end of the block.
TEST_F(ClipboardFragmentTest, TextOfOtherProgramsBecomesParagraphsSpacesAndWords) {
    struct Case {
        const char* what;
        std::vector<hl::ClipBlock> blocks;
        const char* chain;
    } cases[] = {
        {"CR LF", {{CF_TEXT, Bytes(std::string("a\r\nb", 5))}}, "a | P b"},
        {"LF CR", {{CF_TEXT, Bytes(std::string("a\n\rb", 5))}}, "a | P b"},
        {"two LF", {{CF_TEXT, Bytes(std::string("a\n\nb", 5))}}, "a | P | P b"},
        {"a tab", {{CF_TEXT, Bytes(std::string("a\tb", 4))}}, "a _ _ _ _ b"},
        {"UTF-16 first", {{CF_TEXT, Bytes(std::string("x", 2))}, {CF_UNICODETEXT, Utf16(u"\u00e9t\u00e9\0")}},
         "\xe9t\xe9"},
        {"ANSI without a terminator", {{CF_TEXT, Bytes("abc")}}, "abc"},
        {"UTF-16 of an odd size, no terminator", {{CF_UNICODETEXT, HexBytes("61 00 62 00 63 00 64")}}, "abc"},
        {"text after the terminator", {{CF_TEXT, Bytes(std::string("ab\0cd", 5))}}, "ab"},
    };
    // Every fragment read from text must pass the shape check and must never report cells.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardRead r = Paste(c.blocks);
        ASSERT_EQ(r.outcome, ClipboardRead::kFragment);
        EXPECT_EQ(Describe(*r.fragment), c.chain);
        EXPECT_FALSE(r.cellsRead);
        EXPECT_TRUE(FragmentIsWellFormed(*r.fragment));
    }
}

// In each case nothing usable can be read: no text at all, only another format, a bare terminator,
// or UTF-16 too short for one code unit.
TEST_F(ClipboardFragmentTest, NothingToReadGivesNothing) {
    struct Case {
        const char* what;
        std::vector<hl::ClipBlock> blocks;
    } cases[] = {
        {"an empty clipboard", {}},
        {"a picture only", {{2, {1, 2, 3}}}},
        {"empty text", {{CF_TEXT, {0}}}},
        {"UTF-16 text of one byte", {{CF_UNICODETEXT, {0x61}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardRead r = Paste(c.blocks);
        EXPECT_EQ(r.outcome, ClipboardRead::kNothing);
        EXPECT_EQ(r.fragment, nullptr);
    }
}

TEST_F(ClipboardFragmentTest, OwnBlocksAreReadOnlyWhenWholeAndWellFormed) {
    struct Case {
        const char* what;
        std::vector<u8> block;
        bool read;
        const char* chain;
    } cases[] = {
        {"a word in its style", OwnBlock("54 00 00 20 03 61 00 62 00 63 00"), true, "S abc"},
        {"two paragraphs", OwnBlock("20 01 61 00 53 52 00 00 20 01 62 00"), true, "a | P b"},
        {"version 3", OwnBlock("20 01 61 00", 3), false, ""},
        {"a paragraph that never ends before the next", OwnBlock("52 00 00 20 01 61 00"), false, ""},
        {"ending with a paragraph end", OwnBlock("20 01 61 00 53"), false, ""},
        {"a record cut short", OwnBlock("20 03 61 00 62"), false, ""},
        {"an unknown record", OwnBlock("20 01 61 00 99"), false, ""},
        {"a table cut short", OwnBlock("20 01 61 00 53 80"), false, ""},
        {"only a header", HexBytes("11 11 22 22 04 09 00 00 00"), false, ""},
        {"shorter than a header", HexBytes("11 11 22 22 04 09"), false, ""},
    };
    // A refused block must return false, and its chain is compared only when the block is read.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataQK fragment;
        EXPECT_EQ(ReadOwnBlock(c.block.data(), c.block.size(), fragment, nullptr), c.read);
        if (c.read) {
            EXPECT_EQ(Describe(fragment), c.chain);
        }
    }
    // The signature and the length field are checked; a block larger than
    // its length (padding) is read up to the length.
    std::vector<u8> good = OwnBlock("20 01 61 00");
    std::vector<u8> padded = good;
    padded.insert(padded.end(), {0x99, 0x99});
    DataQK fragment;
    EXPECT_TRUE(ReadOwnBlock(padded.data(), padded.size(), fragment, nullptr));
    // Flipping bit 0x40 in the first signature byte (0) or in the length's low byte (5) must get
    // the block refused.
    for (int field : {0, 5}) {
        std::vector<u8> bad = good;
        bad[size_t(field)] ^= 0x40;
        DataQK f;
        EXPECT_FALSE(ReadOwnBlock(bad.data(), bad.size(), f, nullptr)) << "byte " << field;
    }
    std::vector<u8> shortLength = good;
    // A length of 8 is shorter than the 9-byte header itself.
    shortLength[5] = 8;
    DataQK f;
    EXPECT_FALSE(ReadOwnBlock(shortLength.data(), shortLength.size(), f, nullptr));

    // Through a data object: a damaged own block is refused, never read as
    // its text instead.
    std::vector<u8> damaged = OwnBlock("20 03 61 00 62");
    ClipboardRead r = Paste({{kOwnClipboardFormat, damaged}, {CF_TEXT, Bytes(std::string("abc", 4))}});
    EXPECT_EQ(r.outcome, ClipboardRead::kRefused);
    EXPECT_EQ(r.fragment, nullptr);
}

TEST_F(ClipboardFragmentTest, DamagedTableRecordsRefuseTheBlockWithoutReport) {
    // One table of one cell holding "a": the table record (its style indexes,
    // columns, rows, flags, then one width of 60 and one height of 20), a
    // row, a cell without spans, the paragraph, the closing tags.
    struct Case {
        const char* what;
        const char* table;
        const char* cell;
        bool read;
    } cases[] = {
        {"whole", "80 0000 0000 0000 0000 0100 0100 00 3C000000 14000000", "84 0000 0000", true},
        {"a width beyond the limits", "80 0000 0000 0000 0000 0100 0100 00 3C00007F 14000000", "84 0000 0000", false},
        {"a negative width", "80 0000 0000 0000 0000 0100 0100 00 3C0000F0 14000000", "84 0000 0000", false},
        {"a height beyond the limits", "80 0000 0000 0000 0000 0100 0100 00 3C000000 14000040", "84 0000 0000",
         false},
        {"two rows counted, one given", "80 0000 0000 0000 0000 0100 0200 00 3C000000 14000000 14000000",
         "84 0000 0000", false},
        {"no columns", "80 0000 0000 0000 0000 0000 0100 00 14000000", "84 0000 0000", false},
        {"a cell spanning past the last column", "80 0000 0000 0000 0000 0100 0100 00 3C000000 14000000",
         "84 0100 0000", false},
        {"a cell spanning past the last row", "80 0000 0000 0000 0000 0100 0100 00 3C000000 14000000",
         "84 0000 0100", false},
        {"a negative span", "80 0000 0000 0000 0000 0100 0100 00 3C000000 14000000", "84 FFFF 0000", false},
    };
    // In each table record, "3C000000" reads as 60 and "14000000" as 20, little-endian. Each
    // damaged case alters one width or height, a count, or one of the cell's spans.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Appends the row, the cell, the paragraph holding "a" and the closing tags after the
        // table record and cell under test.
        const std::vector<u8> block =
            OwnBlock(std::string(c.table) + " 82 " + c.cell + " 52 0000 20 01 61 00 53 85 83 81");
        // Refusing damaged input is a normal outcome, so no requirement code may fire.
        RequirementRecorder requirements;
        DataQK fragment;
        bool cells = false;
        EXPECT_EQ(ReadOwnBlock(block.data(), block.size(), fragment, &cells), c.read);
        // cells is set only when a table was read.
        EXPECT_EQ(cells, c.read);
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        if (c.read) {
            EXPECT_TRUE(FragmentIsWholeTable(fragment));
            const auto* t = static_cast<const BlQKTagTable*>(fragment.first);
            EXPECT_EQ(t->widths, std::vector<i32>{60});
            EXPECT_EQ(t->heights, std::vector<i32>{20});
        }
        // Through a data object the block is refused, its text never read
        // in its place.
        ClipboardRead r = Paste({{kOwnClipboardFormat, block}, {CF_TEXT, Bytes(std::string("abc", 4))}});
        EXPECT_EQ(r.outcome, c.read ? ClipboardRead::kFragment : ClipboardRead::kRefused);
        EXPECT_EQ(r.fragment != nullptr, c.read);
    }
}

// A block whose records name styles beyond the block's own tables (the
// default ones here, far fewer than 48 of each) is refused before any
// change, with no internal report; the global tables take nothing of it.
TEST_F(ClipboardFragmentTest, RecordsNamingStylesTheBlockLacksRefuseItWithoutReport) {
    // The rest of a one-cell table, placed after the damaged table record of the last case.
    const std::string table = "82 84 0000 0000 52 0000 20 01 61 00 53 85 83 81";
    struct Case {
        const char* what;
        const char* records;
        bool read;
    } cases[] = {
        {"text in its own styles", "54 0000 20 01 61 00 53 52 0000 20 01 62 00", true},
        {"a style post beyond the character styles", "54 3000 20 01 61 00", false},
        {"a paragraph beyond the style references", "53 52 3000 20 01 62 00", false},
        {"a table whose margins lie beyond the margins", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty records string picks the table case. Its first table field "3000" reads as 48,
        // little-endian.
        const std::string records = *c.records
                                        ? std::string(c.records)
                                        : "80 3000 0000 0000 0000 0100 0100 00 3C000000 14000000 " + table;
        const std::vector<u8> block = OwnBlock(records);
        const StyleTables& g = *globalStyleTables;
        // Counts taken before reading show that a refused block added nothing to the global
        // tables.
        const u16 before[3] = {g.charStyles.Count(), g.styleRefs.Count(), g.margins.Count()};
        RequirementRecorder requirements;
        DataQK fragment;
        bool cells = false;
        EXPECT_EQ(ReadOwnBlock(block.data(), block.size(), fragment, &cells), c.read);
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        if (!c.read) {
            EXPECT_EQ(fragment.first, nullptr);
            EXPECT_EQ(g.charStyles.Count(), before[0]);
            EXPECT_EQ(g.styleRefs.Count(), before[1]);
            EXPECT_EQ(g.margins.Count(), before[2]);
        }
        ClipboardRead r = Paste({{kOwnClipboardFormat, block}, {CF_TEXT, Bytes(std::string("abc", 4))}});
        EXPECT_EQ(r.outcome, c.read ? ClipboardRead::kFragment : ClipboardRead::kRefused);
    }
}

// Builds chains from shape letters and checks both shape tests. By the cases, a chain may not
// start with a paragraph tag or end with a paragraph end. A paragraph end must be followed by a
// tag or a table, and a table must come first or follow a paragraph end.
TEST_F(ClipboardFragmentTest, FragmentsFitTogetherOnlyInTheirOneShape) {
    // w a word, _ a space, | a paragraph end, P a paragraph tag, T a whole
    // table of one cell, t a table without its end, c a table whose cell
    // holds a word outside a paragraph.
    auto build = [](DataQK& d, const std::string& shape) {
        // One column and one row, matching the single row and cell built below.
        TableProps p = defaultStyles->tableProps;
        p.columns = 1;
        p.rows = 1;
        for (char k : shape) {
            switch (k) {
            case 'w': d.Append(new BlQK_WordW("x")); break;
            case '_': d.Append(new BlQKTagSpace); break;
            case '|': d.Append(new BlQKTagParagrEnd); break;
            case 'P': d.Append(new BlQKTagParagr(u16(0))); break;
            case 'T':
            case 't':
            case 'c': {
                auto* t = new BlQKTagTable(p, 60);
                d.Append(t);
                d.Append(new BlQKTagTableRow(0));
                auto* cell = new BlQKTagTableCell(0, 0, 0, 0);
                d.Append(cell);
                // 'c' puts the word straight into the cell, with no paragraph around it.
                if (k == 'c') {
                    d.Append(new BlQK_WordW("x"));
                } else {
                    d.Append(new BlQKTagParagr(u16(0)));
                    d.Append(new BlQK_WordW("x"));
                    d.Append(new BlQKTagParagrEnd);
                }
                d.Append(new BlQKTagTableCellEnd(cell));
                d.Append(new BlQKTagTableRowEnd);
                // 't' leaves out the table end, so the table is never closed.
                if (k != 't')
                    d.Append(new BlQKTagTableEnd(t));
                break;
            }
            default: break;
            }
        }
    };
    // wellFormed; whole: exactly one table, which alone goes into cells.
    struct Case {
        const char* shape;
        bool wellFormed;
        bool whole;
    } cases[] = {
        {"w", true, false},      {"w_w|Pw", true, false}, {"|P", true, false},   {"|P|Pw", true, false},
        {"T", true, true},       {"TPw", true, false},    {"w|TPw", true, false}, {"w|T", true, false},
        {"w|TTPw", true, false}, {"TT", true, false},     {"Pw", false, false},   {"w|", false, false},
        {"w||Pw", false, false}, {"w|w", false, false},   {"wT", false, false},   {"w|Tw", false, false},
        {"_T", false, false},    {"w|t", false, false},   {"t", false, false},    {"c", false, false},
        {"w|TP", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        DataQK d;
        build(d, c.shape);
        // "TT" passes the shape check but is not whole. Among these cases, only a single complete
        // table is whole.
        EXPECT_EQ(FragmentIsWellFormed(d), c.wellFormed);
        EXPECT_EQ(FragmentIsWholeTable(d), c.whole);
    }
}

// Copies a document holding a sound, a two-column table and text around them, then checks that
// reading the block back writes the same records byte for byte.
TEST_F(ClipboardFragmentTest, ACopiedDocumentReadsBackRecordForRecord) {
    Fresh();
    Append(new BlQKTagParagr(defaultStyles->styleRef.index));
    Text("one two");
    Sound(3);
    ParagraphEnd();
    Table(2, {"a", "b c", "~", ""});
    Append(new BlQKTagParagr(defaultStyles->styleRef.index));
    Text("end");
    ParagraphEnd();
    Show();
    model->SelectAll();
    ASSERT_TRUE(model->CopySelectionToClipboard());
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    std::vector<u8> own = Block(clip, kOwnClipboardFormat);
    // The records start after the 9-byte header and both serialised tables.
    const size_t tables = 9 + globalStyleTables->SerializedSize() + waveFormatTable->SerializedSize();
    ASSERT_GT(own.size(), tables);
    std::vector<u8> records(own.begin() + long(tables), own.end());
    ClipboardRead r = ReadDataObjectFragment(clip);
    clip->Release();
    ASSERT_EQ(r.outcome, ClipboardRead::kFragment);
    // The table makes the read report cells.
    EXPECT_TRUE(r.cellsRead);
    EXPECT_EQ(ToHex(Records(*r.fragment)), ToHex(records));
    // Size() must equal the number of record bytes.
    EXPECT_EQ(size_t(r.fragment->Size()), records.size());
}

}  // namespace
