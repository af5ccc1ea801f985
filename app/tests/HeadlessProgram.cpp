/*
 * Builds the program inside the test's process on the headless display and answers questions about
 * its layout. A hidden Parts object owns a TestShell with the document open, alongside a guard
 * that swaps the audio backend for the file device while the shell exists. Input calls go straight
 * to the headless layer at client points. Geometry queries walk the model's linked lines, the
 * view's bar and the tool bar's menu tables, and convert their rectangles to RECT. The constructor
 * and SizeClient both end in Settle, so the window has handled everything before it is queried.
 */
#include "HeadlessProgram.h"

#include "TestShell.h"
#include "app/toolbar/ButtonsPanel.h"
#include "platform/core/AudioBackend.h"
#include "platform/headless/Headless.h"
#include "view/IScrLine.h"
#include "widgets/ScrollBars.h"

namespace hl = pel::headless;

namespace {
RECT Of(const Rectl& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
}  // namespace

// The sound device the program has on the test's display (sound files,
// with the file device's mixer), in place while the program runs here, so
// that the tool bar's volume control stands as it does there.
struct FileSound {
    // The constructor installs the file backend and keeps the one it replaced; the destructor puts
    // that one back.
    FileSound() : before(pel::ReplaceAudioBackend(pel::MakeFileAudioBackend())) {}
    ~FileSound() { pel::ReplaceAudioBackend(std::move(before)); }
    std::unique_ptr<pel::AudioBackend> before;
};

struct HeadlessProgram::Parts {
    explicit Parts(const std::string& path) : shell(path) {}
    // Declared before shell, so the file backend is in place before the shell is built and is
    // restored only after the shell is destroyed.
    FileSound sound;
    TestShell shell;

    WorkBench& Document() const { return shell.Bench(); }
    ScrollViewA& View() const { return *Document().view; }
    MenuTableA* OpenTable() const {
        // Takes the first title that has a table; null when no menu is open.
        for (const auto& title : Document().toolBar->titles.titles)
            if (title->table)
                return title->table;
        return nullptr;
    }
    const IScrLine* Line(int n) const {
        const IScrLine* l = Document().model.FirstLine();
        // Walks n links from the first line; null when the document has fewer than n+1 lines.
        for (; l && n > 0; --n)
            l = l->next;
        return l;
    }
};

HeadlessProgram::HeadlessProgram(const std::string& path, int desktopWidth, int desktopHeight)
    : parts_((hl::SetDesktopSize(desktopWidth, desktopHeight), std::make_unique<Parts>(path))) {
    Settle();
}

HeadlessProgram::~HeadlessProgram() { parts_.reset(); }

HWND HeadlessProgram::Handle() const { return parts_->shell.Handle(); }

void HeadlessProgram::SizeClient(int width, int height) {
    RECT c;
    GetClientRect(Handle(), &c);
    // Already at that size: no configure event is sent and nothing is settled.
    if (c.right == width && c.bottom == height)
        return;
    POINT o{0, 0};
    ClientToScreen(Handle(), &o);
    RECT r{o.x, o.y, o.x + width, o.y + height};
    // Grows the wanted client rectangle by the frame of the window's current styles, giving the
    // outer rectangle that Configure takes.
    AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    hl::Configure(Handle(), r);
    Settle();
}

void HeadlessProgram::Move(int x, int y) { hl::MouseMove(Handle(), x, y); }

void HeadlessProgram::Button(int x, int y, bool down) {
    if (down)
        hl::MouseDown(Handle(), x, y);
    else
        hl::MouseUp(Handle(), x, y);
}

void HeadlessProgram::Key(int vk) { hl::KeyPress(vk); }

void HeadlessProgram::Settle() {
    hl::Pump();
    // The first pump handles what is queued; the clock step lets timed work fall due, and the
    // second pump handles what that posts.
    hl::AdvanceClock(1000);
    hl::Pump();
}

pel::Surface HeadlessProgram::Shown() const {
    pel::Surface s;
    hl::PresentedImage(Handle(), s);
    return s;
}

RECT HeadlessProgram::Pane() const { return Of(parts_->View().PaneRect()); }

int HeadlessProgram::OffsetY() const { return parts_->View().OffsetY(); }

int HeadlessProgram::LineTop(int n) const {
    int top = parts_->View().PaneRect().top;
    for (int k = 0; k < n; ++k)
        top += parts_->Line(k) ? parts_->Line(k)->Height() : 0;
    return top;
}

int HeadlessProgram::LineBottom(int n) const {
    return LineTop(n) + (parts_->Line(n) ? parts_->Line(n)->Height() : 0);
}

void HeadlessProgram::TopLine(u32* start, u32* end) const {
    const int offset = OffsetY();
    int y = 0;
    const IScrLine* l = parts_->Document().model.FirstLine();
    // Skips lines that end at or above the offset. With offset 30 and heights 20, 20, it stops on
    // the second line. Past the end, it keeps the last line.
    while (l && l->next && y + l->Height() <= offset) {
        y += l->Height();
        l = l->next;
    }
    *start = l ? l->StartOrdinal() : 0;
    *end = l ? l->EndOrdinal() : 0;
}

RECT HeadlessProgram::VerticalBar(BarPart part) const {
    const ScrollBarAVert& bar = *parts_->View().vertBar;
    switch (part) {
    case BarPart::Handle:
        return Of(bar.handle);
    case BarPart::EndTrough:
        return Of(bar.endTrough);
    case BarPart::EndKnob:
        return Of(bar.endKnob);
    // BarPart::Bar and any other value give the whole bar.
    default:
        return Of(bar);
    }
}

RECT HeadlessProgram::MenuTitle(int n) const {
    return Of(parts_->Document().toolBar->titles[static_cast<::MenuTitle>(n)]);
}

RECT HeadlessProgram::SaveButton() const { return Of(parts_->Document().toolBar->save); }

HWND HeadlessProgram::OpenMenu() const {
    MenuTableA* table = parts_->OpenTable();
    return table ? table->window.Handle() : nullptr;
}

RECT HeadlessProgram::MenuRow(int n) const {
    MenuTableA* table = parts_->OpenTable();
    if (!table)
        return RECT{};
    auto* row = table->column.first;
    for (; row && n > 0; --n)
        row = row->next;
    return row ? Of(*row->item) : RECT{};
}
