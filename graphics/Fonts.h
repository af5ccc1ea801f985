// Fonts of the editor's own look: a CFont owns one HFONT, made by the
// constructor of its kind and deleted by the kind's destructor.
#pragma once

#include "graphics/GrCont.h"
#include "win/gdi.h"

class CFont {
public:
    virtual ~CFont() = default;
    virtual HFONT GetHandle() { return font_; }
    // The height of "X" in this font on the context.
    i32 TextHeight(GrCont& gc);

protected:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    HFONT font_ = nullptr;
};

// Each kind deletes its font first thing in its destructor.
class OwnedFont : public CFont {
public:
    ~OwnedFont() override { DeleteObject(font_); }

protected:
    OwnedFont(i32 height, i32 width, i32 charset, i32 quality, i32 pitch, const char* face);
};

// 12 x 6 "MS Sans Serif".
class FontNormal final : public OwnedFont {
public:
    FontNormal();
};

// Height h, width 4, "Times New Roman" in proof quality.
class FontExperim final : public OwnedFont {
public:
    explicit FontExperim(i32 h);
};

// A fixed-pitch face of the given cell height (positive).
class FontFixedPitch final : public OwnedFont {
public:
    explicit FontFixedPitch(i32 cellHeight);
};

// A fixed-pitch "Arial" request in the Cyrillic character set, of the given
// character height (the constructor takes the positive size and negates it).
class FontFixedPitchArial final : public OwnedFont {
public:
    explicit FontFixedPitchArial(i32 size);
};
