/*
 * Tests the Win32-style folder, path and drive calls against real temporary folders. Each test
 * builds its tree in a TempDir, then runs table-driven cases through CreateDirectoryA,
 * GetShortPathNameA, GetDriveTypeA, GetVolumePathNameA or GetFileAttributesA, checking both the
 * return value and GetLastError. The MountTable fixture points pel::SetMountTableFile at a
 * hand-written mountinfo file in SetUp and resets it with an empty name in TearDown, so later
 * tests see the kernel's own table again. The permission tests run their calls in an unprivileged
 * child and get the results back as one space-joined string.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <string>

#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/UnprivilegedChild.h"
#include "platform/core/Volumes.h"
#include "win/errors.h"
#include "win/files.h"

namespace {

// Resolves links and relative parts so paths compare equal to what the mount lookup reports; if
// realpath fails, for example on a missing path, the input comes back unchanged.
std::string RealPath(const std::string& p) {
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

// True only when stat succeeds and the entry is a directory; a missing path or a plain file gives
// false.
bool IsFolder(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The cases run in order and share state: the first creates "new", so the second, with the same
// name, must fail with ERROR_ALREADY_EXISTS. A plain file in the way also reads as already
// existing, while a missing parent or a parent that is a file reads as path not found.
TEST(CreateDirectoryA, MakesOneFolderAndNamesWhyNot) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("file"), "x"));
    struct Case {
        std::string name;
        BOOL ok;
        DWORD error;
    } cases[] = {
        {dir.File("new"), TRUE, 0},
        {dir.File("new"), FALSE, ERROR_ALREADY_EXISTS},
        {dir.File("file"), FALSE, ERROR_ALREADY_EXISTS},
        {dir.File("missing/child"), FALSE, ERROR_PATH_NOT_FOUND},
        {dir.File("file/child"), FALSE, ERROR_PATH_NOT_FOUND},
        {"", FALSE, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Clearing the code first means a stale error from an earlier case cannot make the check
        // pass.
        SetLastError(0);
        EXPECT_EQ(CreateDirectoryA(c.name.c_str(), nullptr), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(GetLastError(), c.error) << c.name;
        }
    }
    EXPECT_TRUE(IsFolder(dir.File("new")));
    // A null name is only checked for failure; no error code is expected for it.
    EXPECT_FALSE(CreateDirectoryA(nullptr, nullptr));
}

// The short form is the name itself, so the result is its length n without the terminator and the
// buffer needs n + 1 chars: size n + 1 gives n, size n gives 0 with ERROR_INSUFFICIENT_BUFFER.
TEST(GetShortPathNameA, IsTheNameItselfWhenItExistsAndFits) {
    TempDir dir;
    const std::string file = dir.File("a long name.pmt");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    const DWORD n = static_cast<DWORD>(file.size());
    struct Case {
        std::string name;
        DWORD size;
        DWORD result;
        DWORD error;  // when the result is 0
    } cases[] = {
        {file, 300, n, 0},
        {file, n + 1, n, 0},
        {file, n, 0, ERROR_INSUFFICIENT_BUFFER},
        {dir.Path(), 300, static_cast<DWORD>(dir.Path().size()), 0},
        {dir.File("missing.pmt"), 300, 0, ERROR_FILE_NOT_FOUND},
        {"", 300, 0, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        char out[300];
        // Prefilling with 'z' makes a partly written or unterminated output show up; on failure
        // out[0] must have been set to 0.
        std::memset(out, 'z', sizeof out);
        EXPECT_EQ(GetShortPathNameA(c.name.c_str(), out, c.size), c.result) << c.name << " " << c.size;
        if (c.result) {
            EXPECT_EQ(std::string(out), c.name);
        } else {
            EXPECT_EQ(out[0], 0) << "an empty short form";
            EXPECT_EQ(GetLastError(), c.error) << c.name << " " << c.size;
        }
    }
}

// A mount table in the kernel's form: the root, a read-only mount with a
// writable one inside it, an optical one, one whose super block is
// read-only, and one whose point holds a blank (written \040).
class MountTable : public ::testing::Test {
protected:
    void SetUp() override {
        // base is resolved so the mount points written into the table match the resolved test
        // paths. "rox" shares the prefix "ro" without being below it, and "link" points at "ro" so
        // a path through it must resolve to that mount.
        base = RealPath(dir.Path());
        for (const char* f : {"ro", "ro/rw", "cd", "sb", "sp ace", "rox"})
            ASSERT_EQ(mkdir((base + "/" + f).c_str(), 0755), 0) << f;
        ASSERT_EQ(symlink((base + "/ro").c_str(), (base + "/link").c_str()), 0);
        // Each line follows the mountinfo layout: ids, device, root, mount point, mount options,
        // optional fields, "-", type, source, super-block options. /ro is read-only by its mount
        // options, /sb only by its super-block options, and /cd and "sp ace" are iso9660 and udf;
        // the last line is malformed and must be skipped.
        const std::string table =
            "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "30 21 8:2 / " + base + "/ro ro,relatime shared:2 - ext4 /dev/sdb1 rw\n"
            "31 30 0:40 / " + base + "/ro/rw rw - tmpfs tmpfs rw\n"
            "32 21 11:0 / " + base + "/cd rw,nosuid - iso9660 /dev/sr0 rw\n"
            "33 21 8:3 / " + base + "/sb rw master:4 - xfs /dev/sdc1 ro,attr2\n"
            "34 21 8:4 / " + base + "/sp\\040ace rw - udf /dev/sr1 rw\n"
            "a line that is no mount at all\n";
        ASSERT_TRUE(WriteWholeFile(dir.File("mountinfo"), table));
        // Redirects the mount lookup to this file; TearDown's empty name restores the default
        // table.
        pel::SetMountTableFile(dir.File("mountinfo"));
    }
    void TearDown() override { pel::SetMountTableFile(""); }

    TempDir dir;
    std::string base;
};

// The mount for a path is the longest mount point that matches it on whole components:
// base/ro/rw/x picks base/ro/rw over base/ro, while base/rox/y falls back to "/". Paths not yet
// created still get their nearest mount, and the trailing slash of base/cd/ is dropped in the
// reported mount.
TEST_F(MountTable, ReadOnlyAndOpticalMountsAreTheCdRomDrivesOfTheirPaths) {
    struct Case {
        std::string path;
        UINT type;
        std::string mount;
    } cases[] = {
        {base, DRIVE_FIXED, "/"},
        {base + "/ro", DRIVE_CDROM, base + "/ro"},
        {base + "/ro/not/made/yet", DRIVE_CDROM, base + "/ro"},
        {base + "/ro/rw/x", DRIVE_FIXED, base + "/ro/rw"},
        {base + "/rox/y", DRIVE_FIXED, "/"},  // a longer name, not a folder below
        {base + "/cd/", DRIVE_CDROM, base + "/cd"},
        {base + "/sb/z", DRIVE_CDROM, base + "/sb"},
        {base + "/sp ace/a", DRIVE_CDROM, base + "/sp ace"},
        {base + "/link/new", DRIVE_CDROM, base + "/ro"},  // links resolved
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDriveTypeA(c.path.c_str()), c.type) << c.path;
        char mount[PATH_MAX];
        ASSERT_TRUE(GetVolumePathNameA(c.path.c_str(), mount, sizeof mount)) << c.path;
        EXPECT_EQ(std::string(mount), c.mount) << c.path;
    }
    EXPECT_EQ(GetDriveTypeA("relative/a"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeA(nullptr), DRIVE_NO_ROOT_DIR);
    // Four bytes cannot hold base + "/cd", so the call fails with ERROR_INSUFFICIENT_BUFFER;
    // "relative" would not fit either, yet it reports ERROR_PATH_NOT_FOUND, so the path check wins
    // over the size check.
    char small[4];
    EXPECT_FALSE(GetVolumePathNameA((base + "/cd").c_str(), small, sizeof small));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_FALSE(GetVolumePathNameA("relative", small, sizeof small));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Volumes, TheKernelsTableHoldsTheRootAndEveryPathHasAMount) {
    // Uses the kernel's own table: a path not yet made must still get a mount that is a prefix of
    // the folder's real path, and some entry must be the root.
    pel::SetMountTableFile("");
    TempDir dir;
    char mount[PATH_MAX];
    ASSERT_TRUE(GetVolumePathNameA(dir.File("not/yet").c_str(), mount, sizeof mount));
    const std::string real = RealPath(dir.Path());
    // compare over the first strlen(mount) chars is 0 only when mount is a prefix of real.
    EXPECT_EQ(real.compare(0, std::strlen(mount), mount), 0) << mount << " holds " << real;
    EXPECT_EQ(GetDriveTypeA(dir.Path().c_str()), DRIVE_FIXED);  // the tests write here
    bool root = false;
    for (const pel::Mount& m : pel::ParseMountTable(ReadWholeFile("/proc/self/mountinfo")))
        root = root || m.point == "/";
    EXPECT_TRUE(root);
}

// A file behind a folder the user may not search is no missing file: the
// user is denied the look.
TEST(GetShortPathNameA, BehindAFolderThatMayNotBeSearchedIsDenied) {
    TempDir dir;
    // dir is opened to 0755 so the unprivileged child can reach it, while closed, at 0700, may not
    // be searched by that child.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::string closed = dir.File("closed"), file = closed + "/notes.pmt";
    ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    std::string text, why;
    ASSERT_TRUE(RunUnprivileged(
        [&] {
            char out[300];
            const DWORD n = GetShortPathNameA(file.c_str(), out, sizeof out);
            // Each error is read right after its own call, before the next call can overwrite it.
            const DWORD error = GetLastError();
            const DWORD missing = GetShortPathNameA((closed + "/none.pmt").c_str(), out, sizeof out);
            return std::to_string(n) + " " + std::to_string(error) + " " + std::to_string(missing) + " " +
                   std::to_string(GetLastError());
        },
        &text, &why))
        << why;
    // Behind the closed folder a name that is there and one that is not
    // read alike: the user cannot tell them apart.
    EXPECT_EQ(text, "0 " + std::to_string(ERROR_ACCESS_DENIED) + " 0 " + std::to_string(ERROR_ACCESS_DENIED));
}

TEST(GetFileAttributesA, AFolderThatMayNotBeWrittenIsReadOnly) {
    // open is chmod'ed after mkdir because mkdir's mode is masked by the umask; closed at 0555
    // gives the child no write access, so it must read as a directory plus READONLY, and open as a
    // directory alone.
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::string open = dir.File("open"), closed = dir.File("closed");
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(mkdir(closed.c_str(), 0555), 0);
    std::string text, why;
    ASSERT_TRUE(RunUnprivileged(
        [&] {
            return std::to_string(GetFileAttributesA(open.c_str())) + " " +
                   std::to_string(GetFileAttributesA(closed.c_str()));
        },
        &text, &why))
        << why;
    EXPECT_EQ(text, std::to_string(FILE_ATTRIBUTE_DIRECTORY) + " " +
                        std::to_string(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

}  // namespace
