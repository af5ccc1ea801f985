#include "editing/DocumentSize.h"

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "view/Scroll.h"

namespace {

struct ContentFingerprintMemo {
    const DataQK* document = nullptr;
    const BlQK* first = nullptr;
    const BlQK* last = nullptr;
    i32 size = 0;
    u32 durationChecksum = 0;
    u32 lastPosition = 0;
    u32 value = 0;
    bool valid = false;

    void Take(const DataQK* d, u32 fingerprint) {
        document = d;
        first = d->first;
        last = d->last;
        size = d->Size();
        durationChecksum = d->Duration().Checksum();
        lastPosition = d->last ? d->last->position : 0;
        value = fingerprint;
        valid = true;
    }
    bool Matches(const DataQK* d) const {
        return valid && document == d && first == d->first && last == d->last && size == d->Size() &&
               durationChecksum == d->Duration().Checksum() && lastPosition == (d->last ? d->last->position : 0);
    }
};

// Only the GUI thread changes documents and asks their size.
ContentFingerprintMemo memo;

}  // namespace

void RememberContentFingerprint(const DataQK* document, u32 fingerprint) {
    if (document)
        memo.Take(document, fingerprint);
}

void ForgetContentFingerprint() { memo.valid = false; }

u32 ComputeDocumentSize(const DataQK* document, const Scroll* model) {
    u32 content = 0;
    if (document) {
        if (!memo.Matches(document))
            memo.Take(document, document->GetFingerprint());
        content = memo.value;
    }
    const u32 layout = model ? model->LayoutSignature() : 0;
    return content + layout;
}
