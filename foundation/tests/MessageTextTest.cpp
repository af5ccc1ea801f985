#include <gtest/gtest.h>

#include <string>

#include "foundation/MessageText.h"

namespace {

// A message's own words are text of the code page, byte by byte; a name is
// the file system's UTF-8 and keeps every letter, in any script and beyond
// the basic plane, in the Unicode text and in its UTF-8.
TEST(MessageText, WordsAreTheCodePagesTextAndNamesKeepEveryLetter) {
    const struct {
        const char* name;
        std::u16string wide;
    } names[] = {
        {"Grüße", u"Grüße"},
        {"Привет", u"Привет"},
        {"Ελληνικά 日本語", u"Ελληνικά 日本語"},
        {"Noten 𝄞.pmt", u"Noten \U0001D11E.pmt"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        MessageText text("Datei \xAB");  // the code page's guillemet
        text.Name(n.name).Words(" \xBB fehlt.");
        EXPECT_EQ(std::u16string(text.Wide()), u"Datei «" + n.wide + u" » fehlt.");
        EXPECT_EQ(text.Utf8(), std::string("Datei «") + n.name + " » fehlt.");
        EXPECT_FALSE(text.IsEmpty());
    }
    EXPECT_TRUE(MessageText().IsEmpty());
    EXPECT_TRUE(MessageText("").Name("").IsEmpty());
    EXPECT_EQ(MessageText().Utf8(), "");
}

}  // namespace
