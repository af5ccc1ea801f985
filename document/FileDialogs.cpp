#include "document/FileDialogs.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "foundation/SysErrorText.h"
#include "graphics/MessageBoxes.h"
#include "win/errors.h"

namespace WinS {
namespace {

// The longest path the system takes (its PATH_MAX counts the final zero).
constexpr u32 kPathCapacity = PATH_MAX - 1;
constexpr DWORD kOpenFlags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD kSaveFlags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;

// Every kind of file the Open command takes: documents, sound and text
// files opened as new documents, and pictures inserted at the caret.
const char kSupportedFilter[] =
    "Supported\0*.pmt;*.pmw;*.mp3;*.wav;*.txt;*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.ico;*.wmf\0";
// The user's last pattern may be written into it by the dialog.
char customFilter[100];
static_assert(sizeof kSupportedFilter <= sizeof customFilter, "the Supported pair fits the dialog's buffer");

}  // namespace

FileDialogBase::FileDialogBase(HWND owner, const char* initialName, const char* initialFolder)
    : StringA(initialName, kPathCapacity), folder(initialFolder), buffer_(new char[kPathCapacity + 1]) {
    memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = 76;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = buffer_;
    dialog.nMaxFile = kPathCapacity + 1;
    dialog.lpstrInitialDir = folder.Text();
}

FileDialogBase::~FileDialogBase() { delete[] buffer_; }

void FileDialogBase::RunDialog(bool save) {
    strncpy(buffer_, Text(), kPathCapacity);
    buffer_[kPathCapacity] = 0;
    chosen = (save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)) ? 1 : 0;
    if (chosen) {
        Assign(buffer_);
        return;
    }
    // Only a Cancel is silent: a dialog that failed says so, and the
    // command that asked does nothing.
    switch (CommDlgExtendedError()) {
    case 0:
        break;
    case FNERR_BUFFERTOOSMALL:
        ShowMessageOwned(dialog.hwndOwner,
                         WithSystemReason("The name chosen cannot be used.", ERROR_FILENAME_EXCED_RANGE).Text());
        break;
    default:
        ShowMessageOwned(dialog.hwndOwner, "The file dialog failed: nothing was chosen.");
        break;
    }
}

FileOpenName::FileOpenName(HWND owner, const StringA& initialFolder) : FileDialogBase(owner, "", initialFolder.Text()) {
    memcpy(customFilter, kSupportedFilter, sizeof kSupportedFilter);
    dialog.lpstrFilter = "Sound\0*.pmt;*.pmw\0All\0*.*\0";
    dialog.lpstrCustomFilter = customFilter;
    dialog.nMaxCustFilter = sizeof customFilter;
    dialog.nFilterIndex = 0;
    dialog.Flags = kOpenFlags;
}

ImageOpenName::ImageOpenName(HWND owner, const StringA& initialFolder)
    : FileDialogBase(owner, "", initialFolder.Text()) {
    dialog.lpstrFilter = "Image\0*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.ico;*.wmf\0All\0*.*\0";
    dialog.nFilterIndex = 1;
    dialog.Flags = kOpenFlags;
}

void FileDialogBase::RunSaveDialog(const char* filter, const char* extension) {
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrDefExt = extension;
    dialog.Flags = kSaveFlags;
    RunDialog(true);
}

FileSaveAsName::FileSaveAsName(HWND owner, const StringA& defaultName, const StringA& initialFolder)
    : FileDialogBase(owner, defaultName.Text(), initialFolder.Text()) {
    // Only the document format: a save writes nothing else (the page has
    // its own Export), so the name written ends in ".pmt" whatever the
    // person types ("Version 1.2" is saved as "Version 1.2.pmt").
    RunSaveDialog("Sound\0*.pmt\0", "pmt");
}

FileSaveAsNameHTML::FileSaveAsNameHTML(HWND owner, const StringA& defaultName, const StringA& initialFolder)
    : FileDialogBase(owner, defaultName.Text(), initialFolder.Text()) {
    RunSaveDialog("html\0*.html\0All\0*.*\0", "html");
}

}  // namespace WinS

bool FileExists(const StringA& path) {
    struct stat st;
    return stat(path.Text(), &st) == 0;
}
