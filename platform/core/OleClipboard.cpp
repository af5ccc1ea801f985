// The OLE clipboard over the display's clipboard: this program's data
// object is kept while it is on the clipboard and served to other programs
// by the backend; another program's content is read through a data object
// that fetches when asked.
#include "platform/core/DataTransfer.h"
#include "platform/core/DisplayBackend.h"

namespace pel {
namespace {

IDataObject* content = nullptr;  // one reference while on the clipboard

void Drop() {
    IDataObject* old = content;
    content = nullptr;
    if (old)
        old->Release();
}

}  // namespace

IDataObject* ClipboardContent() { return content; }

void ClipboardLost() { Drop(); }

void GiveUpClipboard() {
    if (!content)
        return;
    Drop();
    Backend().ClipboardOffered(false);
}

}  // namespace pel

using namespace pel;

HRESULT OleSetClipboard(IDataObject* data) {
    if (!OleStarted())
        return CO_E_NOTINITIALIZED;
    if (!data) {
        bool had = content != nullptr;
        Drop();
        if (had)
            Backend().ClipboardOffered(false);
        return S_OK;
    }
    data->AddRef();
    IDataObject* old = content;
    content = data;
    if (old)
        old->Release();
    if (!Backend().ClipboardOffered(true)) {
        Drop();
        return CLIPBRD_E_CANT_OPEN;
    }
    return S_OK;
}

HRESULT OleGetClipboard(IDataObject** data) {
    if (!data)
        return E_INVALIDARG;
    *data = nullptr;
    if (!OleStarted())
        return CO_E_NOTINITIALIZED;
    if (content) {
        content->AddRef();
        *data = content;
        return S_OK;
    }
    *data = NewForeignDataObject(Backend().ForeignClipboard());
    return S_OK;
}
