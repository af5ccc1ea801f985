// The wave-format table of a stored body over arbitrary bytes: whatever a
// read accepts writes back in exactly its serialised size, that form reads
// again and writes the same bytes, and its entries intern into a table of
// the process's kind, with every index mapped to an entry there. A refused
// read leaves a table that still writes and resets.
#include <memory>
#include <vector>

#include "document/WaveFormatTable.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/FuzzHarness.h"

namespace {

std::vector<u8> Written(const WaveFormatTable& table) {
    std::vector<u8> bytes(static_cast<size_t>(table.SerializedSize()));
    FileBinWrMem out(bytes.data(), static_cast<u32>(bytes.size()));
    fuzz::Check(table.Write(out) && out.remaining == 0, "table does not write in its serialised size");
    return bytes;
}

}  // namespace

int FuzzWaveFormatTable(const uint8_t* data, size_t size) {
    // 255 entry pointers and records of a few dozen bytes each.
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 64, 64 * 1024));
    {
        auto table = std::make_unique<WaveFormatTable>();
        FileBinRdMem in(data, static_cast<u32>(size));
        const bool read = table->Read(in);
        const std::vector<u8> first = Written(*table);
        if (read) {
            auto again = std::make_unique<WaveFormatTable>();
            FileBinRdMem back(first.data(), static_cast<u32>(first.size()));
            fuzz::Check(again->Read(back) && back.remaining == 0, "written table does not read back");
            fuzz::Check(Written(*again) == first, "table read back writes differently");
            auto target = std::make_unique<WaveFormatTable>();
            WaveFormatIndexMap map(*target, *table);
            fuzz::Check(map.Count() == table->Count(), "map does not cover the table");
            for (i32 i = 0; i < map.Count(); ++i)
                fuzz::Check(map.Map(static_cast<u8>(i)) < target->Count(), "index mapped outside the target");
            fuzz::Check(map.Complete() || target->Count() == WaveFormatTable::kMaxEntries,
                        "incomplete map into a table with room");
        }
        table->Reset();
        fuzz::Check(table->Count() == 1, "reset table does not hold the default format alone");
    }
    return budget.Verify("wave-format table");
}

PELMARET_FUZZ_ENTRY(FuzzWaveFormatTable)
