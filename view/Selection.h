// The selection: where it started (origin), its fixed end (anchor) and its
// moving end (caret), the tables lying inside its highlighted run, and the
// eight states that decide which kind of selection the ends form.
#pragma once

#include "view/ScrSelCommon.h"
#include "view/Scroll_Iter.h"
#include "view/TableList.h"

class Scroll;
class StringW;

class Selection {
public:
    explicit Selection(Scroll* owner);
    ~Selection() = default;
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // Origin, anchor and caret := p; the highlight is not touched.
    void Reset(const Scroll_Iter& p);
    // As Reset, the positions first re-seated like p.
    void ResetSelection(const Scroll_Iter& p);
    void ExtendTo(const Scroll_Iter& p);
    void RestoreFromOrdinal(u32 ordinal);
    void Collapse();
    void AnchorCaretOrdinals(u32& anchorOrdinal, u32& caretOrdinal) const;
    void RangeOrdinals(u32& begin, u32& end) const;
    bool IsEmpty() const;
    // Style tables, wave formats and the selected elements.
    bool SerializedSize(PayloadSizeCounters& out);
    bool Write(IWrStream* s);
    bool IsPlainText() const;
    // The text from the begin's next word start up to the first paragraph
    // end or non-character, as the document holds it; false when there is
    // none.
    bool SelectionText(StringW& out) const;
    IScrSel* Current() const { return current; }

    Scroll_Iter origin;
    Scroll_Iter anchor;
    Scroll_Iter caret;
    TableList tables;
    ScrSelCATAR0 AR0;
    ScrSelCATAL0 AL0;
    ScrSelCATBR0 BR0;
    ScrSelCATBR1 BR1;
    ScrSelCATBR2 BR2;
    ScrSelCATBL0 BL0;
    ScrSelCATBL1 BL1;
    ScrSelCATBL2 BL2;
    IScrSel* current = nullptr;

private:
    void Move(Scroll_Iter q);
};
