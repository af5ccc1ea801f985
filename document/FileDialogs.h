// The editor's file dialogs. Each is the StringA that receives the chosen
// path; after a run, chosen tells whether the user confirmed one.
#pragma once

#include "foundation/StringA.h"
#include "win/commdlg.h"

namespace WinS {

class FileDialogBase : public StringA {
public:
    OPENFILENAMEA dialog;
    u8 chosen = 0;
    StringA folder;

    ~FileDialogBase() override;

protected:
    FileDialogBase(HWND owner, const char* initialName, const char* initialFolder);
    // Runs the open or the save dialog; the text is the chosen path, or
    // unchanged when cancelled or when the dialog failed (which it has then
    // said in a message).
    void RunDialog(bool save);
    // Runs the save dialog with the filter (its first entry chosen) and the
    // extension a name typed without one gets.
    void RunSaveDialog(const char* filter, const char* extension);

private:
    char* buffer_;
};

// A document or an importable file to open: an existing file in an existing folder.
class FileOpenName : public FileDialogBase {
public:
    FileOpenName(HWND owner, const StringA& initialFolder);
    void Run() { RunDialog(false); }
};

// A picture to insert.
class ImageOpenName : public FileDialogBase {
public:
    ImageOpenName(HWND owner, const StringA& initialFolder);
    void Run() { RunDialog(false); }
};

// A name to save a document under (".pmt" added to a name without
// extension; asks before replacing a file); runs at once.
class FileSaveAsName : public FileDialogBase {
public:
    FileSaveAsName(HWND owner, const StringA& defaultName, const StringA& initialFolder);
};

// A name for an HTML export (".html" added); runs at once.
class FileSaveAsNameHTML : public FileDialogBase {
public:
    FileSaveAsNameHTML(HWND owner, const StringA& defaultName, const StringA& initialFolder);
};

}  // namespace WinS

// True when a file or a folder of exactly that path exists.
bool FileExists(const StringA& path);
