// A checked and normalised folder path that also hands out its prefixes one
// folder at a time (used to create a folder with all its parents).
//
// Accepted: an absolute path (the root "/" stands where a drive stood)
// whose components hold none of < > : " | and do not start with a point,
// with no two points in a row. Doubled separators fold into one.
#pragma once

#include "foundation/StringA.h"

class ParsedDirName {
public:
    explicit ParsedDirName(const StringA& path);

    // The normalised path from its start up to the first separator beyond
    // the walk position, or to its end; the walk position moves there.
    // False once the walk has reached the end.
    bool NextPrefix(StringA& out);

    u8 valid = 0;
    // The path is absolute (it names a place that can exist).
    u8 driveKnown = 0;
    StringA normalised;
    // The root "/" of an absolute path.
    StringA drive;
    // Index into normalised where NextPrefix goes on; starts behind the root.
    u32 walkPosition = 0;
};
