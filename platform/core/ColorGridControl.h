// The colour boxes of the layer's own colour dialog: a grid of swatches, one
// selected, chosen with the mouse or the arrow keys. It tells its parent
// through WM_COMMAND with its id and a code below. A grid of one box that is
// disabled shows a colour and takes no input.
#pragma once

#include <vector>

#include "platform/core/PickerControl.h"
#include "win/user.h"

namespace pel::dlg {

constexpr char kColorGridClass[] = "PelmaretColorGrid";

// Notification codes in the high word of WM_COMMAND's wParam.
constexpr WORD kGridSelectionChanged = kPickerSelectionChanged;
// A double click: the box's colour is chosen.
constexpr WORD kGridChosen = kPickerChosen;

void EnsureColorGridClass();
// Replaces the colours (filled row by row, columns wide); nothing selected.
void SetColorGridColors(HWND grid, std::vector<COLORREF> colors, int columns);
void SetColorGridColor(HWND grid, int index, COLORREF color);
// Selects a box (-1: none) without telling the parent.
void SelectColorGridBox(HWND grid, int index);
int ColorGridSelection(HWND grid);
const std::vector<COLORREF>* ColorGridColors(HWND grid);
// The box at a client point of the grid, or -1; and a box's rectangle.
int ColorGridBoxAt(HWND grid, POINT p);
RECT ColorGridBox(HWND grid, int index);

}  // namespace pel::dlg
