// Simple MAPI's sending call, over the desktop's mail program: the message
// becomes a new mail in the user's mail program through xdg-email, where
// the user completes and sends it.
#pragma once

#include "win/types.h"

typedef ULONG_PTR LHANDLE;
typedef ULONG FLAGS;

#define MAPI_LOGON_UI 0x00000001u
#define MAPI_DIALOG 0x00000008u

#define MAPI_ORIG 0u
#define MAPI_TO 1u
#define MAPI_CC 2u
#define MAPI_BCC 3u

#define SUCCESS_SUCCESS 0u
#define MAPI_USER_ABORT 1u
#define MAPI_E_USER_ABORT MAPI_USER_ABORT
#define MAPI_E_FAILURE 2u
#define MAPI_E_ATTACHMENT_NOT_FOUND 11u
#define MAPI_E_INVALID_MESSAGE 17u
#define MAPI_E_INVALID_RECIPS 25u
#define MAPI_E_NOT_SUPPORTED 26u

struct MapiRecipDesc {
    ULONG ulReserved;
    ULONG ulRecipClass;  // MAPI_TO, MAPI_CC or MAPI_BCC
    LPSTR lpszName;
    LPSTR lpszAddress;   // "SMTP:" followed by the address, or the address
    ULONG ulEIDSize;
    LPVOID lpEntryID;
};
typedef MapiRecipDesc* lpMapiRecipDesc;

struct MapiFileDesc {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    LPSTR lpszPathName;  // the file attached
    LPSTR lpszFileName;
    LPVOID lpFileType;
};
typedef MapiFileDesc* lpMapiFileDesc;

struct MapiMessage {
    ULONG ulReserved;
    LPSTR lpszSubject;
    LPSTR lpszNoteText;
    LPSTR lpszMessageType;
    LPSTR lpszDateReceived;
    LPSTR lpszConversationID;
    FLAGS flFlags;
    lpMapiRecipDesc lpOriginator;
    ULONG nRecipCount;
    lpMapiRecipDesc lpRecips;
    ULONG nFileCount;
    lpMapiFileDesc lpFiles;
};
typedef MapiMessage* lpMapiMessage;

// Runs xdg-email with an argument vector, never through a shell:
// "--subject" and the subject, "--body" and the note text (each when not
// empty), "--cc"/"--bcc" and the address of each such recipient, "--attach"
// and the path of each file, then the addresses of the MAPI_TO recipients.
// The session, window, flags and reserved values are not used. Waits for
// xdg-email to end, however long it tries (up to the hand-off limit, 30 s;
// a mail program still running then has taken the message), so a window
// calls it off its message loop.
// SUCCESS_SUCCESS when the mail program took it; MAPI_E_ATTACHMENT_NOT_FOUND
// for a file that does not exist (nothing is started);
// MAPI_E_INVALID_RECIPS for an address that is empty or starts with '-';
// MAPI_E_INVALID_MESSAGE for a null message; MAPI_E_NOT_SUPPORTED when
// xdg-email is missing or finds no mail program; MAPI_E_FAILURE when it
// failed otherwise.
ULONG MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, FLAGS flags, ULONG reserved);
