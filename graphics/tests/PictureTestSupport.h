// Loading picture files through the platform's OLE picture calls, for the
// picture tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/testsupport/TempDir.h"
#include "win/ole.h"

inline std::string PictureFixture(const std::string& name) {
    const char* dir = std::getenv("PELMARET_TEST_DATA");
    std::string bytes = ReadWholeFile(std::string(dir ? dir : "data") + "/" + name);
    EXPECT_FALSE(bytes.empty()) << "missing fixture " << name;
    return bytes;
}

// A stream over a new global block holding the bytes, positioned at 0.
inline IStream* StreamOver(const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* s = nullptr;
    if (CreateStreamOnHGlobal(block, TRUE, &s) != S_OK) {
        GlobalFree(block);
        return nullptr;
    }
    return s;
}

// OleLoadPicture over the bytes; the picture (or null) goes to *out.
inline HRESULT LoadPictureBytes(const std::string& bytes, IPicture** out) {
    *out = nullptr;
    IStream* s = StreamOver(bytes);
    if (!s)
        return E_OUTOFMEMORY;
    HRESULT hr = OleLoadPicture(s, static_cast<LONG>(bytes.size()), TRUE, IID_IPicture, reinterpret_cast<void**>(out));
    s->Release();
    return hr;
}
