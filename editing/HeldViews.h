// Holds the views of a view model still for a run of steps: while held,
// neither a search hit nor the caret after a command is scrolled into view,
// so a run that moves the caret more than once (Replace All, a table built
// and the caret then put into its first cell) scrolls once, to where the
// caret stands at its end. The object takes the document lock as it goes.
#pragma once

#include "document/ElementPainting.h"
#include "view/Scroll.h"

class HeldViews {
public:
    explicit HeldViews(Scroll& scroll) : scroll_(scroll) { ++scroll_.viewsHeld; }
    ~HeldViews() {
        --scroll_.viewsHeld;
        DocumentLockScope lock;
        scroll_.ScrollCaretIntoView();
    }
    HeldViews(const HeldViews&) = delete;
    HeldViews& operator=(const HeldViews&) = delete;

private:
    Scroll& scroll_;
};
