/*
 * Sets up and tears down the headless desktop around each controller test, and gives the tests
 * ways to reach the shown document. SetUp points the shared documentLock and codecSet at the
 * fixture's own members and resets the desktop size, modal log, fake device and modifier keys.
 * TearDown releases the controller before the shell, pumps what is left, then clears the same
 * state. Show opens a written document in a TestShell, which Build and Parts need first. The
 * geometry helpers walk the model's screen lines to turn block ordinals into client points.
 */
#include "ControllerFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "document/BlQK.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/FileDialogScript.h"
#include "platform/headless/Headless.h"
#include "view/IScrLine.h"
#include "view/Scroll.h"
#include "view/ScrollViewA.h"
#include "win/user.h"

namespace hl = pel::headless;

void ControllerTest::SetUp() {
    documentLock = &lock;
    codecSet = &codecs;
    hl::SetDesktopSize(800, 600);
    hl::ClearModal();
    pel::fake::Reset();
    for (int vk : {VK_SHIFT, VK_CONTROL})
        hl::SetKeyState(vk, false);
}

void ControllerTest::TearDown() {
    hl::SetKeyState(VK_LBUTTON, false);
    // The controller holds pointers from Parts into the bench that main owns, so it must go before
    // main.
    controller.reset();
    main.reset();
    // Dispatches messages posted while the windows were destroyed, before the modal log is cleared
    // below.
    hl::Pump();
    for (int vk : {VK_SHIFT, VK_CONTROL})
        hl::SetKeyState(vk, false);
    hl::ClearModal();
    codecSet = nullptr;
    documentLock = nullptr;
}

void ControllerFileDialogTest::SetUp() {
    ControllerTest::SetUp();
    hl::ClearFileDialogs();
}

void ControllerFileDialogTest::TearDown() {
    hl::ClearFileDialogs();
    ControllerTest::TearDown();
}

FileQK& ControllerFileDialogTest::File() { return Doc().file; }

std::string ControllerFileDialogTest::Name() { return File().name.Text(); }

void ControllerFileDialogTest::Modify(ControllerA& c) {
    // An accepted command enters the undo stack, which moves it off its saved position.
    ASSERT_TRUE(c.ExecuteCommand(new LockNotingCommand(&notes, true)));
    ASSERT_FALSE(c.GetUndoStack()->AtSavedPosition());
}

std::vector<std::string> ControllerFileDialogTest::Messages() {
    std::vector<std::string> texts;
    // Records with dialog set are file dialogs and are left out; only message boxes count.
    for (const hl::ModalRecord& r : hl::ModalLog())
        if (!r.dialog)
            texts.push_back(r.text);
    return texts;
}

void ControllerTest::Show(const TestDocumentContent& content) {
    // The document is written as doc.pmt and opened at start-up as its copy
    // help.pmt, which is not played.
    const std::string path = dir.File("doc.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    const std::string help = dir.File("help.pmt");
    std::filesystem::copy_file(path, help, std::filesystem::copy_options::overwrite_existing);
    main = std::make_unique<TestShell>(help);
    ASSERT_TRUE(main->Started());
    hl::Pump();
    // The tests start from the document's content without a name of its own
    // (the file commands' tests give it one where they need it).
    Doc().file.name.Assign("");
    // The name is cleared after start-up, so the layout is checked only once the document shows
    // its content under no name.
    ASSERT_TRUE(Model().LaidOut());
}

ControllerParts ControllerTest::Parts() {
    ControllerParts p;
    p.owner = &Doc().owner;
    p.document = &Doc().file;
    p.model = &Model();
    p.views = &Doc().views;
    p.statusBar = &status;
    p.root = &Doc().root;
    return p;
}

BlQK* ControllerTest::FirstSoundBlock() {
    for (BlQK* e = Doc().file.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kLp48)
            return e;
    return nullptr;
}

POINT ControllerTest::AtFirstSound() {
    const BlQK* block = FirstSoundBlock();
    int n = 0;
    // Stops at the line whose [StartOrdinal, EndOrdinal) holds the block. With no block the loop
    // never runs and n stays 0. With no such line, n passes the last line, and OnLine then clamps
    // to that last line.
    for (IScrLine* line = Model().lines.first; line && block; line = line->next, ++n)
        if (line->StartOrdinal() <= block->position && block->position < line->EndOrdinal())
            break;
    return OnLine(n, 0);
}

ControllerA& ControllerTest::Reopen() {
    controller.reset();
    main.reset();
    Show();
    ControllerA& c = Build();
    // Device states are reset and the logs cleared after Build, so each test starts from nothing
    // the start-up recorded.
    c.ResetDeviceStates();
    hl::ClearModal();
    requirements.Clear();
    return c;
}

void ControllerTest::SelectRange(u32 a, u32 b) {
    Model().ClearSelection();
    Model().HideCaret();
    Model().SelectOrdinalRange(a, b);
    Model().ShowCaret();
}

void ControllerTest::CaretToFirstSound() {
    BlQK* block = FirstSoundBlock();
    ASSERT_NE(block, nullptr);
    Model().caret.PlaceAtOrdinal(block->position);
}

bool ControllerTest::PumpUntilIdle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sleeps 5 ms only when a pump dispatched nothing, so a busy transport is not slowed; it gives
    // up after 10 s.
    while (controller->TransportState() != IViewModelHost::kIdle) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        if (hl::Pump() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ControllerTest::Mouse(UINT message, WPARAM keys, i32 x, i32 y) {
    // The button's state goes with the message, as the display keeps it.
    hl::SetKeyState(VK_LBUTTON, (keys & MK_LBUTTON) != 0);
    SendMessageA(Window(), message, keys, MAKELPARAM(x, y));
}

POINT ControllerTest::OnLine(int n, i32 x) {
    i32 y = 0;
    IScrLine* line = Model().lines.first;
    // Sums the heights of the lines before line n and never walks past the last line. With heights
    // 20, 20 and 30 and n = 2, y is 40, and the midpoint below makes it 55.
    for (int i = 0; i < n && line && line->next; ++i) {
        y += line->Height();
        line = line->next;
    }
    ScrollViewA& view = *Doc().view;
    // Moves from document coordinates to client coordinates: the pane's origin added, the scroll
    // offsets taken away.
    return POINT{view.PaneLeft() + x - view.OffsetX(),
                 view.PaneTop() + y + (line ? line->Height() / 2 : 0) - view.OffsetY()};
}
