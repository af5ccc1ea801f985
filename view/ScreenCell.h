// One grid position of a table on screen: a real cell, which owns the laid
// out content of its cell tag, or a placeholder for a position that a
// combined cell covers, which points to that real cell (its master). No
// geometry is kept here: sizes come from the table tag's arrays.
#pragma once

#include <algorithm>
#include <cstddef>

#include "win/types.h"

class BlQKTagTable;
class BlQKTagTableCell;
class CharStyle;
class DataQK;
class GrCont;
class ScrollS;
class ViewList;

// An entry of a table tag's arrays as i32, whatever their element width;
// indices are clamped into the array, and an empty array gives 0.
template <class V>
i32 TableArrayEntry(const V& v, i32 i) {
    if (v.empty())
        return 0;
    i = std::clamp<i32>(i, 0, i32(v.size()) - 1);
    return static_cast<i32>(v[size_t(i)]);
}

class ScreenCell {
public:
    // A real cell: makes its content and lays it out at the cell's width
    // less the padding, from *running (which leaves as the style after it).
    ScreenCell(CharStyle* running, i16 column, i16 row, BlQKTagTable* table, BlQKTagTableCell* cell, DataQK* document,
               ViewList* views, GrCont* gc);
    // A real cell whose content is made but not laid out.
    ScreenCell(i16 column, i16 row, BlQKTagTable* table, BlQKTagTableCell* cell, DataQK* document, ViewList* views,
               GrCont* gc);
    // A placeholder of master.
    ScreenCell(i16 column, i16 row, ScreenCell* master);
    ~ScreenCell();
    ScreenCell(const ScreenCell&) = delete;
    ScreenCell& operator=(const ScreenCell&) = delete;

    void DropContent();
    void MakePlaceholderOf(ScreenCell* newMaster);

    bool IsPlaceholder() const { return master != nullptr; }
    // Width and height of the own cell, spanned gaps included; 0 without a
    // cell tag.
    i32 Width() const;
    i32 Height() const;
    void Relayout();
    i32 ContentAreaHeight() const;
    i32 ContentHeight() const;
    i32 ContentWidth() const;
    // Positive when the content is taller than the rows give it.
    i32 ExcessHeight() const { return ContentHeight() - ContentAreaHeight(); }
    ScreenCell* Master() { return master ? master : this; }
    const ScreenCell* Master() const { return master ? master : this; }
    i16 ExtraColumns() const;
    i16 ExtraRows() const;
    BlQKTagTableCell* CellElement() const;
    bool IsRowContinuation() const;
    bool IsColumnContinuation() const;
    bool EndsRowSpan() const;
    bool EndsColumnSpan() const;
    bool ReachesLastCell() const;
    bool IsFirstCell() const { return column == 0 && row == 0; }
    void HighlightSoundBlocks();
    void ClearSoundHighlight();
    u32 Checksum() const;

    ScrollS* content = nullptr;
    BlQKTagTable* table = nullptr;
    BlQKTagTableCell* cell = nullptr;
    ScreenCell* master = nullptr;
    i16 column;
    i16 row;
    // Names this cell among every screen cell the process has made: a grid
    // made again has cells of new serials, wherever they are allocated.
    const u32 serial;

private:
    void MarkSoundBlocks(bool on);
};
