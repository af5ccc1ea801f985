// The harness's formatting actions: every character style of the tool bar
// and every paragraph change (single and collected) over random selections
// of every kind (in body text, in one cell, blocks of cells, across table
// rows and whole tables, forwards and backwards), the paragraph changes
// also at the caret alone, and character styles chosen without a
// selection followed by typing.
#include "UndoHarness.h"

#include <cstdio>
#include <cstdlib>

#include "view/IScrSel.h"
#include "document/StyleTables.h"
#include "editing/ChangeParagrAgents.h"
#include "document/ElementPainting.h"
#include "view/Scroll.h"

namespace {

// A selection between two random places, often close together (inside one
// word, one cell or neighbouring cells), in either direction; false when
// the two places met.
bool SelectAtRandom(UndoHarness& h) {
    const u32 a = h.PlaceCaretAtRandom();
    const u32 b = h.Chance(40) ? h.PlaceCaretNear(a, 16) : h.PlaceCaretAtRandom();
    if (a == b)
        return false;
    Scroll& m = h.Model();
    m.ClearSelection();
    if (h.Chance(70))
        m.SelectOrdinalRange(std::min(a, b), std::max(a, b));
    else
        m.SelectOrdinalRange(std::max(a, b), std::min(a, b));
    if (std::getenv("PELMARET_HARNESS_TRACE") && m.selection.IsActive()) {
        u32 x = 0, y = 0;
        m.selection.selection.RangeOrdinals(x, y);
        std::fprintf(stderr, "  select %u %u -> [%u, %u) kind %d state %d\n", a, b, x, y,
                     m.selection.selection.Current()->Kind(), m.selection.selection.Current()->StateId());
    }
    return m.selection.IsActive();
}

// The tool bar set to random values the character entry points read.
void RandomToolBar(UndoHarness& h) {
    FakeToolBarValues& bar = h.Context().toolBar;
    static const char* const families[] = {"Pelmaret Test Face", "DejaVu Sans", "Liberation Serif"};
    bar.family = StringA(families[h.Uniform(3)]);
    static const i32 heights[] = {9, 12, 16, 20};
    bar.fontHeight = heights[h.Uniform(4)];
    const u16 colours = globalStyleTables->colours.Count();
    bar.textColour = u16(h.Uniform(colours));
    bar.backgroundColour = u16(h.Uniform(colours));
    bar.bold = u8(h.Uniform(2));
    bar.italic = u8(h.Uniform(2));
    bar.underline = u8(h.Uniform(2));
    bar.waveHoriz = i32(h.Uniform(5)) - 2;
    bar.waveVert = i32(h.Uniform(5)) - 2;
}

// One of the tool bar's character actions, as its button or list runs it.
void CharacterAction(UndoHarness& h, bool withWaveZooms) {
    Scroll& m = h.Model();
    switch (h.Uniform(withWaveZooms ? 12 : 10)) {
    case 0: m.SetBoldOn(); break;
    case 1: m.SetBoldOff(); break;
    case 2: m.SetItalicOn(); break;
    case 3: m.SetItalicOff(); break;
    case 4: m.SetUnderlineOn(); break;
    case 5: m.SetUnderlineOff(); break;
    case 6: m.SetFontFamily(); break;
    case 7: m.SetFontHeight(); break;
    case 8: m.SetTextColour(); break;
    case 9: m.SetTextBackgroundColour(); break;
    case 10: m.SetSoundZoomHoriz(); break;
    default: m.SetSoundZoomVert(); break;
    }
}

ChangeParagrAgent* RandomParagraphAgent(UndoHarness& h, bool mayCollect = true) {
    static const u16 points[] = {0, 4, 10, 20, 36};
    const u16 v = points[h.Uniform(5)];
    switch (h.Uniform(mayCollect ? 7 : 6)) {
    case 0: return new ChangeParagrAgent_FLineIndent(v);
    case 1: return new ChangeParagrAgent_LeftMarg(v);
    case 2: return new ChangeParagrAgent_TopMarg(v);
    case 3: return new ChangeParagrAgent_RightMarg(v);
    case 4: return new ChangeParagrAgent_LineSpacing(v);
    case 5: return new ChangeParagrAgent_Align4(u8(h.Uniform(4)));
    default: {
        auto* all = new ChangeParagrAgentColl;
        for (u32 n = 1 + h.Uniform(3); n > 0; --n)
            all->Add(RandomParagraphAgent(h, false));
        return all;
    }
    }
}

const HarnessActionRegistrar formatting{
    {"a character style over a selection", 8,
     [](UndoHarness& h) {
         if (!SelectAtRandom(h))
             return false;
         RandomToolBar(h);
         CharacterAction(h, true);
         return true;
     }},
    {"a character style without a selection, then typing", 3,
     [](UndoHarness& h) {
         h.PlaceCaretAtRandom();
         h.Model().ClearSelection();
         RandomToolBar(h);
         CharacterAction(h, false);
         for (u32 n = 1 + h.Uniform(3); n > 0; --n)
             h.Model().TypeCharacter(h.Chance(20) ? u8(' ') : u8(h.RandomLetter()));
         return true;
     }},
    {"a paragraph change over a selection", 4,
     [](UndoHarness& h) {
         if (!SelectAtRandom(h))
             return false;
         h.Model().ApplyParagraphChange(RandomParagraphAgent(h));
         return true;
     }},
    {"a paragraph change at the caret", 2,
     [](UndoHarness& h) {
         h.PlaceCaretAtRandom();
         h.Model().ClearSelection();
         h.Model().ApplyParagraphChange(RandomParagraphAgent(h));
         return true;
     }},
};

}  // namespace
