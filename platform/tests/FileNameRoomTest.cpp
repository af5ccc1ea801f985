// Names made from another name keep their ending and give up the end of the
// borrowed part, at a whole character, to fit in 255 bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/FileNameRoom.h"

namespace {

TEST(FileNameRoom, AStemGivesUpItsEndAtAWholeCharacterForTheEnding) {
    const std::string a240(240, 'a');
    const struct Case {
        const char* what;
        std::string stem, ending, name;
    } cases[] = {
        {"fits", "letter", "_im_0.jpg", "letter_im_0.jpg"},
        {"exactly the longest", std::string(246, 'a'), "_im_0.jpg", std::string(246, 'a') + "_im_0.jpg"},
        {"one byte over", std::string(247, 'a'), "_im_0.jpg", std::string(246, 'a') + "_im_0.jpg"},
        // 240 + 4 letters of two bytes = 248; 7 bytes of room left over 240
        // hold three letters, not half of the fourth.
        {"a cut inside a Cyrillic letter", a240 + "\xD0\x96\xD0\x96\xD0\x96\xD0\x96", "_im_0.jp",
         a240 + "\xD0\x96\xD0\x96\xD0\x96_im_0.jp"},
        {"a cut inside a letter of three bytes", a240 + "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", "_im_10.jpg",
         a240 + "\xE6\x97\xA5_im_10.jpg"},
        {"a cut inside a letter of four bytes", a240 + "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E", "_im_0.pmt",
         a240 + "\xF0\x9D\x84\x9E_im_0.pmt"},
        {"an ending that takes all the room", "letter", std::string(255, 'e'), std::string(255, 'e')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pel::NameWithEnding(c.stem, c.ending), c.name);
        EXPECT_LE(pel::NameWithEnding(c.stem, c.ending).size(), pel::kLongestFileName);
    }
}

}  // namespace
