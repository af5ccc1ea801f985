// Questions and small repairs about a fragment about to be inserted into
// the document, shared by the insertion commands.
#pragma once

#include "win/types.h"

class BlQK;
class DataQK;

namespace FragmentShape {

// Whether the fragment holds an element other than style posts.
bool HoldsMoreThanStylePosts(const DataQK& fragment);
// Whether it holds a style post or a paragraph tag.
bool HoldsStyleTag(const DataQK& fragment);
// Whether it holds a table.
bool HoldsTable(const DataQK& fragment);
// Whether it is exactly one table: a table tag first, its end last.
bool IsOneTable(const DataQK& fragment);
// For body text: a table that the fragment begins with (style posts aside)
// is preceded by a paragraph end, closing the paragraph it is inserted
// into; a table it ends with is followed by a paragraph tag with the style
// reference given, opening the paragraph that the rest of the paragraph
// continues in.
void CloseParagraphsAroundTables(DataQK& fragment, u16 styleRef);
// How many paragraphs and tables begin among the elements from `first` up
// to the ordinal `end`, not counting paragraphs inside those tables' cells.
int ParagraphStartsIn(const BlQK* first, u32 end);

}  // namespace FragmentShape
