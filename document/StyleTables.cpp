/*
 * Runs each of the seven pools in one fixed order, which Write and Read must share for a stream to
 * read back.
 */
#include "document/StyleTables.h"

StyleTables* globalStyleTables = nullptr;

void StyleTables::Clear() {
    names.Clear();
    fonts.Clear();
    colours.Clear();
    margins.Clear();
    paragrStyles.Clear();
    charStyles.Clear();
    styleRefs.Clear();
}

// Each pool adds two count bytes to its records, so empty tables measure 14 bytes.
u32 StyleTables::SerializedSize() const {
    return names.SerializedSize() + fonts.SerializedSize() + colours.SerializedSize() + margins.SerializedSize() +
           paragrStyles.SerializedSize() + charStyles.SerializedSize() + styleRefs.SerializedSize();
}

bool StyleTables::Write(IWrStream& s) const {
    return names.Write(s) && fonts.Write(s) && colours.Write(s) && margins.Write(s) && paragrStyles.Write(s) &&
           charStyles.Write(s) && styleRefs.Write(s);
}

// The && chain stops at the first failing pool, and the pools after it keep their previous
// records.
bool StyleTables::Read(IRdStream& s) {
    return names.Read(s) && fonts.Read(s) && colours.Read(s) && margins.Read(s) && paragrStyles.Read(s) &&
           charStyles.Read(s) && styleRefs.Read(s);
}

void StyleTables::RefreshDeviceUnits() {
    fonts.ForEach([](FontDescr& f) { f.RecreateHFont(); });
    paragrStyles.ForEach([](StyleParagr& p) { p.RecomputeAll(); });
}
