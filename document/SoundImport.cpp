// Opening an MP3 or WAV file as a document: a paragraph with the file's
// name, one paragraph per tag ("name  value"), then a paragraph of MP3 sound
// blocks, one per MPEG audio frame of the file. Everything goes before the
// chain's final frame end tag, so that the same import fills an empty shell
// or extends the current document; a failed import takes out again whatever
// it inserted.
#include "audio/AudioFileProbe.h"
#include "audio/CodecSet.h"
#include "audio/Mp3FrameHeader.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_MP3.h"
#include "document/DefaultStyles.h"
#include "document/ElementPainting.h"
#include "document/FileQK.h"
#include "document/IStatusBarServices.h"
#include "document/SoundDecoderLock.h"
#include "document/WaveFormatTable.h"
#include "foundation/FileStreams.h"
#include "foundation/Requirement.h"

namespace {

// Frames that decode to this many samples (both channels counted) or fewer
// carry no sound worth a block.
constexpr i32 kMinBlockSamples = 100;

u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }

// What the import inserted before the final frame end tag, so that a
// failure can take it out again and leave the chain as it was.
class InsertedRun {
public:
    InsertedRun(DataQK& doc, BlQK* end) : doc_(doc), end_(end), before_(end ? end->prev : doc.last) {}

    // Drops every element inserted since construction.
    void Remove() {
        BlQK* firstInserted = before_ ? before_->next : doc_.first;
        if (firstInserted && firstInserted != end_) doc_.DeleteRange(firstInserted, end_);
    }

private:
    DataQK& doc_;
    BlQK* end_;
    BlQK* before_;
};

// A paragraph tag and its end before `before`; the end tag is returned.
BlQK* InsertEmptyParagraph(DataQK& doc, BlQK* before) {
    doc.InsertBefore(new BlQKTagParagr(DefaultStyleRef()), before);
    BlQK* end = new BlQKTagParagrEnd;
    doc.InsertBefore(end, before);
    return end;
}

// The tags as "name  value" paragraphs before e, the paragraph that ends
// with e left empty.
void InsertTagParagraphs(DataQK& doc, const AudioFileInfo& info, const CharStyle& style, BlQK* e) {
    for (u32 i = 0; i < info.TagCount() && info.tags[i].name; ++i) {
        const AudioTag& tag = info.tags[i];
        doc.InsertAnsiTextBefore(tag.name, style, e);
        doc.InsertBefore(new BlQKTagSpace, e);
        doc.InsertBefore(new BlQKTagSpace, e);
        if (tag.value) doc.InsertAnsiTextBefore(tag.value, style, e);
        doc.InsertBefore(new BlQKTagParagrEnd, e);
        doc.InsertBefore(new BlQKTagParagr(DefaultStyleRef()), e);
        if (!tag.value) break;
    }
}

}  // namespace

FileState FileQK::ImportSound(FileBinRd& file, const StringA& fileName) {
    file.RewindFile();
    AudioFileInfo info(file);
    if (!info.probed || !info.format) return Damaged;
    // The sound of an import is always read as MPEG audio frames: a WAVE
    // file holding anything else (PCM above all), or claiming a rate MPEG
    // audio does not have, is refused before its bytes could be taken for
    // frames.
    if (info.kind == AudioFileInfo::kRiffWave && (info.format->Format()->wFormatTag != WAVE_FORMAT_MPEGLAYER3 ||
                                                  !IsMp3Frequency(info.format->Format()->nSamplesPerSec)))
        return Unsupported;
    if (!codecSet) {
        Requirement(false, "FQKiS0");
        return Damaged;
    }
    info.DumpTags();

    // The chain changes and sound blocks are built and freed while the
    // decoder is held: documentLock comes first (see SoundDecoderLock.h).
    DocumentLockScope document;
    Requirement(last && last->GetTypeCode() == BlQKType::kFrameEnd, "FQKiS1");
    BlQK* frameEnd = last;
    InsertedRun inserted(*this, frameEnd);
    static const CharStyle plain;
    const CharStyle& style = defaultStyles ? defaultStyles->styleRef.GetCharStyle() : plain;

    BlQK* nameEnd = InsertEmptyParagraph(*this, frameEnd);
    InsertAnsiTextBefore(fileName.Text(), style, nameEnd);
    BlQK* soundEnd = InsertEmptyParagraph(*this, frameEnd);
    InsertTagParagraphs(*this, info, style, soundEnd);

    CriticalSectionGuard decoder(SoundDecoderLock());
    InterfDataStream* data = &file;
    if (!codecSet->Mp3Decoder()->OpenStream(data)) {
        inserted.Remove();
        return Damaged;
    }
    const u32 rate = info.format->Format()->nSamplesPerSec;
    const u8 formatIndex = EnsureWaveFormatTable()->FindOrAdd(WaveFormatRecord(1, 2, rate, 4 * rate, 4, 16, 0));
    if (formatIndex == WaveFormatTable::kNoIndex) {
        inserted.Remove();
        return Unsupported;
    }

    const u64 fileSize = u64(file.Size64());
    for (;;) {
        const u64 from = file.Position();
        BlQK_MP3* block = BlQK_MP3::FromNextFrame(data, formatIndex, this);
        if (!block) {
            // A frame that gave no sound is passed over; only the end of the
            // frames ends the import.
            const u64 at = file.Position();
            if (at == from || at >= fileSize) break;
            continue;
        }
        if (block->GetSampleCount() <= kMinBlockSamples) {
            delete block;
            continue;
        }
        InsertBefore(block, soundEnd);
        if (statusBar) statusBar->SetSizeAndTimeThrottled(u32(Size()) + 8, u32(PlaySeconds()));
    }

    if (first) first->UpdateChainPositions();
    if (statusBar) statusBar->SetSizeAndTime(u32(Size()) + 8, u32(PlaySeconds()));
    RefreshTitle();
    return Loaded;
}
