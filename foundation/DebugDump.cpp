/*
 * Holds one dump descriptor and one format buffer, both guarded by one recursive mutex. TraceLine
 * holds the lock from formatting through writing, so another thread cannot overwrite a line in the
 * buffer before it is written. The mutex is recursive because WriteBuffer locks again while the
 * caller holds Lock.
 */
#include "foundation/DebugDump.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

#include "foundation/StateFolder.h"

namespace {

std::recursive_mutex dumpMutex;
int dumpFd = -1;
char dumpBuffer[DebugDump::kBufferSize];

int OpenExisting(const std::string& path) {
    // O_NOFOLLOW: a symbolic link in place of the dump file is never written
    // through. No O_CREAT: the file must already exist.
    return ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

namespace DebugDump {

bool OpenInFolder(const char* folder) {
    std::lock_guard<std::recursive_mutex> guard(dumpMutex);
    // Reopening closes the earlier descriptor first; dumpfile1 is tried only when dumpfile0 cannot
    // be opened.
    if (dumpFd >= 0) {
        ::close(dumpFd);
        dumpFd = -1;
    }
    std::string base(folder);
    if (!base.empty() && base.back() != '/')
        base += '/';
    dumpFd = OpenExisting(base + "dumpfile0");
    if (dumpFd < 0)
        dumpFd = OpenExisting(base + "dumpfile1");
    return dumpFd >= 0;
}

bool OpenFromStateFolder() {
    const std::string folder = StateFolder();
    // An empty state folder name counts as no dump.
    return !folder.empty() && OpenInFolder(folder.c_str());
}

void Close() {
    std::lock_guard<std::recursive_mutex> guard(dumpMutex);
    if (dumpFd >= 0)
        ::close(dumpFd);
    dumpFd = -1;
}

bool IsOpen() {
    std::lock_guard<std::recursive_mutex> guard(dumpMutex);
    return dumpFd >= 0;
}

void Lock() { dumpMutex.lock(); }
void Unlock() { dumpMutex.unlock(); }
char* Buffer() { return dumpBuffer; }

u32 WriteBuffer() {
    std::lock_guard<std::recursive_mutex> guard(dumpMutex);
    if (dumpFd < 0)
        return 0;
    // strnlen bounds the length by the buffer even without a terminator; a failed write reports 0
    // bytes.
    size_t n = strnlen(dumpBuffer, kBufferSize);
    ssize_t w = ::write(dumpFd, dumpBuffer, n);
    return w > 0 ? static_cast<u32>(w) : 0;
}

}  // namespace DebugDump

u32 TraceLine(const char* format, ...) {
    DebugDump::Lock();
    va_list args;
    va_start(args, format);
    vsnprintf(DebugDump::Buffer(), DebugDump::kBufferSize, format, args);
    va_end(args);
    u32 written = DebugDump::WriteBuffer();
    DebugDump::Unlock();
    return written;
}

void TraceBreakPoint(const char* text) { TraceLine("wsprintf Break point: %s\n", text); }
