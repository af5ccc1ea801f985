// Paste and the insertion of a data object's content at the caret, which
// drops from other programs and documents share.
#include <memory>

#include "editing/ClipboardFragment.h"
#include "editing/CommandInsertExtern.h"
#include "editing/CommandInsertExternTAsSubTable.h"
#include "editing/ICommandContext.h"
#include "view/Scroll.h"

bool Scroll::PasteFromClipboard() {
    StopTransport();
    IDataObject* clipboard = nullptr;
    if (OleGetClipboard(&clipboard) != S_OK || !clipboard)
        return false;
    HideCaret();
    const bool inserted = InsertDataObject(clipboard);
    clipboard->Release();
    return inserted;
}

bool Scroll::InsertDataObject(IDataObject* data) {
    ICommandContext* context = globalController;
    ClipboardRead read;
    if (context && caret.IsSeated())
        read = ReadDataObjectFragment(data);
    if (read.outcome != ClipboardRead::kFragment || !read.fragment) {
        ShowCaret();
        return false;
    }
    const u32 ordinal = caret.Ordinal();
    ICommand* command = nullptr;
    if (!read.cellsRead || !caret.InTable())
        command = new CommandInsertExtern(read.fragment.get(), ordinal);
    else if (FragmentIsWholeTable(*read.fragment))
        command = new CommandInsertExternTAsSubTable(read.fragment.get(), ordinal);
    if (!command) {
        ShowCaret();
        return false;
    }
    // A kept command owns the fragment; a refused one leaves it here.
    if (!context->ExecuteCommand(command)) {
        ShowCaret();
        return false;
    }
    read.fragment.release();
    return true;
}
