/*
 * Starts a headless editor in the calling process on a memory registry, builds the hour in its
 * workbench, and saves it before and after a full layout. It then replaces the document with a new
 * one and closes the window through the message loop.
 */
#include "bench/HourDocumentFiles.h"

#include <cstdlib>
#include <memory>

#include "HourEditDocument.h"
#include "app/MainWindow.h"
#include "app/WorkBench.h"
#include "document/ElementPainting.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"

bool WriteHourDocuments(const std::string& withoutPoints, const std::string& withPoints) {
    setenv("PELMARET_DISPLAY", "headless", 0);
    setenv("PELMARET_AUDIO", "fake", 0);
    pel::UseMemoryRegistry();
    const char home[] = "/tmp";
    pel::SeedRegistryValue(HKEY_CURRENT_USER, "Software\\Kestrovale\\Pelmaret", "HomeDir", REG_SZ, home,
                           sizeof home);
    auto process = std::make_unique<EditorProcess>();
    if (!process->Prepare("") || !process->OpenMainWindow())
        return false;
    pel::headless::Pump();
    bool saved = false;
    {
        WorkBench& b = *process->Bench();
        DocumentLockScope lock;
        b.file.Clear();
        DataQK prototypes;
        // Only one sound block is encoded; BuildHour fills the hour with clones of it.
        DocumentBuilder(prototypes, defaultStyles->styleRef.GetCharStyle()).Sound(1);
        hour_edit::BuildHour(b.file, defaultStyles->styleRef.GetCharStyle(), *prototypes.first);
        saved = b.file.Save(StringA(withoutPoints.c_str()));
        // The layout between the two saves is what makes the second file store each block's
        // points.
        b.model.RelayoutAll();
        saved = saved && b.file.Save(StringA(withPoints.c_str()));
        b.file.NewDocument();
        b.model.RelayoutAll();
    }
    // The close request is handled when the loop runs, and the loop returns once the window has
    // closed.
    pel::headless::CloseRequest(process->MainHandle());
    process->RunMessageLoop();
    return saved;
}
