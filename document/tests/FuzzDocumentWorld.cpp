/*
 * Sets up and takes down a fresh set of document globals for one fuzzing input, and checks the
 * chains the readers build. The first call to Context prepares the process once. A
 * FuzzDocumentWorld saves the global style tables, default styles and shared context, and swaps in
 * new ones. Its destructor tears those down and puts the saved pointers back. FuzzScratchFolder
 * makes one temporary folder for the process and queues its removal at exit. The two Check
 * functions walk a DataQK's element list and report through fuzz::Fail.
 */
#include "FuzzDocumentWorld.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQK_Image.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_MP3.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "document/WaveFormatData.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/FuzzHarness.h"
#include "graphics/GrCont.h"

namespace {

// Once a process: no real display, no user registry, and the readers of the
// kinds that register themselves.
bool PrepareProcess() {
    // The 0 passed to setenv keeps a value already set in the environment, so a caller can still
    // choose a real display, registry or audio.
    setenv("PELMARET_DISPLAY", "headless", 0);
    setenv("PELMARET_REGISTRY", "memory", 0);
    setenv("PELMARET_AUDIO", "fake", 0);
    EnsureWaveFormatTable();
    return true;
}

// Stays empty until FuzzScratchFolder makes the folder, which is how RemoveScratch knows there is
// nothing to delete.
std::string scratch;

void RemoveScratch() {
    if (scratch.empty()) return;
    const std::string folder = scratch;
    // Only the few files the harnesses name live there.
    static const char* const names[] = {"in.pmt", "saved.pmt", "again.pmt"};
    // Only these names are deleted, so rmdir fails and leaves the folder if a harness wrote any
    // other file.
    for (const char* n : names) std::remove((folder + "/" + n).c_str());
    rmdir(folder.c_str());
}

}  // namespace

GrCont& FuzzDocumentWorld::Context() {
    // A function-local static, so PrepareProcess runs exactly once, before the first context is
    // built.
    static const bool prepared = PrepareProcess();
    (void)prepared;
    static GrCont* context = new GrCont(nullptr);  // kept to the end of the process
    return *context;
}

FuzzDocumentWorld::FuzzDocumentWorld()
    : savedTables_(globalStyleTables), savedDefaults_(defaultStyles), savedContext_(sharedGrCont) {
    GrCont& gc = Context();
    sharedGrCont = &gc;
    tables_ = std::make_unique<StyleTables>();
    globalStyleTables = tables_.get();
    // DefaultStyles is built while globalStyleTables already points at the fresh tables and
    // defaultStyles is null.
    defaultStyles = nullptr;
    defaults_ = std::make_unique<DefaultStyles>();
    defaultStyles = defaults_.get();
    EnsureWaveFormatTable()->Reset();
    RegisterImageElementReader(&gc);
}

// Undoes the constructor in reverse order: the reader is unregistered first, and the defaults go
// before the tables they were made after. Only then are the saved pointers restored.
FuzzDocumentWorld::~FuzzDocumentWorld() {
    RegisterImageElementReader(nullptr);
    EnsureWaveFormatTable()->Reset();
    defaults_.reset();
    tables_.reset();
    globalStyleTables = savedTables_;
    defaultStyles = savedDefaults_;
    sharedGrCont = savedContext_;
}

const std::string& FuzzScratchFolder() {
    if (scratch.empty()) {
        struct stat st {};
        const char* tmp = std::getenv("TMPDIR");
        // Uses /dev/shm only if it is a writable directory; otherwise TMPDIR if it is set and
        // non-empty; otherwise /tmp.
        std::string base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0
                               ? "/dev/shm"
                               : (tmp && *tmp ? tmp : "/tmp");
        std::string pattern = base + "/pelmaret-fuzz-XXXXXX";
        // mkdtemp overwrites the XXXXXX in the string in place. On failure scratch stays empty, so
        // the next call tries again.
        if (!mkdtemp(pattern.data())) {
            fuzz::Fail("no scratch folder for the harness");
            return scratch;
        }
        scratch = pattern;
        // scratch is set only once per process, so the exit handler is registered only once.
        std::atexit(RemoveScratch);
    }
    return scratch;
}

void CheckChainConsistent(const DataQK& d) {
    // i64 keeps a sum of many u32 stored sizes from wrapping before it is compared with Size().
    i64 stored = 0;
    u32 position = 0;
    const BlQK* prev = nullptr;
    for (const BlQK* e = d.first; e; e = e->next) {
        fuzz::Check(e->prev == prev, "chain links disagree");
        // Positions must be the running total of the earlier lengths. For example, lengths 3 and 1
        // give positions 0 and 3.
        fuzz::Check(e->position == position, "element position does not follow the lengths before it");
        position += e->GetLength();
        stored += e->GetStoredSize();
        prev = e;
    }
    // For an empty chain the loop never runs, so this asks that last be null and Size() be 0.
    fuzz::Check(d.last == prev, "chain does not end at its last element");
    fuzz::Check(stored == d.Size(), "size account is not the sum of the stored sizes");
}

void CheckIndexesInTables(const DataQK& d) {
    const WaveFormatTable& formats = *EnsureWaveFormatTable();
    for (const BlQK* e = d.first; e; e = e->next) {
        switch (e->GetTypeCode()) {
        case BlQKType::kParagr:
            fuzz::Check(static_cast<const BlQKTagParagr*>(e)->style < globalStyleTables->styleRefs.Count(),
                        "paragraph refers beyond the style references");
            break;
        case BlQKType::kStylePost:
            fuzz::Check(e->GetStyleIndex() < globalStyleTables->charStyles.Count(),
                        "style post refers beyond the character styles");
            break;
        default:
            // Elements other than paragraphs and style posts are checked only if they are
            // WaveFormatData; all others pass unchecked.
            if (const WaveFormatData* w = dynamic_cast<const WaveFormatData*>(e))
                fuzz::Check(w->index < formats.Count(), "sound block refers beyond the wave-format table");
        }
    }
}
