// Exporting a document as one HTML page with an embedded style sheet and a
// side file per picture. The document's file object calls these with its
// content; printing writes a page to a temporary name the same way.
#pragma once

#include <functional>

#include "foundation/StringA.h"

class DataQK;
class IWrStream;
class StyleTables;

// The class rules of the style sheet: "p.p<i> {...}" for every style
// reference, then "span.s<i> {...}" for every character style; false at the
// first failed write.
bool WriteCssClasses(const StyleTables& tables, IWrStream& s);

// The page's name for a chosen path: cut at its last "." (after the last
// folder separator), then ".html".
StringA HtmlPageName(const char* path);

// Shows "Error writing to the file" and answers false.
bool ReportHtmlWriteError();

// Writes the page for the content (its chain from the opening frame tag to
// the closing one) and the pictures' side files. Page and side files replace
// earlier files only when everything was written, so a failed export keeps
// an earlier one whole. Any failure shows one message and gives false.
bool WriteHtmlPage(DataQK& content, const char* path);

// The export dialog: runs with the proposed name and folder; true with the
// chosen path, false when cancelled.
using HtmlExportDialog = std::function<bool(const StringA& proposed, const StringA& folder, StringA& chosen)>;

// The Export command: proposes a name (the document's name without its
// extension, or for an untitled document the next generated name of the day
// in the home folder, whose number is used up only when the page is written
// under exactly that name), asks through the dialog and writes the page.
bool ExportHtmlCommand(DataQK& content, const StringA& documentName, const StringA& homeFolder,
                       HtmlExportDialog dialog);
