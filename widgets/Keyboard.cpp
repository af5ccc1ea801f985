/*
 * Keeps one current key target: every change of focus tells the old target it lost the focus and
 * the new one it gained it, and a release falls back to the default target.
 */
#include "widgets/Keyboard.h"

void KBFocusHolder::SetFocus(IKBMessTarget* target) {
    if (current_)
        current_->OnFocusLost();
    current_ = target;
    if (current_)
        current_->OnFocusGained();
}

void KBFocusHolder::ReleaseFocus(IKBMessTarget* target) {
    if (target && target == current_)
        target->OnFocusLost();
    current_ = defaultTarget_;
    if (current_)
        current_->OnFocusGained();
}

void KBFocusHolder::HandleKey(const WinMsg& msg) {
    if (current_)
        current_->HandleKey(msg);
}
