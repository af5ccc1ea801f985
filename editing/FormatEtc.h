// The format descriptor of the clipboard and of drags: an OLE FORMATETC for
// an HGLOBAL medium of the content aspect, any index, no target device; and
// the figures of the editor's own clipboard block.
#pragma once

#include "win/ole.h"

// The editor's own format: a number in the system's private range, used as
// it is, never registered.
constexpr CLIPFORMAT kOwnClipboardFormat = 523;
// The own block's header: the signature (bytes 11 11 22 22), the version
// byte and the length of the whole block.
constexpr u32 kClipboardSignature = 0x22221111;
constexpr u8 kClipboardVersion = 4;
constexpr u32 kClipboardHeaderSize = 9;
// The drag identity record GetDataHere writes: the 8-byte identity and the
// signature.
constexpr u32 kDragIdentitySize = 12;

struct FormatEtc : FORMATETC {
    // The own format.
    FormatEtc() { SetOwnFormat(); }
    void SetOwnFormat() { Set(kOwnClipboardFormat); }
    void SetUnicodeText() { Set(CF_UNICODETEXT); }
    void SetText() { Set(CF_TEXT); }

private:
    void Set(CLIPFORMAT format) {
        cfFormat = format;
        ptd = nullptr;
        dwAspect = DVASPECT_CONTENT;
        lindex = -1;
        tymed = TYMED_HGLOBAL;
    }
};
