/*
 * Turns a document's read status into the text the user sees, adding the system's reason only
 * where the system itself refused the open.
 */
#include "app/ReadStatusMessages.h"

#include "document/FileState.h"
#include "foundation/SysErrorText.h"

const char* ReadStatusMessage(int readStatus) {
    // Several statuses share a text: a refused access and a too-long name both read as unreadable,
    // and damaged and non-document files both read as wrong.
    switch (readStatus) {
    case CannotOpen:
        return "There are no such file";
    case AccessDenied:
    case NameTooLong:
        return "This file cannot be read";
    case NotAFile:
        return "This is not a document file";
    case Damaged:
    case NotDocument:
        return "Wrong file";
    case Unsupported:
        return "This format is not supported";
    case NewerVersion:
        return "To read this file you need new version of the Pelmaret Zadezezuda Editor.";
    case OldFormatDamaged:
        return "The file is corrupted.";
    default:
        return nullptr;
    }
}

StringA ReadFailureText(int readStatus, u32 systemError) {
    const char* message = ReadStatusMessage(readStatus);
    // No message means no failure, so the text is empty even when systemError is non-zero.
    if (!message)
        return StringA("");
    // Why the system would not open it.
    return WithSystemReason(message, readStatus == AccessDenied || readStatus == NameTooLong ? systemError : 0);
}
