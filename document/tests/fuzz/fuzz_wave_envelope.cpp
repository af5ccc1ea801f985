// Wave envelopes over arbitrary bytes, read one after another as a body
// stores them. A read envelope writes in exactly its stored size, and that
// form reads back and writes the same bytes; a failed read leaves no points
// and level none. Every level a read envelope may take then keeps the
// points within the arrays it holds.
#include <memory>
#include <vector>

#include "document/WaveEnvelope.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/FuzzHarness.h"

namespace {

std::vector<u8> Written(const WaveEnvelope& envelope) {
    std::vector<u8> bytes(static_cast<size_t>(envelope.StoredSize()));
    FileBinWrMem out(bytes.data(), static_cast<u32>(bytes.size()));
    fuzz::Check(envelope.Write(out) && out.remaining == 0, "envelope does not write in its stored size");
    return bytes;
}

}  // namespace

int FuzzWaveEnvelope(const uint8_t* data, size_t size) {
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 64, 64 * 1024));
    FileBinRdMem in(data, static_cast<u32>(size));
    while (in.remaining > 0) {
        auto envelope = std::make_unique<WaveEnvelope>(nullptr);
        const u32 before = in.remaining;
        if (!envelope->Read(in)) {
            fuzz::Check(envelope->level == WaveEnvelope::kNoLevel && envelope->Points() == 0,
                        "a failed read left points");
            break;
        }
        const std::vector<u8> first = Written(*envelope);
        fuzz::Check(first.size() == before - in.remaining, "envelope written in another size than read");
        auto again = std::make_unique<WaveEnvelope>(nullptr);
        FileBinRdMem back(first.data(), static_cast<u32>(first.size()));
        fuzz::Check(again->Read(back) && back.remaining == 0, "written envelope does not read back");
        fuzz::Check(Written(*again) == first, "envelope read back writes differently");
        fuzz::Check(envelope->count == 0 || envelope->base != nullptr, "points counted without an array");
    }
    return budget.Verify("wave envelope");
}

PELMARET_FUZZ_ENTRY(FuzzWaveEnvelope)
