/*
 * Maps each element type byte to a payload reader in a 256-entry table built on first use.
 * ReadElementPayload dispatches through that table and records success or failure in the stream's
 * good byte.
 */
#include "document/ElementReaders.h"

#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQK_Image.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_MP3.h"
#include "document/BlQK_WordW.h"
#include "document/DefaultStyles.h"
#include "foundation/ByteStreams.h"

namespace {

template <class T>
BlQK* ReadNoPayload(IRdStream&) {
    return new T;
}

BlQK* ReadWord(IRdStream& s) { return BlQK_WordW::ReadPayload(&s); }
BlQK* ReadStylePost(IRdStream& s) { return BlQKTagStylePostA::ReadPayload(s); }

BlQK* ReadParagr(IRdStream& s) {
    // A new paragraph starts with the default style reference, or index 0 when there are no
    // defaults. The element is deleted if its payload fails to read.
    BlQKTagParagr* e = new BlQKTagParagr(defaultStyles ? defaultStyles->styleRef.index : u16(0));
    if (!e->ReadPayload(&s)) {
        delete e;
        return nullptr;
    }
    return e;
}

struct ReaderTable {
    ElementPayloadReader readers[256] = {};
    ReaderTable() {
        readers[BlQKType::kWord] = ReadWord;
        readers[BlQKType::kSpace] = ReadNoPayload<BlQKTagSpace>;
        readers[BlQKType::kFrame] = ReadNoPayload<BlQKTagFrame>;
        readers[BlQKType::kFrameEnd] = ReadNoPayload<BlQKTagFrameEnd>;
        readers[BlQKType::kParagr] = ReadParagr;
        readers[BlQKType::kParagrEnd] = ReadNoPayload<BlQKTagParagrEnd>;
        readers[BlQKType::kStylePost] = ReadStylePost;
        readers[BlQKType::kLp48] = BlQK_LP48::ReadPayload;
        readers[BlQKType::kMp3] = BlQK_MP3::ReadPayload;
        readers[BlQKType::kImage] = ReadImagePayload;
        // Each code from table through cell end gets the reader that TableTagReader returns for
        // that code.
        for (u32 type = BlQKType::kTable; type <= BlQKType::kCellEnd; ++type)
            readers[type] = TableTagReader(u8(type));
    }
};

ReaderTable& Table() {
    // Because the table is a function-local static, it is built on the first register or read
    // call, whatever the static initialisation order.
    static ReaderTable table;
    return table;
}

}  // namespace

void RegisterElementReader(u8 type, ElementPayloadReader reader) { Table().readers[type] = reader; }

BlQK* ReadElementPayload(u8 type, IRdStream& s) {
    ElementPayloadReader reader = Table().readers[type];
    BlQK* e = reader ? reader(s) : nullptr;
    s.good = e ? 1 : 0;
    return e;
}
