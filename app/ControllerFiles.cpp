// The controller's file commands: New, Open, Open and insert, Save, Save
// As, the HTML export and Insert picture, with "Save changes?" before
// anything that would drop unsaved work, and the opening of one named file
// as a document (by what it holds, whatever its name) or as a picture.
//
// Opening stops the transport before it takes documentLock: stopping waits
// for the audio threads, which take the lock themselves.
#include <strings.h>

#include <vector>

#include "app/ControllerA.h"
#include "app/Preferences.h"
#include "document/ElementPainting.h"
#include "document/FileQK.h"
#include "document/IStatusBarServices.h"
#include "foundation/FileStreams.h"
#include "foundation/ProcessObjects.h"
#include "foundation/Requirement.h"
#include "graphics/MessageBoxes.h"
#include "graphics/WindowClass.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "widgets/FramesWithMouse.h"
#include "win/errors.h"
#include "win/user.h"

namespace {

const char* const kPictureExtensions[] = {".bmp", ".jpg", ".jpeg", ".gif", ".png", ".ico", ".wmf"};

}  // namespace

bool ControllerA::IsPictureExtension(const char* extension) {
    for (const char* picture : kPictureExtensions)
        if (strcasecmp(extension, picture) == 0)
            return true;
    return false;
}

StringA ControllerA::HomeFolder() { return StringA(preferences ? preferences->homeFolder.Text() : ""); }

i32 ControllerA::AskSaveChanges() {
    if (undoStack.AtSavedPosition())
        return kSavedOrUnchanged;
    QuestionYesNoCancel question(OwnerHandle(), "Save changes?");
    switch (question.Answer()) {
    case IDNO:
        return kNotSaved;
    case IDYES:
        // A save that fails or whose dialog is cancelled keeps the changes:
        // the command that asked is abandoned.
        return SaveDocument() ? kSavedOrUnchanged : kCancelled;
    default:
        return kCancelled;
    }
}

void ControllerA::FileNew() {
    Requirement(false, "Don't worry. This is a check. We are in a Debugging State.");
    StopTransport();
    if (AskSaveChanges() == kCancelled)
        return;
    FileQK* file = GetFile();
    if (!file || !model)
        return;
    {
        DocumentLockScope lock;
        if (model->SelectionExists())
            model->ClearSelection();
        undoStack.Clear();
        file->NewDocument();
        model->RelayoutAll();
        ShowDocumentTop();
    }
    UpdateStatusBar();
    PlayDevice()->Enable();
    SaveDevice()->Disable();
    transportState = kIdle;
}

// A document shown afresh is seen from its top, where its caret stands:
// the view may still be scrolled down to where the one before it was.
void ControllerA::ShowDocumentTop() {
    if (model && model->views)
        model->views->ScrollToPosition(model->caret);
}

void ControllerA::FileOpen() { OpenDocumentDialog(false); }

void ControllerA::FileOpenPlus() { OpenDocumentDialog(true); }

void ControllerA::OpenDocumentDialog(bool insert) {
    StopTransport();
    if (AskSaveChanges() == kCancelled)
        return;
    const StringA lastDocument(openDocumentDialog);
    openDocumentDialog.Run();
    if (!openDocumentDialog.chosen)
        return;
    if (!OpenFile(StringA(openDocumentDialog.Text()), insert, false))
        openDocumentDialog.Assign(lastDocument.Text());  // a picture: go on proposing the document
}

bool ControllerA::OpenFile(const StringA& path, bool insert, bool play) {
    const char* extension = FileQK::ExtensionOf(path.Text());
    // What the file holds comes before its name: a document is opened as
    // one whatever it is called, a picture's extension too.
    if (IsPictureExtension(extension) && !FileQK::HoldsDocument(path.Text())) {
        std::vector<u8> bytes;
        if (ReadPictureFile(path, bytes)) {
            StopTransport();
            InsertPicture(bytes, extension);
        }
        return false;
    }
    FileQK* file = GetFile();
    if (!file || !model)
        return true;

    StopTransport();
    FileState status;
    u32 openError;
    bool read;
    bool repaired;
    {
        DocumentLockScope lock;
        const u32 caretOrdinal = model->caret.IsSeated() ? model->caret.Ordinal() : 0;
        if (HWND window = OwnerHandle())
            BringWindowToTop(window);
        if (model->SelectionExists())
            model->ClearSelection();
        const FileState before = file->state;
        const StringA nameBefore(file->name);
        if (!insert) {
            // The file names the document, so that Save writes it back;
            // reading anything but a document (text, sound) leaves it
            // untitled, saved under a name the user gives, never over the
            // file that was open before.
            file->name.Assign(path.Text());
            file->ClearSizeDisplay();
            file->RefreshTitle();
            file->Clear();
            file->BuildEmptyDocument();
            model->RelayoutAll();
            // The empty document shows while the file is read.
            if (root)
                root->Paint();
            file->Clear();
            file->AppendFramePair();
        }
        file->readState.repaired = 0;
        file->Open(path);
        read = file->HasFile();
        status = file->state;
        openError = file->openError;
        repaired = read && file->readState.repaired;
        if (!read && !insert) {
            file->NewDocument();
        } else if (insert) {
            // An insert adds content; the document stays the file it was,
            // under its name (a failed one leaves it whole, its history
            // still fitting).
            file->state = before;
            if (!file->name.Equals(nameBefore.Text())) {
                file->name.Assign(nameBefore.Text());
                file->RefreshTitle();
            }
        }
        model->RelayoutAll();
        PlayDevice()->Disable();
        if (statusBar)
            statusBar->Paint();
        PlayDevice()->Enable();
        transportState = kIdle;
        if (insert) {
            model->HideCaret();
            model->SetCaretToOrdinal(caretOrdinal);
        }
        model->ShowCaret();
        if (!insert) {
            ShowDocumentTop();
            undoStack.Clear();
        }
        else if (read)
            undoStack.MarkUnsaved();  // no command holds what came in
    }
    // The messages and the playback come after the lock is left: a box
    // runs a modal loop, and starting playback stops the transport.
    if (!read)
        ShowReadError(status, openError);
    if (repaired)
        ShowMessageOwned(OwnerHandle(), "The file is corrupted");
    if (play)
        StartPlayback();
    return true;
}

bool ControllerA::ReadPictureFile(const StringA& path, std::vector<u8>& bytes) {
    FileBinRd picture(path.Text());
    if (!picture.IsOpen() || picture.Size64() < 0 || picture.Size64() >= 0x7FFFFFFF) {
        const u32 error = picture.IsOpen() ? 0 : picture.OpenError();
        ShowReadError(picture.IsOpen() ? CannotOpen : OpenFailureState(error), error);
        return false;
    }
    bytes.resize(size_t(picture.Size64()));
    if (!bytes.empty() && !picture.Read(bytes.data(), u32(bytes.size()))) {
        ShowReadError(CannotOpen);
        return false;
    }
    return true;
}

void ControllerA::InsertPicture(const std::vector<u8>& bytes, const char* extension) {
    StopTransport();
    if (model)
        model->InsertImage(bytes.data(), u32(bytes.size()), extension);
}

void ControllerA::InsertImageDialog() {
    openPictureDialog.Run();
    if (!openPictureDialog.chosen)
        return;
    const StringA path(openPictureDialog.Text());
    std::vector<u8> bytes;
    if (!ReadPictureFile(path, bytes))
        return;
    // While sound runs the command only stops it.
    if (StopTransport() != kIdle)
        return;
    InsertPicture(bytes, FileQK::ExtensionOf(path.Text()));
}

bool ControllerA::SaveDocument() {
    FileQK* file = GetFile();
    if (!file || !file->SaveCommand())
        return false;
    DocumentLockScope lock;
    undoStack.MarkSaved();
    return true;
}

bool ControllerA::SaveDocumentAs() {
    FileQK* file = GetFile();
    if (!file || !file->SaveAs())
        return false;
    DocumentLockScope lock;
    undoStack.MarkSaved();
    return true;
}

bool ControllerA::ExportDocumentHtml() {
    FileQK* file = GetFile();
    return file && file->ExportHtmlCommand();
}

void ControllerA::FileSave() { SaveDocument(); }

void ControllerA::FileSaveAs() { SaveDocumentAs(); }

void ControllerA::ExportHTML() { ExportDocumentHtml(); }
