// The main window's drop target: it takes the editor's own format or CF_TEXT
// (never CF_UNICODETEXT alone) from any source, asks the frame under the
// pointer whether it takes a drop there and hands the drop to it. A drop
// that inserted nothing answers DROPEFFECT_NONE, so that the source keeps
// its data.
#pragma once

#include <atomic>

#include "editing/FormatEtc.h"
#include "view/IDragDropTarg.h"
#include "win/ole.h"

class SelectionTracker;

class COMDropTargetDQK : public IDropTarget {
public:
    // Kinds of data accepted.
    static constexpr u8 kNone = 0;
    static constexpr u8 kOwn = 1;
    static constexpr u8 kText = 2;

    // Count 0: the creator takes the first reference (the workbench locks
    // it with CoLockObjectExternal and registers it with RegisterDragDrop).
    COMDropTargetDQK(HWND window, IDragDropTarg* target);
    virtual ~COMDropTargetDQK();
    COMDropTargetDQK(const COMDropTargetDQK&) = delete;
    COMDropTargetDQK& operator=(const COMDropTargetDQK&) = delete;

    // With Ctrl a copy when the source allows one, else none; without it a
    // move when allowed, else a copy when allowed, else none.
    static void ChooseEffect(DWORD* effect, DWORD keyState);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    u8 Kind() const { return kind_; }

private:
    // Whether the frames take a drop at the screen point; the client point
    // goes to *client.
    bool CanDropAt(POINTL point, POINT* client);
    void Forget();

    std::atomic<u32> refs_{0};
    u8 kind_ = kNone;
    FormatEtc work_;
    IDataObject* data_ = nullptr;  // kept since DragEnter, with a reference
    HWND window_;
    IDragDropTarg* target_;
};

// Whether the data dropped is the selection being dragged in this document:
// its GetDataHere writes the selection's drag identity and the signature.
// Data of another process, of another selection or without GetDataHere is
// not.
bool DataIsDraggedSelection(IDataObject* data, const SelectionTracker& tracker);
