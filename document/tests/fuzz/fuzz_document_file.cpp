// A document file (".pmt") of arbitrary bytes opened the way the editor opens
// one: the controller's empty frame pair, then FileQK::Open on the file. The
// header alone decides the outcome unless it is a complete version-3 header,
// whose body either opens (Loaded) or is refused whole (Damaged). An opened
// document is a well-formed chain: frame tag first, frame end last, no other
// frame tag, no paragraph left open, tables closed, linked, numbered and
// inside their grids, positions and size account exact, and every style and
// wave-format index inside the global tables. Saved, opened
// again and saved again it writes the same bytes, with the content size of
// the chain in its header.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/tests/FuzzDocumentWorld.h"
#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/FileQK.h"
#include "document/StyleTables.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/FuzzHarness.h"
#include "platform/core/PngCodec.h"

namespace {

// What the header decides for a ".pmt" file; Reading when a complete
// version-3 header leaves the body to decide.
FileState HeaderVerdict(const uint8_t* d, size_t n, size_t* headerSize) {
    if (n < 2) return Damaged;
    if (d[0] != 'Q' || d[1] != 'K') return NotDocument;
    if (n < 4) return Damaged;
    const u16 version = u16(d[2] | (d[3] << 8));
    if (version == FileQK::kOldVersion) return OldFormat;
    if (version > FileQK::kVersion) return NewerVersion;
    if (version < FileQK::kVersion) return Damaged;
    if (n < 5) return Damaged;
    *headerSize = d[4] == 4 ? 9 : 12;
    return n < *headerSize ? Damaged : Reading;
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

std::vector<u8> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

// The body as the format describes it, parsed by a grammar of its own:
//
//   body      = { paragraph | table }
//   paragraph = P { inline } |            inline: any element but a tag
//   table     = T { row } /T               rows numbered 0, 1, ... inside
//   row       = R { cell } /r              the table's heights
//   cell      = C { paragraph } /c         of its row, its span in the grid
//
// where every end tag is linked to its opening tag and back.
class BodyGrammar {
public:
    BodyGrammar(const BlQK* first, const BlQK* end) : at_(first), end_(end) {}

    // The first fault found, or nullptr for a body the grammar derives.
    const char* Parse() {
        while (Ok() && at_ != end_) {
            if (Is(BlQKType::kParagr)) Paragraph();
            else if (Is(BlQKType::kTable)) Table();
            else Fault("body holds something other than paragraphs and tables");
        }
        return fault_;
    }

private:
    const BlQK* at_;
    const BlQK* end_;
    const char* fault_ = nullptr;

    bool Ok() const { return fault_ == nullptr; }
    bool Is(u32 type) const { return at_ != end_ && at_->GetTypeCode() == type; }
    void Fault(const char* what) {
        if (!fault_) fault_ = what;
    }
    // Takes an element of the given type, or records the fault.
    const BlQK* Take(u32 type, const char* what) {
        if (!Ok()) return nullptr;
        if (!Is(type)) {
            Fault(what);
            return nullptr;
        }
        const BlQK* e = at_;
        at_ = at_->next;
        return e;
    }
    static bool IsTag(u32 type) {
        switch (type) {
        case BlQKType::kFrame:
        case BlQKType::kFrameEnd:
        case BlQKType::kParagr:
        case BlQKType::kParagrEnd:
        case BlQKType::kTable:
        case BlQKType::kTableEnd:
        case BlQKType::kRow:
        case BlQKType::kRowEnd:
        case BlQKType::kCell:
        case BlQKType::kCellEnd: return true;
        default: return false;
        }
    }

    void Paragraph() {
        Take(BlQKType::kParagr, "paragraph expected");
        while (Ok() && at_ != end_ && !IsTag(at_->GetTypeCode())) at_ = at_->next;
        Take(BlQKType::kParagrEnd, "paragraph not closed by its end before the next tag");
    }

    void Table() {
        const auto* table = static_cast<const BlQKTagTable*>(Take(BlQKType::kTable, "table expected"));
        i32 rows = 0;
        while (Ok() && Is(BlQKType::kRow)) Row(*table, rows++);
        const auto* end = static_cast<const BlQKTagTableEnd*>(Take(BlQKType::kTableEnd, "table holds other than rows"));
        if (end && (end->table != table || table->end != end)) Fault("table end not linked to its table");
    }

    void Row(const BlQKTagTable& table, i32 index) {
        const auto* row = static_cast<const BlQKTagTableRow*>(Take(BlQKType::kRow, "row expected"));
        if (row->index != index) Fault("rows not numbered from 0");
        if (index >= table.Rows()) Fault("row beyond the table's heights");
        while (Ok() && Is(BlQKType::kCell)) Cell(table, index);
        Take(BlQKType::kRowEnd, "row holds other than cells");
    }

    void Cell(const BlQKTagTable& table, i32 row) {
        const auto* cell = static_cast<const BlQKTagTableCell*>(Take(BlQKType::kCell, "cell expected"));
        if (cell->row != row) Fault("cell of another row");
        if (cell->column < 0 || cell->extraColumns < 0 || cell->extraRows < 0 ||
            i32(cell->column) + cell->extraColumns >= table.Columns() ||
            i32(cell->row) + cell->extraRows >= table.Rows())
            Fault("cell outside the table's grid");
        while (Ok() && Is(BlQKType::kParagr)) Paragraph();
        const auto* end = static_cast<const BlQKTagTableCellEnd*>(Take(BlQKType::kCellEnd, "cell holds other than paragraphs"));
        if (end && (end->cell != cell || cell->end != end)) Fault("cell end not linked to its cell");
    }
};

void CheckBodyStructure(const FileQK& doc) {
    if (const char* fault = BodyGrammar(doc.first->next, doc.last).Parse()) fuzz::Fail(fault);
}

void CheckDocumentShape(const FileQK& doc) {
    CheckChainConsistent(doc);
    CheckIndexesInTables(doc);
    fuzz::Check(doc.first && doc.first->GetTypeCode() == BlQKType::kFrame, "document does not start with its frame");
    fuzz::Check(doc.last && doc.last->GetTypeCode() == BlQKType::kFrameEnd, "document does not end with its frame end");
    if (doc.first && doc.last) CheckBodyStructure(doc);
}

std::vector<u32> Types(const DataQK& d) {
    std::vector<u32> types;
    for (const BlQK* e = d.first; e; e = e->next) types.push_back(e->GetTypeCode());
    return types;
}

// Saves the opened document, opens the file into a new one and saves that:
// both files hold the same bytes and the header the content size.
void CheckSavedFormReadsBack(FileQK& doc, const std::string& folder) {
    const std::string saved = folder + "/saved.pmt", again = folder + "/again.pmt";
    fuzz::Check(doc.Save(StringA(saved.c_str())), "opened document cannot be saved");
    const std::vector<u8> first = ReadBytes(saved);
    fuzz::Check(first.size() >= 9 && first[4] == 4, "saved file without its 9-byte header");
    if (first.size() < 9) return;
    const u32 contentSize = u32(first[5]) | u32(first[6]) << 8 | u32(first[7]) << 16 | u32(first[8]) << 24;
    fuzz::Check(contentSize == u32(doc.Size()), "saved header does not hold the content size");

    FileQK reread(nullptr, nullptr, "");
    reread.Clear();
    reread.AppendFramePair();
    reread.Open(StringA(saved.c_str()));
    fuzz::Check(reread.state == Loaded, "saved document does not open");
    fuzz::Check(reread.readState.repaired == 0, "saved document needs repairs");
    fuzz::Check(Types(reread) == Types(doc), "saved document reads back other elements");
    fuzz::Check(reread.Size() == doc.Size(), "saved document reads back another size");
    fuzz::Check(reread.Save(StringA(again.c_str())), "document read back cannot be saved");
    fuzz::Check(ReadBytes(again) == first, "document read back saves other bytes");
}

}  // namespace

int FuzzDocumentFile(const uint8_t* data, size_t size) {
    FuzzDocumentWorld world;
    // Each style pool may hold a table of 65535 record pointers from its
    // two-byte count; a picture may rightly decode to the pixel limit (see
    // the picture record harness); the element records come from the bytes.
    fuzz::AllocationBudget budget(fuzz::InputBudget(
        size, 4 * 1100, 7 * 65536 * sizeof(void*) + 5 * pel::kMaxImagePixels + 8 * 1024 * 1024));

    size_t headerSize = 0;
    const FileState verdict = HeaderVerdict(data, size, &headerSize);
    {
        FileBinRdMem header(data, static_cast<u32>(size));
        u32 contentSize = 0;
        fuzz::Check(FileQK::DetectHeader(header, &contentSize) == verdict, "header detected otherwise");
        if (verdict == Reading)
            fuzz::Check(size - header.remaining == headerSize, "header detection took other bytes");
    }

    const std::string& folder = FuzzScratchFolder();
    const std::string path = folder + "/in.pmt";
    if (!WriteBytes(path, data, size)) {
        fuzz::Fail("cannot write the input file");
        return 0;
    }
    FileQK doc(nullptr, nullptr, "");
    // As the controller opens a file: an empty shell of a frame and its end.
    doc.Clear();
    doc.AppendFramePair();
    doc.Open(StringA(path.c_str()));
    switch (verdict) {
    case Reading:
        fuzz::Check(doc.state == Loaded || doc.state == Damaged, "body opened with an unexpected state");
        break;
    case OldFormat:
        fuzz::Check(doc.state == OldFormat || doc.state == OldFormatDamaged || doc.state == Damaged ||
                        doc.state == Unsupported,
                    "older format opened with an unexpected state");
        break;
    case NotDocument:
        fuzz::Check(doc.state == Damaged, "a file that is no document is not Damaged");
        break;
    default:
        fuzz::Check(doc.state == verdict, "header verdict not kept");
    }
    if (verdict != OldFormat && !doc.HasFile()) {
        // Nothing of a refused file stays in the chain.
        fuzz::Check(Types(doc) == std::vector<u32>{BlQKType::kFrame, BlQKType::kFrameEnd},
                    "a refused file left elements in the chain");
    }
    if (doc.HasFile()) {
        CheckDocumentShape(doc);
        CheckSavedFormReadsBack(doc, folder);
    }
    doc.Clear();
    return budget.Verify("document file");
}

PELMARET_FUZZ_ENTRY(FuzzDocumentFile)
