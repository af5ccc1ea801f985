// Menu handles, their templates and the item calls.
#include "platform/core/Menus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/core/EmbeddedResources.h"
#include "win/errors.h"

namespace pel::menu {
namespace {

// Every menu made and not yet freed; Live checks handles against it.
std::set<Menu*> menus;

HMENU NewMenu(HMENU parent) {
    auto* m = new Menu;
    m->parent = parent;
    menus.insert(m);
    return reinterpret_cast<HMENU>(m);
}

// Frees pop-ups depth-first before the menu itself; command items have a null popup, which Live
// rejects, so the recursion stops there.
void Free(HMENU h) {
    Menu* m = Live(h);
    if (!m)
        return;
    for (Item& it : m->items)
        Free(it.popup);
    menus.erase(m);
    delete m;
}

struct Line {
    const char* p;
    const char* end;
    void Skip() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
            ++p;
    }
    // Stops at a quote too, so ITEM 5"Open" reads the word 5 and leaves the text for Quoted.
    bool Word(std::string& w) {
        Skip();
        w.clear();
        while (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '"')
            w += *p++;
        return !w.empty();
    }
    // Fails on text that is not quoted or lacks its closing quote. A backslash before a quote or a
    // backslash keeps only the second character; before any other character it stays as written.
    bool Quoted(std::string& s) {
        Skip();
        if (p >= end || *p != '"')
            return false;
        ++p;
        s.clear();
        while (p < end && *p != '"') {
            if (*p == '\\' && p + 1 < end && p[1] == 't') {
                s += '\t';  // a tab: the shortcut's column follows
                p += 2;
                continue;
            }
            if (*p == '\\' && p + 1 < end && (p[1] == '"' || p[1] == '\\'))
                ++p;
            s += *p++;
        }
        if (p >= end)
            return false;
        ++p;
        return true;
    }
    bool AtEnd() {
        Skip();
        return p >= end;
    }
};

}  // namespace

Menu* Live(HMENU h) {
    auto* m = reinterpret_cast<Menu*>(h);
    return m && menus.count(m) ? m : nullptr;
}

HMENU ParseMenuTemplate(const char* text, size_t size, std::string& error) {
    HMENU bar = NewMenu(nullptr);
    // A stack of the menus still open, with the bar at the bottom; the innermost open pop-up takes
    // new items.
    std::vector<HMENU> open{bar};
    const char* p = text;
    const char* end = text + size;
    // Numbers count every line from 1, blank and comment lines included, so an error names the
    // line as it stands in the template.
    for (int number = 1; p < end; ++number) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!eol)
            eol = end;
        Line line{p, eol};
        // The cursor moves past the line before it is parsed, so that continue can skip it.
        p = eol < end ? eol + 1 : end;
        auto fail = [&](const char* what) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "line %d: %s", number, what);
            error = buf;
            // Freeing the bar frees every pop-up built so far, since each hangs from an item of
            // the bar or of another pop-up.
            Free(bar);
            return nullptr;
        };
        line.Skip();
        if (line.AtEnd() || *line.p == '#')
            continue;
        std::string w;
        line.Word(w);
        Menu* current = Live(open.back());
        Item item;
        if (w == "POPUP") {
            if (!line.Quoted(item.text))
                return fail("expected POPUP \"name\"");
            // The item holds the pop-up's handle, and the same handle is pushed as the innermost
            // open menu until its END.
            item.popup = NewMenu(open.back());
            current->items.push_back(item);
            open.push_back(item.popup);
        } else if (w == "ITEM") {
            // A stack of one holds only the bar, which takes pop-ups only.
            if (open.size() < 2)
                return fail("item outside a pop-up");
            std::string id;
            char* idEnd = nullptr;
            if (!line.Word(id))
                return fail("expected ITEM id \"text\"");
            long n = std::strtol(id.c_str(), &idEnd, 10);
            // Accepts decimal identifiers from 1 to 65535 with no trailing characters, so 12x and
            // 0 are refused.
            if (*idEnd || n <= 0 || n > 0xFFFF)
                return fail("bad command identifier");
            item.id = static_cast<UINT>(n);
            if (!line.Quoted(item.text))
                return fail("expected ITEM id \"text\"");
            std::string flag;
            // Flags may come in any order and be repeated; each ORs its state bit in.
            while (line.Word(flag)) {
                if (flag == "GRAYED")
                    item.state |= MFS_GRAYED;
                else if (flag == "CHECKED")
                    item.state |= MFS_CHECKED;
                else
                    return fail("unknown item flag");
            }
            current->items.push_back(item);
        } else if (w == "SEPARATOR") {
            if (open.size() < 2)
                return fail("separator outside a pop-up");
            item.separator = true;
            current->items.push_back(item);
        } else if (w == "END") {
            if (open.size() < 2)
                return fail("END without a pop-up");
            open.pop_back();
        } else {
            return fail("unknown line");
        }
        // Every kind of line, POPUP included, must end after its last field.
        if (!line.AtEnd())
            return fail("unexpected text after the line");
    }
    // Each POPUP needs its END, so at the end of the text only the bar may be open.
    if (open.size() != 1) {
        error = "a pop-up without its END";
        Free(bar);
        return nullptr;
    }
    return bar;
}

// By position it looks only in the given menu; by identifier it searches depth-first in item
// order, and separators and pop-ups never match, so the first command with that identifier wins.
Item* FindItem(HMENU h, UINT item, bool byPosition, Menu** holder) {
    Menu* m = Live(h);
    if (!m)
        return nullptr;
    if (byPosition) {
        if (item >= m->items.size())
            return nullptr;
        if (holder)
            *holder = m;
        return &m->items[item];
    }
    for (Item& it : m->items) {
        if (!it.separator && !it.popup && it.id == item) {
            if (holder)
                *holder = m;
            return &it;
        }
        if (it.popup)
            if (Item* found = FindItem(it.popup, item, false, holder))
                return found;
    }
    return nullptr;
}

}  // namespace pel::menu

using namespace pel;
using namespace pel::menu;

#define ERROR_RESOURCE_NAME_NOT_FOUND 1814u

// Only integer resource names are looked up; a string name is refused with
// ERROR_INVALID_PARAMETER.
HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
    if (!name || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    u32 id = static_cast<u32>(reinterpret_cast<uintptr_t>(name));
    const EmbeddedResource* r = FindEmbeddedResource(id, kResourceTypeMenu);
    if (!r) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::string error;
    HMENU m = ParseMenuTemplate(reinterpret_cast<const char*>(r->data), r->size, error);
    if (!m) {
        // The reason for a malformed template goes to standard error, and the caller sees only
        // null and ERROR_INVALID_DATA.
        std::fprintf(stderr, "pelmaret: menu template %u: %s\n", id, error.c_str());
        SetLastError(ERROR_INVALID_DATA);
    }
    return m;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = Live(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return nullptr;
    // A command item gives null here, since only pop-ups hold a menu.
    return m->items[static_cast<size_t>(position)].popup;
}

namespace {

// The item a MENUITEMINFOA call names, or null with ERROR_INVALID_PARAMETER
// set when the record's size is wrong or there is no such item.
Item* InfoItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
    // The record must carry exactly this build's size; otherwise no item is looked up.
    Item* it = info && info->cbSize == sizeof(MENUITEMINFOA) ? FindItem(menu, item, byPosition != FALSE) : nullptr;
    if (!it)
        SetLastError(ERROR_INVALID_PARAMETER);
    return it;
}

}  // namespace

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    Item* it = InfoItem(menu, item, byPosition, info);
    if (!it)
        return FALSE;
    if (info->fMask & MIIM_STATE)
        it->state = info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT);
    if (info->fMask & MIIM_ID)
        it->id = info->wID;
    // A null text under MIIM_STRING leaves the item's text as it was.
    if ((info->fMask & MIIM_STRING) && info->dwTypeData)
        it->text = info->dwTypeData;
    return TRUE;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    Item* it = InfoItem(menu, item, byPosition, info);
    if (!it)
        return FALSE;
    if (info->fMask & MIIM_STATE)
        info->fState = it->state;
    if (info->fMask & MIIM_ID)
        info->wID = it->id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = it->popup;
    if (info->fMask & MIIM_FTYPE)
        info->fType = it->separator ? MFT_SEPARATOR : MFT_STRING;
    if (info->fMask & MIIM_STRING) {
        // The copy is cut to fit the terminator, and cch always gets the full length: text "Save"
        // with cch 3 copies "Sa" and sets cch to 4.
        if (info->dwTypeData && info->cch > 0) {
            size_t n = std::min<size_t>(it->text.size(), info->cch - 1);
            std::memcpy(info->dwTypeData, it->text.data(), n);
            info->dwTypeData[n] = 0;
        }
        info->cch = static_cast<UINT>(it->text.size());
    }
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = Live(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = Live(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return 0xFFFFFFFFu;
    const Item& it = m->items[static_cast<size_t>(position)];
    // A pop-up item has no command, so it reports 0xFFFFFFFF like a bad position.
    return it.popup ? 0xFFFFFFFFu : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Item* it = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!it)
        return 0xFFFFFFFFu;
    UINT s = it->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (it->separator)
        s |= MF_SEPARATOR;
    if (it->popup)
        s |= MF_POPUP;
    return s;
}

BOOL DestroyMenu(HMENU menu) {
    Menu* m = Live(menu);
    // A pop-up whose parent menu is still live is refused, since freeing the parent frees it.
    if (!m || (m->parent && Live(m->parent))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Free(menu);
    return TRUE;
}
