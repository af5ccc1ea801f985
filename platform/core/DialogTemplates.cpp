/*
 * Turns dialog templates written as lines of text into DialogSpec values and keeps them by numeric
 * id. ParseDialogTemplate reads one DIALOG header line and then one item per line, skipping blank
 * lines and lines starting with '#'. It stops at the first error and reports its line number.
 * FindDialogTemplate answers from the map, or else parses the embedded dialog resource of that id
 * on first use and stores it. RegisterDialogResource stores a template under an id, and one mutex
 * guards the map for both.
 */
#include "platform/core/DialogTemplates.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/Controls.h"
#include "platform/core/EmbeddedResources.h"
#include "platform/core/UserExtras.h"

namespace pel::dlg {
namespace {

// The mutex guards the map only; parsing itself runs outside it.
std::mutex lock;
std::map<int, DialogSpec> templates;

struct Cursor {
    const char* p;
    void Skip() {
        // '\n' is not skipped, so the line end is left for EndOfLine and the line loop.
        while (*p == ' ' || *p == '\t' || *p == '\r')
            ++p;
    }
    bool Word(std::string& w) {
        Skip();
        w.clear();
        // A word ends at whitespace, a line end, NUL or a quote, so BUTTON"Ok" splits into a word
        // and a quoted text.
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '"')
            w += *p++;
        return !w.empty();
    }
    bool Int(int& v) {
        std::string w;
        if (!Word(w))
            return false;
        char* end = nullptr;
        long n = std::strtol(w.c_str(), &end, 10);
        // The whole word must be a decimal number between -32768 and 32767. Both "12px" and
        // "40000" fail.
        if (*end || n < -32768 || n > 32767)
            return false;
        v = static_cast<int>(n);
        return true;
    }
    bool Quoted(std::string& s) {
        Skip();
        if (*p != '"')
            return false;
        ++p;
        s.clear();
        while (*p && *p != '"' && *p != '\n') {
            if (*p == '\\' && (p[1] == '"' || p[1] == '\\'))
                ++p;
            else if (*p == '\\' && p[1] == 'n') {
                s += '\n';
                p += 2;
                continue;
            }
            s += *p++;
        }
        if (*p != '"')
            return false;
        ++p;
        return true;
    }
    bool EndOfLine() {
        Skip();
        return *p == 0 || *p == '\n';
    }
};

bool KindOf(const std::string& w, ItemSpec& item) {
    static const struct {
        const char* name;
        ItemKind kind;
        DWORD style;
    } kinds[] = {{"STATIC", ItemKind::Static, 0},   {"CSTATIC", ItemKind::CenteredStatic, 0},
                 {"GROUP", ItemKind::Group, 0},     {"BUTTON", ItemKind::Button, 0},
                 {"DEFBUTTON", ItemKind::DefButton, 0}, {"CHECK", ItemKind::Check, 0},
                 {"CHECKBOX", ItemKind::ManualCheck, 0}, {"EDIT", ItemKind::Edit, 0},
                 {"NAMEEDIT", ItemKind::Edit, kNameStyle}};
    // NAMEEDIT is an EDIT item carrying kNameStyle. An unknown word makes the line an error.
    for (const auto& e : kinds)
        if (w == e.name) {
            item.kind = e.kind;
            item.style = e.style;
            return true;
        }
    return false;
}

}  // namespace

bool ParseDialogTemplate(const char* text, DialogSpec& out, std::string& error) {
    out = DialogSpec{};
    if (!text) {
        error = "no template";
        return false;
    }
    Cursor c{text};
    bool haveHeader = false;
    for (int line = 1; *c.p; ++line) {
        c.Skip();
        auto fail = [&](const char* what) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "line %d: %s", line, what);
            error = buf;
            return false;
        };
        // Comment lines and blank lines are passed over up to their line end.
        if (*c.p == '#' || *c.p == '\n' || *c.p == 0) {
            while (*c.p && *c.p != '\n')
                ++c.p;
        } else {
            std::string w;
            c.Word(w);
            int x, y, cx, cy;
            if (w == "DIALOG") {
                if (haveHeader)
                    return fail("second DIALOG line");
                if (!c.Int(x) || !c.Int(y) || !c.Int(cx) || !c.Int(cy) || !c.Quoted(out.caption))
                    return fail("expected DIALOG x y cx cy \"caption\"");
                // The dialog needs a positive size, but items may have zero width or height.
                if (cx <= 0 || cy <= 0)
                    return fail("empty dialog");
                out.r = RECT{x, y, x + cx, y + cy};
                haveHeader = true;
            } else {
                ItemSpec item;
                if (!KindOf(w, item))
                    return fail("unknown item kind");
                if (!haveHeader)
                    return fail("item before the DIALOG line");
                if (!c.Int(item.id) || !c.Int(x) || !c.Int(y) || !c.Int(cx) || !c.Int(cy) || !c.Quoted(item.text))
                    return fail("expected KIND id x y cx cy \"text\"");
                if (cx < 0 || cy < 0)
                    return fail("negative size");
                item.r = RECT{x, y, x + cx, y + cy};
                out.items.push_back(item);
            }
            // Any text after the quoted text on the same line is an error.
            if (!c.EndOfLine())
                return fail("unexpected text after the item");
        }
        if (*c.p == '\n')
            ++c.p;
    }
    if (!haveHeader) {
        error = "no DIALOG line";
        return false;
    }
    return true;
}

const DialogSpec* FindDialogTemplate(int id) {
    std::lock_guard<std::mutex> g(lock);
    auto it = templates.find(id);
    if (it != templates.end())
        return &it->second;
    // The program's own templates are parsed on their first use.
    const EmbeddedResource* r = id > 0 ? FindEmbeddedResource(static_cast<u32>(id), kResourceTypeDialog) : nullptr;
    if (!r)
        return nullptr;
    DialogSpec spec;
    std::string error;
    // The resource is given as bytes and a size, so it is copied into a std::string to end it with
    // the NUL the parser needs. A NUL inside the data ends the text early.
    if (!ParseDialogTemplate(std::string(reinterpret_cast<const char*>(r->data), r->size).c_str(), spec, error)) {
        std::fprintf(stderr, "pelmaret: dialog resource %d: %s\n", id, error.c_str());
        return nullptr;
    }
    return &templates.emplace(id, std::move(spec)).first->second;
}

}  // namespace pel::dlg

namespace pel {

bool RegisterDialogResource(int id, const char* text) {
    dlg::DialogSpec spec;
    std::string error;
    if (!dlg::ParseDialogTemplate(text, spec, error)) {
        std::fprintf(stderr, "pelmaret: dialog template %d: %s\n", id, error.c_str());
        return false;
    }
    std::lock_guard<std::mutex> g(dlg::lock);
    // Registering an id replaces any earlier template under it. Because the map is checked first,
    // a registered template also wins over an embedded resource of that id.
    dlg::templates[id] = std::move(spec);
    return true;
}

bool HasDialogResource(int id) { return dlg::FindDialogTemplate(id) != nullptr; }

}  // namespace pel
