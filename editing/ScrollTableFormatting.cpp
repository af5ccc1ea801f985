// The formatting entry points that end in the insertion and table
// commands: the wave zooms without a selection, the table properties, and
// the host operation behind the border drag.
#include "document/BlQKTagTable.h"
#include "editing/CommandMoveTableVertBorder.h"
#include "editing/CommandChangeTable.h"
#include "editing/CommandPutStylePostsToChangeSoundStyle.h"
#include "editing/FormattingEnds.h"
#include "editing/ICommandContext.h"
#include "editing/IToolBarValues.h"
#include "editing/StyleChangeAgents.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"

namespace {

// Over the selection (not widened over style posts) the one zoom; without
// one, both zooms of the tool bar as style posts at the caret.
template <class Make>
void WaveZoomAction(Scroll& m, Make make) {
    if (m.host)
        m.host->StopTransport();
    ICommandContext* context = globalController;
    if (!context || !globalToolBar)
        return;
    if (m.selection.IsActive()) {
        m.MakeChangeStyleCommand(make());
        return;
    }
    context->ExecuteCommand(new CommandPutStylePostsToChangeSoundStyle(u8(globalToolBar->GetWaveDimHorizIndex()),
                                                                       u8(globalToolBar->GetWaveDimVertIndex())));
}

}  // namespace

void Scroll::SetSoundZoomHoriz() {
    WaveZoomAction(*this, [] { return new StyleChangeAgentLgWaveDimHoriz(i8(globalToolBar->GetWaveDimHorizIndex())); });
}

void Scroll::SetSoundZoomVert() {
    WaveZoomAction(*this, [] { return new StyleChangeAgentLgWaveDimVert(i8(globalToolBar->GetWaveDimVertIndex())); });
}

bool Scroll::ChangeTable(const TableProps& props) {
    StopTransport();
    ICommandContext* context = globalController;
    const BlQKTagTable* table = caret.IsSeated() ? FormattingEnds::TableAt(caret) : nullptr;
    if (!context || !table)
        return false;
    if (table->props.Equals(props))
        return true;
    return context->ExecuteCommand(new CommandChangeTable(props, caret.Ordinal()));
}

void ICommandContext::MoveTableVertBorder(i32 dx) {
    StopTransport();
    Scroll* model = GetViewModel();
    if (!model)
        return;
    const u32 pressed = model->hitPosition.IsSeated() ? model->hitPosition.Ordinal() : 0;
    const u32 caret = model->caret.IsSeated() ? model->caret.Ordinal() : 0;
    ExecuteCommand(new CommandMoveTableVertBorder(dx, pressed, caret));
}
