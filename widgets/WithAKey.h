// The shortcut key of a menu button.
#pragma once

#include "win/types.h"

// Self gives the object back as this interface; WithAKey returns itself.
class IWithAKey {
public:
    virtual void SetKey(u32 k) = 0;
    virtual u32 GetKey() = 0;
    virtual IWithAKey* Self() = 0;

protected:
    ~IWithAKey() = default;
};

class WithAKey : public IWithAKey {
public:
    void SetKey(u32 k) override { key = k; }
    u32 GetKey() override { return key; }
    IWithAKey* Self() override { return this; }

    // 0 until SetKey is called.
    u32 key = 0;
};
