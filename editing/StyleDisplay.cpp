#include "editing/StyleDisplay.h"

#include "document/BlQK.h"
#include "view/IScrSel.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"

void ShowStyleOfCaretOrSelection(Scroll& model) {
    if (!model.host || !model.caret.IsSeated())
        return;
    const IScrSel* current = model.selection.selection.Current();
    if (!model.selection.IsActive() || !current) {
        model.UpdateStyleIndicator();
        return;
    }
    Scroll_Iter at(current->Begin());
    while (at.Element() && !at.Element()->IsContent())
        if (!at.NextElement())
            break;
    model.host->ShowStyle(at.Element(), at.CurrentStyle(), at.CurrentParagraphStyle());
}
