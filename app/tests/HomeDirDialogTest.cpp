#include "app/HomeDirDlg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Preferences.h"
#include "foundation/ProcessObjects.h"
#include "foundation/RegistryValues.h"
#include "foundation/testsupport/LongPaths.h"
#include "foundation/testsupport/ScopedEnv.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/UnprivilegedChild.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/UserExtras.h"
#include "platform/core/Volumes.h"
#include "platform/headless/Headless.h"
#include "win/registry.h"

namespace {

namespace hl = pel::headless;

std::string RealPath(const std::string& p) {
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

bool IsFolder(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string StoredHomeDir() {
    char buffer[300] = {};
    return ReadRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, buffer, sizeof buffer)
               ? std::string(buffer)
               : std::string("(none)");
}

// A read-only mount named in Russian and Japanese.
const std::string kDisc = "Диск日本";

// A folder of its own as the user's documents folder, and a mount table in
// which two folders are read-only mounts.
class HomeDirDialog : public ::testing::Test {
protected:
    void SetUp() override {
        pel::UseMemoryRegistry();
        hl::ClearModal();
        hl::SetDesktopSize(1920, 1200);
        base = RealPath(dir.Path());
        ASSERT_TRUE(WriteWholeFile(dir.File("user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + base + "/Docs\"\n"));
        ASSERT_EQ(mkdir((base + "/ro").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((base + "/" + kDisc).c_str(), 0755), 0);
        ASSERT_TRUE(WriteWholeFile(dir.File("file"), "x"));
        ASSERT_TRUE(WriteWholeFile(dir.File("mountinfo"), "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                                          "2 1 8:2 / " + base + "/ro ro - ext4 /dev/sdb1 rw\n"
                                                          "3 1 8:3 / " + base + "/" + kDisc +
                                                          " ro - iso9660 /dev/sr0 ro\n"));
        pel::SetMountTableFile(dir.File("mountinfo"));
    }
    void TearDown() override {
        pel::SetMountTableFile("");
        pel::UseMemoryRegistry();
        hl::ClearModal();
    }
    // Runs the dialog with the action, answering OK to the given number of
    // message boxes, and returns its result.
    static INT_PTR Run(std::function<void(HWND)> action, int boxes = 0) {
        hl::PushAction(std::move(action));
        for (int i = 0; i < boxes; ++i)
            hl::PushAnswer(IDOK);
        return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kHomeDirDialogId), nullptr, HomeDirDlgProc, 0);
    }

    TempDir dir;
    std::string base;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.Path().c_str()};
};

TEST_F(HomeDirDialog, OkStoresACheckedNameOrSaysWhatIsWrongAndStoresNothing) {
    struct Case {
        std::string typed;
        std::string message;  // empty: accepted
        std::string stored;
    } cases[] = {
        {base + "/x//voice/", "", base + "/x/voice"},
        {"relative/a", "Wrong drive letter in the Home directory name.", ""},
        {"", "Wrong drive letter in the Home directory name.", ""},
        {"/a/.b", "You have entered a wrong Home directory name.", ""},
        {"/a..b", "You have entered a wrong Home directory name.", ""},
        {"/a|b", "You have entered a wrong Home directory name.", ""},
        {base + "/ro/voice", "The drive " + base + "/ro is a CD-ROM.", ""},
        {base + "/" + kDisc + "/voice", "The drive " + base + "/" + kDisc + " is a CD-ROM.", ""},
        {base + "/file/voice", "You have entered a wrong Home directory name.", ""},  // cannot be made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        pel::UseMemoryRegistry();
        hl::ClearModal();
        const bool accepted = c.message.empty();
        INT_PTR result = Run(
            [&](HWND d) {
                SetDlgItemTextA(d, kHomeDirEditId, c.typed.c_str());
                hl::KeyPress(VK_RETURN);  // OK has the focus
                if (!accepted)
                    hl::Click(GetDlgItem(d, kHomeDirCancelId), 5, 5);  // the dialog stayed
            },
            accepted ? 0 : 1);
        EXPECT_EQ(result, accepted ? 1 : 0);
        EXPECT_EQ(StoredHomeDir(), accepted ? c.stored : "(none)");
        if (accepted) {
            EXPECT_TRUE(IsFolder(base + "/x"));
            EXPECT_TRUE(IsFolder(base + "/x/voice"));
            ASSERT_EQ(hl::ModalLog().size(), 1u);
        } else {
            ASSERT_EQ(hl::ModalLog().size(), 2u);
            const hl::ModalRecord& box = hl::ModalLog()[1];
            EXPECT_FALSE(box.dialog);
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.caption, programTitle);
            EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_NE(box.owner, nullptr);  // the dialog
        }
    }
    EXPECT_FALSE(IsFolder(base + "/ro/voice"));
    EXPECT_EQ(homeDirDlg, nullptr);  // freed with the dialog
}

// A folder that exists but that the user may not write into is refused as
// a name that cannot be made, and nothing is stored; one the user may write
// into is taken. Run by a user whom the folders' permissions bind (a child
// of root gives up its privileges first).
TEST_F(HomeDirDialog, AFolderTheUserMayNotWriteIntoIsRefusedAndNothingIsStored) {
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    const std::string locked = base + "/locked", open = base + "/open";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    // For each folder typed: the dialog's result, what is stored and the
    // message boxes shown over the dialog.
    auto typed = [&](const std::string& folder) {
        pel::UseMemoryRegistry();
        hl::ClearModal();
        const INT_PTR result = Run(
            [&](HWND d) {
                SetDlgItemTextA(d, kHomeDirEditId, folder.c_str());
                hl::KeyPress(VK_RETURN);
                if (IsWindow(d))
                    hl::Click(GetDlgItem(d, kHomeDirCancelId), 5, 5);
            },
            1);
        std::string out = std::to_string(result) + " [" + StoredHomeDir() + "]";
        for (size_t i = 1; i < hl::ModalLog().size(); ++i)
            out += " \"" + hl::ModalLog()[i].text + "\"";
        return out + "\n";
    };
    std::string text, why;
    ASSERT_TRUE(RunUnprivileged([&] { return typed(locked) + typed(open); }, &text, &why)) << why;
    EXPECT_EQ(text, "0 [(none)] \"You have entered a wrong Home directory name.\"\n1 [" + open + "]\n");
    EXPECT_EQ(StoredHomeDir(), "(none)");
}

TEST_F(HomeDirDialog, ProposesTheStoredFolderElseOneInTheDocumentsFolderAndStandsAtFiveEighths) {
    struct Case {
        const char* stored;  // null: none
        std::string shown;
    } cases[] = {
        {nullptr, base + "/Docs/Pelmaret"},
        {"/srv/voice", "/srv/voice"},
    };
    for (const Case& c : cases) {
        pel::UseMemoryRegistry();
        if (c.stored) {
            ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, c.stored,
                                           static_cast<u32>(std::strlen(c.stored) + 1)));
        }
        std::string shown;
        RECT box{};
        HWND focus = nullptr, ok = nullptr;
        Run([&](HWND d) {
            char text[300];
            GetDlgItemTextA(d, kHomeDirEditId, text, sizeof text);
            shown = text;
            GetWindowRect(d, &box);
            focus = GetFocus();
            ok = GetDlgItem(d, kHomeDirOkId);
            hl::KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(focus, ok);
        const int w = box.right - box.left, h = box.bottom - box.top;
        EXPECT_EQ(box.left, (1920 - w) / 2);
        EXPECT_EQ(box.top, (1200 - h) / 8 * 5);
    }
    ASSERT_FALSE(hl::ModalLog().empty());
    EXPECT_EQ(hl::ModalLog()[0].caption, " Kestrovale Pelmaret 2 Zadezezuda Editor Setup. Choosing directories");
}

// A folder typed in any script is made and stored under its UTF-8 name, as
// a file manager shows it; a stored name is proposed and taken back as it
// is, also one that is no UTF-8 (written by an older version in the code
// page's bytes), so that it still names the folder it named.
TEST_F(HomeDirDialog, AFolderNamedInAnyScriptIsMadeAndStoredAsItsUtf8AndAStoredNameStaysAsItIs) {
    struct Case {
        const char* what;
        std::string stored;     // stored before the dialog ("": none)
        std::u32string typed;   // typed after the base folder ("": nothing typed)
        std::string folder;     // made and stored
    } const cases[] = {
        {"German", "", U"/Meine Dokumente/Gr\u00FC\u00DFe", base + "/Meine Dokumente/Gr\xC3\xBC\xC3\x9F" "e"},
        {"Russian and Greek", "", U"/\u041F\u0440\u0438\u0432\u0435\u0442 \u03B1",
         base + "/\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xCE\xB1"},
        {"stored in the code page's bytes", base + "/Gr\xFC\xDF" "e", U"", base + "/Gr\xFC\xDF" "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pel::UseMemoryRegistry();
        hl::ClearModal();
        if (!c.stored.empty()) {
            ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, c.stored.c_str(),
                                           static_cast<u32>(c.stored.size() + 1)));
        }
        std::string shown;
        EXPECT_EQ(Run([&](HWND d) {
                      if (!c.typed.empty()) {
                          SetFocus(GetDlgItem(d, kHomeDirEditId));  // all selected
                          hl::Type(base.c_str());
                          for (char32_t ch : c.typed)
                              hl::KeyPress(ch == ' ' ? VK_SPACE : ch == '/' ? VK_OEM_2 : VK_PACKET, ch);
                      }
                      hl::Pump();
                      char text[300];
                      GetDlgItemTextA(d, kHomeDirEditId, text, sizeof text);
                      shown = text;
                      if (const char* png = std::getenv("PELMARET_APP_PNG"))
                          hl::WriteWindowPng(d, (std::string(png) + "/home_folder_" + c.what + ".png").c_str());
                      hl::KeyPress(VK_RETURN);
                  }),
                  1);
        EXPECT_EQ(shown, c.folder);
        EXPECT_EQ(StoredHomeDir(), c.folder);
        EXPECT_TRUE(IsFolder(c.folder));
    }
}

// The stored "HomeDir" as the settings hold it, whatever its length.
std::string StoredHomeDirWhole() {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", &type, &data) || type != REG_SZ)
        return "(none)";
    return std::string(data.begin(), data.end());
}

// The field's text, whatever its length.
std::string FieldText(HWND dialog) {
    std::string text(65536, '\0');
    text.resize(static_cast<size_t>(GetDlgItemTextA(dialog, kHomeDirEditId, text.data(), int(text.size()))));
    return text;
}

// Folders far beyond 260 bytes (Cyrillic, two bytes a letter) are proposed,
// made, stored and read back whole: one in a documents folder of that
// length, one typed, and the stored one when the dialog comes again and
// when the program starts.
TEST_F(HomeDirDialog, FoldersOfAnyLengthAreProposedStoredAndReadBackWhole) {
    for (size_t bytes : {size_t(300), size_t(1000)}) {
        SCOPED_TRACE(bytes);
        // The settings too in a folder of that length.
        ASSERT_EQ(mkdir((base + "/settings" + std::to_string(bytes)).c_str(), 0700), 0);
        const std::string settings = MakeLongCyrillicFolder(base + "/settings" + std::to_string(bytes), bytes);
        ASSERT_EQ(settings.size(), bytes);
        pel::UseRegistryFolder(settings);
        hl::ClearModal();
        const std::string parent = base + "/docs" + std::to_string(bytes);
        ASSERT_EQ(mkdir(parent.c_str(), 0700), 0);
        const std::string documents = MakeLongCyrillicFolder(parent, bytes);
        ASSERT_EQ(documents.size(), bytes);
        ASSERT_TRUE(WriteWholeFile(dir.File("user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + documents + "\"\n"));
        const std::string proposed = documents + "/Pelmaret";
        std::string shown;
        EXPECT_EQ(Run([&](HWND d) {
                      shown = FieldText(d);
                      if (const char* png = std::getenv("PELMARET_APP_PNG"))
                          hl::WriteWindowPng(d, (std::string(png) + "/home_folder_" + std::to_string(bytes) +
                                                 "_bytes.png").c_str());
                      hl::KeyPress(VK_RETURN);
                  }),
                  1);
        EXPECT_EQ(shown, proposed);
        EXPECT_EQ(StoredHomeDirWhole(), proposed + std::string(1, '\0'));
        EXPECT_TRUE(IsFolder(proposed));
        {
            Preferences started(nullptr);
            EXPECT_EQ(started.state, Preferences::kReady);
            EXPECT_STREQ(started.homeFolder.Text(), proposed.c_str());
        }

        // Typed: a folder of that length in another place, made with its
        // parents.
        const std::string typed = LongCyrillicPath(base + "/typed" + std::to_string(bytes), bytes);
        ASSERT_EQ(typed.size(), bytes);
        EXPECT_EQ(Run([&](HWND d) {
                      shown = FieldText(d);
                      SetDlgItemTextA(d, kHomeDirEditId, typed.c_str());
                      hl::KeyPress(VK_RETURN);
                  }),
                  1);
        EXPECT_EQ(shown, proposed);  // the stored folder
        EXPECT_EQ(StoredHomeDirWhole(), typed + std::string(1, '\0'));
        EXPECT_TRUE(IsFolder(typed));
        Preferences started(nullptr);
        EXPECT_EQ(started.state, Preferences::kReady);
        EXPECT_STREQ(started.homeFolder.Text(), typed.c_str());
        EXPECT_NE(ReadWholeFile(settings + "/user.reg").find("HomeDir"), std::string::npos);
    }
}

TEST_F(HomeDirDialog, TheFirstStartAcceptsTheProposedFolderWithEnter) {
    HWND shot = nullptr;
    hl::PushAction([&](HWND d) {
        shot = d;
        if (const char* folder = std::getenv("PELMARET_APP_PNG")) {
            hl::Pump();
            EXPECT_TRUE(hl::WriteWindowPng(d, (std::string(folder) + "/home_folder_dialog.png").c_str()));
        }
        char text[300];
        GetDlgItemTextA(d, kHomeDirTextId, text, sizeof text);
        EXPECT_STREQ(text, "Please, choose your Home folder. It will be opened by default each time you Save or "
                           "Open Pelmaret voice files.");
        hl::KeyPress(VK_RETURN);
    });
    Preferences p(nullptr);
    EXPECT_NE(shot, nullptr);
    EXPECT_EQ(p.state, Preferences::kReady);
    EXPECT_EQ(std::string(p.homeFolder.Text()), base + "/Docs/Pelmaret");
    EXPECT_TRUE(IsFolder(base + "/Docs/Pelmaret"));
    EXPECT_STREQ(p.GetTitle().Text(), " Kestrovale Pelmaret 2");
}

}  // namespace
