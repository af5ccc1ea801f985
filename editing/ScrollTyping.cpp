// The view model's typing entry points: a typed byte in the ANSI code page
// becomes one UTF-16 unit (a character the code page lacks comes as its
// unit already), inserted at the caret as one command, in the tool bar's
// style when a character style was chosen without a selection; Enter
// breaks the paragraph at the caret.
#include "editing/CommandPutUChar.h"
#include "editing/CommandPutUCharNewFont.h"
#include "editing/CommandPutaParagr.h"
#include "editing/ICommandContext.h"
#include "view/Scroll.h"
#include "win/kernel.h"

void Scroll::TypeCharacter(u8 character) {
    const char byte = char(character);
    WCHAR unit = 0;
    if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1) != 1) {
        StopTransport();
        return;
    }
    TypeUnit(unit);
}

void Scroll::TypeUnit(u32 unit) {
    StopTransport();
    ICommandContext* context = globalController;
    if (!context || !caret.IsSeated())
        return;
    const u32 ordinal = caret.Ordinal();
    if (pendingStyle) {
        pendingStyle = 0;
        context->ExecuteCommand(new CommandPutUCharNewFont(unit, ordinal));
        UpdateStyleIndicator();
    } else {
        context->ExecuteCommand(new CommandPutUChar(unit, ordinal));
    }
}

bool Scroll::InsertParagraphBreak() {
    StopTransport();
    ICommandContext* context = globalController;
    if (!context || !caret.IsSeated())
        return false;
    return context->ExecuteCommand(new CommandPutaParagr(caret.Ordinal()));
}
