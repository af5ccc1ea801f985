// The body stream with every element kind: documents that survive a save and
// an open byte for byte, the sizes of what is written, sound blocks whose
// formats pass through the merge, and bodies cut short or out of shape that
// still give a well-formed chain.
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "PictureTestSupport.h"
#include "TableTestSupport.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_Image.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_MP3.h"
#include "document/FileQK.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector.
std::vector<u8> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

// What is wrong with the shape of a document chain (frame, then paragraphs
// and tables, then the frame end), or "" when nothing is: paragraphs closed
// and never nested, tables holding rows, rows holding cells, cells holding
// closed paragraphs, rows and cells numbered inside the table's grid, every
// end linked to its start and back.
std::string Malformed(const DataQK& d) {
    // level tracks how deep inside a table the walk stands. paragraph is kept apart because
    // paragraphs occur both outside tables and inside cells.
    enum Level { Outside, InTable, InRow, InCell } level = Outside;
    bool paragraph = false;
    BlQKTagTable* table = nullptr;
    BlQKTagTableCell* cell = nullptr;
    // The number of rows seen so far in the current table. It is reset at each table tag.
    i16 rows = 0;
    if (!d.first || d.first->GetTypeCode() != BlQKType::kFrame || d.last->GetTypeCode() != BlQKType::kFrameEnd)
        return "no frame around the body";
    // Walks only the elements strictly between the frame tag and the frame end.
    for (BlQK* e = d.first->next; e != d.last; e = e->next) {
        switch (e->GetTypeCode()) {
        case BlQKType::kParagr:
            if (paragraph || level == InTable || level == InRow) return "paragraph out of place";
            paragraph = true;
            break;
        case BlQKType::kParagrEnd:
            if (!paragraph) return "paragraph end without a paragraph";
            paragraph = false;
            break;
        case BlQKType::kTable:
            if (level != Outside || paragraph) return "table out of place";
            table = static_cast<BlQKTagTable*>(e);
            rows = 0;
            level = InTable;
            break;
        case BlQKType::kRow:
            if (level != InTable) return "row out of place";
            // Row i must carry index i, and the count may not pass the table's Rows(). In T1x2 the
            // second row must say 1, and a third row fails.
            if (static_cast<BlQKTagTableRow*>(e)->index != rows++ || rows > table->Rows()) return "row numbered wrong";
            level = InRow;
            break;
        case BlQKType::kCell:
            if (level != InRow) return "cell out of place";
            cell = static_cast<BlQKTagTableCell*>(e);
            // A cell must sit on the current row (rows - 1) and its span must end inside the grid.
            // In T2x1 a cell at column 0 with one extra column reaches column 1 and passes; at
            // column 1 it would reach 2 and fail.
            if (cell->row != rows - 1 || cell->column + cell->extraColumns >= table->Columns() ||
                cell->row + cell->extraRows >= table->Rows())
                return "cell outside the grid";
            level = InCell;
            break;
        case BlQKType::kCellEnd: {
            auto* end = static_cast<BlQKTagTableCellEnd*>(e);
            if (level != InCell || paragraph) return "cell end out of place";
            // The end and its cell must point at each other, not just follow one another.
            if (end->cell != cell || cell->end != end) return "cell end not linked";
            level = InRow;
            break;
        }
        case BlQKType::kRowEnd:
            if (level != InRow) return "row end out of place";
            level = InTable;
            break;
        case BlQKType::kTableEnd: {
            auto* end = static_cast<BlQKTagTableEnd*>(e);
            if (level != InTable) return "table end out of place";
            if (end->table != table || table->end != end) return "table end not linked";
            level = Outside;
            break;
        }
        default:
            // Words, posts, sounds and pictures may not stand directly in a table or row. Inside a
            // cell or outside a table they need an open paragraph.
            if (level == InTable || level == InRow) return "content between rows or cells";
            if (!paragraph) return "content outside a paragraph";
        }
    }
    // A chain that stops inside a paragraph or table is reported even when every tag so far was in
    // place.
    if (paragraph || level != Outside) return "left open";
    return "";
}

class BodyStreamTest : public TableTest {
protected:
    TempDir dir;
    u8 stereo = 0;

    // The global wave table goes back to the default alone, so each test starts from the same
    // format indices. stereo keeps the index the stereo format gets, which Mp3 blocks carry.
    void SetUp() override {
        TableTest::SetUp();
        EnsureWaveFormatTable()->Reset();
        stereo = waveFormatTable->FindOrAdd(WaveFormatRecord(WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0));
    }

    // Empties a document without resetting the global tables (as Clear does).
    static void Empty(DataQK& d) {
        while (d.last) d.UnlinkAndDelete(d.last);
    }
    BlQK_LP48* Lp48() const {
        std::vector<i16> samples(BlQK_LP48::kSamples);
        // A sawtooth of period 40 running from -6000 (i % 40 == 0) up to 5700 (i % 40 == 39) in
        // steps of 300.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = i16((i % 40) * 300 - 6000);
        auto* b = new BlQK_LP48(samples.data(), BlQK_LP48::kSamples, nullptr);
        // Gives each frame word a distinct value (0x1111, 0x2222, ...), so a word read back into
        // the wrong slot shows.
        for (u32 i = 0; i < BlQK_LP48::kFrameWords; ++i) b->frame[i] = u16(0x1111 * (i + 1));
        return b;
    }
    BlQK_MP3* Mp3() const {
        std::vector<i16> samples(400, 700);
        // The block names the stereo format, whose index the merge tests follow.
        return new BlQK_MP3(800, samples.data(), 5, new u32[3]{0xA1B2C3D4, 2, 3}, stereo, nullptr);
    }
    BlQK_Image* Picture() const {
        // A 3 by 2 bitmap of one colour, loaded through a memory stream as a .bmp picture.
        const std::string bmp = SolidBmp(3, 2, 0x336699);
        FileBinRdMem in(bmp.data(), u32(bmp.size()));
        return new BlQK_Image(in, u32(bmp.size()), ".bmp", *sharedGrCont);
    }

    // A document holding every element kind: words, a space, a style post,
    // two tables (the first with cells spanning a column, so the second cell
    // of each row stands in column 2), sound blocks of both kinds and a
    // picture.
    void FillEveryKind(DataQK& d) const {
        Fill(d, "F P one _ s1 two |");
        AppendTable(d, 3, {{{1, 0}, {}}, {{1, 0}, {}}});
        Fill(d, "P");
        d.Append(Lp48());
        d.Append(Mp3());
        d.Append(Lp48());
        Fill(d, "s2 three");
        d.Append(Picture());
        Fill(d, "|");
        AppendGrid(d, 1, 1);
        Fill(d, "P | E");
    }
    // FillEveryKind's chain in Describe's notation. Cells read column.row with +extra
    // columns.extra rows, "#" is each LP48 block, "M" the MP3 block and "I" the picture, in the
    // order they were appended.
    static constexpr const char* kEveryKind =
        "F P one _ s1 two | T3x2 R0 C0.0+1.0 P r0c0 | /c C2.0 P r0c2 | /c /r R1 C0.1+1.0 P r1c0 | /c C2.1 P r1c2 | "
        "/c /r /T P # M # s2 three I | T1x1 R0 C0.0 P r0c0 | /c /r /T P | E";

    // The body bytes of the document d between its frame tags, with the
    // global tables at its head.
    static std::vector<u8> BodyOf(DataQK& d) {
        // The table head comes first because ReadBody reads and merges the tables before any
        // record.
        CollectingWriter w;
        EXPECT_TRUE(globalStyleTables->Write(w));
        EXPECT_TRUE(waveFormatTable->Write(w));
        EXPECT_TRUE(d.WriteRange(w, d.first->next, 0, d.last, 0));
        return w.bytes;
    }
    // Bytes of that table head. The wave-format part is one count byte plus 18 per entry.
    static u32 TablesSize() { return globalStyleTables->SerializedSize() + u32(waveFormatTable->SerializedSize()); }

    // The records of elements given in the notation of Make, with tables as
    // "T<columns>x<rows>", rows "R", cells "C" or "C+<extra columns>.<extra
    // rows>", and "/c", "/r", "/T"; "0x<hex digits>" gives raw bytes.
    std::vector<u8> Records(const std::string& tokens) const {
        CollectingWriter w;
        std::istringstream in(tokens);
        std::string t;
        while (in >> t) {
            std::unique_ptr<BlQK> e;
            i16 columns = 0, rows = 0, extraColumns = 0, extraRows = 0;
            // "T3x2" sets columns 3 and rows 2. The T form is tried first so that it never reaches
            // Make.
            if (std::sscanf(t.c_str(), "T%hdx%hd", &columns, &rows) == 2)
                e = std::make_unique<BlQKTagTable>(Props(columns, rows), 20);
            else if (t == "R")
                e = std::make_unique<BlQKTagTableRow>(0);
            else if (t == "C" || std::sscanf(t.c_str(), "C+%hd.%hd", &extraColumns, &extraRows) == 2)
                e = std::make_unique<BlQKTagTableCell>(extraColumns, extraRows, 0, 0);
            else if (t == "/c")
                e = std::make_unique<BlQKTagTableCellEnd>(nullptr);
            else if (t == "/r")
                e = std::make_unique<BlQKTagTableRowEnd>();
            else if (t == "/T")
                e = std::make_unique<BlQKTagTableEnd>(nullptr);
            else if (t.rfind("0x", 0) == 0) {
                // Raw bytes go in unchecked, so a case can cut a record short or insert a code the
                // reader does not know.
                std::vector<u8> raw = Hex(t.substr(2));
                w.bytes.insert(w.bytes.end(), raw.begin(), raw.end());
                continue;
            } else
                e.reset(Make(t)[0]);
            EXPECT_TRUE(e->Write(&w));
        }
        return w.bytes;
    }
    // A body as a file stores it: the current global tables, then the records.
    std::vector<u8> Body(const std::string& tokens) const {
        CollectingWriter w;
        EXPECT_TRUE(globalStyleTables->Write(w));
        EXPECT_TRUE(waveFormatTable->Write(w));
        std::vector<u8> body = w.bytes, records = Records(tokens);
        body.insert(body.end(), records.begin(), records.end());
        return body;
    }
};

TEST_F(BodyStreamTest, EveryElementKindSurvivesSaveOpenSave) {
    // The document keeps no default content: it is emptied and filled with FillEveryKind alone.
    FileQK doc(nullptr, nullptr, dir.Path().c_str());
    Empty(doc);
    FillEveryKind(doc);
    ASSERT_EQ(Describe(doc), kEveryKind);
    const StringA first(dir.File("first.pmt").c_str()), second(dir.File("second.pmt").c_str());
    ASSERT_TRUE(doc.Save(first));

    // A snapshot of the style tables after the save, to show that opening the file adds nothing to
    // them.
    const std::vector<u8> styles = [] {
        CollectingWriter w;
        globalStyleTables->Write(w);
        return w.bytes;
    }();
    const u8 formats = waveFormatTable->Count();
    FileQK back(nullptr, nullptr, dir.Path().c_str());
    Empty(back);
    // back is given a frame pair before Open, as a loaded document starts framed.
    back.AppendFramePair();
    // Collects every requirement report raised from here on; the test ends expecting none.
    RequirementRecorder rec;
    back.Open(first);
    ASSERT_EQ(back.state, Loaded);
    EXPECT_EQ(Describe(back), kEveryKind);
    EXPECT_EQ(Malformed(back), "");
    EXPECT_EQ(back.readState.repaired, 0);
    EXPECT_EQ(back.Size(), doc.Size());
    EXPECT_EQ(back.GetFingerprint(), doc.GetFingerprint());
    // Reading back into the same tables adds nothing to them.
    CollectingWriter after;
    globalStyleTables->Write(after);
    EXPECT_EQ(after.bytes, styles);
    EXPECT_EQ(waveFormatTable->Count(), formats);
    // The MP3 block must keep the stereo index, since the global table already holds that format.
    // Every sound block's envelope must belong to back, not to doc.
    for (BlQK* e = back.first; e; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kMp3) {
            EXPECT_EQ(static_cast<BlQK_MP3*>(e)->index, stereo);
        }
        if (auto* sound = dynamic_cast<BlQKSound*>(e)) {
            EXPECT_EQ(sound->envelope.owner, &back);
        }
    }
    ASSERT_TRUE(back.Save(second));
    // The second save must match the first byte for byte, which also checks table and record
    // order.
    EXPECT_EQ(ToHex(ReadFile(second.Text())), ToHex(ReadFile(first.Text())));
    EXPECT_EQ(rec.Codes(), std::vector<std::string>());
}

TEST_F(BodyStreamTest, FragmentsWriteAndMeasureWhatTheyHold) {
    DataQK doc;
    FillEveryKind(doc);
    const std::vector<u8> body = BodyOf(doc);
    // Read as a fragment, written whole: the same records.
    DataQK fragment;
    BytesReader in(body);
    bool sawCell = false;
    ASSERT_TRUE(fragment.ReadBody(in, &sawCell));
    // The body holds two tables, so the reader reports having met a cell.
    EXPECT_TRUE(sawCell);
    AuxWriter all;
    ASSERT_TRUE(fragment.WriteAll(all));
    // WriteAll writes the records alone, so the body is compared without its table head.
    EXPECT_EQ(ToHex(all.bytes), ToHex(std::vector<u8>(body.begin() + TablesSize(), body.end())));
    PayloadSizeCounters whole{};
    DataQK::AddPayloadSizeOfRun(whole, fragment.first, nullptr);
    // Counter 0 is the main stream, counter 2 the one-byte text; the wide text takes two bytes per
    // character.
    EXPECT_EQ(whole[0], all.bytes.size());
    EXPECT_EQ(whole[2], all.ansi.bytes.size());
    EXPECT_EQ(whole[2] * 2, all.wide.bytes.size());
    // Each kind on its own: what it adds to the counters is what it writes.
    for (BlQK* e = fragment.first; e; e = e->next) {
        SCOPED_TRACE(e->GetTypeCode());
        AuxWriter one;
        // Offsets 0 to GetLength() on a single element cover the whole element.
        ASSERT_TRUE(fragment.WriteRange(one, e, 0, e, e->GetLength()));
        PayloadSizeCounters c{};
        fragment.AddPayloadSizeOfRange(c, e, 0, e, e->GetLength());
        EXPECT_EQ(c[0], one.bytes.size());
        EXPECT_EQ(c[0], e->GetStoredSize());
        EXPECT_EQ(c[1], 0u);
        EXPECT_EQ(c[2], one.ansi.bytes.size());
    }
    // A write that fails stops there and says so.
    CollectingWriter cut;
    // A writer that takes one byte less than the whole fragment needs.
    cut.limit = all.bytes.size() - 1;
    EXPECT_FALSE(fragment.WriteAll(cut));
}

TEST_F(BodyStreamTest, StyleAndFormatIndexesPassThroughTheMerge) {
    DataQK doc;
    Fill(doc, "F P s1 x |");
    AppendGrid(doc, 1, 1)->props.SetBorderColor(COLORREF(0x00AA55));
    Fill(doc, "P");
    doc.Append(Mp3());
    doc.Append(Lp48());
    Fill(doc, "| E");
    const std::vector<u8> body = BodyOf(doc);
    // Another editor: its tables hold a colour and a second format the body
    // does not know, so every index of the body moves (style post s1 has the
    // text colour 0x000100).
    defaults.reset();
    tables = std::make_unique<StyleTables>();
    globalStyleTables = tables.get();
    globalStyleTables->colours.FindOrAdd(ColourWithInverse(COLORREF(0x123456)));
    MakeDefaults();
    // After Reset, other takes the slot next to the default, so the body's stereo format cannot
    // keep its own index and is appended behind it (count 3).
    waveFormatTable->Reset();
    const u8 other = waveFormatTable->FindOrAdd(WaveFormatRecord(WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0));
    DataQK back;
    Fill(back, "F E");
    BytesReader in(body);
    ASSERT_TRUE(back.ReadBody(in, nullptr));
    // Positions count from F as 0: s1 is 2, the table tag 5, the MP3 block 15 and the LP48 block
    // 16.
    ASSERT_EQ(Describe(back), "F P s1 x | T1x1 R0 C0.0 P r0c0 | /c /r /T P M # | E");
    const CharStyle& post = globalStyleTables->charStyles.Get(At(back, 2)->GetStyleIndex());
    // The post's colour index changed, but it must still name the colour 0x000100.
    EXPECT_EQ(globalStyleTables->colours.Get(post.textColour.value).colour, COLORREF(0x100));
    EXPECT_EQ(static_cast<BlQKTagTable*>(At(back, 5))->props.GetBorderColor().colour, COLORREF(0x00AA55));
    ASSERT_EQ(waveFormatTable->Count(), 3);
    auto* mp3 = static_cast<BlQK_MP3*>(At(back, 15));
    EXPECT_NE(mp3->index, other);
    EXPECT_EQ(mp3->GetSamplesPerSec(), 22050);
    EXPECT_EQ(mp3->GetChannels(), 2);
    // LP48 blocks stand at the default format, index 0, in both tables.
    EXPECT_EQ(static_cast<BlQK_LP48*>(At(back, 16))->index, 0);
}

TEST_F(BodyStreamTest, BodiesCutShortOrOutOfShapeAreClosed) {
    // records is in Records notation and chain is the expected Describe without frame tags.
    // repaired is the expected readState.repaired. A fragment case reads into an empty document
    // with no frame.
    struct Case {
        const char* name;
        const char* records;
        const char* chain;
        u8 repaired;
        bool fragment = false;
    } cases[] = {
        {"no records", "", "", 0},
        {"closed paragraph", "P a |", "P a |", 0},
        {"ends inside a paragraph", "P a", "P a |", 1},
        {"unknown code", "P a | 0x77 P |", "P a |", 0},
        {"stray frame end", "P | E P |", "P |", 0},
        {"frame tag", "P F |", "P |", 1},
        {"word cut short", "P 0x20056100", "P |", 1},
        {"table closed", "T2x1 R C P a | /c C P | /c /r /T", "T2x1 R0 C0.0 P a | /c C1.0 P | /c /r /T", 0},
        {"ends after a cell's content", "P | T1x1 R C P a |", "P | T1x1 R0 C0.0 P a | /c /r /T", 1},
        {"ends inside a cell's paragraph", "T1x1 R C P a", "T1x1 R0 C0.0 P a | /c /r /T", 1},
        {"ends after a cell", "T2x1 R C P a | /c", "T2x1 R0 C0.0 P a | /c /r /T", 1},
        {"ends between rows", "T1x2 R C P | /c /r", "T1x2 R0 C0.0 P | /c /r /T", 1},
        {"ends after the table tag", "T1x1", "T1x1 /T", 1},
        {"table end without a table", "P a | /T P b |", "P a |", 0},
        {"row outside a table", "P | R", "P |", 0},
        {"cell outside a row", "T1x1 C P | /c", "T1x1 /T", 1},
        {"content between rows", "T1x2 R C P | /c /r P", "T1x2 R0 C0.0 P | /c /r /T", 1},
        {"content between cells", "T1x1 R a", "T1x1 R0 /r /T", 1},
        {"table inside a cell", "T1x1 R C T1x1", "T1x1 R0 C0.0 /c /r /T", 1},
        {"table inside a paragraph", "P a T1x1", "P a |", 1},
        {"cell end inside a paragraph", "T1x1 R C P a /c", "T1x1 R0 C0.0 P a | /c /r /T", 1},
        {"more rows than the table has", "T1x1 R C P | /c /r R", "T1x1 R0 C0.0 P | /c /r /T", 1},
        {"cell beyond the columns", "T2x1 R C+1.0 P | /c C", "T2x1 R0 C0.0+1.0 P | /c /r /T", 1},
        {"cell spanning beyond the rows", "T2x1 R C+0.1", "T2x1 R0 /r /T", 1},
        {"frame end inside a cell", "T1x1 R C P | E", "T1x1 R0 C0.0 P | /c /r /T", 1},
        {"paragraph inside a paragraph", "P a P b |", "P a |", 1},
        {"paragraph end without a paragraph", "| P a |", "", 0},
        {"paragraph inside a cell's paragraph", "T1x1 R C P a P b | /c /r /T", "T1x1 R0 C0.0 P a | /c /r /T", 1},
        {"content between paragraphs", "P a | b P c |", "P a |", 0},
        {"content in a cell outside a paragraph", "T1x1 R C a", "T1x1 R0 C0.0 /c /r /T", 1},
        {"fragment ending inside a paragraph", "a | P b", "a | P b", 0, true},
        {"fragment beginning inside a paragraph", "a _ b | P c |", "a _ b | P c |", 0, true},
        {"fragment with a paragraph inside a paragraph", "a | P b P c |", "a | P b", 0, true},
        {"fragment with a paragraph inside the one it begins in", "a P b |", "a", 0, true},
        {"fragment beginning with a paragraph end", "| P a |", "| P a |", 0, true},
        {"fragment with a second paragraph end", "a | | P b |", "a |", 0, true},
        {"fragment with content between paragraphs", "P a | b", "P a |", 0, true},
        {"fragment ending inside a cell", "T1x1 R C P b", "T1x1 R0 C0.0 P b | /c /r /T", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataQK d;
        // Non-fragment cases read between a frame pair, so the result must be a framed chain.
        if (!c.fragment) Fill(d, "F E");
        BytesReader body(Body(c.records));
        bool sawCell = false;
        EXPECT_TRUE(d.ReadBody(body, &sawCell));
        // The cell flag must be set exactly when the resulting chain holds a cell.
        EXPECT_EQ(sawCell, std::string(c.chain).find('C') != std::string::npos);
        const std::string chain = c.chain;
        EXPECT_EQ(Describe(d), c.fragment ? chain : chain.empty() ? "F E" : "F " + chain + " E");
        if (!c.fragment) {
            EXPECT_EQ(Malformed(d), "");
        }
        EXPECT_EQ(d.readState.repaired, c.repaired);
        ExpectSound(d);
    }
    // Pulled one by one, a body ending inside a cell hands out a cell end, a
    // row end and a table end, then nothing with the flag still set.
    DataQK d;
    // The six elements of a table left open inside its cell, with the paragraph closed.
    BytesReader records(Records("T1x1 R C P a |"));
    for (int i = 0; i < 6; ++i) d.Append(d.ReadElement(records));
    EXPECT_EQ(d.readState.repaired, 0);
    // The next three reads make up the cell end, row end and table end, counting a single repair
    // for all three.
    for (int i = 0; i < 3; ++i) d.Append(d.ReadElement(records));
    EXPECT_EQ(d.readState.repaired, 1);
    // After the closing tags the reader gives nothing more and counts no further repair.
    EXPECT_EQ(d.ReadElement(records), nullptr);
    EXPECT_EQ(d.readState.repaired, 1);
    EXPECT_EQ(Describe(d), "T1x1 R0 C0.0 P a | /c /r /T");
}

TEST_F(BodyStreamTest, StoredTableSizesBeyondTheLimitsAreClampedAndReported) {
    // Widths of 2^31-1 with a cell spanning both columns, a height of 2^30:
    // the document opens whole, the sizes clamped, the report given once, and
    // the HTML export writes the clamped span (32767 + gap 2 + 32767).
    FileQK doc(nullptr, nullptr, dir.Path().c_str());
    Empty(doc);
    Fill(doc, "F P a |");
    BlQKTagTable* t = AppendTable(doc, 2, {{{1, 0}}, {{}, {}}});
    t->widths = {0x7FFFFFFF, 0x7FFFFFFF};
    // -5 is a negative height, which the reader turns into 0.
    t->heights = {1 << 30, -5};
    t->BuildColumnPositions();
    t->BuildRowPositions();
    Fill(doc, "P b | E");
    const std::string chain = Describe(doc);
    const std::vector<u8> body = BodyOf(doc);

    RequirementRecorder rec;
    FileQK back(nullptr, nullptr, dir.Path().c_str());
    Empty(back);
    Fill(back, "F E");
    BytesReader in(body);
    ASSERT_TRUE(back.ReadBody(in, nullptr));
    EXPECT_EQ(Describe(back), chain);
    EXPECT_EQ(Malformed(back), "");
    EXPECT_EQ(back.readState.repaired, 0);
    // One report code for every clamped size of the table.
    EXPECT_EQ(rec.Codes(), std::vector<std::string>{"BTTrSz"});
    auto* read = static_cast<BlQKTagTable*>(At(back, 4));
    EXPECT_EQ(read->widths, (std::vector<i32>{32767, 32767}));
    // 1 << 30 is clamped to 1 << 24 and -5 to 0.
    EXPECT_EQ(read->heights, (std::vector<i32>{1 << 24, 0}));
    // Three gaps of 2 (top, between the rows, bottom) plus both row heights plus the outer
    // margins, summed as i64.
    EXPECT_EQ(read->GetTotalHeight(), 2 + (1 << 24) + 2 + 0 + 2 + i64(read->props.GetOuterMargins().top) +
                                          read->props.GetOuterMargins().bottom);
    const StringA page(dir.File("wide.pmt").c_str());
    ASSERT_TRUE(back.WriteHtml(page));
    const std::vector<u8> html = ReadFile(dir.File("wide.html"));
    EXPECT_NE(std::string(html.begin(), html.end()).find("<td colspan=2 valign=top style='width:65536px;"),
              std::string::npos);
}

TEST_F(BodyStreamTest, TruncatedBodiesNeverChangeTheGlobalTablesAndStayWellFormed) {
    DataQK doc;
    FillEveryKind(doc);
    const std::vector<u8> full = BodyOf(doc);
    const u32 tables = TablesSize();
    CollectingWriter before;
    globalStyleTables->Write(before);
    const u8 formats = waveFormatTable->Count();
    RequirementRecorder rec;
    // Every prefix of the body, from no bytes to all of them.
    for (size_t n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE(n);
        DataQK d;
        Fill(d, "F E");
        BytesReader body(std::vector<u8>(full.begin(), full.begin() + long(n)));
        const bool ok = d.ReadBody(body, nullptr);
        // Only a prefix holding the whole table head can be read. Any later cut leaves a chain the
        // reader must close.
        EXPECT_EQ(ok, n >= tables);
        if (!ok) {
            // A read that fails leaves the document's frame pair untouched.
            EXPECT_EQ(Describe(d), "F E");
        }
        EXPECT_EQ(Malformed(d), "");
        ExpectSound(d);
        CollectingWriter after;
        globalStyleTables->Write(after);
        EXPECT_EQ(after.bytes, before.bytes);
        // Cuts through the records never touch the global tables, and the merge adds no formats
        // they do not already hold.
        EXPECT_EQ(waveFormatTable->Count(), formats);
        // Only the whole body gives back the full chain without any repair.
        if (n == full.size()) {
            EXPECT_EQ(Describe(d), kEveryKind);
            EXPECT_EQ(d.readState.repaired, 0);
        }
    }
}

}  // namespace
