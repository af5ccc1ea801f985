// Blocks of this program's data objects to and from what travels across the
// display: text as UTF-8 or ISO-8859-1, the own format as it is, and the
// file lists of dropped files.
#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/core/CodePage.h"
#include "platform/core/DataTransfer.h"
#include "platform/core/HexDigit.h"

namespace pel {
namespace {

std::u16string Units(TextKind kind, const u8* bytes, size_t n) {
    // Text ends at the first NUL byte, or at n when there is none.
    const u8* end = static_cast<const u8*>(std::memchr(bytes, 0, n));
    if (end)
        n = static_cast<size_t>(end - bytes);
    if (kind == TextKind::Utf8)
        return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), n));
    std::u16string out;
    out.reserve(n);
    // In ISO-8859-1 each byte is the same code unit, so 0xE9 becomes U+00E9.
    for (size_t i = 0; i < n; ++i)
        out += static_cast<char16_t>(bytes[i]);
    return out;
}

bool Fetch(IDataObject* data, CLIPFORMAT cf, std::vector<u8>& out) {
    // Only global-memory blocks are asked for.
    FORMATETC f{cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    if (!data || data->GetData(&f, &m) != S_OK)
        return false;
    bool ok = m.tymed == TYMED_HGLOBAL && m.hGlobal;
    if (ok) {
        size_t n = GlobalSize(m.hGlobal);
        const u8* p = static_cast<const u8*>(GlobalLock(m.hGlobal));
        ok = p != nullptr;
        if (ok)
            out.assign(p, p + n);
        GlobalUnlock(m.hGlobal);
    }
    // The medium is released whether or not the copy succeeded.
    ReleaseStgMedium(&m);
    return ok;
}

}  // namespace

std::vector<u8> TextToBlock(CLIPFORMAT format, TextKind kind, const u8* bytes, size_t n) {
    std::u16string units = Units(kind, bytes, n);
    std::vector<u8> out;
    if (format == CF_UNICODETEXT) {
        // Little-endian UTF-16 with a two-byte terminator, so "A" becomes 41 00 00 00.
        out.reserve(2 * units.size() + 2);
        for (char16_t u : units) {
            out.push_back(static_cast<u8>(u));
            out.push_back(static_cast<u8>(u >> 8));
        }
        out.push_back(0);
        out.push_back(0);
    } else {
        std::string ansi = Utf16ToAnsi(units);
        // A character the code page maps to 0 would end the text early.
        for (char& c : ansi)
            if (c == 0)
                c = '?';
        out.assign(ansi.begin(), ansi.end());
        out.push_back(0);
    }
    return out;
}

std::string BlockToText(CLIPFORMAT format, TextKind kind, const u8* bytes, size_t n) {
    std::u16string units;
    if (format == CF_UNICODETEXT) {
        // Reads little-endian pairs up to the first zero unit; an odd trailing byte is ignored.
        for (size_t i = 0; i + 1 < n; i += 2) {
            char16_t u = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
            if (u == 0)
                break;
            units += u;
        }
    } else {
        const u8* end = static_cast<const u8*>(std::memchr(bytes, 0, n));
        size_t len = end ? static_cast<size_t>(end - bytes) : n;
        units = AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), len));
    }
    if (kind == TextKind::Utf8)
        return Utf16ToUtf8(units);
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            ++i;  // one character beyond ISO-8859-1
        out += u <= 0xFF ? static_cast<char>(u) : '?';
    }
    return out;
}

bool Offers(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return data && data->QueryGetData(&f) == S_OK;
}

bool ExportOwnFormat(IDataObject* data, std::vector<u8>& out) { return Fetch(data, kOwnClipFormat, out); }

bool ExportText(IDataObject* data, TextKind kind, std::vector<u8>& out) {
    std::vector<u8> block;
    CLIPFORMAT cf = CF_UNICODETEXT;
    // Unicode text is preferred, and CF_TEXT is used only when the Unicode fetch fails.
    if (!Fetch(data, cf, block)) {
        cf = CF_TEXT;
        if (!Fetch(data, cf, block))
            return false;
    }
    std::string text = BlockToText(cf, kind, block.data(), block.size());
    out.assign(text.begin(), text.end());
    return true;
}

std::vector<std::string> PathsOfUriList(const std::string& list) {
    char host[HOST_NAME_MAX + 1] = {};
    // Leaving the last byte out keeps the name terminated even when it is truncated.
    gethostname(host, sizeof host - 1);
    std::vector<std::string> out;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        start = end + 1;
        // Handles both LF and CRLF line endings.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#' || line.compare(0, 7, "file://") != 0)
            continue;
        size_t slash = line.find('/', 7);
        if (slash == std::string::npos)
            continue;
        std::string authority = line.substr(7, slash - 7);
        if (!authority.empty() && authority != "localhost" && authority != host)
            continue;  // a file of another machine
        std::string path;
        bool bad = false;
        for (size_t i = slash; i < line.size(); ++i) {
            // Decodes %XX escapes, so "%20" becomes a space; a '%' without two hex digits after it
            // is kept as it is.
            if (line[i] == '%' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 && HexDigit(line[i + 2]) >= 0) {
                char c = static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
                if (c == 0)
                    bad = true;
                path += c;
                i += 2;
            } else {
                path += line[i];
            }
        }
        if (!bad)
            out.push_back(path);
    }
    return out;
}

}  // namespace pel
