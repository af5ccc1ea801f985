/*
 * Holds a 24-bit colour and its inverse, and owns a brush and a zero-width pen for each, created
 * together and deleted together. SetColour and a successful Read rebuild all four, and documents
 * store the colour as three bytes.
 */
#include "graphics/Colours.h"

#include <new>

#include "foundation/Requirement.h"

// Masking drops the top byte of the COLORREF; 0x00FF8040 gives the inverse 0xFFFFFF - 0xFF8040 =
// 0x007FBF.
ColourWithInverse::ColourWithInverse(COLORREF c) : colour_(c & 0xFFFFFF), inverse_(0xFFFFFF - (c & 0xFFFFFF)) {
    CreateGdiObjects();
}

ColourWithInverse::ColourWithInverse(const ColourWithInverse& o)
    : useInverse(o.useInverse), colour_(o.colour_), inverse_(0xFFFFFF - o.colour_) {
    // The copy gets new handles, and the copied flag makes ActiveBrush and ActivePen pick the same
    // side as the source.
    CreateGdiObjects();
}

ColourWithInverse::~ColourWithInverse() { DeleteGdiObjects(); }

void ColourWithInverse::CreateGdiObjects() {
    brush_ = CreateSolidBrush(colour_);
    inverseBrush_ = CreateSolidBrush(inverse_);
    pen_ = CreatePen(PS_SOLID, 0, colour_);
    inversePen_ = CreatePen(PS_SOLID, 0, inverse_);
}

void ColourWithInverse::DeleteGdiObjects() {
    DeleteObject(pen_);
    DeleteObject(inversePen_);
    DeleteObject(brush_);
    DeleteObject(inverseBrush_);
}

void ColourWithInverse::SetColour(COLORREF c) {
    // The current handles go before the fields change, so nothing is left undeleted.
    DeleteGdiObjects();
    colour_ = c & 0xFFFFFF;
    inverse_ = 0xFFFFFF - colour_;
    useInverse = 0;
    CreateGdiObjects();
}

bool ColourWithInverse::Write(IWrStream& s) const {
    // Red is the low byte of a COLORREF, so 0x00FF8040 is written as 0x40, 0x80, 0xFF.
    const u8 bytes[3] = {GetRValue(colour_), GetGValue(colour_), GetBValue(colour_)};
    return s.Write(bytes, 3);
}

bool ColourWithInverse::Read(IRdStream& s) {
    u8 bytes[3] = {0, 0, 0};
    colour_ = 0;
    if (!s.Read(bytes, 3)) {
        colour_ = 0;
        inverse_ = 0xFFFFFF;
        return false;
    }
    SetColour(RGB(bytes[0], bytes[1], bytes[2]));
    return true;
}

ColourWithInverse* ColourWithInverse::NewFromStream(IRdStream& s) {
    // Made with colour 0 and filled by Read; a failed read deletes the object again, so the caller
    // gets either a full colour or null.
    auto* c = new (std::nothrow) ColourWithInverse(0);
    Requirement(c != nullptr, "CCcFS");
    if (!c)
        return nullptr;
    if (!c->Read(s)) {
        delete c;
        return nullptr;
    }
    return c;
}
