// Colours stored in documents: each carries ready-made brushes and pens for
// itself and for its inverse (0xFFFFFF - colour), used instead when the
// use-inverse flag is set.
#pragma once

#include "foundation/ByteStreams.h"
#include "win/gdi.h"

class ColourWithInverse {
public:
    explicit ColourWithInverse(COLORREF c);
    // Same colour and flag, GDI objects of its own.
    ColourWithInverse(const ColourWithInverse& o);
    ColourWithInverse& operator=(const ColourWithInverse&) = delete;
    ~ColourWithInverse();

    // Gives the colour a new value: use-inverse 0, new brushes and pens, the
    // previous ones deleted.
    void Set(COLORREF c);

    // The stored form: 3 bytes, red, green, blue.
    bool Write(IWrStream& s) const;
    // On a short read: colour 0, inverse white, the GDI objects kept, false.
    bool Read(IRdStream& s);
    // A new colour read from the stream, or null when the read fails.
    static ColourWithInverse* NewFromStream(IRdStream& s);

    // The brush and pen that fills and pen selections take.
    HBRUSH ActiveBrush() const { return useInverse ? inverseBrush : brush; }
    HPEN ActivePen() const { return useInverse ? inversePen : pen; }

    COLORREF colour;
    COLORREF inverse;
    HBRUSH brush = nullptr;
    HBRUSH inverseBrush = nullptr;
    HPEN pen = nullptr;
    HPEN inversePen = nullptr;
    u8 useInverse = 0;

private:
    void CreateGdiObjects();
    void DeleteGdiObjects();
};

// Two colours of the tool bar: black and grey.
struct ColourPair {
    COLORREF first = 0x000000;
    COLORREF second = 0xA0A0A0;
};
