/*
 * Sends a file as a mail attachment through the Simple MAPI call MAPISendMail, with a fixed
 * subject and note text, and turns the result into a message for the user. SendByEmail first
 * resolves a relative path against the current folder. MailFailureMessage maps the returned code
 * to text, which is empty on success or a user abort. RunSendMode chains the two for a
 * command-line run and prints any failure to stderr.
 */
#include "app/EmailSending.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/MakerAddresses.h"
#include "win/mapi.h"

const char* const kMailSubject = "Pelmaret Voice Mail";
const char* const kMailCopyName = "Pelmaret_file.pmt";

// Built once on the first call and kept in a function-local static.
const std::string& MailNoteText() {
    static const std::string note =
        std::string("To listen this voice message you need Pelmaret Zadezezuda editor. If you do not have Pelmaret "
                    "installed, click here,\n ") +
        kPelmaretInstallPage + " and get Pelmaret.";
    return note;
}

namespace {

// The mail program runs in its own folder: it gets the file's full path.
std::string FullPath(const char* path) {
    // Null and empty paths become an empty string and absolute paths are returned unchanged; if
    // the current folder cannot be read, the relative path is returned as given.
    if (!path || !path[0] || path[0] == '/')
        return path ? path : "";
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return path;
    return (here / path).string();
}

}  // namespace

// The strings are locals so their buffers stay alive through MAPISendMail, which takes non-const
// char pointers into them.
ULONG SendByEmail(const char* path) {
    std::string file = FullPath(path);
    std::string subject = kMailSubject;
    std::string note = MailNoteText();

    MapiFileDesc attachment{};
    attachment.nPosition = 0xFFFFFFFFu;  // no place in the text
    attachment.lpszPathName = file.data();
    // The same full path serves as both the path and the displayed file name.
    attachment.lpszFileName = file.data();

    MapiMessage message{};
    message.lpszSubject = subject.data();
    message.lpszNoteText = note.data();
    message.nFileCount = 1;
    message.lpFiles = &attachment;
    // The flags let the mail system show a logon prompt and its send dialog.
    return MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
}

// A missing attachment is reported one way when no path was given and another way for a named
// file; any code not listed gets the general failure text.
MessageText MailFailureMessage(ULONG result, const char* path) {
    switch (result) {
    case SUCCESS_SUCCESS:
    case MAPI_USER_ABORT:
        return MessageText();
    case MAPI_E_NOT_SUPPORTED:
        return MessageText("The document was not sent: no mail program could be started.\n"
                           "Sending needs xdg-email (xdg-utils) and a mail program set up on this desktop.");
    case MAPI_E_ATTACHMENT_NOT_FOUND:
        if (!path || !path[0])
            return MessageText("The document was not sent: no file was named.");
        return MessageText("The document was not sent: the file ").Name(path).Words(" does not exist.");
    default:
        return MessageText("The document was not sent: the mail program (xdg-email) failed.");
    }
}

// Exits with 0 on success or a user abort, and 2 on any failure.
int RunSendMode(const char* path) {
    const ULONG result = SendByEmail(path);
    const MessageText message = MailFailureMessage(result, path);
    if (message.IsEmpty())
        return 0;
    std::fprintf(stderr, "pelmaret: %s\n", message.Utf8().c_str());
    return 2;
}
