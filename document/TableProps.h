// The look and size of a table: margins and border colour as indices into the
// style tables, cell gap, columns, rows and flags. 13 bytes at the start of a
// table record. RectMargins are the margin quadruples of pool 3 (8 bytes).
#pragma once

#include "foundation/ByteStreams.h"
#include "win/types.h"

class ColourWithInverse;

struct RectMargins {
    u16 left = 0;
    u16 top = 0;
    u16 right = 0;
    u16 bottom = 0;

    bool Equals(const RectMargins& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    u32 SerializedSize() const { return 8; }
    bool Write(IWrStream& s) const;
    bool Read(IRdStream& s);
    static RectMargins* CreateFromStream(IRdStream& s);
};

// Flag bits of TableProps.
constexpr u8 kTableBorders = 0x01;
constexpr u8 kTableAlignMask = 0x06;  // 0 left, 1 centre, 2 right
constexpr u8 kTableAlignShift = 1;
constexpr u8 kTableVAlignMask = 0x18;  // 0 top, 1 middle, 2 bottom (3 as top)
constexpr u8 kTableVAlignShift = 3;

class TableProps {
public:
    u16 outerMargins = 0;
    u16 cellPadding = 0;
    u16 borderColour = 0;
    u16 cellGap = 0;
    i16 columns = 0;
    i16 rows = 0;
    u8 flags = 0;

    TableProps() = default;
    TableProps(const TableProps&) = default;
    TableProps& operator=(const TableProps&) = default;

    bool Equals(const TableProps& o) const;
    // The padding index, cell gap, columns and rows alone.
    bool SameGrid(const TableProps& o) const;

    bool Read(IRdStream& s);
    bool Write(IWrStream& s) const;

    RectMargins& GetOuterMargins() const;
    RectMargins& GetCellPadding() const;
    ColourWithInverse& GetBorderColor() const;
    // Sums modulo 65536.
    u16 GetOuterMarginsWidth() const;
    u16 GetOuterMarginsHeight() const;
    u16 GetCellPaddingWidth() const;
    u16 GetCellPaddingHeight() const;

    // Enter the record in the global tables and keep its index.
    void SetOuterMargins(const RectMargins& m);
    void SetCellPadding(const RectMargins& m);
    void SetBorderColor(COLORREF colour);

    bool BordersDrawn() const { return (flags & kTableBorders) != 0; }
    u8 Alignment() const { return static_cast<u8>((flags & kTableAlignMask) >> kTableAlignShift); }
    u8 CellAlignment() const { return static_cast<u8>((flags & kTableVAlignMask) >> kTableVAlignShift); }

    // Changes whenever a field changes; the view compares it.
    i32 Checksum() const;
    // "border-width:Npx;" and, with borders drawn, the border colour.
    bool WriteCellStyleCss(IWrStream& s) const;
};
