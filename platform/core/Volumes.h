// The mounted file systems, read from the kernel's mount table, that stand
// for the drives of the folder calls (GetDriveTypeA, GetVolumePathNameA).
#pragma once

#include <string>
#include <vector>

namespace pel {

struct Mount {
    std::string point;  // the mount point, escapes decoded
    std::string type;   // the file-system type ("ext4", "iso9660" ...)
    bool readOnly = false;
};

// Parses a table in the form of /proc/self/mountinfo; lines it cannot read
// are passed over.
std::vector<Mount> ParseMountTable(const std::string& text);

// The mount that holds an absolute path: the longest mount point that is a
// prefix of the path's nearest existing folder with its links resolved
// (the path itself as written when nothing of it can be resolved). False for
// a path that is not absolute.
bool MountOf(const std::string& hostPath, Mount* out);

// Reads the mount table from this file instead of /proc/self/mountinfo
// (tests); an empty name goes back to the kernel's table.
void SetMountTableFile(const std::string& path);

}  // namespace pel
