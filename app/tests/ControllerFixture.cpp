#include "ControllerFixture.h"

#include <chrono>
#include <thread>

#include "document/BlQK.h"
#include "platform/fileaudio/FakeAudio.h"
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
    controller.reset();
    main.reset();
    hl::Pump();
    for (int vk : {VK_SHIFT, VK_CONTROL})
        hl::SetKeyState(vk, false);
    hl::ClearModal();
    codecSet = nullptr;
    documentLock = nullptr;
}

void ControllerTest::Show(const TestDocumentContent& content) {
    const std::string path = dir.File("doc.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    WINDOWPLACEMENT wp = InitialPlacement();
    main = std::make_unique<MainWindow>(MainWindowClass(), wp);
    main->ShowDocument(path.c_str());
    hl::Pump();
    ASSERT_NE(main->Document(), nullptr);
    ASSERT_TRUE(Model().LaidOut());
}

ControllerParts ControllerTest::Parts() {
    ControllerParts p;
    p.owner = &Doc().window;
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

void ControllerTest::CaretToFirstSound() {
    BlQK* block = FirstSoundBlock();
    ASSERT_NE(block, nullptr);
    Model().caret.PlaceAtOrdinal(block->position);
}

bool ControllerTest::PumpUntilIdle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (controller->TransportState() != IViewModelHost::kIdle) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        if (hl::Pump() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ControllerTest::Mouse(UINT message, WPARAM keys, i32 x, i32 y) {
    SendMessageA(Window(), message, keys, MAKELPARAM(x, y));
}

POINT ControllerTest::OnLine(int n, i32 x) {
    i32 y = 0;
    IScrLine* line = Model().lines.first;
    for (int i = 0; i < n && line && line->next; ++i) {
        y += line->Height();
        line = line->next;
    }
    ScrollViewA& view = *Doc().view;
    return POINT{view.PaneLeft() + x - view.OffsetX(),
                 view.PaneTop() + y + (line ? line->Height() / 2 : 0) - view.OffsetY()};
}
