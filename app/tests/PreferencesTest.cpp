/*
 * Tests Preferences against an in-memory registry and a headless dialog host. Each test builds
 * Preferences over a registry that holds only a home folder, or nothing at all. It then checks the
 * 12-byte volume records read and written, the state and title reached, and any dialog opened.
 */
#include "app/Preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/RegistryValues.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"
#include "win/registry.h"

namespace {

namespace hl = pel::headless;

// Packs volume, minimum and maximum as little-endian 32-bit words, 12 bytes in all: Record(1234,
// 0, 65535) gives D2 04 00 00 00 00 00 00 FF FF 00 00, the bytes SetVolume is expected to write.
std::string Record(u32 volume, u32 minimum, u32 maximum) {
    std::string b;
    for (u32 v : {volume, minimum, maximum})
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<char>(v >> (8 * i)));
    return b;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        pel::UseMemoryRegistry();
        hl::ClearModal();
        // The string's 14 bytes include its terminating NUL. With a home folder stored, the
        // constructor opens no dialog.
        Seed(REG_SZ, "HomeDir", std::string("/home/u/Voice\0", 14));
    }
    void TearDown() override {
        pel::UseMemoryRegistry();
        hl::ClearModal();
    }
    static void Seed(DWORD type, const char* name, const std::string& bytes) {
        ASSERT_TRUE(pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, name, type, bytes.data(),
                                           static_cast<DWORD>(bytes.size())));
    }
};

// Without a usable record the result is the minimum plus 70% of the range, rounded down: 65535 * 7
// / 10 gives 45874, and 1000 + 1000 * 7 / 10 gives 1700. A record counts only as exactly 12
// REG_BINARY bytes with the same minimum and maximum, and its volume is clamped.
TEST_F(PreferencesTest, GetVolumeTakesAStoredVolumeOnlyForItsRangeElseSeventyPercent) {
    struct Case {
        const char* name;
        u32 index;
        DWORD type;         // of the stored value; 0: none stored
        std::string bytes;  // stored under "v1" + index
        u32 minimum, maximum;
        u32 expected;
    } cases[] = {
        {"no record", 1, 0, "", 0, 65535, 45874},
        {"stored for the range", 1, REG_BINARY, Record(1234, 0, 65535), 0, 65535, 1234},
        {"v4", 3, REG_BINARY, Record(77, 10, 100), 10, 100, 77},
        {"13 bytes do not fit", 1, REG_BINARY, Record(1234, 0, 65535) + "x", 0, 65535, 45874},
        {"shorter than 12 bytes", 1, REG_BINARY, Record(1234, 0, 65535).substr(0, 11), 0, 65535, 45874},
        {"another minimum", 1, REG_BINARY, Record(1234, 1, 65535), 0, 65535, 45874},
        {"another maximum", 0, REG_BINARY, Record(100, 0, 255), 0, 65535, 45874},
        {"another type", 1, REG_DWORD, std::string("\x10\x00\x00\x00", 4), 0, 65535, 45874},
        {"stored above the range", 1, REG_BINARY, Record(90000, 0, 65535), 0, 65535, 65535},
        {"stored below the range", 1, REG_BINARY, Record(3, 10, 200), 10, 200, 10},
        {"an empty range reads nothing", 1, REG_BINARY, Record(3, 7, 7), 7, 7, 7},
        {"an inverted range", 2, 0, "", 10, 5, 5},
        // 4294967295 * 7 / 10 = 3006477106.5, beyond 32 bits before dividing.
        {"the widest range", 0, 0, "", 0, 0xFFFFFFFFu, 3006477106u},
        {"an offset range", 0, 0, "", 1000, 2000, 1700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::UseMemoryRegistry();
        // Each case starts from an empty registry, so the home folder is seeded again to keep the
        // constructor from asking for one.
        Seed(REG_SZ, "HomeDir", std::string("/v\0", 3));
        char name[3];
        VolumeValueName(c.index, name);
        if (c.type)
            Seed(c.type, name, c.bytes);
        Preferences p(nullptr);
        EXPECT_EQ(p.GetVolume(c.index, c.minimum, c.maximum), c.expected);
        // The value returned is also the one kept in volumes for that index.
        EXPECT_EQ(p.volumes[c.index].volume, c.expected);
    }
}

TEST_F(PreferencesTest, SetVolumeWritesTheWholeRecordAndBadIndexesAreReported) {
    Preferences p(nullptr);
    // Reading first gives index 1 its range, so the record written holds minimum 0 and maximum
    // 65535 beside the volume.
    p.GetVolume(1, 0, 65535);
    p.SetVolume(1, 1234);
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "v2", &type, &data));
    EXPECT_EQ(type, REG_BINARY);
    const std::vector<BYTE> want = {0xD2, 0x04, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(data, want);
    // Read back by another process's preferences.
    Preferences again(nullptr);
    EXPECT_EQ(again.GetVolume(1, 0, 65535), 1234u);

    RequirementRecorder recorder;
    // Index 4 is refused: the read still answers 70% of 0..100 and records the requirement, and
    // the write after it stores nothing under v5.
    EXPECT_EQ(p.GetVolume(4, 0, 100), 70u);
    EXPECT_TRUE(recorder.Fired("ePDBgV"));
    p.SetVolume(4, 1);
    EXPECT_TRUE(recorder.Fired("setVolume"));
    EXPECT_FALSE(pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "v5", &type, &data));
}

TEST_F(PreferencesTest, AStoredHomeFolderNeedsNoDialog) {
    Preferences p(nullptr);
    EXPECT_EQ(p.state, Preferences::kReady);
    EXPECT_STREQ(p.homeFolder.Text(), "/home/u/Voice");
    EXPECT_STREQ(p.GetTitle().Text(), " Kestrovale Pelmaret 2");
    EXPECT_STREQ(p.commandLineFile.Text(), "");
    EXPECT_TRUE(hl::ModalLog().empty());
}

TEST_F(PreferencesTest, WithoutAHomeFolderLeavingTheDialogMeansTheEditorCannotRun) {
    struct Case {
        const char* name;
        std::function<void(HWND)> leave;
    } cases[] = {
        {"Cancel", [](HWND d) { hl::Click(GetDlgItem(d, 163), 5, 5); }},
        {"the close box", [](HWND d) { hl::CloseRequest(d); }},
        {"Escape", [](HWND) { hl::KeyPress(VK_ESCAPE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::UseMemoryRegistry();
        hl::ClearModal();
        // No HomeDir is seeded here, so the constructor opens the dialog, and the queued action
        // leaves it in this case's way.
        hl::PushAction(c.leave);
        Preferences p(nullptr);
        EXPECT_EQ(p.state, Preferences::kCannotRun);
        EXPECT_STREQ(p.GetTitle().Text(), "");
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_TRUE(hl::ModalLog()[0].dialog);
        EXPECT_EQ(hl::ModalLog()[0].result, 0);
        EXPECT_EQ(hl::ModalLog()[0].owner, nullptr);
        // Leaving the dialog writes nothing, not even the editor's key.
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kEditorRegistryKey));
    }
}

}  // namespace
