// The edit fixture with what the deletion and caret tests read: the
// document as a line of tokens, places by word, expected records built by
// hand, and one step of a command checked against a fresh layout.
//
// Shape tokens: a word's text, "_" a space, "P" and "/P" a paragraph tag
// and end, "S" a style post, "I" a picture, "~" a sound block, "T R C /C /R
// /T" the table tags.
#pragma once

#include <functional>
#include <string>

#include "EditFixture.h"
#include "document/BlQK_WordW.h"

class DeletionFixture : public EditFixture {
public:
    // The elements between the frame tags as tokens.
    std::string Shape() const;
    // The ordinal of the n-th word with this text, plus an offset.
    u32 Word(const std::string& text, u32 offset = 0, int nth = 0) const;
    // The n-th element of a type.
    BlQK* Find(u32 type, int nth = 0) const;
    // The records of a document built by hand, in the same styles.
    std::string Expected(const std::function<void(DocumentBuilder&)>& build);
    // The records and the caret before and after a kept step, and whether
    // the lines equal a fresh layout.
    u32 DoneCount() const { return context->stack.DoneCount(); }
    bool LinesAsFresh() {
        const std::string lines = Lines();
        const std::string fresh = FreshLines();
        EXPECT_EQ(lines, fresh);
        return lines == fresh;
    }
    // The caret placed as a click places it: the selection restarts there.
    void PlaceCaret(u32 ordinal) {
        EditFixture::PlaceCaret(ordinal);
        Model().selection.Reset(Model().caret);
    }
    // As Find selects: the caret bar is taken down while the caret moves.
    void Select(u32 begin, u32 end) {
        Model().ClearSelection();
        Model().HideCaret();
        Model().SelectOrdinalRange(begin, end);
        Model().ShowCaret();
    }
    u32 DocumentEndOrdinal() const { return doc.last ? doc.last->position : 0; }
};
