#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "foundation/ProcessObjects.h"
#include "foundation/SysErrorText.h"
#include "win/errors.h"
#include "win/kernel.h"

namespace {

std::string SystemText(u32 code) {
    StringA s("old");
    AssignSystemMessage(s, code);
    return s.Text();
}

TEST(SysErrorText, PrefixSystemTextAndTitle) {
    const std::string notFound = SystemText(ERROR_FILE_NOT_FOUND);
    ASSERT_GT(notFound.size(), 2u);
    EXPECT_EQ(notFound.substr(notFound.size() - 2), "\r\n");
    EXPECT_EQ(SystemText(0xDEADu), "");

    const std::string title = programTitle;
    SysErrorText byCode(ERROR_FILE_NOT_FOUND, "Cannot open");
    EXPECT_EQ(std::string(byCode.Text()), "Cannot open\r\n" + notFound + "\r\n" + title);
    EXPECT_EQ(byCode.code, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(byCode.extra, 0);

    SetLastError(ERROR_ACCESS_DENIED);
    SysErrorText last("Save");
    EXPECT_EQ(last.code, ERROR_ACCESS_DENIED);
    EXPECT_EQ(std::string(last.Text()), "Save\r\n" + SystemText(ERROR_ACCESS_DENIED) + "\r\n" + title);

    struct Case {
        i32 extra;
        std::string text;
    };
    const std::string lastPart = "\r\n" + SystemText(ERROR_DISK_FULL) + "\r\n" + title;
    const Case cases[] = {
        {0, "P" + lastPart},
        {5, "P" + lastPart},
        // A negative extra adds its own (here empty) system text and the title first.
        {-3, "P\r\n" + SystemText(static_cast<u32>(-3)) + "\r\n" + title + lastPart},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_DISK_FULL);
        SysErrorText t("P", c.extra);
        EXPECT_EQ(std::string(t.Text()), c.text) << c.extra;
        EXPECT_EQ(t.extra, c.extra);
        EXPECT_EQ(t.code, ERROR_DISK_FULL);
    }
}

// A failure the system explains gets its reason on a line of its own, as
// the person reads it for each cause of a failed open or write; a failure
// without a system error, or one the system has no text for, stays as it is.
TEST(SysErrorText, TheSystemsReasonFollowsTheMessageOnALineOfItsOwn) {
    const char* const kDenied = "Access is denied.";
    const char* const kReadOnly = "The medium is write-protected.";
    const char* const kFull = "There is not enough space on the disk.";
    struct Case {
        int error;           // errno of the failed call
        const char* reason;  // null: no reason is added
    } const cases[] = {
        {EACCES, kDenied}, {EPERM, kDenied},  {EROFS, kReadOnly},
        {ENOSPC, kFull},   {EDQUOT, kFull},   {ENOENT, "The file does not exist."},
        {0, nullptr},
    };
    const std::string message = "Error creating the file";
    for (const Case& c : cases) {
        const StringA text = WithSystemReason(message.c_str(), ErrorFromErrno(c.error));
        EXPECT_EQ(std::string(text.Text()), c.reason ? message + "\n" + c.reason : message) << c.error;
    }
    EXPECT_EQ(std::string(WithSystemReason("Wrong file", 0xDEADu).Text()), "Wrong file");
}

}  // namespace
