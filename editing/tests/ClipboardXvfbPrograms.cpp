// The two programs of the clipboard test under Xvfb (ClipboardXvfbTest.cpp),
// each started as a test of its own in a child process. The source holds a
// document with paragraphs, sound and a table, copies it whole and drags its
// selection when the mouse is pressed and moved in its window; the target
// pastes the clipboard and takes drops in its window. Both take commands
// from the test through a channel and answer one line each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClipboardFixture.h"
#include "ClipboardXvfbLayout.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "editing/ClipboardFragment.h"
#include "editing/COMDropSource.h"
#include "editing/COMDropTargetDQK.h"
#include "editing/COMObjDataQKCopy.h"
#include "foundation/testsupport/ChildChannel.h"
#include "platform/core/CodePage.h"
#include "platform/core/DisplayBackend.h"

namespace {

// Writes each byte as two lowercase hex digits, so the bytes 0d 0a become "0d0a"; the test
// compares these strings with its own hex of the same form, and buf holds the two digits plus the
// terminator.
std::string HexBytes(const std::vector<u8>& b) {
    std::string s;
    char buf[4];
    for (u8 c : b) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        s += buf;
    }
    return s;
}

// ---- the two programs

class Program;
// Each child test sets these before it creates its window, and the window procedures reach the
// document and the test only through them.
Program* program = nullptr;
ChildChannel* channel = nullptr;

// Takes ClipboardFixture's document building and model; TestBody is empty because each child test
// calls SetUp and TearDown itself.
class Program : public ClipboardFixture {
public:
    void TestBody() override {}

    // Registers a class under the title and opens a visible popup at r; the title is also what the
    // test waits for on the display.
    HWND Window(const char* title, RECT r, WNDPROC proc) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = title;
        RegisterClassExA(&wc);
        HWND w = CreateWindowExA(0, title, title, WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
        // Timer 1 ticks every 20 ms, and each tick reads one command from the channel, so commands
        // are polled rather than pushed.
        SetTimer(w, 1, 20, nullptr);
        SetFocus(w);
        return w;
    }
    // Pumps messages until the PostQuitMessage sent on "quit" makes GetMessageA return 0; an error
    // return (negative) also ends the loop.
    static void Run() {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The element records of the own block, after its header and tables.
    static std::string RecordsOf(const std::vector<u8>& own) {
        // Skips a 9-byte header and both serialized tables; a block no longer than that answers
        // "none".
        const size_t tables = 9 + globalStyleTables->SerializedSize() + waveFormatTable->SerializedSize();
        return own.size() > tables ? HexBytes(std::vector<u8>(own.begin() + long(tables), own.end())) : "none";
    }

    // Set on button-down and cleared as the drag starts, so one press starts at most one drag.
    bool pressed = false;
};

LRESULT SourceProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN) {
        program->pressed = true;
    } else if (m == WM_MOUSEMOVE && (w & MK_LBUTTON) && program->pressed) {
        // Cleared before DoDragDrop, so later moves with the button still held start no second
        // drag.
        program->pressed = false;
        // The data object and the drop source each hold one reference for the drag and are
        // released once DoDragDrop returns; the reply carries its HRESULT and final effect, e.g. 2
        // for a move and 1 for a copy.
        auto* data = new COMObjDataQKCopy(&program->model->selection);
        data->AddRef();
        auto* source = new COMDropSource;
        source->AddRef();
        DWORD effect = 0;
        HRESULT hr = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
        source->Release();
        data->Release();
        channel->Reply("dragged " + std::to_string(hr) + " " + std::to_string(effect));
    } else if (m == WM_TIMER) {
        // Any command other than "copy" or "quit" gets no answer.
        std::string cmd = channel->Next();
        if (cmd == "copy") {
            program->model->SelectAll();
            bool copied = program->model->CopySelectionToClipboard();
            IDataObject* clip = nullptr;
            OleGetClipboard(&clip);
            std::string records = Program::RecordsOf(ClipboardFixture::Block(clip, kOwnClipboardFormat));
            std::vector<u8> wide = ClipboardFixture::Block(clip, CF_UNICODETEXT);
            clip->Release();
            std::u16string text;
            // Decodes little-endian UTF-16 pairs and stops at the first zero unit or before an odd
            // trailing byte: the bytes 6f 00 6e 00 00 00 give "on".
            for (size_t i = 0; i + 1 < wide.size() && (wide[i] | wide[i + 1]); i += 2)
                text += char16_t(wide[i] | wide[i + 1] << 8);
            std::string utf8 = pel::Utf16ToUtf8(text);
            // The answer is "copied <records> <UTF-8 hex>"; the test splits it at spaces, which
            // hex never contains.
            channel->Reply(std::string(copied ? "copied " : "failed ") + records + " " +
                           HexBytes(std::vector<u8>(utf8.begin(), utf8.end())));
        } else if (cmd == "quit") {
            channel->Reply("bye");
            PostQuitMessage(0);
        }
    }
    // Every message, handled or not, also goes to DefWindowProcA.
    return DefWindowProcA(h, m, w, l);
}

// The target's frame: takes drops anywhere and reads them.
class ReadingFrame : public IDragDropTarg {
public:
    bool CanDrop(i32, i32) override { return true; }
    // Answers "dropped" with the fragment's records in hex, or "dropped nothing", and reports
    // whether a fragment was read.
    bool Drop(i32, i32, IDataObject* data) override {
        ClipboardRead r = ReadDataObjectFragment(data);
        const bool ok = r.outcome == ClipboardRead::kFragment;
        channel->Reply("dropped " + (ok ? HexBytes(ClipboardFixture::Records(*r.fragment)) : std::string("nothing")));
        return ok;
    }
};

LRESULT TargetProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER) {
        std::string cmd = channel->Next();
        if (cmd == "paste") {
            IDataObject* clip = nullptr;
            OleGetClipboard(&clip);
            ClipboardRead r = ReadDataObjectFragment(clip);
            clip->Release();
            if (r.outcome == ClipboardRead::kFragment)
                channel->Reply("pasted " + HexBytes(ClipboardFixture::Records(*r.fragment)) + " " + ClipboardFixture::Describe(*r.fragment));
            else
                channel->Reply("pasted nothing");
        } else if (cmd == "quit") {
            channel->Reply("bye");
            PostQuitMessage(0);
        }
    }
    return DefWindowProcA(h, m, w, l);
}

// DISABLED_ keeps it out of normal runs; the test spawns it by name with the display and channel
// directory in its environment. Everything is selected before the window opens, so a drag carries
// the whole document.
TEST(ClipboardXvfbPrograms, DISABLED_Source) {
    ASSERT_FALSE(pel::BackendIsHeadless());
    ChildChannel ch(std::getenv("PELMARET_CHANNEL_DIR"), "source");
    channel = &ch;
    Program p;
    program = &p;
    p.SetUp();
    p.Fresh();
    // A paragraph with text and sound, a two-column table, and a second paragraph.
    p.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
    p.Text("one two");
    p.Sound(2);
    p.ParagraphEnd();
    p.Table(2, {"a", "b c", "~", ""});
    p.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
    p.Text("three");
    p.ParagraphEnd();
    p.Show();
    p.model->SelectAll();
    ASSERT_TRUE(p.model->selection.IsActive());
    p.Window("Clipboard source", kSourceWindow, SourceProc);
    Program::Run();
    p.TearDown();
}

// Takes drops through COMDropTargetDQK over its window, with ReadingFrame answering each drop on
// the channel.
TEST(ClipboardXvfbPrograms, DISABLED_Target) {
    ASSERT_FALSE(pel::BackendIsHeadless());
    ChildChannel ch(std::getenv("PELMARET_CHANNEL_DIR"), "target");
    channel = &ch;
    Program p;
    program = &p;
    p.SetUp();
    HWND w = p.Window("Clipboard target", kTargetWindow, TargetProc);
    ReadingFrame frame;
    auto* target = new COMDropTargetDQK(w, &frame);
    target->AddRef();
    ASSERT_EQ(RegisterDragDrop(w, target), S_OK);
    Program::Run();
    // Revoked before the last release, so the window holds no registration to a released target.
    RevokeDragDrop(w);
    target->Release();
    p.TearDown();
}

}  // namespace
