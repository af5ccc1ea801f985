// One state of a selection: which of its positions are begin and end, what
// kind of selection they form, how a position compares with it, what its
// content is, and how it follows a move of the caret end.
#pragma once

#include "win/types.h"

class IWrStream;
class Scroll_Iter;
struct PayloadSizeCounters;

class IScrSel {
public:
    // Kinds: a simple interval, a block of cells, an interval across tables.
    static constexpr i32 kSimple = 0;
    static constexpr i32 kCellBlock = 1;
    static constexpr i32 kCompound = 2;

    virtual i32 StateId() const = 0;
    // Adds the payload size of the selected content; the caller zeroes out.
    virtual void SerializedSize(PayloadSizeCounters& out) = 0;
    virtual bool Write(IWrStream* s) = 0;
    // Moves the caret end to p, keeping the highlight in step; answers the
    // state that holds afterwards.
    virtual IScrSel* MoveCaret(const Scroll_Iter& p) = 0;
    virtual void Collapse() = 0;
    virtual bool Contains(const Scroll_Iter& p) const = 0;
    virtual bool StrictlyInside(const Scroll_Iter& p) const = 0;
    virtual bool ContainsContent(const Scroll_Iter& p) const = 0;
    virtual bool Outside(const Scroll_Iter& p) const = 0;
    virtual bool IsPlainBodyText() const = 0;
    virtual bool MayDropIntoCell() const = 0;
    virtual i32 Kind() const = 0;
    virtual Scroll_Iter& End() = 0;
    virtual const Scroll_Iter& End() const = 0;
    virtual Scroll_Iter& Begin() = 0;
    virtual const Scroll_Iter& Begin() const = 0;

protected:
    ~IScrSel() = default;
};
