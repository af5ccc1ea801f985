/*
 * Tests the registry calls against an in-memory store and, after UseRegistryFolder, against hive
 * files in a folder, which are reread so that another process's writes show up. A write goes to a
 * new file that is then renamed over the old one, so a crash in between leaves the old file whole;
 * a file that fails to parse is moved aside and reported once through TakeDamagedSettingsFiles.
 * Some values are supplied rather than stored: the machine's code page and installation folder and
 * the user's documents folder from the XDG user-dirs file, none of them writable. RegistryHive's
 * Parse and Serialize are the file form itself, and a failed parse changes nothing.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/testsupport/ScopedEnv.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/CodePage.h"
#include "platform/core/RegistryStore.h"
#include "win/registry.h"

namespace {

const char* const kKey = "Software\\Kestrovale\\Pelmaret";

struct StoredValue {
    const char* name;
    DWORD type;
    std::string bytes;
};

// Every value type, and names and data that the file form must escape.
const std::vector<StoredValue>& SampleValues() {
    // String values carry their terminating NUL in their size, so HomeDir is 14 bytes; the names
    // include spaces, =, brackets, %, a non-ASCII byte and the empty default name, and one type is
    // no standard type, all to be kept exactly.
    static const std::vector<StoredValue> values = {
        {"HomeDir", REG_SZ, std::string("/home/u/Voice\0", 14)},
        {"S1", REG_DWORD, std::string("\x00\x00\x8D\x11", 4)},
        {"winPl", REG_BINARY, std::string("\x00\xFF%\n\r [=]", 9)},
        {"multi", REG_MULTI_SZ, std::string("a\0bc\0\0", 6)},
        {"big", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"empty", REG_BINARY, std::string()},
        {"none", REG_NONE, std::string("x")},
        {"odd type", 0x12345678u, std::string("y")},
        {"na=me [x] 100%", REG_SZ, std::string("\xE9\0", 2)},
        {"\xE9t\xE9", REG_EXPAND_SZ, std::string("%TMP%\0", 6)},
        {"", REG_SZ, std::string("default\0", 8)},
    };
    return values;
}

void WriteSamples(HKEY root) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // RegCreateKeyExA makes the key and any missing parents; each value is then set with its exact
    // byte count.
    ASSERT_EQ(RegCreateKeyExA(root, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    for (const StoredValue& v : SampleValues())
        ASSERT_EQ(RegSetValueExA(key, v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.bytes.data()),
                                 static_cast<DWORD>(v.bytes.size())),
                  ERROR_SUCCESS)
            << v.name;
    RegCloseKey(key);
}

// Reads every sample through differently cased key and value names; returns
// the number of mismatches.
int CountMismatches(HKEY root) {
    HKEY key = nullptr;
    // 1000 stands apart from any real mismatch count, so a key that will not open fails loudly;
    // the path differs from kKey only in case.
    if (RegOpenKeyExA(root, "SOFTWARE\\kestrovale\\PELMARET", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 1000;
    int bad = 0;
    for (const StoredValue& v : SampleValues()) {
        std::string upper = v.name;
        // Only ASCII letters are raised, so the non-ASCII and empty names are looked up as written
        // while the rest test case-blind matching.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        // 256 bytes is more than any sample holds; on success size becomes the stored length,
        // which the comparison uses.
        DWORD type = 0, size = 256;
        BYTE buf[256];
        LONG rc = RegQueryValueExA(key, upper.c_str(), nullptr, &type, buf, &size);
        if (rc != ERROR_SUCCESS || type != v.type || std::string(reinterpret_cast<char*>(buf), size) != v.bytes) {
            ADD_FAILURE() << "value " << v.name << " rc " << rc;
            ++bad;
        }
    }
    RegCloseKey(key);
    return bad;
}

LONG Query(HKEY root, const char* path, const char* name, DWORD* type, std::string* out, DWORD room = 256) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &key);
    if (rc != ERROR_SUCCESS)
        return rc;
    // With room 0 a one-byte vector still gives a non-null pointer while the size passed stays 0,
    // so a zero room is a zero-size buffer, not a size-only query.
    std::vector<BYTE> buf(room ? room : 1);
    DWORD size = room;
    rc = RegQueryValueExA(key, name, nullptr, type, buf.data(), &size);
    // out may be null when only the result code matters.
    if (rc == ERROR_SUCCESS && out)
        out->assign(reinterpret_cast<char*>(buf.data()), size);
    RegCloseKey(key);
    return rc;
}

int RunInChild(const std::function<int()>& body) {
    pid_t pid = fork();
    // _exit ends the child without running the parent's atexit handlers or flushing its copied
    // stdio buffers; only the low 8 bits of the body's result reach the parent, and -1 marks a
    // child that did not exit normally, such as one killed by a signal.
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RegistryTest : public ::testing::Test {
protected:
    // Each test starts and ends on the in-memory store, so a folder chosen by one test is not used
    // by the next.
    void SetUp() override { pel::UseMemoryRegistry(); }
    void TearDown() override { pel::UseMemoryRegistry(); }
};

TEST_F(RegistryTest, EveryValueTypeRoundTripsThroughTheFileAndNamesIgnoreCase) {
    TempDir dir;
    // Both roots are written into files in this folder.
    pel::UseRegistryFolder(dir.Path());
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        WriteSamples(root);
    // Read back from the files alone.
    pel::UseRegistryFolder(dir.Path());
    EXPECT_EQ(CountMismatches(HKEY_CURRENT_USER), 0);
    EXPECT_EQ(CountMismatches(HKEY_LOCAL_MACHINE), 0);
    // And by a second process.
    EXPECT_EQ(RunInChild([&] {
                  pel::UseRegistryFolder(dir.Path());
                  int bad = CountMismatches(HKEY_CURRENT_USER);
                  HKEY key = nullptr;
                  RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key);
                  DWORD seen = 7;
                  RegSetValueExA(key, "fromChild", 0, REG_DWORD, reinterpret_cast<BYTE*>(&seen), 4);
                  RegCloseKey(key);
                  return bad;
              }),
              0);
    // What the other process wrote is seen without reloading by hand.
    DWORD type = 0;
    std::string data;
    // The parent reads the child's value under other casing without calling UseRegistryFolder
    // again; the expected bytes are 7 followed by three zeros.
    EXPECT_EQ(Query(HKEY_CURRENT_USER, kKey, "FROMCHILD", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, std::string("\x07\0\0\0", 4));
    EXPECT_EQ(CountMismatches(HKEY_CURRENT_USER), 0);
}

TEST_F(RegistryTest, CrashBetweenWriteAndRenameLeavesTheOldFileIntact) {
    TempDir dir;
    pel::UseRegistryFolder(dir.Path());
    WriteSamples(HKEY_CURRENT_USER);
    // The current user's values are expected in user.reg.
    std::string before = ReadWholeFile(dir.File("user.reg"));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(RunInChild([] {
                  // With the crash flag set, the write ends the child between writing the new file
                  // and renaming it; the child is expected to end with status 3 and never reach
                  // its return.
                  pel::SetRegistryCrashBeforeRename(true);
                  HKEY key = nullptr;
                  RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key);
                  RegSetValueExA(key, "S1", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\2\3\4"), 4);
                  return 0;  // not reached
              }),
              3);
    // The old file is byte for byte as before, and reloading it still yields every sample.
    EXPECT_EQ(ReadWholeFile(dir.File("user.reg")), before);
    pel::UseRegistryFolder(dir.Path());
    EXPECT_EQ(CountMismatches(HKEY_CURRENT_USER), 0);
}

// A hive file that cannot be read is moved aside as soon as it is read, and
// where it went is told once; the values start afresh.
TEST_F(RegistryTest, DamagedFileIsKeptAsideAndNotUsed) {
    TempDir dir;
    // The header is accepted but the value line comes before any key line, so the whole file is
    // refused.
    const std::string garbage = "PELMARET-REGISTRY 1\n=S1 4 1100\n";  // a value outside any key
    ASSERT_TRUE(WriteWholeFile(dir.File("user.reg"), garbage));
    pel::UseRegistryFolder(dir.Path());
    DWORD type = 0;
    // The first query loads the file, finds it damaged and renames it; S1 is then not found
    // because the values start empty.
    EXPECT_EQ(Query(HKEY_CURRENT_USER, kKey, "S1", &type, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadWholeFile(dir.File("user.reg.damaged")), garbage);
    EXPECT_FALSE(std::filesystem::exists(dir.File("user.reg")));
    // The damaged path is handed out once; a second take is empty.
    EXPECT_EQ(pel::TakeDamagedSettingsFiles(), std::vector<std::string>{dir.File("user.reg.damaged")});
    EXPECT_TRUE(pel::TakeDamagedSettingsFiles().empty());
    // Writing new values makes a fresh user.reg and leaves the damaged copy alone, and reloading
    // reports nothing new.
    WriteSamples(HKEY_CURRENT_USER);
    EXPECT_EQ(ReadWholeFile(dir.File("user.reg.damaged")), garbage);
    pel::UseRegistryFolder(dir.Path());
    EXPECT_EQ(CountMismatches(HKEY_CURRENT_USER), 0);
    EXPECT_TRUE(pel::TakeDamagedSettingsFiles().empty());
}

TEST_F(RegistryTest, QueryAndWriteRules) {
    WriteSamples(HKEY_CURRENT_USER);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // Size only.
    EXPECT_EQ(RegQueryValueExA(key, "HomeDir", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 14u);
    // A buffer one byte short is refused and left untouched.
    BYTE buf[16];
    std::fill(std::begin(buf), std::end(buf), BYTE{0xAA});
    size = 13;
    EXPECT_EQ(RegQueryValueExA(key, "HomeDir", nullptr, &type, buf, &size), ERROR_MORE_DATA);
    // On ERROR_MORE_DATA size is set to the 14 bytes needed, so a caller can grow its buffer and
    // ask again.
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(buf[0], 0xAA);
    EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, &type, buf, &size), ERROR_FILE_NOT_FOUND);
    // Opened for reading only: no writes.
    EXPECT_EQ(RegSetValueExA(key, "S1", 0, REG_DWORD, buf, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(key, "S1"), ERROR_ACCESS_DENIED);
    // A key closes once; a second close and any later use of the stale handle give
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, "S1", nullptr, &type, buf, &size), ERROR_INVALID_HANDLE);

    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
    // Parents of a created key exist; doubled separators are folded.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\\\KESTROVALE", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    HKEY sub = nullptr;
    // A subkey opens relative to an open key, and value names match case-blind: deleting s1
    // removes S1, and a second delete finds nothing.
    EXPECT_EQ(RegOpenKeyExA(key, "pelmaret", 0, KEY_ALL_ACCESS, &sub), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(sub, "s1"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(sub, "S1"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(HKEY_CURRENT_USER, kKey, "S1", &type, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(sub);
    RegCloseKey(key);

    DWORD disposition = 0;
    // disposition tells whether the key already existed: kKey was made by WriteSamples,
    // Software\New was not.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
}

TEST_F(RegistryTest, OpenAndCreateRefuseABadHandleOrNoResult) {
    using KeyCall = std::function<LONG(HKEY, HKEY*)>;
    const std::pair<const char*, KeyCall> calls[] = {
        {"open", [](HKEY root, HKEY* out) { return RegOpenKeyExA(root, "Software", 0, KEY_READ, out); }},
        {"create",
         [](HKEY root, HKEY* out) {
             return RegCreateKeyExA(root, "Software", 0, nullptr, 0, KEY_READ, nullptr, out, nullptr);
         }},
    };
    for (const auto& [what, call] : calls) {
        // key starts non-null so the check that a failed call sets it to nullptr means something;
        // 0x1234 is no handle any call returned, and a null out pointer gives
        // ERROR_INVALID_PARAMETER.
        HKEY key = reinterpret_cast<HKEY>(this);
        EXPECT_EQ(call(reinterpret_cast<HKEY>(0x1234), &key), ERROR_INVALID_HANDLE) << what;
        EXPECT_EQ(key, nullptr) << what;
        EXPECT_EQ(call(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER) << what;
    }
}

TEST_F(RegistryTest, LocalMachineSuppliesTheCodePageAndInstallationFolder) {
    // A folder's name is its UTF-8, as the file system holds it.
    pel::SetInstallationFolder("/opt/Gr\xC3\xBC\xC3\x9F" "e");
    struct Case {
        const char* path;
        const char* name;
        std::string expected;
    };
    // Both spellings of the code-page path, with different case and CurrentControlSet in place of
    // ControlSet001, give the same value; InstallDir is the 12 bytes of the folder set above plus
    // a NUL, 13 in all.
    const Case cases[] = {
        {"SYSTEM\\ControlSet001\\Control\\Nls\\CodePage", "ACP", std::string("1252\0", 5)},
        {"System\\CurrentControlSet\\Control\\Nls\\Codepage", "acp", std::string("1252\0", 5)},
        {kKey, "InstallDir", std::string("/opt/Gr\xC3\xBC\xC3\x9F" "e\0", 13)},
    };
    for (const Case& c : cases) {
        DWORD type = 0;
        std::string data;
        EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, c.path, c.name, &type, &data), ERROR_SUCCESS) << c.path;
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(data, c.expected);
        // Not a user value, and not writable.
        EXPECT_EQ(Query(HKEY_CURRENT_USER, c.path, c.name, &type, &data), ERROR_FILE_NOT_FOUND);
        HKEY key = nullptr;
        // Opening with KEY_ALL_ACCESS succeeds, yet the write itself is refused.
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, c.path, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, c.name, 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_ACCESS_DENIED);
        RegCloseKey(key);
    }
    // The ACP value follows the code page set at run time: 28591 reads back as its five digits
    // plus a NUL, 6 bytes; setting 1252 again restores the first value for later tests.
    ASSERT_TRUE(pel::SetAnsiCodePage(28591));
    DWORD type = 0;
    std::string data;
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, cases[0].path, "ACP", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, std::string("28591\0", 6));
    ASSERT_TRUE(pel::SetAnsiCodePage(1252));
}

TEST_F(RegistryTest, CurrentUserSuppliesTheDocumentsFolderOfTheDesktop) {
    TempDir config;
    // HOME and XDG_CONFIG_HOME are set so that $HOME expands to /home/tester and user-dirs.dirs is
    // read from the temp folder.
    ScopedEnv home("HOME", "/home/tester");
    ScopedEnv xdg("XDG_CONFIG_HOME", config.Path().c_str());
    const char* const shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    struct Case {
        const char* userDirs;  // null: no user-dirs.dirs
        const char* folder;
    } cases[] = {
        {nullptr, "/home/tester/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "/home/tester/Papers"},
        // A name in any script, as its UTF-8 (Документы).
        {"XDG_DOCUMENTS_DIR=\"$HOME/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B\"\n",
         "/home/tester/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B"},
        {"# written by xdg-user-dirs-update\n  XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "/home/tester/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", "/home/tester/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", "/home/tester/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", "/home/tester/Documents"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/tester/Documents"},
    };
    // With no file the folder is $HOME/Documents; $HOME expands only as a whole word, so $HOMEWORK
    // falls back; a trailing slash is dropped, comment lines and leading spaces are skipped and
    // escaped quotes lose their backslash; a relative path, an unclosed quote or no
    // XDG_DOCUMENTS_DIR line also fall back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userDirs ? c.userDirs : "(none)");
        // The previous case's file is removed first, so each case stands alone.
        unlink(config.File("user-dirs.dirs").c_str());
        if (c.userDirs) {
            ASSERT_TRUE(WriteWholeFile(config.File("user-dirs.dirs"), c.userDirs));
        }
        DWORD type = 0;
        std::string data;
        // Key and value names are cased differently from shellFolders and Personal, and the value
        // is the folder with a terminating NUL.
        ASSERT_EQ(Query(HKEY_CURRENT_USER, "software\\microsoft\\windows\\currentversion\\explorer\\shell folders",
                        "PERSONAL", &type, &data),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(data, std::string(c.folder) + std::string(1, '\0'));
    }
    // A user value that is not writable, and not a machine value.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, shellFolders, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Personal", 0, REG_SZ, reinterpret_cast<const BYTE*>("/x"), 3), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    DWORD type = 0;
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, shellFolders, "Personal", &type, nullptr), ERROR_FILE_NOT_FOUND);
}

// Each damaged text is parsed into a copy of a good hive; Parse must fail and the copy must
// serialise exactly as before, so a bad file never half-replaces the values.
TEST(RegistryHive, DamagedFileFormsAreRefusedAndChangeNothing) {
    pel::RegistryHive hive;
    hive.CreateKey("A\\B");
    // A value line has the form =name type hex bytes, as in the bad texts; the bytes here are 1,
    // 0, 0, 0 under type 4, the DWORD type.
    hive.SetValue("A\\B", "v", REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4);
    const std::string good = hive.Serialize();
    const char* const bad[] = {
        "",
        "PELMARET-REGISTRY 2\n",
        "PELMARET-REGISTRY 1\n[A]\n=v 4 0100",       // cut before the line end
        "PELMARET-REGISTRY 1\n=v 4 01\n",            // value outside a key
        "PELMARET-REGISTRY 1\n[A]\n=v 4 0g\n",       // not hex
        "PELMARET-REGISTRY 1\n[A]\n=v 4 012\n",      // half a byte
        "PELMARET-REGISTRY 1\n[A]\n=v 4294967296 01\n",  // type beyond 32 bits
        "PELMARET-REGISTRY 1\n[A]\n[a]\n",           // the same key twice
        "PELMARET-REGISTRY 1\n[A]\n=v 4 01\n=V 4 02\n",  // the same value twice
        "PELMARET-REGISTRY 1\n[A]\n=v  4 01\n",      // extra field
        "PELMARET-REGISTRY 1\n[A%4]\n",              // cut escape
        "PELMARET-REGISTRY 1\n[A\\\\B]\n",           // empty path component
    };
    for (const char* text : bad) {
        pel::RegistryHive copy = hive;
        EXPECT_FALSE(copy.Parse(text)) << text;
        EXPECT_EQ(copy.Serialize(), good) << text;
    }
    pel::RegistryHive back;
    // The good text parses into an empty hive and serialises back unchanged, and HasKey("a") finds
    // the parent made for A\B despite the lower case.
    ASSERT_TRUE(back.Parse(good));
    EXPECT_EQ(back.Serialize(), good);
    EXPECT_TRUE(back.HasKey("a"));
}

}  // namespace
