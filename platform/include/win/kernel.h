// Kernel services of the platform layer: threads, events and waits, critical
// sections, interlocked arithmetic, the clock, code-page conversion,
// environment strings and system message texts.
#pragma once

#include <string>
#include <vector>

#include "win/errors.h"
#include "win/types.h"

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Closes the handle of any kernel object (thread, event, file, find ...).
BOOL CloseHandle(HANDLE object);

// ---- threads ---------------------------------------------------------------

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// The thread starts only once its suspend count is 0 (CREATE_SUSPENDED gives
// it a count of 1). The handle and the thread's body each hold the thread
// object; it is freed when the handle is closed and the body has ended.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);
// Decrements the suspend count; returns the count before, or 0xFFFFFFFF for a
// handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the body runs, then the value its start routine returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Real-time scheduling for the time-critical and highest levels where the
// system allows it, best effort otherwise; fails only for a bad handle.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
DWORD GetCurrentThreadId();
void Sleep(DWORD milliseconds);

// ---- processes -------------------------------------------------------------

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Starts a program with an argument vector, never through a shell: program
// is a path (one without '/' is looked for on PATH), arguments follow it as
// they are (the program's own name is not among them). Standard input comes
// from /dev/null; no descriptor beyond standard output and error is passed
// on. The process gets this process's environment and current folder. On
// success info receives a handle of the process and one of its (only)
// thread; both can be waited on (signalled when the program has ended) and
// must be closed. FALSE with ERROR_FILE_NOT_FOUND for a missing program,
// ERROR_ACCESS_DENIED for one that may not be run.
BOOL CreateProcessA(LPCSTR program, const std::vector<std::string>& arguments, LPPROCESS_INFORMATION info);
// STILL_ACTIVE while the program runs, then its exit status (128 + the
// signal's number for a program ended by a signal).
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// The running program's absolute path (the module is ignored: the program
// has one). The length copied without the terminator; a path that does not
// fit is cut to size - 1 characters, terminated, and the result is size with
// ERROR_INSUFFICIENT_BUFFER; 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// ---- events and waits ------------------------------------------------------

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Waits for an event or a thread. An auto-reset event is reset by the wait
// that it releases; a thread is signalled once its body has ended.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// ---- critical sections -----------------------------------------------------

// A re-entrant lock. The storage is private to the layer.
struct CRITICAL_SECTION {
    alignas(16) unsigned char storage[64];
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION cs);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);

// ---- interlocked arithmetic (sequentially consistent) ----------------------

inline LONG InterlockedIncrement(LONG volatile* target) { return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* target) { return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST); }
// Both return the value before the operation.
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

// ---- clock -----------------------------------------------------------------

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
// 100-nanosecond intervals since 1601-01-01 UTC.
void GetSystemTimeAsFileTime(FILETIME* time);
// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();

// ---- code pages ------------------------------------------------------------

#define CP_ACP 0u
#define CP_UTF8 65001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define ERROR_NO_UNICODE_TRANSLATION 1113u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

UINT GetACP();
// With a zero output size the result is the size the output needs, in units
// of the output. A count of -1 converts through the terminator, which is
// then included in the result. 0 on failure (see GetLastError).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out, int outUnits);
// Characters the code page cannot hold become the default character ('?'
// unless one is given), and *usedDefault is set when one was needed.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int units, LPSTR out, int outBytes,
                        LPCSTR defaultChar, BOOL* usedDefault);

// ---- environment -----------------------------------------------------------

// Replaces every %NAME% with that environment variable (%TMP% and %TEMP%
// are $TMPDIR or /tmp); unknown names stay as written. Returns the size with
// the terminator; when larger than size, nothing complete was written.
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR out, DWORD size);

// ---- system message texts --------------------------------------------------

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define ERROR_MR_MID_NOT_FOUND 317u
constexpr WORD MAKELANGID(WORD primary, WORD sub) { return static_cast<WORD>((sub << 10) | primary); }

// The text of an error code the layer produces, ending with "\r\n". Only
// FORMAT_MESSAGE_FROM_SYSTEM is supported. With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, out is really a char** that receives a
// buffer to free with LocalFree. Returns the characters written, 0 for a
// code without a text (ERROR_MR_MID_NOT_FOUND).
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR out, DWORD size,
                     void* arguments);
HGLOBAL LocalFree(HGLOBAL memory);

