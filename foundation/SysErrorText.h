// Texts of system error codes for messages: the bare system text of a code,
// or a caller's prefix followed by the system text and the program title.
#pragma once

#include "foundation/StringA.h"

// out := the system text of code (empty when the system has none).
void AssignSystemMessage(StringA& out, u32 code);

// A message with the system's reason for it on a line of its own: text +
// "\n" + the system text of code without its closing line break; text
// alone when code is 0 or the system has no text for it.
StringA WithSystemReason(const char* text, u32 code);

class SysErrorText : public StringA {
public:
    // prefix + "\r\n" + the system text of code + "\r\n" + the program title.
    SysErrorText(u32 code, const char* prefix);
    // The same for GetLastError().
    explicit SysErrorText(const char* prefix);
    // With a negative extra, its system text and the title come first
    // ("\r\n" + text + "\r\n" + title), then those of GetLastError().
    SysErrorText(const char* prefix, i32 extra);

    u32 code;
    i32 extra;

private:
    void AppendSystemText(u32 c);
};
