// Containers that place their children edge to edge in one row (FrameHoriz)
// or one column (FrameVert) and pass a change of their own size on to them.
// A linear frame never owns its children: it holds an ordered list of
// references (left to right, top to bottom), and destroying it frees the
// list's nodes only.
//
// Layout is pull-based: a container asks its children how much of a change
// they allow and applies exactly that part. Which edges are anchored is
// decided by the assembled classes (FrameRows.h, FrameColumns.h).
#pragma once

#include "foundation/ListAT.h"
#include "widgets/Frame.h"

// The edge operations of a row or column anchored at its Near edge: a shift
// of the Far edge is spread over the children, then the Far edge moves by
// all of it; a shift of the Near edge moves the whole line, then gives the
// Far edge back.
#define FRAME_ANCHORED_LINE_EDGES(Near, Far)  \
    void Shift##Far##Edge(i32 d) override;    \
    i32 Clamp##Far##Shift(i32 d) override;    \
    void Shift##Near##Edge(i32 d) override;   \
    i32 Clamp##Near##Shift(i32 d) override { return -Clamp##Far##Shift(-d); }

class FrameLinear : public ListAT<Frame, ListNode<Frame>>, public virtual Frame {
public:
    using Node = ListNode<Frame>;

    FrameLinear() : hitCache(*this) {}
    ~FrameLinear() override = default;

    // The message point's coordinate along the axis, and a child's edges
    // where it begins and ends along the axis.
    virtual i32 PointOnAxis(const WinMsg& msg) = 0;
    virtual i32 ChildStart(Frame* child) = 0;
    virtual i32 ChildEnd(Frame* child) = 0;
    // Paint, respectively PaintRect(clip), of every child, first to last.
    virtual void PaintChildren();
    virtual void PaintChildrenIn(const Rectl& clip);

    // The child under the point along the axis, found from the child of the
    // last look-up: a point before the first child gives the first, one
    // after the last gives the last (both reported "FLfND0").
    IMouseReceptor* ChildAt(const WinMsg& msg) override;
    bool IsLeaf() override { return IsEmpty(); }
    // Every child first, then the frame's own rectangle and extent.
    void MoveX(i32 dx) override;
    void MoveY(i32 dy) override;
    // Passes the message to the child under its point.
    void HandleMouse(const WinMsg& msg) override;
    void PaintContents() override { PaintChildren(); }
    void PaintContentsIn(const Rectl& clip) override { PaintChildrenIn(clip); }

    // Take a child out of the list (the child itself is left alone), keeping
    // the hit cache on a child still in the list. RemoveLast and RemoveFirst
    // answer whether children remain. They hide the list's own operations.
    bool RemoveLast();
    bool RemoveFirst();
    void Unlink(Node* node);
    void DeleteAll();

    Frame* FirstChild() const { return first ? first->item : nullptr; }
    Frame* LastChild() const { return last ? last->item : nullptr; }

    // Its current node is the child found by the last ChildAt, or the child
    // appended last.
    ListAT_Iter<Frame, Node> hitCache;

protected:
    // The operations of one axis, so that rows and columns share one
    // implementation of each algorithm.
    struct Axis {
        i32 (Frame::*clampNear)(i32);
        void (Frame::*shiftNear)(i32);
        i32 (Frame::*clampFar)(i32);
        void (Frame::*shiftFar)(i32);
        void (Frame::*move)(i32);
        LONG RECT::*start;
        LONG RECT::*end;
    };
    static const Axis horizontal;
    static const Axis vertical;

    // Appends a child after placing it at the end of the list along main
    // and making it as long as the frame across (crossCode reports a child
    // that cannot stretch that far).
    void PlaceChild(Frame* child, const Axis& main, const Axis& cross, const char* crossCode);
    void DistributeFar(const Axis& a, i32 d);
    i32 FarCapacity(const Axis& a, i32 d);
    void DistributeNear(const Axis& a, i32 d);
    i32 NearCapacity(const Axis& a, i32 d);
    void ShiftEveryChild(void (Frame::*shift)(i32), i32 d);
    // Moves the hit cache off a node that is about to leave the list.
    void ForgetNode(Node* node);
    i32 ClampEveryChild(i32 (Frame::*clamp)(i32), i32 d);
};

class FrameHoriz : public FrameLinear {
public:
    ~FrameHoriz() override = default;

    i32 PointOnAxis(const WinMsg& msg) override { return msg.X(); }
    i32 ChildStart(Frame* child) override { return child->left; }
    i32 ChildEnd(Frame* child) override { return child->right; }

    // The child goes right of the last one (the first to the frame's
    // top-left corner), every child is made as tall as the tallest one
    // ("FHc0" for a child that cannot stretch), and the frame ends at the
    // child's right.
    void AddChild(Frame* child) { PlaceChild(child, horizontal, vertical, "FHc0"); }
    // Spreads a change d of the right edge over the children: growth to the
    // first children that take it, a shrink from the last ones; the
    // children are packed edge to edge again. What no child takes is not
    // passed on.
    void DistributeWidth(i32 d) { DistributeFar(horizontal, d); }
    i32 ChildrenRightCapacity(i32 d) { return FarCapacity(horizontal, d); }
    // The same for the left edge of a right-anchored row: growth to the last
    // children first, a shrink from the first ones.
    void DistributeLeftEdge(i32 d) { DistributeNear(horizontal, d); }
    i32 ChildrenLeftCapacity(i32 d) { return NearCapacity(horizontal, d); }
    void ShiftChildrenTop(i32 d) { ShiftEveryChild(&Frame::ShiftTopEdge, d); }
    void ShiftChildrenBottom(i32 d) { ShiftEveryChild(&Frame::ShiftBottomEdge, d); }
    // The most restrictive answer of the children (d without children).
    i32 ClampChildrenTopShift(i32 d) { return ClampEveryChild(&Frame::ClampTopShift, d); }
    i32 ClampChildrenBottomShift(i32 d) { return ClampEveryChild(&Frame::ClampBottomShift, d); }
};

class FrameVert : public FrameLinear {
public:
    ~FrameVert() override = default;

    i32 PointOnAxis(const WinMsg& msg) override { return msg.Y(); }
    i32 ChildStart(Frame* child) override { return child->top; }
    i32 ChildEnd(Frame* child) override { return child->bottom; }

    // The twins of FrameHoriz's: children go below the last one, all as wide
    // as the widest ("FVc0").
    void AddChild(Frame* child) { PlaceChild(child, vertical, horizontal, "FVc0"); }
    void DistributeHeight(i32 d) { DistributeFar(vertical, d); }
    i32 ChildrenBottomCapacity(i32 d) { return FarCapacity(vertical, d); }
    void ShiftChildrenLeft(i32 d) { ShiftEveryChild(&Frame::ShiftLeftEdge, d); }
    void ShiftChildrenRight(i32 d) { ShiftEveryChild(&Frame::ShiftRightEdge, d); }
    i32 ClampChildrenLeftShift(i32 d) { return ClampEveryChild(&Frame::ClampLeftShift, d); }
    i32 ClampChildrenRightShift(i32 d) { return ClampEveryChild(&Frame::ClampRightShift, d); }
};
