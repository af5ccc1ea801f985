/*
 * Installs the graphics context, style tables and defaults as process globals in that order, and
 * clears them in reverse.
 */
#include "document/DocumentFileObjects.h"

#include "document/WaveFormatTable.h"

DocumentFileObjects::DocumentFileObjects() {
    SetSharedGrCont(&gc);
    globalStyleTables = &tables;
    defaults = std::make_unique<DefaultStyles>();
    defaultStyles = defaults.get();
    EnsureWaveFormatTable()->Reset();
}

DocumentFileObjects::~DocumentFileObjects() {
    defaultStyles = nullptr;
    globalStyleTables = nullptr;
    SetSharedGrCont(nullptr);
}
