// What the tests and harness actions of the insertion and table commands
// build on: fragments shaped as pastes and recordings bring them, a lone
// picture element, and the tables of a document with their screen lines.
#pragma once

#include <string>
#include <vector>

#include "document/CharStyle.h"
#include "win/types.h"

class BlQK_Image;
class BlQKTagTable;
class DataQK;
class GrCont;
class ScrTable;
class Scroll;

namespace InsertTestSupport {

// A 2 x 2 pixel picture element, linked nowhere.
BlQK_Image* LonePicture(GrCont& gc, const CharStyle& face);
// A fragment of `blocks` recorded sound blocks.
DataQK* Recording(int blocks, const CharStyle& face);
// Every table tag of the document, in chain order.
std::vector<BlQKTagTable*> Tables(const DataQK& document);
// The screen line of a table.
ScrTable* LineOf(const Scroll& model, const BlQKTagTable* table);
// The text of the cell standing at (c, r): its words and blanks, its
// paragraphs separated by '|'; "?" when there is no such cell.
std::string CellText(const ScrTable& line, i16 c, i16 r);
// The same for the cell with that column and row in a fragment's table.
std::string CellText(const DataQK& fragment, i16 c, i16 r);

}  // namespace InsertTestSupport
