#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "foundation/testsupport/LongPaths.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/ReplacementNames.h"
#include "win/errors.h"
#include "win/files.h"

namespace {

std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s[i] = static_cast<char>(seed >> 24);
    }
    return s;
}

bool Exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

// Whether the folder's file system makes unnamed files (O_TMPFILE).
bool TakesUnnamedFiles(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

TEST(CreateFileA, DispositionsAndTheLastError) {
    struct Case {
        DWORD disposition;
        bool present;
        bool opens;
        DWORD error;
        const char* contentAfter;  // null: no file
    };
    const Case cases[] = {
        {CREATE_NEW, false, true, NO_ERROR, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, NO_ERROR, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, NO_ERROR, "old"},
        {OPEN_ALWAYS, false, true, NO_ERROR, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " present " << c.present);
        TempDir dir;
        std::string path = dir.File("f.bin");
        if (c.present) {
            ASSERT_TRUE(WriteWholeFile(path, "old"));
        }
        SetLastError(12345);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        EXPECT_EQ(Exists(path), c.contentAfter != nullptr);
        if (c.contentAfter) {
            EXPECT_EQ(ReadWholeFile(path), c.contentAfter);
        }
    }
}

TEST(CreateFileA, RefusesWhatIsNoRegularFileAndWrongUse) {
    TempDir dir;
    std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile(dir.File("data"), "abc"));
    struct Case {
        std::string name;
        DWORD access;
        DWORD disposition;
        DWORD error;
    };
    const Case cases[] = {
        {dir.Path(), GENERIC_READ, OPEN_EXISTING, ERROR_BAD_FILE_TYPE},
        {fifo, GENERIC_READ, OPEN_EXISTING, ERROR_BAD_FILE_TYPE},  // and does not block
        {"/dev/null", GENERIC_READ, OPEN_EXISTING, ERROR_BAD_FILE_TYPE},
        {dir.Path(), GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {dir.File("missing/x"), GENERIC_WRITE, CREATE_ALWAYS, ERROR_FILE_NOT_FOUND},
        {dir.File("data/x"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {dir.File("data"), GENERIC_READ, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {dir.File("data"), GENERIC_READ, 99, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateFileA(c.name.c_str(), c.access, 0, nullptr, c.disposition, 0, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(ReadWholeFile(dir.File("data")), "abc");

    // The wrong direction on an open handle, and a handle that is none.
    HANDLE rd = CreateFileA(dir.File("data").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(rd, INVALID_HANDLE_VALUE);
    DWORD n = 77;
    EXPECT_FALSE(WriteFile(rd, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(n, 0u);
    CloseHandle(rd);
    HANDLE wr = CreateFileA(dir.File("data").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    char c;
    EXPECT_FALSE(ReadFile(wr, &c, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(wr);
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &c, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

// A scripted mix of reads, writes and seeks of many sizes on one handle,
// checked step by step against a plain model of the file.
TEST(FileHandle, BufferedReadsWritesAndSeeksMatchTheFileModel) {
    TempDir dir;
    std::string path = dir.File("mix.bin");
    std::string model = Pattern(150000, 1);
    ASSERT_TRUE(WriteWholeFile(path, model));
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    struct Step {
        char op;  // r read, w write, s seek from the start, e seek by (from current)
        i64 arg;
    };
    const Step steps[] = {
        {'r', 1},      {'r', 3},     {'r', 65536}, {'r', 70000}, {'w', 5},    {'r', 4},      {'e', -20},
        {'r', 40},     {'w', 70000}, {'r', 100},   {'s', 10},    {'w', 1},    {'w', 65535},  {'s', 149990},
        {'r', 100},    {'w', 7},     {'r', 1},     {'s', 0},     {'r', 200000}, {'s', 160000}, {'w', 3},
        {'s', 149000}, {'r', 4},     {'e', 4},     {'r', 4},
    };
    u64 pos = 0;
    unsigned seed = 100;
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << st.op << " " << st.arg << " at " << pos);
        if (st.op == 'r') {
            std::string buf(st.arg, '\0');
            DWORD got = 0;
            ASSERT_TRUE(ReadFile(h, buf.data(), static_cast<DWORD>(st.arg), &got, nullptr));
            u64 expect = pos >= model.size() ? 0 : std::min<u64>(st.arg, model.size() - pos);
            ASSERT_EQ(got, expect);
            EXPECT_EQ(buf.substr(0, got), model.substr(std::min<u64>(pos, model.size()), got));
            pos += got;
        } else if (st.op == 'w') {
            std::string bytes = Pattern(st.arg, ++seed);
            DWORD put = 0;
            ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(st.arg), &put, nullptr));
            ASSERT_EQ(put, st.arg);
            if (model.size() < pos + st.arg)
                model.resize(pos + st.arg, '\0');  // a gap reads as zeros
            model.replace(pos, st.arg, bytes);
            pos += st.arg;
        } else {
            DWORD r = SetFilePointer(h, static_cast<LONG>(st.arg), nullptr, st.op == 's' ? FILE_BEGIN : FILE_CURRENT);
            pos = st.op == 's' ? st.arg : pos + st.arg;
            ASSERT_EQ(r, pos);
        }
        ASSERT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), pos);
        ASSERT_EQ(GetFileSize(h, nullptr), model.size());
    }
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(ReadWholeFile(path), model);
}

TEST(FileHandle, WritesReachTheFileOnClose) {
    TempDir dir;
    std::string path = dir.File("w.bin");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::string expect;
    for (int i = 0; i < 1000; ++i) {
        std::string piece = std::to_string(i) + ",";
        DWORD put = 0;
        ASSERT_TRUE(WriteFile(h, piece.data(), static_cast<DWORD>(piece.size()), &put, nullptr));
        expect += piece;
    }
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_EQ(ReadWholeFile(path), expect);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(h, "end", 3, &put, nullptr));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(ReadWholeFile(path), expect + "end");
}

TEST(FileHandle, PositionsAndSizesBeyond32Bits) {
    TempDir dir;
    std::string path = dir.File("sparse.bin");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    SetLastError(0);
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 0u);  // unchanged

    LONG high = 1;  // 5 GiB - 1, written as one byte into a sparse file
    EXPECT_EQ(SetFilePointer(h, 0x3FFFFFFF, &high, FILE_BEGIN), 0x3FFFFFFFu);
    EXPECT_EQ(high, 1);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(h, "x", 1, &put, nullptr));
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 0x40000000u);
    EXPECT_EQ(sizeHigh, 1u);

    // Without a high part a position beyond 32 bits cannot be reported.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_NE(GetLastError(), NO_ERROR);
    // A valid position whose low part looks like the failure value.
    high = 0;
    EXPECT_EQ(SetFilePointer(h, -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), NO_ERROR);
    high = -1;
    EXPECT_EQ(SetFilePointer(h, -2, &high, FILE_END), 0x3FFFFFFEu);
    EXPECT_EQ(high, 1);
    char c = 0;
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(h, &c, 1, &got, nullptr));
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(c, '\0');
    EXPECT_TRUE(ReadFile(h, &c, 1, &got, nullptr));
    EXPECT_EQ(c, 'x');
    EXPECT_TRUE(ReadFile(h, &c, 1, &got, nullptr));  // at the end: success, nothing read
    EXPECT_EQ(got, 0u);
    CloseHandle(h);
}

TEST(FileNames, DeleteMoveAndAttributes) {
    TempDir dir;
    std::string a = dir.File("a"), b = dir.File("b"), ro = dir.File("ro");
    ASSERT_TRUE(WriteWholeFile(a, "A"));
    ASSERT_TRUE(WriteWholeFile(b, "B"));
    ASSERT_TRUE(WriteWholeFile(ro, "R"));
    ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);

    const std::pair<std::string, DWORD> attributes[] = {
        {a, FILE_ATTRIBUTE_NORMAL},
        {ro, FILE_ATTRIBUTE_READONLY},
        {dir.Path(), FILE_ATTRIBUTE_DIRECTORY},
        {dir.File("none"), INVALID_FILE_ATTRIBUTES},
    };
    for (const auto& [name, want] : attributes)
        EXPECT_EQ(GetFileAttributesA(name.c_str()), want) << name;
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_FALSE(MoveFileExA(a.c_str(), b.c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadWholeFile(b), "B");
    EXPECT_TRUE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadWholeFile(b), "A");
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(MoveFileExA(b.c_str(), a.c_str(), 0));

    EXPECT_TRUE(DeleteFileA(a.c_str()));
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(DeleteFileA(a.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA(dir.Path().c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(ReplacementFile, CommitReplacesAbandonKeepsTheOldFile) {
    TempDir dir;
    std::string target = dir.File("doc.pmt");
    ASSERT_TRUE(WriteWholeFile(target, "old content"));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    // Abandoned by closing: the target is untouched and no temporary remains.
    HANDLE h = pel::CreateReplacementFile(target.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(h, "new", 3, &put, nullptr));
    // The new file has no name yet where the file system allows it.
    EXPECT_EQ(EntriesIn(dir.Path()), TakesUnnamedFiles(dir.Path()) ? 1u : 2u);
    EXPECT_EQ(ReadWholeFile(target), "old content");
    CloseHandle(h);
    EXPECT_EQ(ReadWholeFile(target), "old content");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    // Committed: replaced in one step, with the target's mode.
    h = pel::CreateReplacementFile(target.c_str());
    std::string big = Pattern(200000, 9);
    ASSERT_TRUE(WriteFile(h, big.data(), static_cast<DWORD>(big.size()), &put, nullptr));
    EXPECT_TRUE(pel::CommitReplacementFile(h));
    EXPECT_EQ(ReadWholeFile(target), big);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    // A new target.
    std::string fresh = dir.File("new.pmt");
    h = pel::CreateReplacementFile(fresh.c_str());
    EXPECT_EQ(GetLastError(), NO_ERROR);
    ASSERT_TRUE(WriteFile(h, "n", 1, &put, nullptr));
    EXPECT_TRUE(pel::CommitReplacementFile(h));
    EXPECT_EQ(ReadWholeFile(fresh), "n");
}

// A link whose target is not there yet: the target is made through it and
// the link stays; a loop of links is refused and left as it was.
TEST(ReplacementFile, DanglingLinksGetTheirTargetMade) {
    TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("sub")));
    const std::string link = dir.File("link.pmt"), hop = dir.File("sub/hop.pmt");
    ASSERT_EQ(::symlink("sub/hop.pmt", link.c_str()), 0);
    ASSERT_EQ(::symlink("later.pmt", hop.c_str()), 0);  // relative to sub/
    HANDLE h = pel::CreateReplacementFile(link.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), NO_ERROR);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(h, "new", 3, &put, nullptr));
    ASSERT_TRUE(pel::CommitReplacementFile(h));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(hop));
    EXPECT_EQ(ReadWholeFile(dir.File("sub/later.pmt")), "new");

    const std::string a = dir.File("a"), b = dir.File("b");
    ASSERT_EQ(::symlink("b", a.c_str()), 0);
    ASSERT_EQ(::symlink("a", b.c_str()), 0);
    EXPECT_EQ(pel::CreateReplacementFile(a.c_str()), INVALID_HANDLE_VALUE);
    EXPECT_NE(GetLastError(), NO_ERROR);
    EXPECT_TRUE(std::filesystem::is_symlink(a));
    EXPECT_EQ(EntriesIn(dir.Path()), 4u);  // sub, link.pmt, a, b
}

TEST(ReplacementFile, LinksAreKeptAndUnwritableTargetsRefused) {
    TempDir dir;
    std::string real = dir.File("real.pmt"), link = dir.File("link.pmt"), ro = dir.File("ro.pmt");
    ASSERT_TRUE(WriteWholeFile(real, "old"));
    ASSERT_EQ(::symlink("real.pmt", link.c_str()), 0);
    HANDLE h = pel::CreateReplacementFile(link.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(h, "new", 3, &put, nullptr));
    ASSERT_TRUE(pel::CommitReplacementFile(h));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), "new");

    ASSERT_TRUE(WriteWholeFile(ro, "keep"));
    ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
    for (const std::string& name : {ro, dir.Path()}) {
        EXPECT_EQ(pel::CreateReplacementFile(name.c_str()), INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(ReadWholeFile(ro), "keep");
    // No folder to put it in (none, or a file where the folder would be):
    // the path is missing, not the file.
    for (const std::string& path : {dir.File("missing/x"), ro + "/x"}) {
        EXPECT_EQ(pel::CreateReplacementFile(path.c_str()), INVALID_HANDLE_VALUE) << path;
        EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND) << path;
    }
    EXPECT_EQ(EntriesIn(dir.Path()), 3u);

    // A commit that cannot rename (the target became a folder) deletes the
    // temporary and reports the failure.
    std::string gone = dir.File("gone.pmt");
    h = pel::CreateReplacementFile(gone.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(std::filesystem::create_directory(gone));
    ASSERT_TRUE(std::filesystem::create_directory(gone + "/inside"));
    EXPECT_FALSE(pel::CommitReplacementFile(h));
    EXPECT_NE(GetLastError(), NO_ERROR);
    EXPECT_EQ(EntriesIn(dir.Path()), 4u);
    // Only a replacement can be committed; the handle is closed all the same.
    EXPECT_FALSE(pel::CommitReplacementFile(CreateFileA(real.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                                        nullptr)));
}

TEST(ReplacementFile, FinishedReplacementsWaitWithoutADescriptor) {
    TempDir dir;
    auto openDescriptors = [] { return EntriesIn("/proc/self/fd"); };
    const size_t before = openDescriptors();
    std::vector<HANDLE> files;
    for (int i = 0; i < 3; ++i) {
        std::string target = dir.File("f" + std::to_string(i));
        ASSERT_TRUE(WriteWholeFile(target, "old"));
        HANDLE h = pel::CreateReplacementFile(target.c_str());
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD put = 0;
        std::string text = "new " + std::to_string(i);
        ASSERT_TRUE(WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr));
        ASSERT_TRUE(pel::FinishReplacementFile(h));
        files.push_back(h);
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(EntriesIn(dir.Path()), 6u);  // each target and its finished temporary
    // A finished file takes no more bytes and cannot be finished twice.
    DWORD put = 0;
    EXPECT_FALSE(WriteFile(files[0], "x", 1, &put, nullptr));
    EXPECT_FALSE(pel::FinishReplacementFile(files[0]));
    EXPECT_EQ(ReadWholeFile(dir.File("f0")), "old");

    EXPECT_TRUE(pel::CommitReplacementFile(files[0]));
    EXPECT_TRUE(pel::CommitReplacementFile(files[1]));
    CloseHandle(files[2]);  // abandoned after finishing: the old file stays
    EXPECT_EQ(ReadWholeFile(dir.File("f0")), "new 0");
    EXPECT_EQ(ReadWholeFile(dir.File("f1")), "new 1");
    EXPECT_EQ(ReadWholeFile(dir.File("f2")), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 3u);
    // Only a replacement can be finished.
    HANDLE plain = CreateFileA(dir.File("plain").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_FALSE(pel::FinishReplacementFile(plain));
    CloseHandle(plain);
}

}  // namespace

namespace {

// Runs body in a child process; its wait status.
int StatusOfChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

bool Replace(const std::string& target, const std::string& content) {
    HANDLE h = pel::CreateReplacementFile(target.c_str());
    DWORD put = 0;
    return h != INVALID_HANDLE_VALUE && WriteFile(h, content.data(), DWORD(content.size()), &put, nullptr) &&
           pel::CommitReplacementFile(h);
}

class UnnamedFilesAllowed {
public:
    explicit UnnamedFilesAllowed(bool allowed) { pel::SetUnnamedReplacementFiles(allowed); }
    ~UnnamedFilesAllowed() { pel::SetUnnamedReplacementFiles(true); }
};

}  // namespace

// A replacement killed while it is written, or complete and about to be
// renamed: the target is still the old file, and once the next replacement
// of the target is made the folder holds the target alone. With unnamed
// files a kill while writing leaves nothing at all.
TEST(ReplacementFile, AKilledReplacementLeavesTheOldFileAndNothingAfterTheNextOne) {
    const std::string old = Pattern(100000, 1), fresh = Pattern(3000000, 2), next = Pattern(50000, 3);
    struct Case {
        const char* name;
        bool unnamed;
        i64 killAt;
        bool leftoverAfterKill;
    } cases[] = {
        {"unnamed, killed at the first block", true, 1, false},
        {"unnamed, killed after 1 MB", true, 1000000, false},
        {"unnamed, killed between naming and renaming", true, pel::kKillBeforeRename, true},
        {"named, killed at the first block", false, 1, true},
        {"named, killed after 1 MB", false, 1000000, true},
        {"named, killed before the rename", false, pel::kKillBeforeRename, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.unnamed && !TakesUnnamedFiles(dir.Path()))
            continue;  // the named cases stand for this file system
        UnnamedFilesAllowed mode(c.unnamed);
        const std::string target = dir.File("doc.pmt");
        ASSERT_TRUE(WriteWholeFile(target, old));
        const int status = StatusOfChild([&] {
            pel::KillDuringReplacement(c.killAt);
            Replace(target, fresh);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
        EXPECT_EQ(ReadWholeFile(target), old);
        EXPECT_EQ(EntriesIn(dir.Path()), c.leftoverAfterKill ? 2u : 1u);
        ASSERT_TRUE(Replace(target, next));
        EXPECT_EQ(ReadWholeFile(target), next);
        EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    }
}

// Targets named up to the longest a name may be (255 bytes, Cyrillic, two
// bytes a letter): their replacement's temporary file, which carries the
// target's name, still gets a name of its own, the target is replaced, and
// a replacement killed before its rename leaves a file that the next
// replacement knows as its leftover and removes (and not the temporary file
// of a target whose name differs only in its first letter).
TEST(ReplacementFile, TargetsNamedUpToTheLongestNameAreReplacedAndTheirLeftoversRemoved) {
    for (bool unnamed : {true, false}) {
        for (size_t bytes : {size_t(247), size_t(248), size_t(251), size_t(255)}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed, " : "named, ") + std::to_string(bytes));
            TempDir dir;
            if (unnamed && !TakesUnnamedFiles(dir.Path()))
                continue;  // the named case stands for this file system
            UnnamedFilesAllowed mode(unnamed);
            const std::string target = dir.File(LongCyrillicName(bytes - 4) + ".pmt");
            ASSERT_TRUE(WriteWholeFile(target, "old"));
            ASSERT_TRUE(Replace(target, "new"));
            EXPECT_EQ(ReadWholeFile(target), "new");
            EXPECT_EQ(EntriesIn(dir.Path()), 1u);
            const int status = StatusOfChild([&] {
                pel::KillDuringReplacement(pel::kKillBeforeRename);
                Replace(target, "lost");
            });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
            EXPECT_EQ(ReadWholeFile(target), "new");
            EXPECT_EQ(EntriesIn(dir.Path()), 2u);
            const std::string other = pel::ReplacementSibling(dir.File("z" + LongCyrillicName(bytes - 4) + ".pmt"), 7);
            EXPECT_LE(other.size() - dir.Path().size() - 1, 255u);
            ASSERT_TRUE(WriteWholeFile(other, "another's"));
            ASSERT_TRUE(Replace(target, "next"));
            EXPECT_EQ(ReadWholeFile(target), "next");
            EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "the leftover stayed, or another target's went";
            EXPECT_EQ(ReadWholeFile(other), "another's");
        }
    }
}

// A replacement whose file has its name for the rename, stopped just before
// the rename: another process's cleanup of leftovers leaves that file alone
// (the writer holds it), and the rename then puts it over the target.
TEST(ReplacementFile, AReplacementAboutToBeRenamedIsNoLeftoverForAnotherProcess) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed until the rename" : "named from the start");
        TempDir dir;
        if (unnamed && !TakesUnnamedFiles(dir.Path()))
            continue;  // the named case stands for this file system
        UnnamedFilesAllowed mode(unnamed);
        const std::string target = dir.File("doc.pmt");
        ASSERT_TRUE(WriteWholeFile(target, "old"));
        const pid_t pid = fork();
        if (pid == 0) {
            pel::KillDuringReplacement(pel::kStopBeforeRename);
            _exit(Replace(target, "new") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status)) << "wait status " << status;
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "the replacement has no name beside the target";
        pel::RemoveLeftoverReplacements(target);
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "the cleanup took the replacement for a leftover";
        ::kill(pid, SIGCONT);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        EXPECT_EQ(ReadWholeFile(target), "new");
        EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    }
}

// A replacement is written, made durable, renamed over its target and the
// rename made durable, in that order, committed at once or finished first.
TEST(ReplacementFile, AReplacementIsWrittenSyncedRenamedAndItsFolderSyncedInThatOrder) {
    using Step = pel::ReplacementStep;
    static std::vector<Step> steps;
    pel::ObserveReplacementSteps([](Step s) {
        // Writes of one file count once.
        if (steps.empty() || s != Step::kWrite || steps.back() != Step::kWrite)
            steps.push_back(s);
    });
    const std::vector<Step> expected = {Step::kWrite, Step::kSyncFile, Step::kRename, Step::kSyncFolder};
    for (bool unnamed : {true, false})
        for (bool finishedFirst : {false, true}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (finishedFirst ? ", finished first" : ""));
            TempDir dir;
            UnnamedFilesAllowed mode(unnamed);
            const std::string target = dir.File("doc.pmt");
            ASSERT_TRUE(WriteWholeFile(target, "old"));
            steps.clear();
            HANDLE h = pel::CreateReplacementFile(target.c_str());
            ASSERT_NE(h, INVALID_HANDLE_VALUE);
            const std::string content = Pattern(200000, 4);
            DWORD put = 0;
            ASSERT_TRUE(WriteFile(h, content.data(), DWORD(content.size()), &put, nullptr));
            if (finishedFirst) {
                ASSERT_TRUE(pel::FinishReplacementFile(h));
            }
            ASSERT_TRUE(pel::CommitReplacementFile(h));
            EXPECT_EQ(steps, expected);
            EXPECT_EQ(ReadWholeFile(target), content);
        }
    pel::ObserveReplacementSteps(nullptr);
}

// Only leftovers go: a temporary file that a process still holds (written
// by it, or finished and waiting for its commit), another target's, a
// lookalike of another pattern, and a link are kept.
TEST(ReplacementFile, TheCleanupTakesOnlyLeftoversOfItsOwnTarget) {
    TempDir dir;
    UnnamedFilesAllowed named(false);
    const std::string target = dir.File("doc.pmt");
    ASSERT_TRUE(WriteWholeFile(target, "old"));
    // This process's own: one being written, one finished.
    HANDLE writing = pel::CreateReplacementFile(target.c_str());
    HANDLE finished = pel::CreateReplacementFile(target.c_str());
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);
    ASSERT_NE(finished, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(pel::FinishReplacementFile(finished));
    const std::vector<std::string> kept = {".doc.pmt.abc", ".doc.pmt.ABCDEF", ".other.pmt.abcdef", "doc.pmt.abcdef",
                                           ".doc.pmt.abcdefg"};
    for (const std::string& name : kept)
        ASSERT_TRUE(WriteWholeFile(dir.File(name), "x"));
    ASSERT_TRUE(WriteWholeFile(dir.File(".doc.pmt.left01"), "leftover"));
    ASSERT_EQ(::symlink("doc.pmt", dir.File(".doc.pmt.link01").c_str()), 0);
    // Held by another process, which waits until told to go.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const std::string held = dir.File(".doc.pmt.held01");
    ASSERT_TRUE(WriteWholeFile(held, "held"));
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = ::open(held.c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        char c = 'r';
        const bool told = ::write(ready[1], &c, 1) == 1;
        _exit(told && ::read(go[0], &c, 1) == 1 ? 0 : 1);
    }
    char answer;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    const size_t before = EntriesIn(dir.Path());

    ASSERT_TRUE(Replace(target, "new"));
    EXPECT_EQ(ReadWholeFile(target), "new");
    EXPECT_FALSE(Exists(dir.File(".doc.pmt.left01")));
    EXPECT_EQ(EntriesIn(dir.Path()), before - 1);
    for (const std::string& name : kept)
        EXPECT_TRUE(Exists(dir.File(name))) << name;
    EXPECT_TRUE(Exists(held));
    EXPECT_TRUE(Exists(dir.File(".doc.pmt.link01")));

    ASSERT_EQ(::write(go[1], "g", 1), 1);
    waitpid(holder, nullptr, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
    CloseHandle(writing);
    EXPECT_TRUE(pel::CommitReplacementFile(finished));
    // Nobody holds it now: the next replacement takes it.
    ASSERT_TRUE(Replace(target, "newer"));
    EXPECT_FALSE(Exists(held));
    EXPECT_EQ(EntriesIn(dir.Path()), 1 + kept.size() + 1);  // the target, the lookalikes, the link
}

// A file's identity changes when it is replaced by a rename, rewritten in
// place, or deleted; a committed replacement reports the file it put there.
TEST(FileIdentity, ChangesWithEveryWayAFileIsReplaced) {
    TempDir dir;
    const std::string path = dir.File("doc.pmt");
    ASSERT_TRUE(WriteWholeFile(path, "first"));
    const pel::FileIdentity first = pel::IdentifyFile(path.c_str());
    ASSERT_TRUE(first.exists);
    EXPECT_EQ(first.size, 5u);
    HANDLE rd = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(pel::IdentifyOpenFile(rd), first);
    CloseHandle(rd);
    EXPECT_EQ(pel::IdentifyFile(path.c_str()), first);  // looking changes nothing

    HANDLE h = pel::CreateReplacementFile(path.c_str());
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(h, "second", 6, &put, nullptr));
    pel::FileIdentity committed;
    ASSERT_TRUE(pel::CommitReplacementFile(h, &committed));
    EXPECT_EQ(pel::IdentifyFile(path.c_str()), committed);
    EXPECT_NE(committed, first);

    struct Change {
        const char* name;
        std::function<void()> make;
        bool exists;
    } changes[] = {
        {"renamed over", [&] {
             ASSERT_TRUE(WriteWholeFile(dir.File("other.tmp"), "second"));
             ASSERT_EQ(::rename(dir.File("other.tmp").c_str(), path.c_str()), 0);
         }, true},
        {"rewritten in place, same size", [&] {
             const pel::FileIdentity was = pel::IdentifyFile(path.c_str());
             // A clock that has not moved on would hide the change.
             struct timespec times[2] = {{0, UTIME_OMIT}, {was.modifiedNs / 1000000000 + 1, 0}};
             ASSERT_TRUE(WriteWholeFile(path, "SECOND"));
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         }, true},
        {"deleted", [&] { ASSERT_EQ(::unlink(path.c_str()), 0); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const pel::FileIdentity was = pel::IdentifyFile(path.c_str());
        c.make();
        const pel::FileIdentity now = pel::IdentifyFile(path.c_str());
        EXPECT_EQ(now.exists, c.exists);
        EXPECT_NE(now, was);
    }
}
