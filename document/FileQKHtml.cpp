// The document file's HTML export commands: the export dialog in front of the
// page writer.
#include "document/FileDialogs.h"
#include "document/FileQK.h"
#include "document/HtmlExport.h"

// The lambda runs the HTML save dialog on the proposed name and folder; a cancel or a failed
// dialog gives false and leaves chosen unchanged.
bool FileQK::ExportHtmlCommand() {
    return ::ExportHtmlCommand(*this, name, homeFolder,
                               [this](const StringA& proposed, const StringA& folder, StringA& chosen) {
                                   WinS::FileSaveAsNameHTML dialog(owner, proposed, folder);
                                   if (!dialog.chosen)
                                       return false;
                                   chosen.Assign(dialog.Text());
                                   return true;
                               });
}

// Name and state are left alone; only the page and its side files are written.
bool FileQK::WriteHtml(const StringA& path) { return WriteHtmlPage(*this, path.Text()); }

bool FileQK::ReportWriteError() { return ReportHtmlWriteError(); }
