// The view fixture with tables in the chain and positions seated on any
// (element, offset), line ends included.
#pragma once

#include <string>
#include <vector>

#include "ViewFixture.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "view/CaretA.h"

class CaretFixture : public ViewTest {
public:
    // A table of columns x rows cells 60 px wide; each cell holds one
    // paragraph with the words of its text ("" for an empty paragraph, "~"
    // for one sound block).
    // A new empty document, the view taken out of the list first.
    void Fresh();
    BlQKTagTable* Table(i16 columns, const std::vector<std::string>& cells);
    // Seats the iterator on (e, offset), walking unit by unit from the
    // document's first line; false when the walk never meets it.
    bool Seat(Scroll_Iter& it, BlQK* e, u32 offset) const;
    std::vector<BlQKTagTableCell*> cellTags;
};
