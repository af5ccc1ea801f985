// The attribute objects that style records are made of: a 16-bit value
// (StyleElem, an index into a style pool or a plain number) or a byte
// (StyleElemCh).
#pragma once

#include "foundation/ByteStreams.h"
#include "win/types.h"

class StyleElem {
public:
    u16 value;

    explicit StyleElem(u16 v) : value(v) {}
    StyleElem(const StyleElem&) = default;
    StyleElem& operator=(const StyleElem&) = default;
    virtual ~StyleElem() = default;
    // The attribute's bit.
    virtual u32 AttributeMask() const = 0;

    bool Write(IWrStream& s) const;
    bool Read(IRdStream& s);
    static bool Skip(IRdStream& s);
};

class StyleElemCh {
public:
    u8 value;

    explicit StyleElemCh(u8 v) : value(v) {}
    StyleElemCh(const StyleElemCh&) = default;
    StyleElemCh& operator=(const StyleElemCh&) = default;

    bool Write(IWrStream& s) const;
    bool Read(IRdStream& s);
    static bool Skip(IRdStream& s);
};
