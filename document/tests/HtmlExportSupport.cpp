/*
 * Helpers for the HTML export tests. SetUp and TearDown wrap the table fixture and add a memory
 * registry and an empty message-box log. MakePicture and FillAround build documents with pictures.
 * ListFolder and PathExists let tests check the files an export leaves behind.
 */
#include "HtmlExportSupport.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "document/BlQK_Image.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"

void HtmlExportFixture::SetUp() {
    TableTest::SetUp();
    pel::UseMemoryRegistry();
    // The modal log is cleared so a test counts only the messages that its own export raises.
    pel::headless::ClearModal();
}

void HtmlExportFixture::TearDown() {
    pel::headless::ClearModal();
    TableTest::TearDown();
}

BlQK_Image* HtmlExportFixture::MakePicture(const std::string& bytes, const char* name) {
    FileBinRdMem in(bytes.data(), u32(bytes.size()));
    // The caller takes ownership of the element, usually by appending it to a document.
    auto* e = new BlQK_Image(in, u32(bytes.size()), name, *gc);
    // A picture that fails to decode fails the test, but the element is still returned.
    EXPECT_TRUE(e->IsLoaded());
    return e;
}

void HtmlExportFixture::FillAround(DataQK& d, const std::string& head, std::initializer_list<BlQK*> middle,
                                   const std::string& tail) {
    Fill(d, head);
    for (BlQK* e : middle)
        d.Append(e);
    Fill(d, tail);
}

std::vector<std::string> HtmlExportFixture::ListFolder(const std::string& path) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    // Sorting makes the result independent of readdir's order, so it can be compared with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

bool HtmlExportFixture::PathExists(const std::string& path) {
    struct stat st;
    // True for a folder as well as a file.
    return stat(path.c_str(), &st) == 0;
}
