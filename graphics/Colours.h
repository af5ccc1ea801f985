// Colours stored in documents: each carries ready-made brushes and pens for
// itself and for its inverse (0xFFFFFF - colour), used instead when the
// use-inverse flag is set.
#pragma once

#include "foundation/ByteStreams.h"
#include "win/gdi.h"

class ColourWithInverse {
public:
    explicit ColourWithInverse(COLORREF c);
    ColourWithInverse(const ColourWithInverse& o);
    ColourWithInverse& operator=(const ColourWithInverse&) = delete;
    ~ColourWithInverse();

    // Gives the colour a new value: new brushes and pens, the old ones deleted.
    void SetColour(COLORREF c);

    // The stored form: 3 bytes, red, green, blue.
    bool Write(IWrStream& s) const;
    // On a short read: colour 0, inverse white, the GDI objects kept, false.
    bool Read(IRdStream& s);
    // A new colour read from the stream, or null when the read fails.
    static ColourWithInverse* NewFromStream(IRdStream& s);

    COLORREF Colour() const { return colour_; }
    COLORREF Inverse() const { return inverse_; }
    HBRUSH Brush() const { return brush_; }
    HBRUSH InverseBrush() const { return inverseBrush_; }
    HPEN Pen() const { return pen_; }
    HPEN InversePen() const { return inversePen_; }
    // The brush and pen that fills and pen selections take.
    HBRUSH ActiveBrush() const { return useInverse ? inverseBrush_ : brush_; }
    HPEN ActivePen() const { return useInverse ? inversePen_ : pen_; }

    u8 useInverse = 0;

private:
    void CreateGdiObjects();
    void DeleteGdiObjects();

    COLORREF colour_;
    COLORREF inverse_;
    HBRUSH brush_ = nullptr;
    HBRUSH inverseBrush_ = nullptr;
    HPEN pen_ = nullptr;
    HPEN inversePen_ = nullptr;
};

// Two colours of the tool bar: black and grey.
struct ColourPair {
    COLORREF first = 0x000000;
    COLORREF second = 0xA0A0A0;
};
