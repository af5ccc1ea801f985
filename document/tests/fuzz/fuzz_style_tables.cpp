// The style tables of a stored body over arbitrary bytes: whatever a read
// accepts writes back in exactly its serialised size, and that form reads
// again and writes the same bytes; a refused read leaves tables that can be
// written and cleared.
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/StyleTables.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/FuzzHarness.h"

namespace {

std::vector<u8> Written(const StyleTables& tables) {
    std::vector<u8> bytes(tables.SerializedSize());
    FileBinWrMem out(bytes.data(), static_cast<u32>(bytes.size()));
    fuzz::Check(tables.Write(out) && out.remaining == 0, "tables do not write in their serialised size");
    return bytes;
}

}  // namespace

int FuzzStyleTables(const uint8_t* data, size_t size) {
    static const bool headless = setenv("PELMARET_DISPLAY", "headless", 0) == 0;
    (void)headless;
    // Each of the seven pools may take a table of 65535 record pointers from
    // its two-byte count; the records themselves come from the bytes.
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 256, 7 * 65536 * sizeof(void*) + 1024 * 1024));
    auto tables = std::make_unique<StyleTables>();
    FileBinRdMem in(data, static_cast<u32>(size));
    const bool read = tables->Read(in);
    const std::vector<u8> first = Written(*tables);
    if (read) {
        auto again = std::make_unique<StyleTables>();
        FileBinRdMem back(first.data(), static_cast<u32>(first.size()));
        fuzz::Check(again->Read(back) && back.remaining == 0, "written tables do not read back");
        fuzz::Check(Written(*again) == first, "tables read back write differently");
    }
    tables->Clear();
    return budget.Verify("style tables");
}

PELMARET_FUZZ_ENTRY(FuzzStyleTables)
