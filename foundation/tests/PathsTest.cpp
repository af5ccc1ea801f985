/*
 * Checks that ParsedDirName accepts only absolute paths, collapses repeated slashes, refuses some
 * dot forms and reserved characters, and yields a path's prefixes one folder at a time. It then
 * checks DeleteDirectory on a real tree in a temporary folder. The tree goes, hidden and read-only
 * files included, but the links inside it are removed without touching what they point to. A link
 * given as the folder is refused, and a missing folder fails with ERROR_FILE_NOT_FOUND.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/DeleteDirectory.h"
#include "foundation/ParsedDirName.h"
#include "foundation/testsupport/TempDir.h"
#include "win/errors.h"

namespace {

TEST(ParsedDirName, AcceptsNormalisesAndRefusesAsTheRulesSay) {
    struct Case {
        const char* path;
        bool valid;
        bool driveKnown;
        const char* normalised;  // when valid
        std::vector<std::string> prefixes;
    };
    // A trailing slash is kept and gives its own last prefix, and a backslash is an ordinary
    // character. A segment starting with a dot, a double dot anywhere, and the characters |, <, :
    // and " are refused. Only paths starting with / have a known drive.
    const Case cases[] = {
        {"/", true, true, "/", {}},
        {"/home/u/Voice", true, true, "/home/u/Voice", {"/home", "/home/u", "/home/u/Voice"}},
        {"/a//b", true, true, "/a/b", {"/a", "/a/b"}},
        {"//a///b/", true, true, "/a/b/", {"/a", "/a/b", "/a/b/"}},
        {"/a.b/c", true, true, "/a.b/c", {"/a.b", "/a.b/c"}},
        {"/a\\b", true, true, "/a\\b", {"/a\\b"}},
        {"/a/.b", false, true, nullptr, {}},
        {"/a/..", false, true, nullptr, {}},
        {"/a..b", false, true, nullptr, {}},
        {"/a|b", false, true, nullptr, {}},
        {"/a<b", false, true, nullptr, {}},
        {"/a:b", false, true, nullptr, {}},
        {"/a\"b", false, true, nullptr, {}},
        {"/./a", false, true, nullptr, {}},
        {"relative/a", false, false, nullptr, {}},
        {"C:\\Documents", false, false, nullptr, {}},
        {"", false, false, nullptr, {}},
    };
    for (const Case& c : cases) {
        ParsedDirName p{StringA(c.path)};
        EXPECT_EQ(p.valid != 0, c.valid) << c.path;
        EXPECT_EQ(p.driveKnown != 0, c.driveKnown) << c.path;
        if (!c.valid)
            continue;
        EXPECT_STREQ(p.normalised.Text(), c.normalised) << c.path;
        // The drive of every valid path is the root.
        EXPECT_STREQ(p.drive.Text(), "/");
        std::vector<std::string> got;
        StringA out(u32{1});  // smaller than any prefix: assignments grow it
        while (p.NextPrefix(out))
            got.emplace_back(out.Text());
        EXPECT_EQ(got, c.prefixes) << c.path;
        // Once exhausted, NextPrefix keeps returning false.
        EXPECT_FALSE(p.NextPrefix(out));
    }
}

TEST(DeleteDirectory, DeletesTheTreeButNeverFollowsLinks) {
    TempDir dir;
    const std::string outside = dir.File("outside");
    const std::string tree = dir.File("tree");
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    ASSERT_TRUE(WriteWholeFile(outside + "/keep.txt", "precious"));
    ASSERT_EQ(mkdir(tree.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((tree + "/sub/deeper").c_str(), 0700), 0);
    ASSERT_TRUE(WriteWholeFile(tree + "/a.pmt", "x"));
    ASSERT_TRUE(WriteWholeFile(tree + "/sub/.hidden", "y"));
    ASSERT_TRUE(WriteWholeFile(tree + "/sub/deeper/b", "z"));
    ASSERT_EQ(chmod((tree + "/sub/deeper/b").c_str(), 0400), 0);  // read-only files go too
    // One link to the outside folder, one to the outside file and one to nothing: deleting the
    // tree must remove the links themselves, and the dangling one must not stop it.
    ASSERT_EQ(symlink(outside.c_str(), (tree + "/linkdir").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/keep.txt").c_str(), (tree + "/sub/linkfile").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent", (tree + "/dangling").c_str()), 0);

    // A link to a folder is refused as the folder to delete.
    const std::string linkToOutside = dir.File("link");
    ASSERT_EQ(symlink(outside.c_str(), linkToOutside.c_str()), 0);
    EXPECT_FALSE(DeleteDirectory(linkToOutside.c_str()));
    // The outside file is intact, so nothing was removed through the refused link.
    EXPECT_EQ(ReadWholeFile(outside + "/keep.txt"), "precious");

    EXPECT_TRUE(DeleteDirectory(tree.c_str()));
    struct stat st {};
    // lstat does not follow links, so its failure shows that the tree path itself is gone.
    EXPECT_NE(lstat(tree.c_str(), &st), 0);
    EXPECT_EQ(ReadWholeFile(outside + "/keep.txt"), "precious");
    // The link made beside the tree still exists.
    EXPECT_EQ(lstat(linkToOutside.c_str(), &st), 0);

    // Cleared first so the code checked below comes from this call.
    SetLastError(0);
    EXPECT_FALSE(DeleteDirectory(tree.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteDirectory((outside + "/keep.txt").c_str()));  // not a folder
    EXPECT_EQ(ReadWholeFile(outside + "/keep.txt"), "precious");
}

}  // namespace
