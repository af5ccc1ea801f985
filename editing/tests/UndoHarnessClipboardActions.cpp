// The clipboard actions of the undo property harness: random selections
// copied and pasted anywhere, cut, other programs' text and another
// editor's copy pasted, and data dropped at random points. Another
// program's clipboard is the headless display's, filled in place; the
// block of the editor's own format is kept from the last copy, so no step
// renders more than its own selection.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "UndoHarness.h"
#include "UndoHarnessDeletionActions.h"
#include "editing/FormatEtc.h"
#include "platform/core/DisplayBackend.h"
#include "platform/headless/Headless.h"
#include "view/IScrLine.h"
#include "view/Scroll.h"
#include "win/ole.h"

namespace {

namespace hl = pel::headless;

// The own-format block of the last copy, as another editor would offer it.
std::vector<u8> keptOwnBlock;

std::vector<u8> BlockOf(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    if (!data || data->GetData(&f, &m) != S_OK)
        return {};
    const u8* p = static_cast<const u8*>(GlobalLock(m.hGlobal));
    std::vector<u8> out(p, p + GlobalSize(m.hGlobal));
    GlobalUnlock(m.hGlobal);
    ReleaseStgMedium(&m);
    return out;
}

// Text as other programs put it on the clipboard: line ends of every kind,
// tabs, runs of blanks, a missing terminator, an empty text.
const char* const kTexts[] = {"a\r\nb", "a\n\rb", "a\n\nb", "x\ty", "  two  blanks ", "end\n", "\r\n", "word", "",
                              "one two\r\nthree\tfour\n\n"};

std::vector<u8> TextBlock(UndoHarness& h, bool wide) {
    const char* text = kTexts[h.Uniform(sizeof kTexts / sizeof kTexts[0])];
    const bool terminated = h.Chance(80);
    std::vector<u8> b;
    for (const char* c = text; *c; ++c) {
        b.push_back(u8(*c));
        if (wide)
            b.push_back(0);
    }
    if (terminated)
        b.insert(b.end(), wide ? 2 : 1, 0);
    return b;
}

void OfferForeignText(UndoHarness& h) {
    const bool wide = h.Chance(50);
    hl::SetForeignClipboard({{UINT(wide ? CF_UNICODETEXT : CF_TEXT), TextBlock(h, wide)}});
}

bool Copy(UndoHarness& h) {
    Scroll& m = h.Model();
    if (!m.CopySelectionToClipboard())
        return false;
    IDataObject* clipboard = nullptr;
    if (h.Chance(30) && OleGetClipboard(&clipboard) == S_OK) {
        keptOwnBlock = BlockOf(clipboard, kOwnClipboardFormat);
        clipboard->Release();
    }
    return true;
}

bool CopyAndPaste(UndoHarness& h) {
    if (!SelectAtRandom(h) || !Copy(h))
        return false;
    h.Model().ClearSelection();
    PlaceAtRandomForEditing(h);
    h.Model().PasteFromClipboard();
    return true;
}

bool Cut(UndoHarness& h) {
    if (!SelectAtRandom(h))
        return false;
    h.Model().CutSelection();
    return true;
}

bool PasteForeignText(UndoHarness& h) {
    if (!pel::BackendIsHeadless())
        return false;
    OfferForeignText(h);
    h.Model().ClearSelection();
    PlaceAtRandomForEditing(h);
    h.Model().PasteFromClipboard();
    return true;
}

// Another editor's copy, now and then damaged: cut short, or a byte of its
// header changed. (A changed byte of recorded sound is sound still, and its
// level display is worked out again when its style changes: no harness can
// tell that from a fault.)
bool PasteOtherEditorsCopy(UndoHarness& h) {
    if (!pel::BackendIsHeadless() || keptOwnBlock.empty())
        return false;
    std::vector<u8> block = keptOwnBlock;
    if (h.Chance(20)) {
        if (h.Chance(50)) {
            block.resize(h.Uniform(u32(block.size())));
        } else {
            const u32 at = h.Uniform(9);
            block[at] ^= u8(1 + h.Uniform(255));
        }
        if (std::getenv("PELMARET_HARNESS_TRACE"))
            std::fprintf(stderr, "  damaged: %zu of %zu bytes\n", block.size(), keptOwnBlock.size());
    }
    hl::SetForeignClipboard({{kOwnClipboardFormat, block}});
    h.Model().ClearSelection();
    PlaceAtRandomForEditing(h);
    h.Model().PasteFromClipboard();
    return true;
}

// What the clipboard holds (this program's copy or another program's
// data), dropped at a random point of the laid-out document.
bool Drop(UndoHarness& h) {
    if (pel::BackendIsHeadless() && h.Chance(50))
        OfferForeignText(h);
    IDataObject* data = nullptr;
    if (OleGetClipboard(&data) != S_OK || !data)
        return false;
    Scroll& m = h.Model();
    i32 height = 0;
    for (const IScrLine* l = m.lines.first; l; l = l->next)
        height += l->Height();
    if (h.Chance(50))
        m.ClearSelection();
    const i32 x = i32(h.Uniform(400)), y = i32(h.Uniform(u32(height > 0 ? height : 1)));
    m.DropData(x, y, data);
    data->Release();
    return true;
}

const HarnessActionRegistrar clipboard{{"copy a selection and paste it elsewhere", 4, CopyAndPaste},
                                       {"cut a selection", 3, Cut},
                                       {"paste another program's text", 3, PasteForeignText},
                                       {"paste another editor's copy", 2, PasteOtherEditorsCopy},
                                       {"drop data", 2, Drop}};

}  // namespace
