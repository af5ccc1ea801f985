// File calls over POSIX descriptors. Handles are buffered: small reads are
// served from a read buffer and small writes collected in a write buffer, so
// that reading a file field by field costs no system call per field. Names are
// POSIX paths; ReadFile and WriteFile are synchronous (no overlapped I/O). A
// file handle is meant for one thread at a time.
#pragma once

#include <string>

#include "win/types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define FILE_SHARE_DELETE 0x4u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x1u
#define FILE_ATTRIBUTE_HIDDEN 0x2u
#define FILE_ATTRIBUTE_SYSTEM 0x4u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_ARCHIVE 0x20u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_ATTRIBUTE_TEMPORARY 0x100u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x1u

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

// Opens or creates a regular file. Sharing modes, attributes, security and
// the template are accepted and not enforced. After CREATE_ALWAYS and
// OPEN_ALWAYS the last error is ERROR_ALREADY_EXISTS when the file existed,
// else 0. Directories, FIFOs, devices and other non-regular files are
// refused with ERROR_BAD_FILE_TYPE (a directory opened for writing with
// ERROR_ACCESS_DENIED), without blocking. On failure INVALID_HANDLE_VALUE and the last error.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to n bytes; at the end of the file it succeeds with fewer.
BOOL ReadFile(HANDLE file, LPVOID buf, DWORD n, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buf, DWORD n, LPDWORD written, LPOVERLAPPED overlapped);
// Moves the position; returns its low 32 bits and stores the high ones in
// *distanceHigh when given. Without distanceHigh the distance is a signed
// 32-bit value and a position beyond 4 GiB - 2 fails. On failure
// INVALID_SET_FILE_POINTER with a non-zero last error; a valid position whose
// low part equals INVALID_SET_FILE_POINTER sets the last error to 0.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
// The size's low 32 bits (high ones in *sizeHigh when given). On failure
// INVALID_FILE_SIZE with a non-zero last error; a valid size whose low part
// equals INVALID_FILE_SIZE sets the last error to 0.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// Writes out what is buffered and makes it durable (fsync).
BOOL FlushFileBuffers(HANDLE file);
BOOL DeleteFileA(LPCSTR name);
// Closes any kernel handle; a file's pending bytes are written out first.
BOOL CloseHandle(HANDLE h);
// Renames a file; with MOVEFILE_REPLACE_EXISTING an existing target is
// replaced atomically, without it the move fails with ERROR_ALREADY_EXISTS.
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
// FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_NORMAL or FILE_ATTRIBUTE_READONLY
// (a file this process may not write); a folder in which this process may
// not create files is FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY.
// INVALID_FILE_ATTRIBUTES when absent.
DWORD GetFileAttributesA(LPCSTR name);

// ---- folders and volumes ---------------------------------------------------

// Makes one folder (its parent must exist). ERROR_ALREADY_EXISTS when the
// name is taken, ERROR_PATH_NOT_FOUND when the parent is missing or is no
// folder, ERROR_ACCESS_DENIED or ERROR_WRITE_PROTECT when it may not be made.
BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES security);

#define DRIVE_UNKNOWN 0u
#define DRIVE_NO_ROOT_DIR 1u
#define DRIVE_REMOVABLE 2u
#define DRIVE_FIXED 3u
#define DRIVE_REMOTE 4u
#define DRIVE_CDROM 5u
#define DRIVE_RAMDISK 6u

// Drive letters do not exist: the kind of the mounted file system that holds
// an absolute path (or, for a path not made yet, its nearest existing
// folder). DRIVE_CDROM for a read-only or optical (iso9660, udf) mount,
// DRIVE_FIXED for every other one, DRIVE_NO_ROOT_DIR for a path that is not
// absolute.
UINT GetDriveTypeA(LPCSTR rootPath);
// The mount point of the file system that GetDriveTypeA judges for the path,
// without a trailing '/' (the root is "/"). FALSE with ERROR_PATH_NOT_FOUND
// for a path that is not absolute, ERROR_INSUFFICIENT_BUFFER when the mount
// point and its terminator do not fit.
BOOL GetVolumePathNameA(LPCSTR fileName, LPSTR volumePath, DWORD size);
// Names have no short form here: the name itself when it names an existing
// file or folder and fits the buffer with its terminator (the result is its
// length), else 0 (ERROR_FILE_NOT_FOUND or ERROR_INSUFFICIENT_BUFFER) with an
// empty buffer.
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD size);

// Extensions of this layer: replacing a file safely. The new content is
// written to a temporary file in the target's folder (the mode of the target
// when it exists) and put in the target's place only on commit, so that a
// failed or abandoned write never harms the previous file. The temporary
// file has no name while it is written where the file system allows that,
// so that a crash leaves nothing behind; elsewhere it is a hidden sibling
// ".<name>." and six letters, and a crash leaves it: the next replacement of
// the same target removes such leftovers once no process holds them. A
// symbolic link as target is resolved: the file it points to is replaced
// and the link kept.
namespace pel {

// Who a file is: where it lives (device and inode), its size and when its
// content last changed. A file replaced by a rename, deleted and made anew,
// or rewritten in place gets another identity.
struct FileIdentity {
    bool exists = false;
    u64 device = 0;
    u64 inode = 0;
    u64 size = 0;
    i64 modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file that the name leads to (through links); exists
// is false when there is none or it cannot be looked at.
FileIdentity IdentifyFile(LPCSTR name);
// The identity of an open file.
FileIdentity IdentifyOpenFile(HANDLE file);

// A write handle on a new temporary file for target. The last error is
// ERROR_ALREADY_EXISTS when the target exists, else 0; a target that is a
// directory or that this process may not write is refused with
// ERROR_ACCESS_DENIED. Closing the handle with CloseHandle abandons the
// replacement and deletes the temporary file.
HANDLE CreateReplacementFile(LPCSTR target);
// Writes out everything durably, closes the handle and puts the temporary
// file in the target's place in one rename; with committed given, the
// identity of the file now there goes to it. On any failure the temporary
// file is deleted, the target left as it was, and the result is FALSE with
// the last error. The handle is closed in every case.
BOOL CommitReplacementFile(HANDLE file, FileIdentity* committed = nullptr);
// Writes out everything durably and closes the file's descriptor, but keeps
// the temporary file (under its hidden name) and the handle: a later
// CommitReplacementFile only renames it, CloseHandle deletes it. Many
// replacements can so wait for their commit without holding a descriptor
// each. Further reads and writes fail. On failure the temporary file is
// deleted and the handle stays to be closed; FALSE with the last error.
BOOL FinishReplacementFile(HANDLE file);

// The process's private folder for temporary copies (the mail and print
// files), so that no other user can see them or plant a link in their
// place: made on first use with mkdtemp as "pelmaret-XXXXXX" in the
// temporary folder that %TMP% names ($TMPDIR or /tmp), readable, writable
// and searchable by its owner only; made anew when it has gone. Its name
// without a trailing separator, or empty with the last error set when it
// cannot be made. It stays after the process ends, for the programs that
// were handed its files.
std::string PrivateTempFolder();
// A new empty file of that name in the private folder, created exclusively
// (never through a link), readable and writable by its owner only; a file
// left there under the name earlier is removed first. Its path, or empty
// with the last error set (ERROR_INVALID_NAME for a name with a separator
// or a name "." or "..").
std::string CreatePrivateTempFile(const char* name);

}  // namespace pel
