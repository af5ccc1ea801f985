/*
 * Supports headless tests of the find and replace dialog. A command context checks, from a second
 * thread, whether the document lock is free at each transport stop. A registered main window
 * records key messages. Documents are built and shown through the shared builder, and the dialog
 * is driven by queued actions. The selection, text ordinals and element chain are read back as
 * plain strings for comparison.
 */
#include "FindDialogFixture.h"

#include <thread>

#include "document/BlQK.h"
#include "document/BlQKStylePost.h"
#include "document/BlQK_WordW.h"
#include "document/CharStyleIndex.h"
#include "editing/UndoStack.h"
#include "foundation/ProcessObjects.h"
#include "platform/core/CodePage.h"
#include "platform/headless/Headless.h"
#include "view/Scroll.h"

namespace hl = pel::headless;

i32 LockProbingContext::StopTransport() {
    bool free = false;
    // The probe runs on another thread, so a hold by the calling thread shows up as a taken lock.
    std::thread probe([&] {
        free = documentLock->TryEnter();
        // Leave is called only after a successful TryEnter.
        if (free)
            documentLock->Leave();
    });
    // The join must come before free is read, because the thread writes it by reference.
    probe.join();
    // The flag is ANDed, so one stop with the lock held keeps it false for the rest of the test.
    lockFreeAtEveryStop = lockFreeAtEveryStop && free;
    return TestCommandContext::StopTransport();
}

LRESULT FindDialogTest::MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Only key messages are recorded; every message still reaches DefWindowProcA.
    if (m == WM_KEYDOWN || m == WM_CHAR)
        mainKeys.push_back(m);
    return DefWindowProcA(h, m, w, l);
}

void FindDialogTest::SetUp() {
    // The class is registered once per process; if registration fails, the next SetUp tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = MainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FindDialogTestMain";
        registered = RegisterClassExA(&wc) != 0;
    }
    mainWindow = CreateWindowExA(0, "FindDialogTestMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 1000,
                                 600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(mainWindow, nullptr);
    mainKeys.clear();
    // Modal state left over from an earlier test is cleared before this one runs.
    hl::ClearModal();
}

void FindDialogTest::Renew() {
    // The context is deleted through the LockProbingContext type it was created with in
    // ShowDocument.
    delete static_cast<LockProbingContext*>(context.release());
    while (doc.last)
        doc.RemoveLast();
}

void FindDialogTest::TearDown() {
    Renew();
    if (IsWindow(mainWindow))
        DestroyWindow(mainWindow);
    // Pumping after DestroyWindow handles messages still queued before the modal state is cleared.
    hl::Pump();
    hl::ClearModal();
}

void FindDialogTest::Open(const std::vector<std::string>& paragraphs) {
    build.Frame();
    // Each string becomes one paragraph, with a paragraph tag, its text and a paragraph end.
    for (const std::string& p : paragraphs) {
        build.Paragraph();
        build.Text(p);
        build.ParagraphEnd();
    }
    ShowDocument();
}

void FindDialogTest::ShowDocument() {
    // The frame end is added only when it is missing, so showing the document again does not add a
    // second one.
    if (!doc.last || doc.last->GetTypeCode() != BlQKType::kFrameEnd)
        build.FrameEnd();
    delete static_cast<LockProbingContext*>(context.release());
    // The pane runs from 20,10 to 380,290, which is 360 by 280.
    context.reset(new LockProbingContext(world, &doc, Rectl(20, 10, 380, 290)));
    context->LayOut();
    Model().HideCaret();
    Model().SetCaretToOrdinalNormalized(0);
    Model().ShowCaret();
}

INT_PTR FindDialogTest::Run(const std::function<void(HWND)>& action) {
    // The action is queued before the dialog starts and is passed the dialog's window handle.
    hl::PushAction(action);
    return RunFindReplaceDialog(mainWindow, &Model());
}

void FindDialogTest::Press(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    // The click lands at client point 4,4 inside the control, and the pump lets the click be
    // handled.
    hl::Click(control, 4, 4);
    hl::Pump();
}

void FindDialogTest::SetText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

std::string FindDialogTest::TextOf(HWND dialog, int id) {
    char buffer[1024];
    // Longer texts are cut to fit the 1024-byte buffer.
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

std::string FindDialogTest::Selected() {
    if (!Model().selection.IsActive())
        return "none";
    u32 begin = 0, end = 0;
    Model().selection.selection.RangeOrdinals(begin, end);
    return Range(begin, end);
}

// The chain is flattened into UTF-16 text, with one ordinal per character. Word characters take
// position+i, a space becomes ' ' and a paragraph end '\n'. Any other element becomes U+FFFF, so a
// match cannot span it. n counts from 0. If the n-th occurrence is missing, a test failure is
// added and 0 is returned.
u32 FindDialogTest::OrdinalOf(const std::u16string& text, int n) const {
    std::u16string all;
    std::vector<u32> ordinals;
    for (BlQK* e = doc.first; e; e = e->next) {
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
    size_t at = std::u16string::npos;
    for (int k = 0; k <= n; ++k) {
        // Each search resumes one past the last hit, so overlapping hits count: "aa" in "aaa" is
        // found at 0 for n=0 and at 1 for n=1.
        at = all.find(text, at == std::u16string::npos ? 0 : at + 1);
        if (at == std::u16string::npos) {
            ADD_FAILURE() << "no occurrence " << n;
            return 0;
        }
    }
    return ordinals[at];
}

std::string FindDialogTest::Chain() const {
    // The plain and bold (size 12, weight 1) style indices label style posts as {p} and {b}; any
    // other index shows as {?}.
    const u16 plain = CharStyleIndex(world.TestFace()).index;
    const u16 bold = CharStyleIndex(world.TestFace(12, 1)).index;
    std::string s;
    for (BlQK* e = doc.first; e; e = e->next) {
        std::string item;
        switch (e->GetTypeCode()) {
        case BlQKType::kFrame:
        case BlQKType::kFrameEnd:
            // Frame tags are skipped entirely, so they add no item.
            continue;
        case BlQKType::kWord: {
            item = pel::Utf16ToUtf8(std::u16string_view(static_cast<BlQK_WordW*>(e)->Text(), e->GetLength()));
            break;
        }
        case BlQKType::kSpace:
            item = "_";
            break;
        case BlQKType::kParagr:
            item = "[";
            break;
        case BlQKType::kParagrEnd:
            item = "]";
            break;
        case BlQKType::kStylePost: {
            const u16 index = static_cast<BlQKTagStylePostA*>(e)->GetStyleIndex();
            item = index == bold ? "{b}" : index == plain ? "{p}" : "{?}";
            break;
        }
        default:
            // Other element types appear as their numeric type code in angle brackets.
            item = "<" + std::to_string(e->GetTypeCode()) + ">";
            break;
        }
        s += (s.empty() ? "" : " ") + item;
    }
    return s;
}

u32 FindDialogTest::DoneCount() { return context->stack.DoneCount(); }
