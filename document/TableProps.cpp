/*
 * Gives margin quadruples and table properties their little-endian stream forms, resolves a
 * table's index fields through the global tables, and enters new margins or colours there through
 * the setters. The size, checksum and CSS helpers read only the stored fields and the records they
 * index.
 */
#include "document/TableProps.h"

#include <cstdio>

#include "document/StyleStream.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"

bool RectMargins::Write(IWrStream& s) const {
    return WriteStyleU16(s, left) && WriteStyleU16(s, top) && WriteStyleU16(s, right) && WriteStyleU16(s, bottom);
}

bool RectMargins::Read(IRdStream& s) {
    return ReadStyleU16(s, left) && ReadStyleU16(s, top) && ReadStyleU16(s, right) && ReadStyleU16(s, bottom);
}

RectMargins* RectMargins::CreateFromStream(IRdStream& s) { return NewStyleRecordFromStream<RectMargins>(s, "RMcNR"); }

bool TableProps::Equals(const TableProps& o) const {
    return outerMargins == o.outerMargins && cellPadding == o.cellPadding && borderColour == o.borderColour &&
           cellGap == o.cellGap && columns == o.columns && rows == o.rows && flags == o.flags;
}

// Outer margins, border colour and flags are left out of this comparison.
bool TableProps::SameGrid(const TableProps& o) const {
    return cellPadding == o.cellPadding && cellGap == o.cellGap && columns == o.columns && rows == o.rows;
}

// The u16 is taken as two's complement, so 0xFFFF reads as -1.
static bool ReadI16(IRdStream& s, i16& out) {
    u16 v;
    if (!ReadStyleU16(s, v)) return false;
    out = static_cast<i16>(v);
    return true;
}

// The form is thirteen bytes: four u16, two i16 and one flag byte. On a short read, the fields
// already read keep their new values.
bool TableProps::Read(IRdStream& s) {
    return ReadStyleU16(s, outerMargins) && ReadStyleU16(s, cellPadding) && ReadStyleU16(s, borderColour) &&
           ReadStyleU16(s, cellGap) && ReadI16(s, columns) && ReadI16(s, rows) && ReadStyleU8(s, flags);
}

bool TableProps::Write(IWrStream& s) const {
    return WriteStyleU16(s, outerMargins) && WriteStyleU16(s, cellPadding) && WriteStyleU16(s, borderColour) &&
           WriteStyleU16(s, cellGap) && WriteStyleU16(s, static_cast<u16>(columns)) &&
           WriteStyleU16(s, static_cast<u16>(rows)) && WriteStyleU8(s, flags);
}

RectMargins& TableProps::GetOuterMargins() const { return globalStyleTables->margins.Get(outerMargins); }
RectMargins& TableProps::GetCellPadding() const { return globalStyleTables->margins.Get(cellPadding); }
ColourWithInverse& TableProps::GetBorderColor() const { return globalStyleTables->colours.Get(borderColour); }

// The sum wraps: 40000 + 30000 gives 4464.
static u16 Sum16(u16 a, u16 b) { return static_cast<u16>(a + b); }

u16 TableProps::GetOuterMarginsWidth() const {
    const RectMargins& m = GetOuterMargins();
    return Sum16(m.left, m.right);
}

u16 TableProps::GetOuterMarginsHeight() const {
    const RectMargins& m = GetOuterMargins();
    return Sum16(m.top, m.bottom);
}

u16 TableProps::GetCellPaddingWidth() const {
    const RectMargins& m = GetCellPadding();
    return Sum16(m.left, m.right);
}

u16 TableProps::GetCellPaddingHeight() const {
    const RectMargins& m = GetCellPadding();
    return Sum16(m.top, m.bottom);
}

// A full pool keeps the previous index (the pool has reported it).
static void KeepIndex(u16& field, u16 found) {
    if (found != kNoStyle) field = found;
}

// FindOrAdd returns the index of an equal record, so setting the same margins twice does not grow
// the pool.
void TableProps::SetOuterMargins(const RectMargins& m) { KeepIndex(outerMargins, globalStyleTables->margins.FindOrAdd(m)); }

void TableProps::SetCellPadding(const RectMargins& m) { KeepIndex(cellPadding, globalStyleTables->margins.FindOrAdd(m)); }

void TableProps::SetBorderColor(COLORREF colour) {
    const ColourWithInverse c(colour);
    KeepIndex(borderColour, globalStyleTables->colours.FindOrAdd(c));
}

// Columns weigh 1024, rows 128 and the flags, taken as signed, 8. With columns 2, rows 3, flags 1
// and zero indices and gap, this gives 2048 + 384 + 8 = 2440; flags 0x80 adds -1024.
i32 TableProps::Checksum() const {
    return static_cast<i32>(outerMargins) + cellPadding + borderColour + cellGap + columns * 1024 + rows * 128 +
           static_cast<i8>(flags) * 8;
}

// The longest text, a five-digit gap plus a colour, is 42 characters, so the 64-byte buffer holds
// it. A gap of 1 with red borders gives border-width:1px;border-color:#ff0000;.
bool TableProps::WriteCellStyleCss(IWrStream& s) const {
    char text[64];
    int n = std::snprintf(text, sizeof text, "border-width:%upx;", static_cast<unsigned>(cellGap));
    if (BordersDrawn()) {
        const COLORREF c = StyleColourValue(GetBorderColor());
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "border-color:#%.2x%.2x%.2x;",
                           GetRValue(c), GetGValue(c), GetBValue(c));
    }
    // Only n bytes go out, without the terminator.
    return s.Write(text, static_cast<u32>(n));
}
