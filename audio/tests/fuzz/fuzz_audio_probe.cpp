// The audio-file probe over an arbitrary file: it recognises at most one kind,
// leaves the stream of a file it accepts at a data position inside the file, keeps well-formed tag
// texts, and allocates nothing the file cannot justify. The stored wave
// format record is read from the same bytes too.
#include <cstring>
#include <memory>
#include <vector>

#include "audio/tests/MemoryFile.h"
#include "audio/AudioFileProbe.h"
#include "audio/WaveFormatRecord.h"
#include "foundation/testsupport/FuzzHarness.h"

int FuzzAudioProbe(const uint8_t* data, size_t size) {
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 4, 64 * 1024));
    {
        MemoryFile file(std::vector<u8>(data, data + size));
        AudioFileInfo info(file);
        fuzz::Check(info.kind <= AudioFileInfo::kRiffWave, "unknown kind");
        fuzz::Check(!info.probed || info.kind != AudioFileInfo::kNothing, "probed without a kind");
        if (info.probed) {
            fuzz::Check(info.dataPosition <= size, "data position past the end of the file");
            fuzz::Check(file.Position() == info.dataPosition, "stream not left at the data position");
        }
        for (u32 i = 0; i < info.TagCount(); ++i) {
            fuzz::Check(info.tags[i].name && info.tags[i].value, "a tag without its texts");
            fuzz::Check(std::strlen(info.tags[i].name) < 256 && std::strlen(info.tags[i].value) <= size,
                        "a tag text longer than the file");
        }
        if (info.TagCount()) fuzz::Check(!info.tags[info.TagCount()].name, "tag array not ended");
    }
    {
        FileBinRdMem in(data, static_cast<u32>(size));
        std::unique_ptr<WaveFormatRecord> format(WaveFormatRecord::Read(in));
        fuzz::Check(!format || size >= WaveFormatRecord::kStoredSize, "a format record from too few bytes");
    }
    return budget.Verify("audio-file probe");
}

PELMARET_FUZZ_ENTRY(FuzzAudioProbe)
