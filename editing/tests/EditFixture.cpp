/*
 * Renders the fixture's laid-out lines and total height as one comparable string, builds the same
 * string after a full relayout with the caret restored, and writes the canvas to a PNG only when
 * PELMARET_PNG_DIR is set.
 */
#include "EditFixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "view/IScrLine.h"
#include "view/Scroll.h"

std::string EditFixture::Lines() const {
    std::ostringstream s;
    for (const IScrLine* l = context->model.lines.first; l; l = l->next)
        s << l->StartOrdinal() << '-' << l->EndOrdinal() << ':' << l->Height() << ' ';
    s << "h" << context->model.height << " sig" << context->model.LayoutSignature();
    return s.str();
}

std::string EditFixture::FreshLines() {
    Scroll& m = Model();
    const u32 caret = m.caret.Ordinal();
    m.RelayoutAll();
    const std::string lines = Lines();
    // The caret goes back to the ordinal read before RelayoutAll, so later test steps start from
    // the same place.
    PlaceCaret(caret);
    return lines;
}

void EditFixture::Dump(const char* name) const {
    const char* dir = std::getenv("PELMARET_PNG_DIR");
    if (!dir)
        return;
    std::filesystem::create_directories(dir);
    world.WritePng(std::string(dir) + "/" + name + ".png");
}
