// The colour dialog on a desktop: zenity's colour selection, else kdialog's,
// started with the initial colour; the layer's own dialog where neither is
// installed. Neither program keeps custom colours, so the caller's table is
// left as it was.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/ColorDialogBackend.h"

namespace pel {

ChooserOutcome AskColorX11(const headless::ColorDialogRecord& r, ColorChoice* choice) {
    ChooserProgram program = DesktopChooser(std::getenv("PATH"));
    if (program == ChooserProgram::Own)
        return AskColorOwnDialog(r, choice);
    std::string start = ChooserColorText(r.initial);
    std::vector<std::string> args;
    if (program == ChooserProgram::Zenity) {
        args = {"zenity", "--color-selection", "--title=Color", "--color=" + start};
        // Without the full dialog zenity shows its palette rather than the
        // editor of new colours.
        if (!r.fullOpen)
            args.push_back("--show-palette");
    } else {
        args = {"kdialog", "--title", "Color", "--getcolor", "--default", start};
    }
    std::string out;
    int rc = RunChooser(args, &out);
    // Found but not runnable after all: the own dialog stands in.
    if (rc < 0)
        return AskColorOwnDialog(r, choice);
    if (rc != 0)
        return ChooserOutcome::Cancelled;
    COLORREF color = 0;
    if (!ParseChooserColor(out, &color)) {
        std::fprintf(stderr, "pelmaret: the colour chooser's answer is no colour; nothing was chosen\n");
        return ChooserOutcome::Cancelled;
    }
    choice->color = color;
    choice->customColors.reset();
    return ChooserOutcome::Chosen;
}

}  // namespace pel
