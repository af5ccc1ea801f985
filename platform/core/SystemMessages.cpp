// Texts of the error codes the layer produces, for FormatMessageA.
#include <cstdlib>
#include <cstring>

#include "platform/core/SystemMessages.h"
#include "win/kernel.h"

namespace {

// One row of the table: an error code and its text.
struct MessageText {
    DWORD code;
    const char* text;
};

// Every text ends with a line break, as system texts do.
constexpr MessageText kTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, "The function is not supported.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The file does not exist.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The path does not exist.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many files are open.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is not valid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "There is not enough memory for this operation.\r\n"},
    {ERROR_INVALID_DATA, "The data is not valid.\r\n"},
    {ERROR_OUTOFMEMORY, "There is not enough memory to complete this operation.\r\n"},
    {ERROR_WRITE_PROTECT, "The medium is write-protected.\r\n"},
    {ERROR_NOT_READY, "The device is not ready.\r\n"},
    {ERROR_NOT_SAME_DEVICE, "The file cannot be moved to another disk.\r\n"},
    {ERROR_SHARING_VIOLATION, "The file is in use by another process.\r\n"},
    {ERROR_HANDLE_EOF, "The end of the file was reached.\r\n"},
    {ERROR_FILE_EXISTS, "The file already exists.\r\n"},
    {ERROR_INVALID_PARAMETER, "A parameter is not valid.\r\n"},
    {ERROR_NEGATIVE_SEEK, "The file pointer cannot be set before the start of the file.\r\n"},
    {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The buffer is too small for the data.\r\n"},
    {ERROR_INVALID_NAME, "The file name, folder name or volume label is not valid.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, "The file name or path is too long.\r\n"},
    {ERROR_DIR_NOT_EMPTY, "The folder is not empty.\r\n"},
    {ERROR_BAD_FILE_TYPE, "This is a folder or a device, not a file.\r\n"},
    {ERROR_ALREADY_EXISTS, "The file or folder already exists.\r\n"},
    {ERROR_MORE_DATA, "More data is available.\r\n"},
    {WAIT_TIMEOUT_ERROR, "The wait timed out.\r\n"},
    {ERROR_NO_MORE_ITEMS, "There are no more items.\r\n"},
    {ERROR_MR_MID_NOT_FOUND, "There is no text for this message number.\r\n"},
    {ERROR_NOACCESS, "Access to a memory location is not valid.\r\n"},
    {ERROR_BADKEY, "The registry key is not valid.\r\n"},
    {ERROR_KEY_DELETED, "The registry key has been deleted.\r\n"},
    {ERROR_NO_UNICODE_TRANSLATION, "The text has no mapping in the target code page.\r\n"},
    {ERROR_CANCELLED, "The operation was cancelled.\r\n"},
};

// Linear search of kTexts; null for a code the table does not hold.
const char* TextOf(DWORD code) {
    for (const MessageText& m : kTexts)
        if (m.code == code)
            return m.text;
    return nullptr;
}

}  // namespace

// Only FORMAT_MESSAGE_FROM_SYSTEM is served; a string or module source, or a null out, is a
// parameter error. The source, language id and argument list are ignored.
DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR out, DWORD size, void*) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE)) ||
        !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A code missing from the table fails with ERROR_MR_MID_NOT_FOUND, the same error the system
    // gives for an unknown message number.
    const char* text = TextOf(messageId);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    // The texts hold no inserts, so FORMAT_MESSAGE_IGNORE_INSERTS changes
    // nothing here.
    DWORD length = static_cast<DWORD>(std::strlen(text));
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER, out is really a char** that receives a malloc'd copy
    // for the caller to free with LocalFree, and size is not consulted.
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        auto* buffer = static_cast<char*>(std::malloc(length + 1));
        if (!buffer) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(buffer, text, length + 1);
        *reinterpret_cast<char**>(out) = buffer;
        return length;
    }
    // Otherwise size must hold the text and its terminator: "Access is denied.\r\n" is 19
    // characters, so a size of 20 succeeds and 19 fails.
    if (length + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text, length + 1);
    // The count returned leaves out the terminator.
    return length;
}

// Frees a buffer that FormatMessageA allocated with malloc; null is the success answer of
// LocalFree.
HGLOBAL LocalFree(HGLOBAL memory) {
    std::free(memory);
    return nullptr;
}

std::string pel::SystemReason(DWORD code) {
    const char* text = TextOf(code);
    // An unknown code gives an empty reason.
    std::string reason = text ? text : "";
    // Strips the closing line break, so "Access is denied.\r\n" becomes "Access is denied.".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    return reason;
}
