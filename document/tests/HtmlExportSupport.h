// The fixture of the HTML export tests: fresh styles with the defaults, a
// memory registry, a clean message-box log and a temporary folder.
#pragma once

#include <string>
#include <initializer_list>
#include <vector>

#include "TableTestSupport.h"
#include "foundation/testsupport/TempDir.h"

class BlQK_Image;

class HtmlExportFixture : public TableTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A picture element of the file's bytes.
    BlQK_Image* MakePicture(const std::string& bytes, const char* name);
    // The elements of head, then the given ones, then those of tail.
    void FillAround(DataQK& d, const std::string& head, std::initializer_list<BlQK*> middle, const std::string& tail);
    // The names in a folder, sorted.
    static std::vector<std::string> ListFolder(const std::string& path);
    static bool PathExists(const std::string& path);

    TempDir dir;
};
