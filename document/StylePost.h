// The style side of a document element: elements whose character-style index
// enters the running CharStyleStack (paragraph tags and style posts) answer
// true to IsStylePost; every other element answers false and kNoStyle.
#pragma once

#include "win/types.h"

class StylePost {
public:
    virtual bool IsStylePost() const { return false; }
    virtual u16 GetStyleIndex() const { return 0xFFFF; }
    virtual void SetStyleIndex(u16) {}

protected:
    ~StylePost() = default;
};
