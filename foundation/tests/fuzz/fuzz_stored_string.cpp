// The stored 8-bit string and its counted length, read back to back from
// arbitrary bytes: reading, skipping and creating must agree on how many bytes
// each string takes, a string read must write back and read again to the same
// text, and a stored length the bytes cannot deliver must not be allocated.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/ByteStreams.h"
#include "foundation/CountedLength.h"
#include "foundation/StringA.h"
#include "foundation/testsupport/FuzzHarness.h"

int FuzzStoredString(const uint8_t* data, size_t size) {
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 4, 256 * 1024));
    const u32 n = static_cast<u32>(size);

    FileBinRdMem reading(data, n);
    FileBinRdMem skipping(data, n);
    FileBinRdMem creating(data, n);
    for (;;) {
        StringA text(0u);
        const bool read = text.Read(reading);
        const bool skipped = StringA::SkipInStream(skipping);
        std::unique_ptr<StringA> created(StringA::CreateFromStream(creating));
        fuzz::Check(read == skipped && read == (created != nullptr), "read, skip and create disagree");
        if (!read) {
            fuzz::Check(text.Length() == 0 && text.Text() != nullptr && text.Text()[0] == 0,
                        "a failed read leaves text behind");
            break;
        }
        fuzz::Check(reading.remaining == skipping.remaining && reading.remaining == creating.remaining,
                    "read, skip and create take different byte counts");
        fuzz::Check(created->Length() == text.Length() &&
                        std::memcmp(created->Text(), text.Text(), text.Length()) == 0,
                    "create and read give different texts");
        fuzz::Check(text.Text()[text.Length()] == 0, "stored text not terminated");

        std::vector<u8> stored(text.StreamSize());
        FileBinWrMem out(stored.data(), static_cast<u32>(stored.size()));
        fuzz::Check(text.Write(out) && out.remaining == 0, "a read string does not write back in its size");
        FileBinRdMem again(stored.data(), static_cast<u32>(stored.size()));
        StringA back(0u);
        fuzz::Check(back.Read(again) && again.remaining == 0 && back.Length() == text.Length() &&
                        std::memcmp(back.Text(), text.Text(), text.Length()) == 0,
                    "a written string reads back differently");
    }

    // The counted lengths alone, and raw buffers of those lengths.
    FileBinRdMem lengths(data, n);
    u32 length = 0;
    while (CountedLength::Read(lengths, &length)) {
        const u32 before = lengths.remaining;
        void* buffer = ReadIntoNewBuffer(lengths, length, 2);
        fuzz::Check((buffer != nullptr) == (length <= before), "buffer read wrong for the bytes present");
        if (!buffer) break;
        fuzz::Check(std::memcmp(buffer, data + (n - before), length) == 0, "buffer holds other bytes");
        std::free(buffer);
    }
    return budget.Verify("stored string");
}

PELMARET_FUZZ_ENTRY(FuzzStoredString)
