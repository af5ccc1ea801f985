/*
 * Writes a document's content as one HTML page. The page opens with a head that holds the ANSI
 * code page as its charset and a style sheet of class rules from the global style tables. Each
 * element then writes its own HTML in chain order through an HtmlExportWalk, and the closing tags
 * follow. The page goes to a FileBinWr opened with SafeReplace and is put in place by Commit only
 * after Finish succeeded and the pictures' side files were committed. ExportHtmlCommand proposes a
 * name, runs the dialog and calls WriteHtmlPage; every failure ends in a message box.
 */
#include "document/HtmlExport.h"

#include <cstdio>
#include <cstring>

#include "document/BlQK.h"
#include "document/BlQKStylePost.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/HtmlText.h"
#include "document/HtmlExportWalk.h"
#include "document/StyleRef.h"
#include "document/StyleTables.h"
#include "foundation/SysErrorText.h"
#include "foundation/FileStreams.h"
#include "foundation/StringW.h"
#include "foundation/UniqueDateName.h"
#include "graphics/MessageBoxes.h"

namespace {

const char kCaption[] = "Pelmaret message";

bool WriteRuleOpen(IWrStream& s, const char* format, u32 i) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, format, int(i));
    return s.Write(buf, u32(n));
}

bool WriteHead(IWrStream& s) {
    auto lit = [&s](const char* t) { return WriteHtmlLiteral(&s, t); };
    if (!lit("<html>\n") || !lit("<head>\n<meta http-equiv=Content-Type content=\"text/html;"))
        return false;
    StringA codePage(u32{16});
    // The charset is written only when the code page can be read. Otherwise the content attribute
    // ends right after "text/html;".
    if (ReadAnsiCodePage(codePage) &&
        (!lit(" charset=windows-") || !WriteHtmlText(&s, codePage.Text(), codePage.Length())))
        return false;
    // The short-circuit stops at the first failed write. Missing global style tables also make the
    // head fail. The title is left empty.
    return lit("\">\n") && lit("<meta name=Generator content=\"Kestrovale Pelmaret 2\">\n") && lit("<title>") &&
           lit("</title>\n") && lit("<style>\n") && lit("<!--\n") && globalStyleTables &&
           WriteCssClasses(*globalStyleTables, s) &&
           lit("table {table-layout:fixed;border:none;border-collapse:collapse;}\ntd { border:solid;}\n") &&
           lit("-->\n") && lit("</style>\n") && lit("</head>\n") && lit("<body>\n");
}

// The content's default character style: the one of the default style
// reference, else the tables' first character style.
CharStyle WalkStartStyle() {
    if (defaultStyles)
        return defaultStyles->styleRef.GetCharStyle();
    if (globalStyleTables && globalStyleTables->charStyles.Count() > 0)
        return globalStyleTables->charStyles.Get(0);
    return CharStyle();
}

}  // namespace

bool WriteCssClasses(const StyleTables& t, IWrStream& s) {
    for (u32 i = 0; i < t.styleRefs.Count(); ++i) {
        // i is the position in the table, so the rule "p.p3" belongs to style reference 3.
        if (!WriteRuleOpen(s, "p.p%d {", i) || !t.styleRefs.Get(i).WriteCss(s) || !WriteHtmlLiteral(&s, "}\n"))
            return false;
    }
    for (u32 i = 0; i < t.charStyles.Count(); ++i) {
        if (!WriteRuleOpen(s, "span.s%d {", i) || !t.charStyles.Get(i).WriteCss(s) || !WriteHtmlLiteral(&s, "}\n"))
            return false;
    }
    return true;
}

StringA HtmlPageName(const char* path) {
    // A null path is treated as empty and gives ".html".
    StringA name(path ? path : "");
    const i32 dot = name.FindLastOrNone('.');
    const i32 slash = name.FindLastOrNone('/');
    // The dot must come after the last slash, so "a.b/c" becomes "a.b/c.html" while "a/c.txt"
    // becomes "a/c.html".
    if (dot >= 0 && dot > slash)
        name.Truncate(u32(dot));
    name.Append(".html");
    return name;
}

bool ReportHtmlWriteError() {
    ShowMessageCaption(kCaption, "Error writing to the file");
    return false;
}

bool WriteHtmlPage(DataQK& content, const char* path) {
    const StringA pageName = HtmlPageName(path);
    FileBinWr page(pageName.Text(), FileBinWr::SafeReplace);
    if (!page.IsOpen()) {
        ShowMessageCaption(kCaption, WithSystemReason("Error creating the file", page.openError).Text());
        return false;
    }
    BeginHtmlExport();
    if (!WriteHead(page))
        return ReportHtmlWriteError();  // the page's writer abandons it

    // The walk starts over the default character style, so each element's style is pushed on top
    // of it.
    HtmlExportWalk walk(content.first, WalkStartStyle());
    bool elementsOk = true;
    while (walk.StepForward())
        elementsOk = walk.element->WriteHtml(&page, &walk) && elementsOk;
    // A refused side file gets the system's reason; every other failure gets the general write
    // error below.
    if (!elementsOk && walk.sideFileError) {
        // A picture's file was refused: the system's reason (a path too
        // long for it, say) tells what to change.
        ShowMessageCaption(kCaption, WithSystemReason("Error creating the file", walk.sideFileError).Text());
        return false;
    }
    if (!elementsOk || !WriteHtmlLiteral(&page, "\n</body>\n</html>") || !page.Finish())
        return ReportHtmlWriteError();
    // Everything is written: only renames are left. The side files first, so
    // that a page never names pictures that are missing.
    if (!walk.CommitSideFiles() || !page.Commit())
        return ReportHtmlWriteError();
    return true;
}

bool ExportHtmlCommand(DataQK& content, const StringA& documentName, const StringA& homeFolder,
                       HtmlExportDialog dialog) {
    // Each as long as the names it is given.
    StringA proposed("");
    StringA candidate("");
    const bool untitled = documentName.IsEmpty();
    if (untitled) {
        // For an untitled document, candidate is the full path the dialog returns when the
        // proposal is accepted as it stands: the home folder, "/", the generated name and ".html".
        MakeUniqueDateName(proposed);
        candidate.Assign(homeFolder.Text());
        candidate.AppendChar('/');
        candidate.Append(proposed.Text());
        candidate.Append(".html");
    } else {
        proposed.Assign(documentName.Text());
        const i32 dot = proposed.FindLastOrNone('.');
        // The extension is cut here the same way HtmlPageName cuts it, and only after the last
        // slash.
        if (dot >= 0 && dot > proposed.FindLastOrNone('/'))
            proposed.Truncate(u32(dot));
    }
    StringA chosen("");
    // A missing dialog counts as a cancel.
    if (!dialog || !dialog(proposed, homeFolder, chosen))
        return false;
    const bool ok = WriteHtmlPage(content, chosen.Text());
    // The generated number is used up only when the page was written under exactly that path,
    // ignoring case. Any other choice leaves it free for the next proposal.
    if (ok && untitled && chosen.EqualsIgnoreCase(candidate))
        SaveUniqueNameCounter();
    return ok;
}
