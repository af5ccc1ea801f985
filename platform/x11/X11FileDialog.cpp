// The file dialogs on a desktop: zenity, else kdialog, else the layer's own
// dialog.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/FileDialogBackend.h"
#include "platform/core/OwnFileDialog.h"

namespace pel {
namespace {

// "*.pmt;*.pmw" -> "*.pmt *.pmw"
std::string Patterns(std::string p) {
    for (char& c : p)
        if (c == ';') c = ' ';
    return p;
}

std::string StartPath(const headless::FileDialogRecord& r) {
    if (!r.initialName.empty() && r.initialName[0] == '/')
        return r.initialName;  // a name given with its whole path
    std::string folder = r.initialFolder.empty() ? "." : r.initialFolder;
    return folder + "/" + r.initialName;
}

}  // namespace

ChooserOutcome AskFileX11(const headless::FileDialogRecord& r, std::string* path) {
    ChooserProgram program = DesktopChooser(std::getenv("PATH"));
    if (program == ChooserProgram::Own)
        return AskFileOwnDialog(r, path);
    std::vector<std::string> args;
    if (program == ChooserProgram::Zenity) {
        args = {"zenity", "--file-selection", std::string("--title=") + FileDialogCaption(r.save),
                "--filename=" + StartPath(r)};
        if (r.save)
            args.push_back("--save");
        for (const auto& f : r.filters)
            args.push_back("--file-filter=" + f.first + " | " + Patterns(f.second));
    } else {
        std::string filter;
        for (const auto& f : r.filters)
            filter += (filter.empty() ? "" : "\n") + Patterns(f.second) + "|" + f.first;
        args = {"kdialog", "--title", FileDialogCaption(r.save), r.save ? "--getsavefilename" : "--getopenfilename",
                StartPath(r), filter};
    }
    std::string out;
    int rc = RunChooser(args, &out);
    // Found but not runnable after all: the own dialog stands in.
    if (rc < 0)
        return AskFileOwnDialog(r, path);
    // Both programs answer 1 when the person cancels; any other status is
    // their own failure, never taken for a Cancel.
    if (rc == 1)
        return ChooserOutcome::Cancelled;
    if (rc != 0)
        return ChooserOutcome::Failed;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    *path = out;
    return ChooserOutcome::Chosen;
}

}  // namespace pel
