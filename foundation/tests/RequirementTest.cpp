/*
 * Checks where a failed Requirement writes its line. DebugDump opens an existing dumpfile0 or
 * dumpfile1 in a folder, and each failure writes a fixed line from the file's start without
 * truncating the file, while a passing Requirement writes nothing. Without a dump file no file is
 * created, and a symbolic link named as the dump file is refused. TearDown closes the dump so that
 * each test opens its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/DebugDump.h"
#include "foundation/Requirement.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"

namespace {

const std::string kTRdLine = "!!!! Requirement falure !!!!!! :   TRd\n";

class RequirementDump : public ::testing::Test {
protected:
    void TearDown() override { DebugDump::Close(); }
    TempDir dir;
};

TEST_F(RequirementDump, WritesLinesFromTheStartAndKeepsOldTail) {
    // The line is 39 bytes, so two lines cover 78 of the 100 seeded bytes and the last 22 Zs
    // remain.
    ASSERT_EQ(kTRdLine.size(), 39u);
    ASSERT_TRUE(WriteWholeFile(dir.File("dumpfile1"), std::string(100, 'Z')));
    ASSERT_TRUE(DebugDump::OpenInFolder(dir.Path().c_str()));
    RequirementRecorder recorder;
    Requirement(false, "TRd");
    Requirement(true, "never");
    Requirement(false, "TRd");
    std::string bytes = ReadWholeFile(dir.File("dumpfile1"));
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 78), kTRdLine + kTRdLine);
    EXPECT_EQ(bytes.substr(78), std::string(22, 'Z'));
    EXPECT_EQ(recorder.Count("TRd"), 2u);
    EXPECT_FALSE(recorder.Fired("never"));
}

TEST_F(RequirementDump, PrefersDumpfile0) {
    ASSERT_TRUE(WriteWholeFile(dir.File("dumpfile0"), ""));
    ASSERT_TRUE(WriteWholeFile(dir.File("dumpfile1"), ""));
    // With both files present, only dumpfile0 is written.
    ASSERT_TRUE(DebugDump::OpenInFolder(dir.Path().c_str()));
    Requirement(false, "TRd");
    EXPECT_EQ(ReadWholeFile(dir.File("dumpfile0")), kTRdLine);
    EXPECT_EQ(ReadWholeFile(dir.File("dumpfile1")), "");
}

TEST_F(RequirementDump, WithoutDumpFileNothingIsCreated) {
    EXPECT_FALSE(DebugDump::OpenInFolder(dir.Path().c_str()));
    RequirementRecorder recorder;
    Requirement(false, "TRd");
    EXPECT_TRUE(recorder.Fired("TRd"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(RequirementDump, NeverWritesThroughASymbolicLink) {
    ASSERT_TRUE(WriteWholeFile(dir.File("target"), "keep"));
    std::filesystem::create_symlink(dir.File("target"), dir.File("dumpfile0"));
    // The link points at an existing file, yet opening fails and the target keeps its text.
    EXPECT_FALSE(DebugDump::OpenInFolder(dir.Path().c_str()));
    Requirement(false, "TRd");
    EXPECT_EQ(ReadWholeFile(dir.File("target")), "keep");
}

}  // namespace
