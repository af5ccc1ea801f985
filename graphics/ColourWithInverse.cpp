/*
 * Keeps a 24-bit colour and its inverse, each with a solid brush and a zero-width pen that the
 * object creates and deletes itself. Set and a successful Read rebuild all four handles, and the
 * stream form is three bytes, red, green, blue.
 */
#include "graphics/ColourWithInverse.h"

#include <new>

#include "foundation/Requirement.h"

// The top byte is masked off, so 0x102030 gets the inverse 0xFFFFFF - 0x102030 = 0xEFDFCF.
ColourWithInverse::ColourWithInverse(COLORREF c) : colour(c & 0xFFFFFF), inverse(0xFFFFFF - (c & 0xFFFFFF)) {
    CreateGdiObjects();
}

ColourWithInverse::ColourWithInverse(const ColourWithInverse& o)
    : colour(o.colour), inverse(0xFFFFFF - o.colour), useInverse(o.useInverse) {
    // The copy gets handles of its own, so the two destructors never delete the same object.
    CreateGdiObjects();
}

ColourWithInverse::~ColourWithInverse() { DeleteGdiObjects(); }

void ColourWithInverse::CreateGdiObjects() {
    brush = CreateSolidBrush(colour);
    inverseBrush = CreateSolidBrush(inverse);
    pen = CreatePen(PS_SOLID, 0, colour);
    inversePen = CreatePen(PS_SOLID, 0, inverse);
}

void ColourWithInverse::DeleteGdiObjects() {
    DeleteObject(pen);
    DeleteObject(inversePen);
    DeleteObject(brush);
    DeleteObject(inverseBrush);
}

void ColourWithInverse::Set(COLORREF c) {
    // The old handles are deleted before the new ones are made, so none is lost when the fields
    // are overwritten.
    DeleteGdiObjects();
    colour = c & 0xFFFFFF;
    inverse = 0xFFFFFF - colour;
    useInverse = 0;
    CreateGdiObjects();
}

bool ColourWithInverse::Write(IWrStream& s) const {
    const u8 bytes[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    return s.Write(bytes, 3);
}

bool ColourWithInverse::Read(IRdStream& s) {
    u8 bytes[3] = {0, 0, 0};
    colour = 0;
    if (!s.Read(bytes, 3)) {
        colour = 0;
        inverse = 0xFFFFFF;
        return false;
    }
    Set(RGB(bytes[0], bytes[1], bytes[2]));
    return true;
}

ColourWithInverse* ColourWithInverse::NewFromStream(IRdStream& s) {
    // Made with colour 0, which Read then overwrites; a failed allocation is reported through
    // Requirement before null is returned.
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
