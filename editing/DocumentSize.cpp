/*
 * Adds the document's fingerprint to its view model's kept layout signature, taking 0 for a null
 * part.
 */
#include "editing/DocumentSize.h"

#include "document/DataQK.h"
#include "view/Scroll.h"

u32 ComputeDocumentSize(const DataQK* document, const Scroll* model) {
    const u32 content = document ? document->GetFingerprint() : 0;
    const u32 layout = model ? model->KeptLayoutSignature() : 0;
    return content + layout;
}
