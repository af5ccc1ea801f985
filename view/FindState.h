// The find engine's texts and its last hit, and the searches over the
// laid-out document. A search runs from a position to the document's end
// (forward) or start (backward) and never wraps around; a hit never crosses
// a picture, a sound block or a cell boundary, whose characters match
// nothing.
#pragma once

#include "foundation/StringW.h"

class Scroll_Iter;

class FindState {
public:
    FindState();
    ~FindState() = default;
    FindState(const FindState&) = delete;
    FindState& operator=(const FindState&) = delete;

    // The texts as the dialog's fields hold them, in UTF-8.
    void SetFindText(const char* utf8);
    void SetReplaceText(const char* utf8);
    // The find text as the document holds it.
    void SetFindText(const char16_t* text);

    // Whether the find text matches at s; a hit is stored in the match
    // ordinals. An empty find text matches nothing.
    bool MatchAt(const Scroll_Iter& s, bool caseSensitive);
    // From p to the document's end: from the next start of a word, a space
    // or a paragraph end on.
    bool SearchForward(const Scroll_Iter& p, bool caseSensitive);
    // From the searchable position before p back to the document's start.
    bool SearchBackward(const Scroll_Iter& p, bool caseSensitive);

    // Two units match; without case, letters are compared folded: a capital
    // of any script folds to its small letter.
    static bool Matches(char16_t a, char16_t b, bool caseSensitive);

private:
    enum class Scan {
        // The ordinal: the first place from q's on where the text may begin.
        kFound,
        // The text begins nowhere from q's place to the chain's end.
        kNone,
        // A table comes first; the ordinal is the last place before it,
        // where the text does not begin.
        kTable,
        // The scan cannot tell; the walk goes on.
        kUnsure,
    };
    // Reads the chain from q's place on, over the positions the walk visits
    // in body text, for the first place where the find text may begin.
    Scan ScanBody(const Scroll_Iter& q, bool caseSensitive, u32* ordinal) const;

public:

    u32 matchBegin = 0;
    u32 matchEnd = 0;
    StringW findText{261u};
    StringW replaceText{261u};
};

// The find state of the one view model, for the Find/Replace dialog.
extern FindState* globalFindState;
