// What the last open or save of a document achieved.
#pragma once

#include "win/errors.h"
#include "win/types.h"

enum FileState : i32 {
    Reading = 0,           // a version-3 header was read; the body is being read
    Loaded = 1,            // the document corresponds to a file or an import
    CannotOpen = 2,        // the file cannot be opened for reading
    Damaged = 3,           // not what its extension says, or unreadable
    Unsupported = 4,       // a kind of file this build cannot read
    NewerVersion = 5,      // written by a newer version
    Untitled = 6,          // a new untitled document
    NotDocument = 7,       // no "QK" at the start
    OldFormat = 8,         // the older format
    OldFormatDamaged = 9,  // an older-format sound block cannot be read
    NotAFile = 10,         // a folder, a FIFO or a device
    AccessDenied = 11,     // the file may not be read
    NameTooLong = 12,      // the file system refuses the path for its length
};

// What a failed open of a file for reading means, from the error of the
// open (GetLastError right after it).
inline FileState OpenFailureState(u32 openError) {
    switch (openError) {
    case ERROR_BAD_FILE_TYPE:
        return NotAFile;
    case ERROR_ACCESS_DENIED:
        return AccessDenied;
    case ERROR_FILENAME_EXCED_RANGE:
        return NameTooLong;
    default:
        return CannotOpen;
    }
}
