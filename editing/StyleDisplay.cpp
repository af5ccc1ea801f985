/*
 * Forwards the style display request to the view model.
 */
#include "editing/StyleDisplay.h"

#include "view/Scroll.h"

void ShowStyleOfCaretOrSelection(Scroll& model) { model.ShowStyleOfCaretOrSelection(); }
