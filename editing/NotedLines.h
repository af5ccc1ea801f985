// What a window of screen lines to lay out again holds, whichever way a
// command finds it (LinesWindow, RelayoutWindow): the first line, with the
// place it starts at and its top-left corner, and the kept line, the first
// one after the window, which with every line below it stays, and its
// corner. Noted before the change, read after it.
#pragma once

#include "document/ElemPos.h"
#include "win/types.h"

class IScrLine;
class Scroll;

class NotedLines {
public:
    IScrLine* FirstLine() const { return first_; }
    IScrLine* KeptLine() const { return kept_; }

    // Whether a line starts a paragraph (or is a table).
    static bool StartsParagraph(const IScrLine* line);

protected:
    // The window starts at `line` (null: nothing to lay out), standing at
    // `origin`.
    void NoteFirst(IScrLine* line, POINT origin);
    // The kept line: from `line`, standing at `origin`, the first line after
    // it that starts a paragraph (or a table) once `moreParagraphs` such
    // starts are passed (none: the end).
    void NoteKeptAfter(IScrLine* line, POINT origin, int moreParagraphs);
    // Where the first line starts after the change: a line noted as starting
    // at the end of an element starts at its successor once the element was
    // split there.
    ElemPos StartAfterChange() const;
    // Lays the window out again in the model's own line list.
    void ReplaceLines(Scroll* model) const;

    IScrLine* first_ = nullptr;
    ElemPos start_;
    POINT origin_{0, 0};
    IScrLine* kept_ = nullptr;
    POINT keptOrigin_{0, 0};
};
