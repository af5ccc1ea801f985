#include "FindDialogFixture.h"

#include <cstring>

#include "document/BlQK.h"
#include "document/BlQK_WordW.h"
#include "foundation/ByteStreams.h"
#include "foundation/ProcessObjects.h"
#include "foundation/StringW.h"
#include "platform/headless/Headless.h"

namespace hl = pel::headless;

bool RecordingHost::ReplaceRange(u32 begin, u32 end, const StringW& text) {
    replacements.push_back({begin, end, std::u16string(text.Text())});
    return true;
}

LRESULT FindDialogTest::MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KEYDOWN || m == WM_CHAR)
        mainKeys.push_back(m);
    return DefWindowProcA(h, m, w, l);
}

void FindDialogTest::SetUp() {
    tables = std::make_unique<StyleTables>();
    globalStyleTables = tables.get();
    defaults = std::make_unique<DefaultStyles>();
    defaultStyles = defaults.get();
    lock = std::make_unique<CriticalSection>();
    documentLock = lock.get();
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = MainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FindDialogTestMain";
        registered = RegisterClassExA(&wc) != 0;
    }
    mainWindow = CreateWindowExA(0, "FindDialogTestMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 900,
                                 600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(mainWindow, nullptr);
    mainKeys.clear();
    hl::ClearModal();
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, 400, 300);
    oldBitmap = SelectObject(dc, bitmap);
    gc = std::make_unique<GrCont>(nullptr, dc);
    sharedGrCont = gc.get();
    pixmap = std::make_unique<PixmapFast>(*gc, Dim2(1, 1), 1);
    sharedPixmap = pixmap.get();
    list = std::make_unique<ViewList>();
    viewList = list.get();
}

void FindDialogTest::TearDown() {
    model.reset();
    doc.reset();
    viewList = nullptr;
    list.reset();
    sharedPixmap = nullptr;
    pixmap.reset();
    sharedGrCont = nullptr;
    gc.reset();
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    if (IsWindow(mainWindow))
        DestroyWindow(mainWindow);
    hl::Pump();
    hl::ClearModal();
    documentLock = nullptr;
    lock.reset();
    defaultStyles = nullptr;
    defaults.reset();
    globalStyleTables = nullptr;
    tables.reset();
}

void FindDialogTest::Open(const char* text) {
    model.reset();
    doc = std::make_unique<FileQK>(nullptr, nullptr, "");
    doc->Clear();
    doc->AppendFramePair();
    FileBinRdMem in(text, u32(std::strlen(text)));
    doc->ImportText(in);
    model = std::make_unique<Scroll>(doc.get(), BlQKType::kFrameEnd, gc.get(), list.get());
    model->SetHost(&host);
    model->width = 360;
    model->RelayoutAll();
    model->caret.position.SetToDocumentStart(model.get());
}

INT_PTR FindDialogTest::Run(const std::function<void(HWND)>& action) {
    hl::PushAction(action);
    return RunFindReplaceDialog(mainWindow, model.get());
}

void FindDialogTest::Press(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    hl::Click(control, 4, 4);
    hl::Pump();
}

void FindDialogTest::SetText(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
}

std::string FindDialogTest::TextOf(HWND dialog, int id) {
    char buffer[1024];
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

std::string FindDialogTest::Selected() const {
    if (!model->selection.IsActive())
        return "none";
    u32 begin = 0, end = 0;
    model->selection.selection.RangeOrdinals(begin, end);
    return std::to_string(begin) + "-" + std::to_string(end);
}

u32 FindDialogTest::CaretOrdinal() const { return model->caret.position.Ordinal(); }

void FindDialogTest::Select(u32 begin, u32 end) {
    Scroll_Iter a(model->caret.position), b(model->caret.position);
    a.SetToOrdinal(begin);
    b.SetToOrdinal(end);
    model->selection.MouseDown(a);
    model->selection.MouseMove(b);
    model->selection.MouseUp(b);
}

u32 FindDialogTest::OrdinalOf(const std::u16string& text, int n) const {
    std::u16string all;
    std::vector<u32> ordinals;
    for (BlQK* e = doc->first; e; e = e->next) {
        switch (e->GetTypeCode()) {
        case BlQKType::kWord: {
            const WCHAR* t = static_cast<BlQK_WordW*>(e)->Text();
            for (u32 i = 0; i < e->GetLength(); ++i) {
                all += char16_t(t[i]);
                ordinals.push_back(e->position + i);
            }
            break;
        }
        case BlQKType::kSpace:
            all += u' ';
            ordinals.push_back(e->position);
            break;
        case BlQKType::kParagrEnd:
            all += u'\n';
            ordinals.push_back(e->position);
            break;
        default:
            // Anything else breaks a hit.
            all += u'\xFFFF';
            ordinals.push_back(e->position);
            break;
        }
    }
    size_t at = 0;
    for (int k = 0;; ++k) {
        at = all.find(text, k == 0 ? 0 : at + 1);
        if (at == std::u16string::npos)
            return ~0u;
        if (k == n)
            return ordinals[at];
    }
}
