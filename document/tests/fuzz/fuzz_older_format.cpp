// A whole file of the older format over arbitrary bytes, opened as the
// document file object opens it. The outcome is one of the three states the
// format knows; a damaged file leaves the shell it was read into untouched;
// anything read is a chain of closed paragraphs of LP48 blocks, one block
// per whole frame the bytes hold (all b / 18 of them when the file is
// complete), with exact positions, size and play time; and its records,
// written as the current format writes them, read back to the same chain.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/BlQKTagFrame.h"
#include "document/BlQK_LP48.h"
#include "document/FileQK.h"
#include "document/OlderFormat.h"
#include "document/WaveFormatTable.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/FuzzHarness.h"

namespace {

bool Prepare() {
    setenv("PELMARET_DISPLAY", "headless", 0);
    EnsureWaveFormatTable();
    return true;
}

bool SameElement(const BlQK* a, const BlQK* b) {
    if (a->GetTypeCode() != b->GetTypeCode()) return false;
    if (a->GetTypeCode() != BlQKType::kLp48) return true;
    return std::memcmp(static_cast<const BlQK_LP48*>(a)->frame, static_cast<const BlQK_LP48*>(b)->frame,
                       sizeof BlQK_LP48::frame) == 0;
}

// The elements between the frame tags: closed paragraphs holding blocks
// only; the number of blocks, or -1 when the chain is not of that shape.
i64 CountBlocksInParagraphs(const FileQK& doc) {
    if (!doc.first || doc.first->GetTypeCode() != BlQKType::kFrame || !doc.last ||
        doc.last->GetTypeCode() != BlQKType::kFrameEnd)
        return -1;
    i64 blocks = 0;
    bool open = false;
    for (BlQK* e = doc.first->next; e != doc.last; e = e->next) {
        switch (e->GetTypeCode()) {
        case BlQKType::kParagr:
            if (open) return -1;
            open = true;
            break;
        case BlQKType::kParagrEnd:
            if (!open) return -1;
            open = false;
            break;
        case BlQKType::kLp48:
            if (!open) return -1;
            ++blocks;
            break;
        default:
            return -1;
        }
    }
    return open ? -1 : blocks;
}

void CheckRecordsReadBack(FileQK& doc) {
    // Every element but the two frame tags, in exactly the size account.
    std::vector<u8> bytes(size_t(doc.Size()) - 2);
    FileBinWrMem out(bytes.data(), static_cast<u32>(bytes.size()));
    for (BlQK* e = doc.first->next; e != doc.last; e = e->next)
        fuzz::Check(e->Write(&out), "converted records write more than the size account");
    fuzz::Check(out.remaining == 0, "converted records write less than the size account");
    FileBinRdMem in(bytes.data(), static_cast<u32>(bytes.size()));
    DataQK back;
    BlQK* e = doc.first->next;
    while (BlQK* read = back.ReadElement(in)) {
        back.Append(read);
        fuzz::Check(e != doc.last && SameElement(e, read), "written records read back differently");
        if (e != doc.last) e = e->next;
    }
    fuzz::Check(e == doc.last && back.readState.repaired == 0, "written records read back incomplete");
}

}  // namespace

int FuzzOlderFormat(const uint8_t* data, size_t size) {
    static const bool prepared = Prepare();
    (void)prepared;
    // Each whole frame of 18 bytes becomes a block; each two-byte break up
    // to the limit a paragraph end and a paragraph tag; the records written
    // back and their copy take as much again.
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 64, 512 * 1024));
    {
        FileBinRdMem in(data, static_cast<u32>(size));
        u32 contentSize = 0;
        if (FileQK::DetectHeader(in, &contentSize) != OldFormat) return budget.Verify("older format");
        FileQK doc(nullptr, nullptr, "");
        doc.Clear();
        doc.AppendFramePair();
        doc.OpenOlderFormat(in);
        fuzz::Check(doc.state == OldFormat || doc.state == Damaged || doc.state == OldFormatDamaged,
                    "older format read ends in a state of its own");
        if (doc.state == Damaged) {
            fuzz::Check(doc.Size() == 2 && doc.first && doc.first->next == doc.last,
                        "a damaged file changed the chain");
        } else {
            const i64 blocks = CountBlocksInParagraphs(doc);
            fuzz::Check(blocks >= 0, "older format read gives other than closed paragraphs of blocks");
            const u32 b = size >= 12 ? u32(data[8]) | u32(data[9]) << 8 | u32(data[10]) << 16 | u32(data[11]) << 24
                                     : 0;
            fuzz::Check(u64(blocks) * olderformat::kFrameBytes <= size, "more blocks than whole frames");
            fuzz::Check(doc.state == OldFormatDamaged || u64(blocks) == b / olderformat::kFrameBytes,
                        "a complete file lost frames");
            fuzz::Check(doc.state == OldFormat || u64(blocks) < b / olderformat::kFrameBytes,
                        "a damaged frame reported after every frame was read");
            fuzz::Check(doc.PlaySeconds() == i32(blocks * 3 / 100), "play time differs from the blocks");
            for (BlQK* e = doc.first; e; e = e->next)
                fuzz::Check(e->IsPositionConsistent(), "positions not recomputed");
            CheckRecordsReadBack(doc);
        }
    }
    return budget.Verify("older format");
}

PELMARET_FUZZ_ENTRY(FuzzOlderFormat)
