// The controller's two properties dialogs: the paragraph style of the
// selected paragraphs, and a new or the caret's table.
#include <algorithm>

#include "app/ControllerA.h"
#include "app/DialogParagrPropert.h"
#include "app/DialogTablePropert.h"
#include "document/BlQKTagTable.h"
#include "document/DefaultStyles.h"
#include "document/StyleParagr.h"
#include "document/StyleRef.h"
#include "editing/ChangeParagrAgents.h"
#include "editing/FormattingEnds.h"
#include "foundation/Requirement.h"
#include "graphics/WindowClass.h"
#include "view/Scroll.h"

namespace {

// A dialog's loop dispatches every message of the thread, the main
// window's close among them: afterwards the controller acts only if it
// and its window are still there.
bool StillThere(ControllerA* controller, HWND owner) { return globalControllerA == controller && IsWindow(owner); }

}  // namespace

void ControllerA::ParagraphProperties() {
    if (!owner || !model)
        return;
    const HWND ownerHandle = owner->Handle();
    StyleParagr style;
    if (defaultStyles)
        style.Assign(defaultStyles->styleRef.GetParagrStyle());
    model->GetParagraphStyleAtCaret(style);
    DialogParagrPropert dialog(*owner, style);
    if (!StillThere(this, ownerHandle) || !dialog.Accepted())
        return;
    if (ChangeParagrAgentColl* agents = dialog.MakeAgents())
        model->ApplyParagraphChange(agents);
}

void ControllerA::TableInsert() {
    if (CaretInTableCell()) {
        TableProperties();
        return;
    }
    if (!owner || !model)
        return;
    const HWND ownerHandle = owner->Handle();
    TableProps props;
    if (defaultStyles)
        props = defaultStyles->tableProps;
    DialogTablePropert dialog(*owner, props, true);
    if (!StillThere(this, ownerHandle) || !dialog.Accepted())
        return;
    // A table has at least one column and one row.
    props.columns = std::max<i16>(props.columns, 1);
    props.rows = std::max<i16>(props.rows, 1);
    model->InsertNewTable(props);
}

void ControllerA::TableProperties() {
    const bool inCell = CaretInTableCell();
    Requirement(inCell, "CsTP0");
    const BlQKTagTable* table = inCell ? FormattingEnds::TableAt(model->caret) : nullptr;
    if (!table || !owner)
        return;
    const HWND ownerHandle = owner->Handle();
    TableProps props(table->props);
    DialogTablePropert dialog(*owner, props, false);
    if (!StillThere(this, ownerHandle) || !dialog.Accepted())
        return;
    model->ChangeTable(props);
}
