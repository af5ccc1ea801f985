// Sending a document file by e-mail: the desktop's mail program (through
// MAPISendMail, which runs xdg-email) opens a new message with the file
// attached, a fixed subject and a note that tells the reader where the
// editor comes from; the user adds the recipients and sends it.
#pragma once

#include <string>

#include "foundation/MessageText.h"
#include "win/types.h"

// The message's subject.
extern const char* const kMailSubject;
// The name of the copy written for a document that has no up-to-date file.
extern const char* const kMailCopyName;

// The message's text, with the address of the maker's installation page.
const std::string& MailNoteText();

// Hands the file to the mail program as the attachment of a new message
// (a relative path is taken from the current folder). The result of
// MAPISendMail: SUCCESS_SUCCESS when the mail program took the message,
// MAPI_USER_ABORT when the user cancelled, else the failure. Returns when
// xdg-email has ended (or after the hand-off limit): a window calls it off
// its message loop.
ULONG SendByEmail(const char* path);

// What to tell the user about a send's result (the file by its name);
// empty when it was sent or the user cancelled it.
MessageText MailFailureMessage(ULONG result, const char* path);

// The command line's send mode: sends the file without any window and
// without reading the preferences, and waits for the mail program's own
// result. The exit code: 0 when the mail program took the message (or the
// user cancelled it), 2 when it could not be sent, having said why on the
// standard error.
int RunSendMode(const char* path);
