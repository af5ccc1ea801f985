// The shell's opener and the mail call over xdg-open and xdg-email.
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/HostPath.h"
#include "platform/core/Processes.h"
#include "win/errors.h"
#include "win/mapi.h"
#include "win/shell.h"

namespace {

// ShellExecuteA reports its result as an HINSTANCE holding a number: above 32 for success, an
// SE_ERR_ code otherwise.
HINSTANCE ShellResult(int code) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code)); }

bool Empty(LPCSTR s) { return !s || !s[0]; }

// xdg-utils' exit statuses.
constexpr int kXdgFileNotFound = 2;
constexpr int kXdgNoTool = 3;

// The address of a recipient: its address without "SMTP:", else its name.
std::string AddressOf(const MapiRecipDesc& r) {
    // The address is preferred, then the name; a recipient with neither gives an empty string,
    // which MAPISendMail refuses.
    std::string a = r.lpszAddress && r.lpszAddress[0] ? r.lpszAddress : (r.lpszName ? r.lpszName : "");
    // The prefix is matched without regard to case, so "smtp:a@b" also becomes "a@b".
    if (a.size() >= 5 && strncasecmp(a.c_str(), "SMTP:", 5) == 0)
        a.erase(0, 5);
    return pel::AnsiToUtf8(a);
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, INT) {
    // Only the open verb, or none, with no parameters is carried out; any other verb or any
    // parameter answers that there is no association.
    if ((verb && verb[0] && strcasecmp(verb, "open") != 0) || !Empty(parameters)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ShellResult(SE_ERR_NOASSOC);
    }
    if (Empty(file)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return ShellResult(SE_ERR_FNF);
    }
    std::string target = pel::HostPath(file);
    if (target[0] == '-')
        target = "./" + target;  // never an option of xdg-open
    // A Running outcome is taken as success, just like a clean exit.
    const pel::RunResult r = pel::RunProgram({"xdg-open", target}, pel::HandOffLimitMs());
    switch (r.outcome) {
    case pel::RunOutcome::Succeeded:
    case pel::RunOutcome::Running:
        // 33 is the smallest value that means success.
        return ShellResult(33);
    case pel::RunOutcome::Missing:
        SetLastError(ERROR_FILE_NOT_FOUND);
        return ShellResult(SE_ERR_NOASSOC);
    case pel::RunOutcome::Failed:
        break;
    }
    // After a failed run the exit status chooses the error: 2 means the file was not found, 3 that
    // no opener is present, and anything else becomes a DDE failure.
    if (r.status == kXdgFileNotFound) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return ShellResult(SE_ERR_FNF);
    }
    SetLastError(ERROR_INVALID_FUNCTION);
    return ShellResult(r.status == kXdgNoTool ? SE_ERR_NOASSOC : SE_ERR_DDEFAIL);
}

ULONG MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS, ULONG) {
    // A nonzero count with no array is refused before any argument is built.
    if (!message || (message->nFileCount && !message->lpFiles) || (message->nRecipCount && !message->lpRecips))
        return MAPI_E_INVALID_MESSAGE;
    std::vector<std::string> args{"xdg-email"};
    if (!Empty(message->lpszSubject))
        args.insert(args.end(), {"--subject", pel::AnsiToUtf8(message->lpszSubject)});
    if (!Empty(message->lpszNoteText))
        args.insert(args.end(), {"--body", pel::AnsiToUtf8(message->lpszNoteText)});
    std::vector<std::string> to;
    for (ULONG i = 0; i < message->nRecipCount; ++i) {
        const MapiRecipDesc& r = message->lpRecips[i];
        const std::string address = AddressOf(r);
        // An empty address, or one starting with '-' that xdg-email would read as an option,
        // refuses the whole message.
        if (address.empty() || address[0] == '-')
            return MAPI_E_INVALID_RECIPS;
        // CC and BCC addresses go in at once as options; every other class is collected in to.
        if (r.ulRecipClass == MAPI_CC || r.ulRecipClass == MAPI_BCC)
            args.insert(args.end(), {r.ulRecipClass == MAPI_CC ? "--cc" : "--bcc", address});
        else
            to.push_back(address);
    }
    for (ULONG i = 0; i < message->nFileCount; ++i) {
        const MapiFileDesc& f = message->lpFiles[i];
        struct stat st;
        // Each attachment must name an existing regular file, so a folder or a missing path fails
        // here before xdg-email runs.
        if (Empty(f.lpszPathName) || ::stat(pel::HostPath(f.lpszPathName).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return MAPI_E_ATTACHMENT_NOT_FOUND;
        args.insert(args.end(), {"--attach", pel::HostPath(f.lpszPathName)});
    }
    // The plain To addresses come last, after every option.
    args.insert(args.end(), to.begin(), to.end());
    const pel::RunResult r = pel::RunProgram(args, pel::HandOffLimitMs());
    switch (r.outcome) {
    case pel::RunOutcome::Succeeded:
    case pel::RunOutcome::Running:
        return SUCCESS_SUCCESS;
    case pel::RunOutcome::Missing:
        return MAPI_E_NOT_SUPPORTED;
    case pel::RunOutcome::Failed:
        break;
    }
    // Status 2 is read as a missing attachment and 3 as no mail tool; any other failure is
    // MAPI_E_FAILURE.
    if (r.status == kXdgFileNotFound)
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    return r.status == kXdgNoTool ? MAPI_E_NOT_SUPPORTED : MAPI_E_FAILURE;
}
