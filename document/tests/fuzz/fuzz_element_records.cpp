// A run of element records over arbitrary bytes, each a type byte and the
// payload its registered reader takes, read until the bytes end or a record
// fails. Every element read writes in exactly its stored size, as its own
// type byte and a payload that reads back to an element writing the same
// bytes; a failed record leaves the stream's good byte 0.
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_MP3.h"
#include "document/ElementReaders.h"
#include "document/WaveFormatTable.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/FuzzHarness.h"

namespace {

// Sound blocks need the wave-format table; pictures need a device to decode
// into and have their own harness.
bool PrepareProcess() {
    setenv("PELMARET_DISPLAY", "headless", 0);
    EnsureWaveFormatTable();
    return true;
}

std::vector<u8> Written(BlQK& e) {
    std::vector<u8> bytes(e.GetStoredSize());
    FileBinWrMem out(bytes.data(), static_cast<u32>(bytes.size()));
    fuzz::Check(e.Write(&out) && out.remaining == 0, "element does not write in its stored size");
    return bytes;
}

}  // namespace

int FuzzElementRecords(const uint8_t* data, size_t size) {
    static const bool registered = PrepareProcess();
    (void)registered;
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 64, 64 * 1024));
    FileBinRdMem in(data, static_cast<u32>(size));
    u8 type = 0;
    while (in.Read(&type, 1)) {
        const u32 before = in.remaining;
        std::unique_ptr<BlQK> e(ReadElementPayload(type, in));
        if (!e) {
            fuzz::Check(in.good == 0, "a failed record left the stream good");
            break;
        }
        fuzz::Check(in.good == 1, "a record read left the stream failed");
        fuzz::Check(e->GetTypeCode() == type, "element of another type than its record");
        const std::vector<u8> first = Written(*e);
        fuzz::Check(!first.empty() && first[0] == type, "record written without its type byte");
        fuzz::Check(first.size() <= 1 + u64(before - in.remaining),
                    "record written longer than the bytes it came from");
        FileBinRdMem back(first.data() + 1, static_cast<u32>(first.size() - 1));
        std::unique_ptr<BlQK> again(ReadElementPayload(type, back));
        fuzz::Check(again != nullptr && back.remaining == 0, "written record does not read back");
        fuzz::Check(Written(*again) == first, "record read back writes differently");
    }
    return budget.Verify("element records");
}

PELMARET_FUZZ_ENTRY(FuzzElementRecords)
