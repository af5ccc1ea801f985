#include "app/ReadStatusMessages.h"

#include "document/FileState.h"

const char* ReadStatusMessage(int readStatus) {
    switch (readStatus) {
    case CannotOpen:
        return "There are no such file";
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
