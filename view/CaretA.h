// The caret: the insertion position of the open document, drawn as a green
// bar 3 pixels wide and as high as the tallest element of its line. It has no
// lock of its own: every drawing and every move of the caret happens under
// documentLock, which the mover thread takes as well.
//
// States (enabled, hidden): (0, 0) new, nothing drawn; (1, 0) shown; (1, 1)
// hidden; (0, 1) deactivated while a popup is open. Activate goes to (1, 0)
// without drawing; the bar comes back with the next paint or Show.
#pragma once

#include "foundation/Rectl.h"
#include "view/Scroll_Iter.h"
#include "widgets/IActivated.h"

class Scroll;
class ThreadCaretMover;

class CaretA : public Scroll_Iter, public IActivated {
public:
    static constexpr i32 kWidth = 3;

    explicit CaretA(Scroll* owner);
    virtual ~CaretA() = default;
    CaretA(const CaretA&) = delete;
    CaretA& operator=(const CaretA&) = delete;

    // Shown -> hidden: the bar is erased.
    void Hide();
    // Enabled: marked shown and drawn.
    void Show();
    // Off while a popup is open: erased when it was shown.
    void Deactivate() override;
    // On again, drawing nothing.
    void Activate() override;
    // Draws a shown bar, erases a hidden one; nothing while disabled.
    void Refresh();
    // The bar of the current position: left, top, then width and height.
    void CaretRect(Rectl& r) const;
    // Repaints, in every view, what lies under the bar of the position.
    void Erase();

    // Placing the caret on the GUI thread: under documentLock the bar is
    // hidden, the position set and the bar shown again, and the samples the
    // mover has not yet turned into moves are dropped, so that a catch-up
    // after a stopped playback never moves a caret placed since.
    void PlaceAtOrdinal(u32 ordinal);
    void PlaceAtPoint(i32 x, i32 y);
    // Only the dropping, for a caller that has placed the caret itself
    // (holding documentLock).
    void DropPendingMoves();

    bool Enabled() const { return enabled != 0; }
    bool Hidden() const { return hidden != 0; }

    Scroll* owner;
    u8 hidden = 0;
    u8 enabled = 0;
    // The mover that follows playback with this caret, when one exists.
    ThreadCaretMover* mover = nullptr;
    // The caret's position under the name its older callers use.
    Scroll_Iter& position;
};

// The caret of the one view model; null before it exists.
extern CaretA* globalCaret;
