#include "foundation/ParsedDirName.h"

#include <string>

// A path that does not start with "/" returns here, leaving valid and driveKnown at 0.
ParsedDirName::ParsedDirName(const StringA& path) : normalised(path.Length()), drive(2) {
    const char* p = path.Text();
    if (p[0] != '/')
        return;
    driveKnown = 1;
    drive.Assign("/");
    normalised.Assign("/");
    walkPosition = drive.Length();
    // Set at the start and after a separator or a point.
    bool afterSeparatorOrPoint = true;
    // Starts at 1 because the root is already in normalised; normalised never ends empty, so
    // reading its last character is always in range.
    for (u32 i = 1; i < path.Length(); ++i) {
        char c = p[i];
        switch (c) {
        case '/':
            if (normalised.Text()[normalised.Length() - 1] != '/')
                normalised.AppendChar('/');
            afterSeparatorOrPoint = true;
            break;
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
            // A reserved character rejects the whole path, leaving valid at 0 and normalised only
            // partly built.
            return;
        case '.':
            // A point at the start of a component or right after another point rejects the path;
            // "/.x" and "/a..b" both fail, "/a.b" passes.
            if (afterSeparatorOrPoint)
                return;
            normalised.AppendChar('.');
            afterSeparatorOrPoint = true;
            break;
        default:
            normalised.AppendChar(c);
            afterSeparatorOrPoint = false;
        }
    }
    valid = 1;
}

bool ParsedDirName::NextPrefix(StringA& out) {
    const u32 length = normalised.Length();
    if (walkPosition >= length)
        return false;
    // For normalised "/a/bc" and walkPosition 1, end stops at 2 and out is "/a"; the next call
    // scans from 3 to 5, giving "/a/bc", and the one after returns false.
    u32 end = walkPosition + 1;
    while (end < length && normalised.Text()[end] != '/')
        ++end;
    // Assigned rather than written into out's buffer, so out grows as needed.
    out.Assign(std::string(normalised.Text(), end).c_str());
    walkPosition = end;
    return true;
}
