// The view model's formatting entry points: the tool bar's character
// styles, the paragraph changes of the tool bar and the paragraph dialog,
// and the selection put back after a character style change.
#include "document/BlQKTagParagr.h"
#include "document/CharStyle.h"
#include "document/FontDescr.h"
#include "document/StyleParagr.h"
#include "document/StyleTables.h"
#include "editing/ChangeParagrAgents.h"
#include "editing/CommandChangeParagr.h"
#include "editing/CommandChangeStyle.h"
#include "editing/ICommandContext.h"
#include "editing/IToolBarValues.h"
#include "editing/SelectionCase.h"
#include "editing/StyleChangeAgents.h"
#include "document/ElementPainting.h"
#include "foundation/StringA.h"
#include "view/IScrSel.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"

namespace {

// The font of the caret's style; null when the caret is not seated.
const FontDescr* CaretFont(const Scroll& m) {
    // This is null when the caret is not seated or has no current style.
    const CharStyle* s = m.caret.IsSeated() ? m.caret.CurrentStyle() : nullptr;
    return s ? &s->font.GetFontDescr() : nullptr;
}

const CharStyle* CaretStyle(const Scroll& m) { return m.caret.IsSeated() ? m.caret.CurrentStyle() : nullptr; }

}  // namespace

// ---- character styles

namespace {

// With a selection: widened over the style posts around it, then the agent
// `make` builds goes over it. Without one: the pending flag is set when
// `differs` says the caret's style lacks the value. `make` runs only with
// a selection.
template <class Differs, class Make>
void CharacterAction(Scroll& m, Differs differs, Make make) {
    if (m.host)
        m.host->StopTransport();
    // Without a selection no command is built. pendingStyle is raised only when the caret's style
    // lacks the value, and TypeUnit later clears it and types through CommandPutUCharNewFont.
    if (!m.selection.IsActive()) {
        if (differs())
            m.pendingStyle = 1;
        return;
    }
    // The selection is widened before the command is built, so the change covers the style posts
    // at its ends.
    m.selection.WidenOverStylePosts();
    m.MakeChangeStyleCommand(make());
}

template <class Make>
void FontFlagAction(Scroll& m, u8 (FontDescr::*flag)() const, u8 value, Make make) {
    CharacterAction(
        m,
        [&] {
            const FontDescr* font = CaretFont(m);
            // Flags are compared as on or off, not by value. For example, Bold returning 2 against
            // value 1 counts as equal, so no pending style is set.
            return font && (((font->*flag)() != 0) != (value != 0));
        },
        make);
}

}  // namespace

void Scroll::SetFontFamily() {
    if (!globalToolBar)
        return;
    const StringA& family = globalToolBar->GetFontFamilyText();
    CharacterAction(
        *this,
        [&] {
            const FontDescr* font = CaretFont(*this);
            // The family differs when the caret font's name does not equal the tool bar's text,
            // compared through Equals.
            return font && !font->GetFamilyName().Equals(family.Text());
        },
        // The name is entered in the style tables only when it is applied.
        [&] { return new StyleChangeAgentFont_StringA(globalStyleTables->names.FindOrAdd(family)); });
}

void Scroll::SetFontHeight() {
    if (!globalToolBar)
        return;
    const i32 points = globalToolBar->GetFontHeight();
    // The list's text as a number: nothing below 1 point or beyond 16 bits.
    if (points < 1 || points > 0xFFFF)
        return;
    CharacterAction(
        *this,
        [&] {
            const FontDescr* font = CaretFont(*this);
            return font && font->Height() != points;
        },
        [&] { return new StyleChangeAgentFont_Height(u16(points)); });
}

void Scroll::SetTextColour() {
    if (!globalToolBar)
        return;
    const u16 colour = globalToolBar->GetTextColour();
    CharacterAction(
        *this,
        [&] {
            const CharStyle* s = CaretStyle(*this);
            // Colours are compared as raw u16 values, both for text here and for background in
            // SetTextBackgroundColour.
            return s && s->textColour.value != colour;
        },
        [&] { return new StyleChangeAgentColorTxt(colour); });
}

void Scroll::SetTextBackgroundColour() {
    if (!globalToolBar)
        return;
    const u16 colour = globalToolBar->GetBackgroundColour();
    CharacterAction(
        *this,
        [&] {
            const CharStyle* s = CaretStyle(*this);
            return s && s->textBackground.value != colour;
        },
        [&] { return new StyleChangeAgentColorTxtBgnd(colour); });
}

void Scroll::SetBoldOn() {
    // Each On/Off pair shares FontFlagAction and differs only in the flag getter, the wanted value
    // and the agent built.
    FontFlagAction(*this, &FontDescr::Bold, 1, [] { return new StyleChangeAgentFont_Bold(1); });
}
void Scroll::SetBoldOff() {
    FontFlagAction(*this, &FontDescr::Bold, 0, [] { return new StyleChangeAgentFont_Bold(0); });
}
void Scroll::SetItalicOn() {
    FontFlagAction(*this, &FontDescr::Italic, 1, [] { return new StyleChangeAgentFont_Italic(1); });
}
void Scroll::SetItalicOff() {
    FontFlagAction(*this, &FontDescr::Italic, 0, [] { return new StyleChangeAgentFont_Italic(0); });
}
void Scroll::SetUnderlineOn() {
    FontFlagAction(*this, &FontDescr::Underline, 1, [] { return new StyleChangeAgentFont_Underl(1); });
}
void Scroll::SetUnderlineOff() {
    FontFlagAction(*this, &FontDescr::Underline, 0, [] { return new StyleChangeAgentFont_Underl(0); });
}

// This method owns `agent`. It is deleted when there is no controller or the selection case is
// kNone. Otherwise it goes into the command, and ExecuteCommand's result is not looked at.
void Scroll::MakeChangeStyleCommand(StyleChangeAgent* agent) {
    ICommandContext* context = globalController;
    if (!context) {
        delete agent;
        return;
    }
    ICommand* command = nullptr;
    switch (ChooseSelectionCase(*this)) {
    case SelectionCase::kNone:
        break;
    case SelectionCase::kSubtableData:
        command = new CommandChangeStyleSubtableData(selection, agent);
        break;
    case SelectionCase::kCompoundTableOtherTable:
        command = new CommandChangeStyleCompoundTableOtherTableInterv(selection, agent);
        break;
    case SelectionCase::kCompoundTableTop:
        command = new CommandChangeStyleCompoundTableTopInterv(selection, agent);
        break;
    case SelectionCase::kCompoundTopTable:
        command = new CommandChangeStyleCompoundTopTableInterv(selection, agent);
        break;
    case SelectionCase::kCompoundTopTopOrSimple:
        command = new CommandChangeStyleCompoundTopTopOrSimpleInterv(selection, agent);
        break;
    case SelectionCase::kSimpleInACell:
        command = new CommandChangeStyleSimpleIntervInACell(selection, agent);
        break;
    }
    if (!command) {
        delete agent;
        return;
    }
    context->ExecuteCommand(command);
}

// ---- paragraphs

void Scroll::ApplyParagraphChange(ChangeParagrAgent* agent) {
    // `agent` is owned here as in MakeChangeStyleCommand. It is deleted on a missing controller,
    // an unseated caret or kNone, and otherwise handed to the command.
    StopTransport();
    ICommandContext* context = globalController;
    if (!context || !caret.IsSeated()) {
        delete agent;
        return;
    }
    ICommand* command = nullptr;
    if (!selection.IsActive()) {
        // Without a selection, the range is the caret's ordinal at both ends. A caret at 120, for
        // example, gives 120..120.
        const u32 at = caret.Ordinal();
        command = new CommandChangeParagrMult(agent, at, at);
    } else {
        switch (ChooseSelectionCase(*this)) {
        case SelectionCase::kNone:
            break;
        case SelectionCase::kSubtableData:
            command = new CommandChangeParagrSubtableData(selection, agent);
            break;
        case SelectionCase::kCompoundTableOtherTable:
            command = new CommandChangeParagrCompoundTableOtherTableInterv(selection, agent);
            break;
        case SelectionCase::kCompoundTableTop:
            command = new CommandChangeParagrCompoundTableTopInterv(selection, agent);
            break;
        case SelectionCase::kCompoundTopTable:
            command = new CommandChangeParagrCompoundTopTableInterv(selection, agent);
            break;
        case SelectionCase::kCompoundTopTopOrSimple:
        // These two cases share one command that takes the selection's ordinal range, rather than
        // a command built from the selection.
        case SelectionCase::kSimpleInACell: {
            u32 begin = 0, end = 0;
            selection.selection.RangeOrdinals(begin, end);
            command = new CommandChangeParagrMult(agent, begin, end);
            break;
        }
        }
    }
    if (!command) {
        delete agent;
        return;
    }
    context->ExecuteCommand(command);
}

void Scroll::SetParagraphAlignment() {
    StopTransport();
    ICommandContext* context = globalController;
    u8 alignment = 0;
    if (!context || !context->ChosenParagraphAlignment(&alignment))
        return;
    // Without a selection, nothing changes when the caret's paragraph already has the chosen
    // alignment or has no style. With a selection, the change always goes ahead.
    if (!selection.IsActive()) {
        const StyleParagr* current = caret.IsSeated() ? caret.CurrentParagraphStyle() : nullptr;
        if (!current || current->Align() == alignment)
            return;
    }
    ApplyParagraphChange(new ChangeParagrAgent_Align4(alignment));
}

// ---- the selection after a character style change

void Scroll::ReselectRange(u32 a, u32 b) {
    // The whole reselection runs under the document lock. An empty line list leaves everything as
    // it was.
    DocumentLockScope lock;
    if (!lines.first)
        return;
    if (selection.IsActive())
        ClearSelection();
    // The caret is set to the start of the document before moving to ordinal `a`, so SetToOrdinal
    // starts from a known place.
    caret.SetToDocumentStart(this);
    caret.SetToOrdinal(a);
    caret.DropPendingMoves();
    // The selection is anchored at the caret (`a`), and its other end is restored to ordinal `b`.
    selection.Reset(caret);
    selection.Begin();
    selection.selection.RestoreFromOrdinal(b);
    // Not a mouse gesture: nothing is being extended.
    selection.extending = 0;
    // When `a` and `b` give no extent, the selection is cancelled back to a plain caret. Otherwise
    // it is widened over style posts, as CharacterAction does before a style change.
    if (selection.IsCollapsed())
        selection.Cancel(caret);
    else
        selection.WidenOverStylePosts();
    // The hit position follows the new caret, so later pointer handling starts from the reselected
    // place.
    hitPosition.ResetToStartLike(caret);
}
