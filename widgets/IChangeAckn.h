// What a control tells its owner after every change of its value: the
// properties dialogs implement it to repaint their preview.
#pragma once

class IChangeAckn {
public:
    virtual void Acknowledge() = 0;

protected:
    ~IChangeAckn() = default;
};
