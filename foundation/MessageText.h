// The text of a message that names files or folders, as a Unicode message
// box shows it: the message's own words, text of the ANSI code page, around
// the names as the file system spells them (UTF-8), every letter of a name
// kept in whatever script it is written.
#pragma once

#include <string>

class MessageText {
public:
    MessageText() = default;
    explicit MessageText(const char* words) { Words(words); }

    // Words of the message, text of the code page.
    MessageText& Words(const char* ansi);
    MessageText& Words(const std::string& ansi) { return Words(ansi.c_str()); }
    // A file or folder name, the file system's UTF-8 (a byte that is no
    // UTF-8 shows as the replacement character).
    MessageText& Name(const char* utf8);
    MessageText& Name(const std::string& utf8) { return Name(utf8.c_str()); }

    // The whole text in UTF-16, zero-terminated.
    const char16_t* Wide() const { return text_.c_str(); }
    // The whole text in UTF-8, as a terminal shows it.
    std::string Utf8() const;
    bool IsEmpty() const { return text_.empty(); }

private:
    std::u16string text_;
};
