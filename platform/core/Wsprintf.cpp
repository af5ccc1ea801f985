/*
 * Implements the wsprintf family and lstrlen for narrow and wide text through one template
 * formatter. Format walks the format string, parses each % directive into a Spec (flags, width,
 * precision, size), takes the matching va_arg and hands it to PutText or PutNumber. All output
 * goes through a LimitedOut, which drops characters past WSPRINTF_LIMIT - 1 and writes the
 * terminator at the end. The returned count excludes the terminator.
 */
#include <cstring>
#include <type_traits>

#include "win/strings.h"

namespace {

// Output with a hard limit: characters past the room are dropped.
template <typename Ch>
class LimitedOut {
public:
    // `room` is the most characters kept; Finish writes the terminator one past them, so `buf`
    // must hold room + 1 units.
    LimitedOut(Ch* buf, int room) : buf_(buf), room_(room) {}
    void Put(Ch c) {
        if (count_ < room_)
            buf_[count_++] = c;
    }
    void Repeat(Ch c, int n) {
        for (int i = 0; i < n; ++i)
            Put(c);
    }
    int Finish() {
        buf_[count_] = 0;
        return count_;
    }

private:
    Ch* buf_;
    int room_;
    int count_ = 0;
};

struct Spec {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    // 'l' only matters for %s and %S here, where it selects wide text; integers read a 64-bit
    // argument only for 'll'.
    int size = 0;  // -1 h, 0 none, 1 l, 2 ll
};

template <typename Ch>
Ch UnitFrom(char16_t u) {
    if constexpr (sizeof(Ch) == 1)
        return static_cast<Ch>(u <= 0xFF ? u : '?');
    else
        return static_cast<Ch>(u);
}

template <typename Ch, typename Src>
void PutText(LimitedOut<Ch>& out, const Spec& spec, const Src* s) {
    // A null string pointer prints "(null)", cut by precision and padded like other text: "%.3s"
    // with null gives "(nu".
    static const char16_t kNull[] = u"(null)";
    int n = 0;
    if (!s) {
        n = 6;
        if (spec.precision >= 0 && spec.precision < n)
            n = spec.precision;
        int pad = spec.width > n ? spec.width - n : 0;
        if (!spec.left)
            out.Repeat(' ', pad);
        for (int i = 0; i < n; ++i)
            out.Put(UnitFrom<Ch>(kNull[i]));
        if (spec.left)
            out.Repeat(' ', pad);
        return;
    }
    // The length stops at the terminator or at the precision, so with a precision the text need
    // not be terminated within that many units.
    while (s[n] && (spec.precision < 0 || n < spec.precision))
        ++n;
    int pad = spec.width > n ? spec.width - n : 0;
    if (!spec.left)
        out.Repeat(' ', pad);
    for (int i = 0; i < n; ++i)
        out.Put(UnitFrom<Ch>(static_cast<char16_t>(static_cast<std::make_unsigned_t<Src>>(s[i]))));
    if (spec.left)
        out.Repeat(' ', pad);
}

template <typename Ch>
void PutNumber(LimitedOut<Ch>& out, const Spec& spec, u64 magnitude, bool negative, int base, bool upper) {
    // 24 places cover the longest case, the 20 decimal digits of 2^64 - 1; digits are stored least
    // significant first and printed in reverse.
    char digits[24];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    // A precision of 0 still prints one digit, so "%.0d" of 0 gives "0".
    int minDigits = spec.precision > 0 ? spec.precision : 1;
    int zeros = minDigits > n ? minDigits - n : 0;
    const char* prefix = negative ? "-" : (spec.alternate && base == 16 ? (upper ? "0X" : "0x") : "");
    int prefixLen = static_cast<int>(std::strlen(prefix));
    int body = prefixLen + zeros + n;
    int pad = spec.width > body ? spec.width - body : 0;
    // The zero flag turns padding into zeros after the sign or prefix, only when right-aligned
    // without a precision: "%#06x" of 255 has body "0x" + "ff" = 4, pad 2 becomes zeros, giving
    // "0x00ff".
    if (spec.zero && !spec.left && spec.precision < 0) {
        zeros += pad;
        pad = 0;
    }
    if (!spec.left)
        out.Repeat(' ', pad);
    for (int i = 0; i < prefixLen; ++i)
        out.Put(static_cast<Ch>(prefix[i]));
    out.Repeat('0', zeros);
    while (n)
        out.Put(static_cast<Ch>(digits[--n]));
    if (spec.left)
        out.Repeat(' ', pad);
}

// One formatter for both widths; a plain 's' takes text of the output's own
// width.
template <typename Ch>
int Format(Ch* buf, const Ch* format, va_list args) {
    if (!buf)
        return 0;
    // One unit of the limit is kept for the terminator.
    LimitedOut<Ch> out(buf, WSPRINTF_LIMIT - 1);
    // A null format yields an empty string and 0.
    if (!format)
        return out.Finish();
    const bool wideOut = sizeof(Ch) != 1;
    for (const Ch* p = format; *p; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        ++p;
        if (*p == '%') {
            out.Put('%');
            continue;
        }
        Spec spec;
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '0')
                spec.zero = true;
            else if (*p == '#')
                spec.alternate = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9') {
            // Width stops growing at 10000 so long digit runs cannot overflow; the remaining
            // digits are still consumed.
            if (spec.width < 10000)
                spec.width = spec.width * 10 + (*p - '0');
            ++p;
        }
        if (*p == '.') {
            ++p;
            spec.precision = 0;
            while (*p >= '0' && *p <= '9') {
                if (spec.precision < 10000)
                    spec.precision = spec.precision * 10 + (*p - '0');
                ++p;
            }
        }
        if (*p == 'h') {
            spec.size = -1;
            ++p;
        } else if (*p == 'l') {
            spec.size = 1;
            ++p;
            if (*p == 'l') {
                spec.size = 2;
                ++p;
            }
        }
        switch (*p) {
        case 'd':
        case 'i': {
            // 'h' narrows the int to 16 bits with its sign, so 0x18000 with "%hd" prints -32768.
            i64 v = spec.size == 2 ? va_arg(args, long long) : va_arg(args, int);
            if (spec.size == -1)
                v = static_cast<i16>(v);
            // Negating in unsigned arithmetic gives the magnitude even of the most negative value,
            // which has no positive i64.
            u64 mag = v < 0 ? 0 - static_cast<u64>(v) : static_cast<u64>(v);
            PutNumber(out, spec, mag, v < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            u64 v = spec.size == 2 ? va_arg(args, unsigned long long) : va_arg(args, unsigned int);
            if (spec.size == -1)
                v = static_cast<u16>(v);
            PutNumber(out, spec, v, false, *p == 'u' ? 10 : 16, *p == 'X');
            break;
        }
        case 'c': {
            int c = va_arg(args, int);
            Spec text = spec;
            text.precision = -1;
            // The character is masked to the output's unit width, so narrow output keeps only its
            // low byte.
            char16_t one[2] = {static_cast<char16_t>(c & (wideOut ? 0xFFFF : 0xFF)), 0};
            // PutText measures up to the first zero and would emit nothing, hence the explicit
            // path below.
            if (one[0] == 0) {
                // A zero character is stored like any other.
                int pad = spec.width > 1 ? spec.width - 1 : 0;
                if (!spec.left)
                    out.Repeat(' ', pad);
                out.Put(0);
                if (spec.left)
                    out.Repeat(' ', pad);
            } else {
                PutText(out, text, one);
            }
            break;
        }
        case 's':
        case 'S': {
            // 'l' always means wide text and 'h' narrow; otherwise 's' follows the output width
            // and 'S' the other one, so "%S" in wsprintfA reads a char16_t string.
            bool wideArg = spec.size == 1 ? true : spec.size == -1 ? false : (*p == 's') == wideOut;
            if (wideArg)
                PutText(out, spec, va_arg(args, const char16_t*));
            else
                PutText(out, spec, va_arg(args, const char*));
            break;
        }
        // A format ending just after '%' or inside a directive stops here with what was written.
        case 0:
            return out.Finish();
        default:
            // An unknown conversion is copied as it stands.
            out.Put(*p);
            break;
        }
    }
    return out.Finish();
}

}  // namespace

int wvsprintfA(LPSTR buf, LPCSTR format, va_list args) { return Format(buf, format, args); }
int wvsprintfW(LPWSTR buf, LPCWSTR format, va_list args) { return Format(buf, format, args); }

int wsprintfA(LPSTR buf, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = Format(buf, format, args);
    va_end(args);
    return n;
}

int wsprintfW(LPWSTR buf, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = Format(buf, format, args);
    va_end(args);
    return n;
}

// A null string counts as length 0.
int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

int lstrlenW(LPCWSTR s) {
    if (!s)
        return 0;
    int n = 0;
    while (s[n])
        ++n;
    return n;
}
