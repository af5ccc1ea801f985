/*
 * Tests TimerServer on a headless window whose procedure records every WM_TIMER id and hands it to
 * the server's OnTimer, while Run advances the virtual clock and pumps messages. Each test gets a
 * fresh window, server and six counting clients against five cells. The tests check that the sixth
 * client is refused with one message box until a cell frees, that adding again moves the same cell
 * and timer to the new period, and that a timer no cell holds is killed when it fires.
 */
#include "foundation/TimerServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

// A global because the window procedure is a plain function; SetUp points it at the fixture's
// server and TearDown clears it.
TimerServer* server = nullptr;
// Timer ids in arrival order, emptied in SetUp so each test counts only its own.
std::vector<UINT_PTR> timerMessages;

LRESULT ServerWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER) {
        timerMessages.push_back(w);
        server->OnTimer(w);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

struct CountingClient : TimerClient {
    using TimerClient::TimerClient;
    void OnTimer() override { ++fired; }
    int fired = 0;
};

class TimerServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The function-local static runs the registration once for the whole process, so later
        // tests reuse the class.
        static bool registered = [] {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = ServerWindowProc;
            wc.lpszClassName = "TimerServerTestWindow";
            return RegisterClassExA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        window = CreateWindowExA(0, "TimerServerTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
        srv = std::make_unique<TimerServer>(window);
        server = srv.get();
        for (auto& c : clients)
            c = std::make_unique<CountingClient>(server);
        timerMessages.clear();
        hl::ClearModal();
    }
    void TearDown() override {
        // Every client is removed before the window goes; for one without a cell Remove changes
        // nothing, as the first test checks.
        for (auto& c : clients)
            server->Remove(c.get());
        DestroyWindow(window);
        server = nullptr;
    }
    // Advances the virtual clock and dispatches what became due.
    void Run(u64 ms) {
        hl::AdvanceClock(ms);
        hl::Pump();
    }
    HWND window = nullptr;
    std::unique_ptr<TimerServer> srv;
    std::unique_ptr<CountingClient> clients[6];
};

TEST_F(TimerServerTest, TheSixthClientIsRefusedUntilACellIsFreed) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(server->Add(clients[i].get(), 100), 0);
        EXPECT_EQ(clients[i]->Cell(), i);
    }
    EXPECT_EQ(server->Add(clients[5].get(), 100), -1);
    EXPECT_EQ(clients[5]->Cell(), -1);
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].caption, "TimerServer");
    EXPECT_EQ(hl::ModalLog()[0].text, "Not Enough Cells");
    EXPECT_EQ(hl::ModalLog()[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(hl::ModalLog()[0].owner, nullptr);

    server->Remove(clients[2].get());
    EXPECT_EQ(clients[2]->Cell(), -1);
    EXPECT_EQ(server->CellClient(2), nullptr);
    EXPECT_EQ(server->CellTimerId(2), TimerServer::kFreeId);
    EXPECT_EQ(server->Add(clients[5].get(), 100), 0);
    EXPECT_EQ(clients[5]->Cell(), 2);
    // Removing a client without a cell changes nothing.
    server->Remove(clients[2].get());
    EXPECT_EQ(server->CellClient(2), clients[5].get());
}

TEST_F(TimerServerTest, AddingAgainKeepsOneCellAndOneTimerWithTheNewPeriod) {
    CountingClient& c = *clients[0];
    ASSERT_EQ(server->Add(&c, 500), 0);
    ASSERT_EQ(server->Add(&c, 100), 0);
    EXPECT_EQ(c.Cell(), 0);
    EXPECT_EQ(server->CellClient(1), nullptr);
    // The timer id is the client's own address.
    EXPECT_EQ(server->CellTimerId(0), reinterpret_cast<UINT_PTR>(&c));
    // The 100 ms period replaced the 500 ms one: nothing at 99 ms, the first firing at 100.
    Run(99);
    EXPECT_EQ(c.fired, 0);
    Run(1);
    EXPECT_EQ(c.fired, 1);
    Run(100);
    Run(100);
    EXPECT_EQ(c.fired, 3);
    EXPECT_EQ(timerMessages.size(), 3u);
}

TEST_F(TimerServerTest, ATimerThatNoCellHoldsIsKilled) {
    const UINT_PTR stray = 0x5151;
    SetTimer(window, stray, 50, nullptr);
    Run(50);
    ASSERT_EQ(timerMessages.size(), 1u);
    EXPECT_EQ(timerMessages[0], stray);
    Run(500);
    EXPECT_EQ(timerMessages.size(), 1u);
    EXPECT_FALSE(KillTimer(window, stray));  // already gone
    // A removed client's late timer finds no cell either.
    server->Add(clients[0].get(), 10);
    server->Remove(clients[0].get());
    Run(100);
    EXPECT_EQ(clients[0]->fired, 0);
}

}  // namespace
