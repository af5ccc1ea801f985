// The controller's services that reach outside the editor: sending the
// document by e-mail, printing it from the web browser, the help document
// in a second editor, the maker's web page and the About box.
#include "app/AboutDlg.h"
#include "app/ControllerA.h"
#include "app/EmailSending.h"
#include "app/FileUri.h"
#include "app/HandOffs.h"
#include "app/MakerAddresses.h"
#include "app/Preferences.h"
#include "document/FileQK.h"
#include "foundation/RegistryValues.h"
#include "foundation/SysErrorText.h"
#include "foundation/UniqueDateName.h"
#include "graphics/MessageBoxes.h"
#include "graphics/WindowClass.h"
#include "win/files.h"
#include "win/kernel.h"
#include "win/registry.h"
#include "win/shell.h"

namespace {

const char* const kPrintPageName = "pelmaret_print_file.html";
const char* const kHelpDocumentName = "help.pmt";

bool IsFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What went wrong when the shell's opener could not show a page; empty
// when it showed it.
MessageText OpenerFailure(HINSTANCE result, const std::string& what) {
    const intptr_t code = reinterpret_cast<intptr_t>(result);
    if (code > 32)
        return MessageText();
    if (code == SE_ERR_NOASSOC)
        return MessageText().Words(what + " cannot be shown: no web browser could be started.\n"
                                          "It needs xdg-open (xdg-utils) and a web browser set up on this desktop.");
    return MessageText().Words(what + " cannot be shown: the web browser (xdg-open) failed.");
}

}  // namespace

HWND ControllerA::OwnerHandle() const { return owner ? owner->Handle() : nullptr; }

void ControllerA::ShowServiceMessage(const std::string& text) { ShowMessageOwned(OwnerHandle(), text.c_str()); }

std::string ControllerA::MailAttachment() {
    FileQK* file = GetFile();
    if (!file)
        return std::string();
    // A saved document that is not modified goes as its own file.
    if (undoStack.AtSavedPosition() && file->HasFile() && !file->name.IsEmpty() && IsFile(file->name.Text()))
        return file->name.Text();
    // Any other as a copy; its name and saved marker stay as they are.
    const std::string copy = pel::CreatePrivateTempFile(kMailCopyName);
    if (copy.empty()) {
        ShowServiceMessage(WithSystemReason("The document was not sent: its copy cannot be made in the temporary folder.",
                                            GetLastError())
                               .Text());
        return std::string();
    }
    if (!file->Save(StringA(copy.c_str())))
        return std::string();  // the save has shown its message
    return copy;
}

void ControllerA::FileSendEmail() {
    const std::string path = MailAttachment();
    if (path.empty())
        return;
    // The mail program may try for seconds; its result is told when it comes.
    HandOffInBackground(OwnerHandle(),
                        [path] { return MailFailureMessage(SendByEmail(path.c_str()), path.c_str()); });
}

void ControllerA::FilePrint() {
    FileQK* file = GetFile();
    if (!file)
        return;
    const std::string page = pel::CreatePrivateTempFile(kPrintPageName);
    if (page.empty()) {
        ShowServiceMessage(WithSystemReason("The document cannot be printed: its page cannot be made in the temporary "
                                            "folder.",
                                            GetLastError())
                               .Text());
        return;
    }
    if (!file->WriteHtml(StringA(page.c_str())))
        return;  // the writer has shown its message
    const std::string uri = FileUriOf(page.c_str());
    HandOffInBackground(OwnerHandle(), [uri, owner = OwnerHandle()] {
        return OpenerFailure(ShellExecuteA(owner, "open", uri.c_str(), nullptr, nullptr, SW_SHOWNORMAL),
                             "The page to print");
    });
}

std::string ControllerA::HelpDocumentPath() {
    StringA folder("");
    if (!ReadRegistryText(HKEY_LOCAL_MACHINE, kEditorRegistryKey, "InstallDir", folder) || folder.IsEmpty())
        return std::string();
    std::string path = folder.Text();
    if (path.back() != '/')
        path += '/';
    return path + kHelpDocumentName;
}

void ControllerA::HelpContents() {
    const std::string help = HelpDocumentPath();
    if (help.empty() || !IsFile(help.c_str())) {
        ShowServiceMessage(help.empty() ? std::string("The help cannot be shown: the installation folder is not known.")
                                        : "The help cannot be shown: the help document " + help + " is missing.");
        return;
    }
    char program[4096];
    const DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
    PROCESS_INFORMATION started{};
    if (n == 0 || n >= sizeof program || !CreateProcessA(program, {help}, &started)) {
        ShowServiceMessage("The help cannot be shown: a second editor cannot be started.");
        return;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

void ControllerA::HelpOnWeb() {
    HandOffInBackground(OwnerHandle(), [] {
        return OpenerFailure(ShellExecuteA(nullptr, "open", kMakerHomePage, nullptr, nullptr, SW_SHOWNORMAL),
                             std::string("The web page ") + kMakerHomePage);
    });
}

void ControllerA::About() { ShowAboutDialog(preferences ? preferences->instance : nullptr, OwnerHandle()); }
