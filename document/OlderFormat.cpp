// Reading and converting the first generation's document files: the header
// words and their check, the paragraph breaks and the codec frames, each
// frame becoming an LP48 block.
#include "document/OlderFormat.h"

#include "document/BlQKTagParagr.h"
#include "document/BlQK_LP48.h"
#include "document/DefaultStyles.h"
#include "document/FileQK.h"
#include "document/IStatusBarServices.h"
#include "foundation/ByteStreams.h"
#include "platform/core/LittleEndian.h"

namespace {

using pel::Le16;

// The paragraph breaks of sub-version 2: the count, the frame indexes in
// file order and the terminator 0. False for a count above the limit, a
// short list or a terminator other than 0.
struct BreakList {
    u16 at[olderformat::kMaxBreaks] = {};
    u32 count = 0;

    bool Read(IRdStream& s) {
        u8 word[2];
        if (!s.Read(word, 2)) return false;
        count = Le16(word);
        if (count > olderformat::kMaxBreaks) return false;
        u8 bytes[2 * olderformat::kMaxBreaks];
        if (count != 0 && !s.Read(bytes, 2 * count)) return false;
        for (u32 i = 0; i < count; ++i) at[i] = Le16(bytes + 2 * i);
        return s.Read(word, 2) && Le16(word) == 0;
    }
};

}  // namespace

void FileQK::OpenOlderFormat(IRdStream& s) {
    u32 a = 0, b = 0;
    if (!olderformat::ReadHeaderWords(s, &a, &b)) {
        state = Damaged;
        return;
    }
    state = OldFormat;
    LoadFormat1(a, b, s);
}

bool FileQK::LoadFormat1(u32 a, u32 b, IRdStream& s) {
    BreakList breaks;
    switch (u16(a)) {
    case olderformat::kSubVersionPlain:
        break;
    case olderformat::kSubVersionWithBreaks:
        if (!breaks.Read(s)) {
            state = Damaged;
            return false;
        }
        break;
    default:
        state = Damaged;
        return false;
    }

    BlQK* end = last;
    const u16 style = defaultStyles ? defaultStyles->styleRef.index : u16(0);
    auto breakParagraph = [&] {
        InsertBefore(new BlQKTagParagrEnd, end);
        InsertBefore(new BlQKTagParagr(style), end);
    };
    BlQK* head = new BlQKTagParagr(style);
    InsertBefore(head, end);

    const u32 frames = b / olderformat::kFrameBytes;
    u32 nextBreak = 0;
    bool complete = true;
    for (u32 k = 0; k < frames; ++k) {
        for (; nextBreak < breaks.count && breaks.at[nextBreak] <= k; ++nextBreak) breakParagraph();
        BlQK_LP48* block = BlQK_LP48::ReadFrameOnly(s, this);
        if (!block) {
            // The whole frames before stay; the document is reported as
            // corrupted.
            state = OldFormatDamaged;
            complete = false;
            break;
        }
        InsertBefore(block, end);
        if (statusBar) statusBar->SetSizeAndTime(u32(Size()) + 8, u32(PlaySeconds()));
    }
    if (complete)
        for (; nextBreak < breaks.count; ++nextBreak) breakParagraph();
    InsertBefore(new BlQKTagParagrEnd, end);
    head->UpdateChainPositions();
    return true;
}
