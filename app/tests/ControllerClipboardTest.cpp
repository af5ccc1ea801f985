// The clipboard commands of the window's own controller: Cut, Copy, Paste,
// Select All and Delete reached by their menu codes, their Ctrl keys and the
// items of the right-click menu, each change one undoable step; the menu's
// item states and place as a right click in the window shows it.
#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "app/WorkBench.h"
#include "document/BlQK.h"
#include "document/BlQK_WordW.h"
#include "editing/DocContextMenu.h"
#include "platform/headless/Headless.h"
#include "view/Scroll.h"
#include "win/ole.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;

// A device-independent bitmap's clipboard format, and this editor's own.
constexpr UINT kBitmapFormat = 8;
constexpr UINT kOwnFormat = 523;

std::string TextOf(BlQK* e) {
    auto* w = static_cast<BlQK_WordW*>(e);
    std::string s;
    for (u32 i = 0; i < w->GetLength(); ++i)
        s += char(w->Text()[i]);
    return s;
}

// The positions of every word of that text, in document order.
std::vector<u32> Positions(DataQK& document, const std::string& text) {
    std::vector<u32> out;
    for (BlQK* e = document.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kWord && TextOf(e) == text)
            out.push_back(e->position);
    return out;
}

u32 At(DataQK& document, const std::string& text) {
    const std::vector<u32> p = Positions(document, text);
    EXPECT_EQ(p.size(), 1u) << text;
    return p.empty() ? 0 : p[0];
}

int Paragraphs(DataQK& document) {
    int n = 0;
    for (BlQK* e = document.first; e; e = e->next)
        n += e->GetTypeCode() == BlQKType::kParagr;
    return n;
}

// The clipboard's block of a format as text (without what follows the
// first zero), or "<none>".
std::string ClipboardText(CLIPFORMAT format) {
    IDataObject* clip = nullptr;
    if (OleGetClipboard(&clip) != S_OK || !clip)
        return "<none>";
    FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    std::string s = "<none>";
    if (clip->GetData(&f, &m) == S_OK) {
        const u8* p = static_cast<const u8*>(GlobalLock(m.hGlobal));
        const size_t n = GlobalSize(m.hGlobal);
        s.clear();
        const size_t unit = format == CF_UNICODETEXT ? 2 : 1;
        for (size_t i = 0; i + unit <= n; i += unit) {
            if (p[i] == 0 && (unit == 1 || p[i + 1] == 0))
                break;
            s += char(p[i]);
        }
        GlobalUnlock(m.hGlobal);
        ReleaseStgMedium(&m);
    }
    clip->Release();
    return s;
}

std::vector<u8> Ansi(const std::string& s) {
    std::vector<u8> b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

// How a case reaches the controller.
enum class Via { kMenuCode, kCtrlKey, kRightClick };

class ClipboardCommandsTest : public ControllerTest {
public:
    using ControllerTest::Model;
    // The window's own controller: the right-click menu's commands reach it.
    ControllerA& C() { return Doc().controller; }
    DataQK& D() { return Doc().file; }

    void SelectWordAndBlank(const char* word) {
        const u32 p = At(D(), word);
        Model().ClearSelection();
        Model().HideCaret();
        // The word and the blank after it.
        Model().SelectOrdinalRange(p, p + u32(std::string(word).size()) + 1);
        Model().ShowCaret();
        ASSERT_TRUE(Model().SelectionExists());
    }
    void CaretBefore(const char* word) {
        Model().ClearSelection();
        Model().caret.PlaceAtOrdinal(At(D(), word));
        Model().selection.Reset(Model().caret);
    }
    // A right click on the first line of the document; the menu that shows
    // is answered with the item given (0: dismissed) and its command runs.
    void RightClickChoosing(UINT item) {
        const POINT p = OnLine(0, 60);
        if (item)
            hl::PushMenuCommand(item);
        Mouse(WM_RBUTTONDOWN, MK_RBUTTON, p.x, p.y);
        Mouse(WM_RBUTTONUP, 0, p.x, p.y);
        hl::Pump();
    }
    void Run(Via via, u32 code) {
        switch (via) {
        case Via::kMenuCode:
            C().StageMenuCommand(code);
            C().RunPendingMenuCommand();
            break;
        case Via::kCtrlKey:
            hl::SetKeyState(VK_CONTROL, true);
            C().HandleKey(WinMsg{code, WM_CHAR, 0});
            hl::SetKeyState(VK_CONTROL, false);
            break;
        case Via::kRightClick:
            RightClickChoosing(code);
            break;
        }
    }
};

// Every clipboard command by each way a person reaches it, over the default
// test document (paragraphs of "word<p>x<i>"): what the document and the
// clipboard hold afterwards is worked out by hand; a change is one step
// that Undo takes back exactly, and the rest leave no step.
TEST_F(ClipboardCommandsTest, EachClipboardCommandRunsByMenuCodeCtrlKeyAndRightClick) {
    using Act = std::function<void(ClipboardCommandsTest&)>;
    const Act selectWord = [](ClipboardCommandsTest& t) { t.SelectWordAndBlank("word0x1"); };
    const Act copied = [](ClipboardCommandsTest&) {
        EXPECT_EQ(ClipboardText(CF_TEXT), "word0x1 ");
        EXPECT_EQ(ClipboardText(CF_UNICODETEXT), "word0x1 ");
    };
    const Act cut = [&](ClipboardCommandsTest& t) {
        EXPECT_TRUE(Positions(t.D(), "word0x1").empty());
        EXPECT_LT(At(t.D(), "word0x0"), At(t.D(), "word0x2"));
        copied(t);
    };
    const Act foreignText = [](ClipboardCommandsTest& t) {
        hl::SetForeignClipboard({{CF_TEXT, Ansi("alpha\r\nbeta ")}});
        t.CaretBefore("word0x1");
    };
    // "alpha" ends the first paragraph after "word0x0 "; "beta " starts
    // the next one before "word0x1".
    const Act foreignPasted = [](ClipboardCommandsTest& t) {
        const u32 alpha = At(t.D(), "alpha"), beta = At(t.D(), "beta");
        EXPECT_LT(At(t.D(), "word0x0"), alpha);
        EXPECT_LT(beta, At(t.D(), "word0x1"));
        int breaks = 0;
        for (BlQK* e = t.D().first; e; e = e->next)
            breaks += e->GetTypeCode() == BlQKType::kParagr && e->position > alpha && e->position < beta;
        EXPECT_EQ(breaks, 1);
    };
    const Act ownCopy = [](ClipboardCommandsTest& t) {
        t.SelectWordAndBlank("word0x1");
        t.C().Copy();
        t.CaretBefore("word2x0");
    };
    const Act ownPasted = [](ClipboardCommandsTest& t) {
        const std::vector<u32> at = Positions(t.D(), "word0x1");
        ASSERT_EQ(at.size(), 2u);
        EXPECT_GT(at[1], At(t.D(), "word1x29"));
        EXPECT_LT(at[1], At(t.D(), "word2x0"));
    };
    const Act everything = [](ClipboardCommandsTest& t) {
        ASSERT_TRUE(t.Model().SelectionExists());
        u32 begin = 1, end = 0;
        t.Model().selection.selection.RangeOrdinals(begin, end);
        // From before the first word to after the last one.
        EXPECT_LE(begin, At(t.D(), "word0x0"));
        EXPECT_GT(end, At(t.D(), "word3x29") + 8);
    };
    const Act nothingCopied = [](ClipboardCommandsTest&) { EXPECT_EQ(ClipboardText(CF_TEXT), "<none>"); };
    struct Case {
        const char* name;
        Via via;
        u32 code;
        Act prepare;
        Act check;
        int paragraphsAdded;
        bool changes;
    } const cases[] = {
        {"Copy item", Via::kMenuCode, 21, selectWord, copied, 0, false},
        {"Ctrl+C", Via::kCtrlKey, 3, selectWord, copied, 0, false},
        {"Copy in the right-click menu", Via::kRightClick, DocMenuId::kCopy, selectWord, copied, 0, false},
        {"Cut item", Via::kMenuCode, 19, selectWord, cut, 0, true},
        {"Ctrl+X", Via::kCtrlKey, 24, selectWord, cut, 0, true},
        {"Cut in the right-click menu", Via::kRightClick, DocMenuId::kCut, selectWord, cut, 0, true},
        {"Paste item", Via::kMenuCode, 22, foreignText, foreignPasted, 1, true},
        {"Ctrl+V", Via::kCtrlKey, 22, foreignText, foreignPasted, 1, true},
        {"Paste in the right-click menu", Via::kRightClick, DocMenuId::kPaste, foreignText, foreignPasted, 1, true},
        {"Ctrl+V of the own copy", Via::kCtrlKey, 22, ownCopy, ownPasted, 0, true},
        {"Select All item", Via::kMenuCode, 20, {}, everything, 0, false},
        {"Ctrl+A", Via::kCtrlKey, 1, {}, everything, 0, false},
        {"Delete in the right-click menu", Via::kRightClick, DocMenuId::kDelete, selectWord,
         [](ClipboardCommandsTest& t) {
             EXPECT_TRUE(Positions(t.D(), "word0x1").empty());
             EXPECT_EQ(ClipboardText(CF_TEXT), "<none>");
         },
         0, true},
        {"Ctrl+X without a selection", Via::kCtrlKey, 24, {}, nothingCopied, 0, false},
        {"Ctrl+C without a selection", Via::kCtrlKey, 3, {}, nothingCopied, 0, false},
        {"Greyed Cut in the right-click menu", Via::kRightClick, DocMenuId::kCut, {}, nothingCopied, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        main.reset();
        Show();
        hl::EmptyForeignClipboard();
        hl::ClearModal();
        hl::ClearMenus();
        requirements.Clear();
        CaretBefore("word1x3");
        if (k.prepare)
            k.prepare(*this);
        const u32 fingerprint = D().GetFingerprint();
        const int paragraphs = Paragraphs(D());
        const u32 done = C().GetUndoStack()->DoneCount();
        Run(k.via, k.code);
        k.check(*this);
        EXPECT_EQ(Paragraphs(D()), paragraphs + k.paragraphsAdded);
        EXPECT_TRUE(hl::ModalLog().empty());
        EXPECT_TRUE(requirements.None());
        EXPECT_EQ(hl::MenuLog().size(), k.via == Via::kRightClick ? 1u : 0u);
        if (!k.changes) {
            EXPECT_EQ(D().GetFingerprint(), fingerprint);
            EXPECT_EQ(C().GetUndoStack()->DoneCount(), done);
            continue;
        }
        EXPECT_NE(D().GetFingerprint(), fingerprint);
        EXPECT_EQ(C().GetUndoStack()->DoneCount(), done + 1);
        C().Undo();
        EXPECT_EQ(D().GetFingerprint(), fingerprint);
    }
}

// A right click in the document shows the menu 15 pixels below the click,
// its items greyed or enabled by the selection, the clipboard and the Undo
// and Redo devices; dismissed, it runs nothing.
TEST_F(ClipboardCommandsTest, ARightClickShowsTheMenuBelowTheClickWithTheItemStatesOfTheMoment) {
    constexpr bool G = true, E = false;  // greyed, enabled
    // The items in the menu's order, separators left out.
    const UINT ids[] = {131, 132, 133, 134, 135, 136, 139, 140, 137, 138, 141};
    struct Case {
        const char* name;
        bool select;
        bool edited;  // a step done first: Undo enabled
        std::vector<hl::ClipBlock> clipboard;
        bool greyed[11];
    } const cases[] = {
        {"nothing selected, empty clipboard", false, false, {}, {G, G, G, G, G, G, E, E, G, E, E}},
        {"nothing selected, a picture alone on the clipboard", false, false, {{kBitmapFormat, {40, 0, 0, 0}}},
         {G, G, G, G, G, G, E, E, G, E, E}},
        {"a selection after an edit, text on the clipboard", true, true, {{CF_TEXT, Ansi("x")}},
         {E, E, E, E, E, G, E, E, G, E, E}},
        {"nothing selected, Unicode text alone", false, false, {{CF_UNICODETEXT, {'x', 0, 0, 0}}},
         {G, G, G, G, G, G, E, E, G, E, E}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        main.reset();
        Show();
        hl::EmptyForeignClipboard();
        if (!k.clipboard.empty())
            hl::SetForeignClipboard(k.clipboard);
        hl::ClearMenus();
        CaretBefore("word0x1");
        if (k.edited) {
            C().Delete();
            ASSERT_TRUE(C().UndoDevice()->IsEnabled());
        }
        if (k.select)
            SelectWordAndBlank("word0x3");
        const u32 fingerprint = D().GetFingerprint();
        const u32 done = C().GetUndoStack()->DoneCount();
        RightClickChoosing(0);
        ASSERT_EQ(hl::MenuLog().size(), 1u);
        const hl::MenuRecord& menu = hl::MenuLog()[0];
        EXPECT_FALSE(menu.answered);
        EXPECT_EQ(menu.chosen, 0u);
        EXPECT_EQ(menu.owner, Window());
        POINT click = OnLine(0, 60);
        ClientToScreen(Window(), &click);
        EXPECT_EQ(menu.window.left, click.x);
        EXPECT_EQ(menu.window.top, click.y + 15);
        std::vector<const hl::MenuItemRecord*> items;
        for (const hl::MenuItemRecord& it : menu.items)
            if (!it.separator)
                items.push_back(&it);
        ASSERT_EQ(items.size(), 11u);
        for (size_t i = 0; i < 11; ++i) {
            EXPECT_EQ(items[i]->id, ids[i]);
            EXPECT_EQ((items[i]->state & MFS_GRAYED) != 0, k.greyed[i]) << items[i]->text;
        }
        EXPECT_EQ(D().GetFingerprint(), fingerprint);
        EXPECT_EQ(C().GetUndoStack()->DoneCount(), done);
        EXPECT_EQ(Model().SelectionExists(), k.select);
    }
}

// Another program's data dragged over the window drops into the document
// where it is let go, one undoable step; the tool bar's band and text in
// UTF-16 alone take nothing, and the other program keeps its data.
TEST_F(ClipboardCommandsTest, AnotherProgramsDataDropsWhereItIsLetGo) {
    const DWORD both = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // This editor's own block of "word0x1 ", as another editor offers it.
    Show();
    SelectWordAndBlank("word0x1");
    C().Copy();
    std::vector<u8> own;
    {
        IDataObject* clip = nullptr;
        ASSERT_EQ(OleGetClipboard(&clip), S_OK);
        FORMATETC f{kOwnFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        ASSERT_EQ(clip->GetData(&f, &m), S_OK);
        const u8* p = static_cast<const u8*>(GlobalLock(m.hGlobal));
        own.assign(p, p + GlobalSize(m.hGlobal));
        GlobalUnlock(m.hGlobal);
        ReleaseStgMedium(&m);
        clip->Release();
    }
    struct Case {
        const char* name;
        std::vector<hl::ClipBlock> blocks;
        bool onBand;  // let go over the tool bar's band, else at the start of the first line
        DWORD keys;
        DWORD effect;
        const char* word;  // the word the drop puts before "word0x0"; null: nothing changes
    } const cases[] = {
        {"text", {{CF_TEXT, Ansi("hi ")}}, false, MK_LBUTTON, DROPEFFECT_MOVE, "hi"},
        {"another editor's content, Ctrl held", {{kOwnFormat, own}}, false, MK_LBUTTON | MK_CONTROL,
         DROPEFFECT_COPY, "word0x1"},
        {"UTF-16 text alone", {{CF_UNICODETEXT, {'h', 0, 'i', 0, 0, 0}}}, false, MK_LBUTTON, DROPEFFECT_NONE,
         nullptr},
        {"text over the tool bar", {{CF_TEXT, Ansi("hi ")}}, true, MK_LBUTTON, DROPEFFECT_NONE, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        main.reset();
        Show();
        requirements.Clear();
        CaretBefore("word1x3");
        const u32 fingerprint = D().GetFingerprint();
        const u32 done = C().GetUndoStack()->DoneCount();
        const POINT at = k.onBand ? POINT{60, 40} : OnLine(0, 1);
        hl::OtherProgramDrag other(Window(), k.blocks);
        other.Over(at.x, at.y, k.keys, both);
        EXPECT_EQ(other.Drop(at.x, at.y, k.keys, both), k.effect);
        hl::Pump();
        EXPECT_TRUE(requirements.None());
        if (!k.word) {
            EXPECT_EQ(D().GetFingerprint(), fingerprint);
            EXPECT_EQ(C().GetUndoStack()->DoneCount(), done);
            continue;
        }
        const std::vector<u32> words = Positions(D(), k.word);
        ASSERT_FALSE(words.empty());
        EXPECT_LT(words[0], At(D(), "word0x0"));
        EXPECT_EQ(C().GetUndoStack()->DoneCount(), done + 1);
        C().Undo();
        EXPECT_EQ(D().GetFingerprint(), fingerprint);
    }
}

}  // namespace
