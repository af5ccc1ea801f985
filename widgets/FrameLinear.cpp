/*
 * Implements the linear frame's shared work. Painting and mouse routing walk the child list.
 * Placement and resizing are written once against an Axis table of member pointers, which
 * FrameHoriz and FrameVert fill with horizontal or vertical. ChildAt, PlaceChild and every removal
 * keep hitCache's current and start nodes inside the list.
 */
#include "widgets/FrameLinear.h"

#include "foundation/Requirement.h"

const FrameLinear::Axis FrameLinear::horizontal{&Frame::ClampLeftShift, &Frame::ShiftLeftEdge,
                                                &Frame::ClampRightShift, &Frame::ShiftRightEdge,
                                                &Frame::MoveX, &RECT::left, &RECT::right};
const FrameLinear::Axis FrameLinear::vertical{&Frame::ClampTopShift, &Frame::ShiftTopEdge,
                                              &Frame::ClampBottomShift, &Frame::ShiftBottomEdge,
                                              &Frame::MoveY, &RECT::top, &RECT::bottom};

void FrameLinear::PaintChildren() {
    for (Node* n = first; n; n = n->next)
        n->item->Paint();
}

void FrameLinear::PaintChildrenIn(const Rectl& clip) {
    for (Node* n = first; n; n = n->next)
        n->item->PaintRect(clip);
}

IMouseReceptor* FrameLinear::ChildAt(const WinMsg& msg) {
    if (!first)
        return nullptr;
    // The walk starts at the cached node. It goes back while the point lies before the child and
    // forward while it lies at or past the child's end, so a point on a shared edge goes to the
    // later child.
    Node* c = hitCache.current ? hitCache.current : first;
    i32 p = PointOnAxis(msg);
    if (p < ChildStart(c->item)) {
        while (c->prev && p < ChildStart(c->item))
            c = c->prev;
    } else {
        while (ChildEnd(c->item) <= p && c != last)
            c = c->next;
    }
    hitCache.current = c;
    Requirement(c->item->HitTest(msg), "FLfND0");
    return c->item;
}

void FrameLinear::MoveX(i32 dx) {
    if (dx == 0)
        return;
    for (Node* n = first; n; n = n->next)
        n->item->MoveX(dx);
    Frame::MoveX(dx);
}

void FrameLinear::MoveY(i32 dy) {
    if (dy == 0)
        return;
    for (Node* n = first; n; n = n->next)
        n->item->MoveY(dy);
    Frame::MoveY(dy);
}

void FrameLinear::HandleMouse(const WinMsg& msg) {
    if (IMouseReceptor* child = ChildAt(msg))
        child->HandleMouse(msg);
}

void FrameLinear::ForgetNode(Node* node) {
    // The current node falls back to the predecessor, or to the successor for the first node; both
    // cache pointers become null only when the node was the only child.
    Node* neighbour = node->prev ? node->prev : node->next;
    if (hitCache.current == node)
        hitCache.current = neighbour;
    if (hitCache.start == node)
        hitCache.start = node == first ? first->next : first;
}

bool FrameLinear::RemoveLast() {
    if (!last)
        return false;
    ForgetNode(last);
    return ListAT::RemoveLast();
}

bool FrameLinear::RemoveFirst() {
    if (!first)
        return false;
    ForgetNode(first);
    return ListAT::RemoveFirst();
}

void FrameLinear::Unlink(Node* node) {
    ForgetNode(node);
    ListAT::Unlink(node);
}

void FrameLinear::DeleteAll() {
    hitCache.current = hitCache.start = nullptr;
    ListAT::DeleteAll();
}

void FrameLinear::PlaceChild(Frame* child, const Axis& main, const Axis& cross, const char* crossCode) {
    // The first child sets the frame's size across; later children are stretched to it, or stretch
    // the frame through the frame's own far-edge shift.
    if (!first) {
        child->MoveX(left - child->left);
        child->MoveY(top - child->top);
        // The frame takes the child's length across (SetBottom of a row,
        // SetRight of a column); its own extent stays.
        if (cross.end == &RECT::bottom)
            SetBottom(child->bottom);
        else
            SetRight(child->right);
    } else {
        Frame* previous = last->item;
        // Horizontal first, then vertical.
        i32 dMain = previous->*main.end - child->*main.start;
        i32 dCross = previous->*cross.start - child->*cross.start;
        if (main.start == &RECT::left) {
            child->MoveX(dMain);
            child->MoveY(dCross);
        } else {
            child->MoveX(dCross);
            child->MoveY(dMain);
        }
        // Example in a row whose bottom is 20: a child ending at 15 gives d = 5 and is stretched
        // to 20; one ending at 30 gives d = -10, and the row's ShiftBottomEdge(10) runs before
        // AppendItem, while the new child is not yet in the list.
        i32 d = this->*cross.end - child->*cross.end;
        if (d > 0) {
            Requirement((child->*cross.clampFar)(d) == d, crossCode);
            (child->*cross.shiftFar)(d);
        } else if (d < 0) {
            (this->*cross.shiftFar)(-d);
        }
    }
    AppendItem(child);
    hitCache.current = last;
    if (!hitCache.start)
        hitCache.start = first;
    if (main.end == &RECT::right)
        SetRight(child->right);
    else
        SetBottom(child->bottom);
}

void FrameLinear::DistributeFar(const Axis& a, i32 d) {
    if (!first)
        return;
    i32 rest = d;
    // Growth goes from first to last: each child takes what its clamp allows of what is left and
    // is moved to start where the previous one ends. For example, d = 30 with a first child that
    // can widen by 10 leaves 20 for the next.
    if (d > 0) {
        i32 x = first->item->*a.start;
        for (Node* n = first; n; n = n->next) {
            Frame* c = n->item;
            (c->*a.move)(x - c->*a.start);
            i32 r = (c->*a.clampFar)(rest);
            if (r != 0) {
                (c->*a.shiftFar)(r);
                rest -= r;
            }
            x = c->*a.end;
        }
        return;
    }
    // A shrink is taken from the last child backward; n ends at the child that took the last of
    // it, or at the first child.
    Node* n = last;
    for (;; n = n->prev) {
        Frame* c = n->item;
        i32 r = (c->*a.clampFar)(rest);
        if (r != 0) {
            (c->*a.shiftFar)(r);
            rest -= r;
        }
        if (rest == 0 || n == first)
            break;
    }
    // The children after n are pulled back to abut their predecessor, closing the gaps the shrink
    // opened.
    for (Node* m = n->next; m; m = m->next)
        (m->item->*a.move)(m->prev->item->*a.end - m->item->*a.start);
}

i32 FrameLinear::FarCapacity(const Axis& a, i32 d) {
    // Changes nothing: offers d to the children from last to first and returns the part they would
    // take. For example, d = -25 with a last child allowing -10 and the one before it allowing -15
    // returns -25.
    i32 rest = d;
    for (Node* n = last; n; n = n->prev) {
        rest -= (n->item->*a.clampFar)(rest);
        if (rest == 0)
            break;
    }
    return d - rest;
}

void FrameLinear::DistributeNear(const Axis& a, i32 d) {
    if (!first)
        return;
    i32 rest = d;
    // Mirror of DistributeFar: a negative d grows the near edge and is offered from the last child
    // backward, each child packed to end where its successor begins.
    if (d < 0) {
        i32 x = last->item->*a.end;
        for (Node* n = last; n; n = n->prev) {
            Frame* c = n->item;
            (c->*a.move)(x - c->*a.end);
            i32 r = (c->*a.clampNear)(rest);
            if (r != 0) {
                (c->*a.shiftNear)(r);
                rest -= r;
            }
            x = c->*a.start;
        }
        return;
    }
    Node* n = first;
    for (;; n = n->next) {
        Frame* c = n->item;
        i32 r = (c->*a.clampNear)(rest);
        if (r != 0) {
            (c->*a.shiftNear)(r);
            rest -= r;
        }
        if (rest == 0 || n == last)
            break;
    }
    // The children before n are pushed to end where their successor now begins.
    for (Node* m = n->prev; m; m = m->prev)
        (m->item->*a.move)(m->next->item->*a.start - m->item->*a.end);
}

i32 FrameLinear::NearCapacity(const Axis& a, i32 d) {
    i32 rest = d;
    for (Node* n = first; n; n = n->next) {
        rest -= (n->item->*a.clampNear)(rest);
        if (rest == 0)
            break;
    }
    return d - rest;
}

void FrameLinear::ShiftEveryChild(void (Frame::*shift)(i32), i32 d) {
    for (Node* n = first; n; n = n->next)
        (n->item->*shift)(d);
}

i32 FrameLinear::ClampEveryChild(i32 (Frame::*clamp)(i32), i32 d) {
    // Keeps the answer of smallest magnitude, and a later child wins ties; with no children d
    // comes back. For example, d = 8 with answers 5 and -3 gives -3.
    i32 result = d;
    for (Node* n = first; n; n = n->next) {
        i32 c = (n->item->*clamp)(d);
        if ((c < 0 ? -c : c) <= (result < 0 ? -result : result))
            result = c;
    }
    return result;
}
