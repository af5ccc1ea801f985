/*
 * Streams the two attribute kinds at their fixed widths, 2 bytes for StyleElem and 1 for
 * StyleElemCh.
 */
#include "document/StyleElem.h"

#include "document/StyleStream.h"

bool StyleElem::Write(IWrStream& s) const { return WriteStyleU16(s, value); }
bool StyleElem::Read(IRdStream& s) { return ReadStyleU16(s, value); }
bool StyleElem::Skip(IRdStream& s) { return s.Skip(2); }

bool StyleElemCh::Write(IWrStream& s) const { return WriteStyleU8(s, value); }
bool StyleElemCh::Read(IRdStream& s) { return ReadStyleU8(s, value); }
bool StyleElemCh::Skip(IRdStream& s) { return s.Skip(1); }

bool WriteStyleText(IWrStream& s, const char* text) {
    // Writes the bytes up to the terminator; the terminator itself is not written.
    u32 n = 0;
    while (text[n]) ++n;
    return s.Write(text, n);
}
