// The stream forms of the style records and of the whole tables.
#include "StyleTestSupport.h"

#include <functional>

#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Reads a record of type T from the bytes, checks its fields, writes it back.
template <class T>
std::vector<u8> ReadCheckWrite(const std::vector<u8>& bytes, const std::function<void(const T&)>& check) {
    // The record must use up exactly the given bytes: good stays 1 and nothing remains.
    BytesReader in(bytes);
    std::unique_ptr<T> record(StyleRecordTraits<T>::CreateFromStream(in));
    EXPECT_NE(nullptr, record);
    // Returning early keeps a null record from being used, and the empty result then fails the
    // caller's byte comparison.
    if (!record) return {};
    EXPECT_EQ(1, in.good);
    EXPECT_EQ(0u, in.remaining);
    check(*record);
    CollectingWriter out;
    EXPECT_TRUE(StyleRecordTraits<T>::Write(*record, out));
    // StreamSize has to agree with what Write emitted, so the size and the bytes are checked
    // against each other.
    EXPECT_EQ(StyleRecordTraits<T>::StreamSize(*record), out.bytes.size());
    return out.bytes;
}

// Every shorter prefix of the bytes gives no record and a cleared good flag.
template <class T>
void EveryTruncationFails(const std::vector<u8>& bytes) {
    // Prefixes run from zero bytes up to one short of the full form; the full length is never
    // tried here.
    for (size_t n = 0; n < bytes.size(); ++n) {
        BytesReader in(std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        std::unique_ptr<T> record(StyleRecordTraits<T>::CreateFromStream(in));
        EXPECT_EQ(nullptr, record) << n << " bytes";
        EXPECT_EQ(0, in.good) << n << " bytes";
    }
}

// Type-erased functions let records of different types share one array, and Case<T> binds the
// type.
struct RecordCase {
    const char* name;
    const char* stored;
    const char* rewritten;  // the same as stored when empty
    std::function<std::vector<u8>(const std::vector<u8>&)> readCheckWrite;
    std::function<void(const std::vector<u8>&)> truncations;
};

template <class T>
RecordCase Case(const char* name, const char* stored, const char* rewritten, std::function<void(const T&)> check) {
    // check is captured by value so that both lambdas stay usable after Case returns.
    return {name, stored, rewritten,
            [check](const std::vector<u8>& b) { return ReadCheckWrite<T>(b, check); },
            [](const std::vector<u8>& b) { EveryTruncationFails<T>(b); }};
}

// Each case reads the stored bytes and checks the fields. The written bytes must equal rewritten,
// or stored when rewritten is empty, and every prefix of stored must fail.
TEST(StyleRecords, StreamFormsByteForByte) {
    const RecordCase cases[] = {
        Case<FontDescr>("font, all flags", "0E 00 07 03 00", "",
                        [](const FontDescr& f) {
                            // Height 14 comes from 0E 00. Flag byte 07 sets all three styles and
                            // 03 is the family.
                            EXPECT_EQ(14, f.Height());
                            EXPECT_EQ(1, f.Bold());
                            EXPECT_EQ(1, f.Italic());
                            EXPECT_EQ(1, f.Underline());
                            EXPECT_EQ(3, f.Family());
                        }),
        Case<FontDescr>("font, unknown flag bits dropped", "0C 00 FF 00 00", "0C 00 07 00 00",
                        [](const FontDescr& f) { EXPECT_EQ(1, f.Bold() & f.Italic() & f.Underline()); }),
        Case<FontDescr>("font, italic only", "0A 00 02 01 00", "",
                        [](const FontDescr& f) {
                            // Flag byte 02 alone sets italic.
                            EXPECT_EQ(0, f.Bold());
                            EXPECT_EQ(1, f.Italic());
                            EXPECT_EQ(0, f.Underline());
                        }),
        Case<ColourWithInverse>("colour red, green, blue", "99 66 33", "",
                                [](const ColourWithInverse& c) {
                                    // Each inverse channel is 0xFF minus the stored one: 99
                                    // becomes 66, 66 becomes 99 and 33 becomes CC.
                                    EXPECT_EQ(RGB(0x99, 0x66, 0x33), c.colour);
                                    EXPECT_EQ(RGB(0x66, 0x99, 0xCC), c.inverse);
                                }),
        Case<RectMargins>("margins", "05 00 00 01 07 00 FF FF", "",
                          [](const RectMargins& m) { EXPECT_TRUE(m.Equals(RectMargins{5, 256, 7, 65535})); }),
        Case<StyleParagr>("paragraph style", "0A 00 14 00 06 00 00 00 12 00 03", "",
                          [](const StyleParagr& p) {
                              // There are five two-byte values, 10, 20, 6, 0 and 18, followed by
                              // the one-byte alignment 3.
                              EXPECT_EQ(10, p.MarginLeft());
                              EXPECT_EQ(20, p.MarginRight());
                              EXPECT_EQ(6, p.MarginTop());
                              EXPECT_EQ(0, p.LineMargin());
                              EXPECT_EQ(18, p.FirstLineIndent());
                              EXPECT_EQ(3, p.Align());
                          }),
        Case<CharStyle>("character style", "00 00 01 00 00 00 00 00 02 00 01 00 00 FF 02", "",
                        [](const CharStyle& c) {
                            // There are six two-byte indexes, then flag 00, then FF and 02 for the
                            // waves. FF reads back as -1, so waveHoriz is stored signed.
                            EXPECT_EQ(0, c.textColour.value);
                            EXPECT_EQ(1, c.textBackground.value);
                            EXPECT_EQ(0, c.font.value);
                            EXPECT_EQ(0, c.extra.value);
                            EXPECT_EQ(2, c.soundColour.value);
                            EXPECT_EQ(1, c.soundBackground.value);
                            EXPECT_EQ(0, c.flag.value);
                            EXPECT_EQ(-1, c.waveHoriz.Stored());
                            EXPECT_EQ(2, c.waveVert.Stored());
                        }),
        Case<StyleRef>("style reference", "02 00 00 00", "",
                       [](const StyleRef& r) {
                           // Two two-byte indexes, 2 and 0.
                           EXPECT_EQ(2, r.charStyle);
                           EXPECT_EQ(0, r.paragrStyle);
                       }),
        Case<StringA>("family name", "05 41 72 69 61 6C", "",
                      [](const StringA& s) { EXPECT_STREQ("Arial", StyleNameText(s)); }),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> stored = Hex(c.stored);
        // An empty rewritten text means the bytes must come back unchanged.
        const std::vector<u8> expected = *c.rewritten ? Hex(c.rewritten) : stored;
        EXPECT_EQ(ToHex(expected), ToHex(c.readCheckWrite(stored)));
        c.truncations(stored);
    }
}

TEST(StyleRecords, TablePropsThirteenBytes) {
    // There are six two-byte fields followed by one flag byte. FF FF in the fifth field reads as
    // -1 columns.
    const std::vector<u8> stored = Hex("01 00 02 00 03 00 04 00 FF FF 05 00 0A");
    BytesReader in(stored);
    TableProps p;
    ASSERT_TRUE(p.Read(in));
    EXPECT_EQ(1, p.outerMargins);
    EXPECT_EQ(2, p.cellPadding);
    EXPECT_EQ(3, p.borderColour);
    EXPECT_EQ(4, p.cellGap);
    EXPECT_EQ(-1, p.columns);
    EXPECT_EQ(5, p.rows);
    // 0x0A: no borders, table centred, cell contents in the middle.
    EXPECT_FALSE(p.BordersDrawn());
    EXPECT_EQ(1, p.Alignment());
    EXPECT_EQ(1, p.CellAlignment());
    CollectingWriter out;
    ASSERT_TRUE(p.Write(out));
    EXPECT_EQ(ToHex(stored), ToHex(out.bytes));

    // Every prefix shorter than thirteen bytes must make Read fail.
    for (size_t n = 0; n < stored.size(); ++n) {
        BytesReader cut(std::vector<u8>(stored.begin(), stored.begin() + static_cast<long>(n)));
        TableProps q;
        EXPECT_FALSE(q.Read(cut)) << n;
    }
}

// On success the stream constructor sets good to 1 even when it started at 0, and a three-byte
// stream clears it.
TEST(StyleRecords, StyleRefStreamConstructorSetsTheGoodFlag) {
    BytesReader whole(Hex("02 00 00 00"));
    whole.good = 0;
    StyleRef r(whole);
    EXPECT_EQ(1, whole.good);
    EXPECT_EQ(2, r.charStyle);
    BytesReader shortOne(Hex("02 00 00"));
    StyleRef s(shortOne);
    EXPECT_EQ(0, shortOne.good);
}

// Every limit is below the shortest of the three forms, eleven bytes. The writer is shared, so
// bytes from an earlier record count toward the next one's limit, and the collected total must
// never pass the limit.
TEST(StyleRecords, RecordWritersStopAtTheFirstFailedWrite) {
    CharStyle style;
    StyleParagr paragraph;
    TableProps props;
    for (size_t limit : {0, 1, 2, 7, 10}) {
        CollectingWriter out;
        out.limit = limit;
        EXPECT_FALSE(style.Write(out)) << limit;
        EXPECT_FALSE(paragraph.Write(out)) << limit;
        EXPECT_FALSE(props.Write(out)) << limit;
        EXPECT_LE(out.bytes.size(), limit);
    }
}

using StyleTablesStream = FreshStyleTables;

// The style tables of a new document, as the document file stores them.
const char* const kDefaultTables =
    "01 00 05 41 72 69 61 6C"
    " 01 00 0E 00 00 00 00"
    " 03 00 00 00 00 FF FF FF 00 99 00"
    " 02 00 00 00 04 00 00 00 04 00 04 00 04 00 04 00 04 00"
    " 01 00 00 00 00 00 00 00 00 00 00 00 00"
    " 01 00 00 00 01 00 00 00 00 00 02 00 01 00 00 00 00"
    " 01 00 00 00 00 00";

// The fourteen zero bytes are seven two-byte counts, one for each pool, each of them zero.
TEST_F(StyleTablesStream, EmptyTablesWriteFourteenZeroBytes) {
    CollectingWriter out;
    ASSERT_TRUE(tables->Write(out));
    EXPECT_EQ(std::vector<u8>(14, 0), out.bytes);
    EXPECT_EQ(14u, tables->SerializedSize());
}

// The eighty bytes are made of seven counts, each followed by its records: one name of 1 + 5
// bytes, one 5-byte font, three 3-byte colours, two 8-byte margins, one 11-byte paragraph, one
// 15-byte character style and one 4-byte reference.
TEST_F(StyleTablesStream, DefaultTablesWriteTheEightyBytesOfANewDocument) {
    MakeDefaults();
    // Clearing before Rebuild leaves only what the defaults enter, so the output matches
    // kDefaultTables exactly.
    tables->Clear();
    defaults->Rebuild();
    CollectingWriter out;
    ASSERT_TRUE(tables->Write(out));
    EXPECT_EQ(ToHex(Hex(kDefaultTables)), ToHex(out.bytes));
    EXPECT_EQ(80u, tables->SerializedSize());
}

TEST_F(StyleTablesStream, ReadBackWritesTheSameBytes) {
    MakeDefaults();
    tables->charStyles.FindOrAdd(CharStyle());
    // The round trip includes a name of 300 characters and an extra character style.
    tables->names.FindOrAdd(StringA(std::string(300, 'n').c_str()));
    CollectingWriter first;
    ASSERT_TRUE(tables->Write(first));
    EXPECT_EQ(tables->SerializedSize(), first.bytes.size());

    StyleTables copy;
    BytesReader in(first.bytes);
    ASSERT_TRUE(copy.Read(in));
    EXPECT_EQ(0u, in.remaining);
    // Pools read back have capacity equal to their count, here two character styles.
    EXPECT_EQ(2, copy.charStyles.Capacity());
    CollectingWriter second;
    ASSERT_TRUE(copy.Write(second));
    EXPECT_EQ(first.bytes, second.bytes);
}

// A table cut anywhere is refused; what was read can be cleared safely.
TEST_F(StyleTablesStream, TruncatedTablesAreRefused) {
    // A cut at any point must fail. Clearing whatever was partly read must then bring the tables
    // back to their fourteen-byte empty form.
    const std::vector<u8> whole = Hex(kDefaultTables);
    for (size_t n = 0; n < whole.size(); ++n) {
        StyleTables local;
        BytesReader in(std::vector<u8>(whole.begin(), whole.begin() + static_cast<long>(n)));
        EXPECT_FALSE(local.Read(in)) << n << " bytes";
        local.Clear();
        EXPECT_EQ(14u, local.SerializedSize());
    }
}

TEST_F(StyleTablesStream, CountPromisingMoreRecordsThanFollowIsRefused) {
    // Three colours promised, one present.
    StyleTables local;
    // The first four zero bytes are the name and font counts. Then 03 00 promises three colours,
    // but only one three-byte colour follows.
    BytesReader in(Hex("00 00 00 00 03 00 10 20 30"));
    EXPECT_FALSE(local.Read(in));
    // The one colour read stays in the pool after the failure, and the margins that come later are
    // never reached.
    EXPECT_EQ(1, local.colours.Count());
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), local.colours.Get(0).colour);
    EXPECT_EQ(0, local.margins.Count());
}

TEST_F(StyleTablesStream, WriteStopsAtTheFirstFailure) {
    MakeDefaults();
    // Every limit falls short of the eighty bytes the defaults write.
    for (size_t limit : {0, 1, 5, 40, 79}) {
        CollectingWriter out;
        out.limit = limit;
        EXPECT_FALSE(tables->Write(out)) << limit;
    }
}

}  // namespace
