// Activation as windows hear it: the caption's message before the window's
// own, the window losing activation before the one gaining it, another
// program taking the keyboard and giving it back, and pointer leaves between
// the program's own windows.
#include <map>
#include <string>
#include <vector>

#include "UserFixture.h"

namespace {

namespace hl = pel::headless;

class Activation : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        main = Make(WS_OVERLAPPEDWINDOW, RECT{100, 100, 500, 400});
        popup = Make(WS_POPUP | WS_BORDER, RECT{150, 150, 250, 250}, main);
        names = {{main, "main"}, {popup, "popup"}};
        ShowWindow(main, SW_SHOW);
        ShowWindow(popup, SW_SHOWNA);
        log.clear();
    }

    // The activation messages since the log was cleared, as "window message
    // state" lines.
    std::vector<std::string> Heard() const {
        std::vector<std::string> out;
        for (const Received& r : log) {
            const char* what = r.message == WM_NCACTIVATE   ? "nc"
                               : r.message == WM_ACTIVATE    ? "activate"
                               : r.message == WM_ACTIVATEAPP ? "app"
                                                             : nullptr;
            if (!what)
                continue;
            auto n = names.find(r.hwnd);
            out.push_back((n == names.end() ? std::string("?") : n->second) + " " + what + " " +
                          std::to_string(LOWORD(r.w)));
        }
        return out;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> h = Heard();
        log.clear();
        return h;
    }

    // Makes the popup destroy itself on the caption's message of losing
    // activation, as a drop-down list does, and activates it.
    void ActivatePopupThatClosesOnDeactivation() {
        hook = [this](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
            if (h == popup && m == WM_NCACTIVATE && w == FALSE) {
                DestroyWindow(h);
                *r = 0;
                return true;
            }
            return false;
        };
        SetForegroundWindow(popup);
        log.clear();
    }

    HWND main = nullptr;
    HWND popup = nullptr;
    std::map<HWND, std::string> names;
};

using Lines = std::vector<std::string>;

TEST_F(Activation, TheCaptionHearsFirstAndTheLoserBeforeTheGainer) {
    EXPECT_EQ(GetActiveWindow(), main);
    SetForegroundWindow(popup);
    EXPECT_EQ(Take(), (Lines{"main nc 0", "main activate 0", "popup nc 1", "popup activate 1"}));
    // A press on the main window activates it again.
    hl::Click(main, 10, 10);
    hl::Pump();
    EXPECT_EQ(Take(), (Lines{"popup nc 0", "popup activate 0", "main nc 1", "main activate 1"}));
    // Activating the active window again says nothing.
    SetForegroundWindow(main);
    EXPECT_EQ(Take(), Lines{});
    // The active popup destroyed: its owner is active again.
    SetForegroundWindow(popup);
    log.clear();
    DestroyWindow(popup);
    EXPECT_EQ(Take(), (Lines{"main nc 1", "main activate 1"}));
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(Activation, APopupThatClosesAsItLosesActivationIsNotCalledAgain) {
    ActivatePopupThatClosesOnDeactivation();
    hl::Click(main, 10, 10);
    hl::Pump();
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(Take(), (Lines{"popup nc 0", "main nc 1", "main activate 1"}));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(Activation, AnotherProgramTakesTheKeyboardAndGivesItBack) {
    SetForegroundWindow(popup);
    log.clear();
    hl::ActivateOtherProgram();
    EXPECT_EQ(Take(), (Lines{"popup nc 0", "popup activate 0", "main app 0", "popup app 0"}));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetActiveWindow(), popup);
    hl::ActivateOtherProgram();  // already behind another program
    EXPECT_EQ(Take(), Lines{});
    hl::ActivateThisProgram();
    EXPECT_EQ(Take(), (Lines{"main app 1", "popup app 1", "popup nc 1", "popup activate 1"}));
    EXPECT_EQ(GetForegroundWindow(), popup);

    // Activation moving between our windows meanwhile is only remembered; the
    // window active at the end is told when the program comes back.
    hl::ActivateOtherProgram();
    log.clear();
    SetForegroundWindow(main);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(GetActiveWindow(), main);
    hl::ActivateThisProgram(popup);
    EXPECT_EQ(Take(), (Lines{"main app 1", "popup app 1", "main nc 1", "main activate 1"}));

    // Nor is a window raised over the other program; it comes up when the
    // program does.
    HWND second = Make(WS_OVERLAPPEDWINDOW, RECT{600, 100, 700, 200});
    names[second] = "second";
    ShowWindow(second, SW_SHOWNA);
    ASSERT_EQ(GetWindow(popup, GW_HWNDNEXT), second);
    hl::ActivateOtherProgram();
    SetForegroundWindow(main);
    EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), second);
    hl::ActivateThisProgram();
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), main);
    DestroyWindow(second);

    // A press on one of our windows brings the program back.
    hl::ActivateOtherProgram();
    log.clear();
    hl::Click(popup, 5, 5);
    hl::Pump();
    EXPECT_EQ(Take(), (Lines{"main app 1", "popup app 1", "main nc 1", "main activate 1", "main nc 0",
                             "main activate 0", "popup nc 1", "popup activate 1"}));
    // Also a press on a window that a modal dialog disables: the program is
    // back, and the press goes nowhere.
    hl::ActivateOtherProgram();
    EnableWindow(main, FALSE);
    log.clear();
    hl::Click(main, 10, 10);
    hl::Pump();
    EXPECT_EQ(Take(), (Lines{"main app 1", "popup app 1", "popup nc 1", "popup activate 1"}));
    EXPECT_EQ(Count(WM_LBUTTONDOWN), 0u);
    EnableWindow(main, TRUE);
}

TEST_F(Activation, AnActivePopupThatClosesOnDeactivationHandsOverSilently) {
    ActivatePopupThatClosesOnDeactivation();
    hl::ActivateOtherProgram();
    // The owner takes the popup's place without being told while the other
    // program has the keyboard.
    EXPECT_EQ(Take(), (Lines{"popup nc 0", "main app 0"}));
    EXPECT_EQ(GetActiveWindow(), main);
    hl::ActivateThisProgram();
    EXPECT_EQ(Take(), (Lines{"main app 1", "main nc 1", "main activate 1"}));
}

TEST_F(Activation, LeavingForAnotherWindowOfTheProgramIsNoLeave) {
    struct Case {
        const char* name;
        HWND from;
        HWND into;
        size_t leaves;
    } cases[] = {
        {"main window into its popup", main, popup, 0},
        {"popup back into the main window", popup, main, 0},
        {"main window to the frame or another program", main, nullptr, 1},
        {"popup to the frame or another program", popup, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        hl::MouseLeave(c.from, c.into);
        hl::Pump();
        EXPECT_EQ(Count(WM_NCMOUSEMOVE), c.leaves);
        EXPECT_EQ(Count(WM_NCMOUSEMOVE, c.from), c.leaves);
    }
    // A window that is gone is not the program's.
    HWND gone = popup;
    DestroyWindow(popup);
    log.clear();
    hl::MouseLeave(main, gone);
    hl::Pump();
    EXPECT_EQ(Count(WM_NCMOUSEMOVE, main), 1u);
}

}  // namespace
