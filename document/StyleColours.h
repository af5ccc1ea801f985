// The colours of the style tables are ColourWithInverse objects: interned by
// colour value (the inverse flag is not compared), stored as red, green, blue.
#pragma once

#include "document/StylePool.h"
#include "graphics/ColourWithInverse.h"

inline COLORREF StyleColourValue(const ColourWithInverse& c) { return c.colour; }

template <>
struct StyleRecordTraits<ColourWithInverse> {
    static bool Equal(const ColourWithInverse& a, const ColourWithInverse& b) { return a.colour == b.colour; }
    static ColourWithInverse* NewDefault() { return new ColourWithInverse(0); }
    static u32 StreamSize(const ColourWithInverse&) { return 3; }
    static bool Write(const ColourWithInverse& c, IWrStream& s) { return c.Write(s); }
    static ColourWithInverse* CreateFromStream(IRdStream& s) {
        ColourWithInverse* c = ColourWithInverse::NewFromStream(s);
        if (!c) s.good = 0;
        return c;
    }
};

// Gives an existing colour a new value (its previous GDI objects released).
inline void SetStyleColour(ColourWithInverse& c, COLORREF value) { c.Set(value); }
