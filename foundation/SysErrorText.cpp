/*
 * Builds message texts from system error codes. AssignSystemMessage asks the system for a code's
 * text. WithSystemReason puts a reason on its own line under a text. The SysErrorText constructors
 * start from a prefix and add code text and program title through AppendSystemText.
 */
#include "foundation/SysErrorText.h"

#include "foundation/ProcessObjects.h"
#include "platform/core/SystemMessages.h"
#include "win/kernel.h"

void AssignSystemMessage(StringA& out, u32 code) {
    char* text = nullptr;
    // Inserts are never expanded: a text with insert marks and no arguments
    // would otherwise read arguments that are not there.
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in text, so it is
    // freed with LocalFree once copied; a failed call or a null text leaves out empty.
    if (FormatMessageA(flags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text),
                       0, nullptr) &&
        text) {
        out.Assign(text);
        LocalFree(text);
    } else {
        out.Assign("");
    }
}

StringA WithSystemReason(const char* text, u32 code) {
    StringA message(text ? text : "", 0);
    if (code == 0)
        return message;
    const std::string reason = pel::SystemReason(code);
    if (!reason.empty()) {
        message.Append("\n");
        message.Append(reason.c_str());
    }
    return message;
}

SysErrorText::SysErrorText(u32 c, const char* prefix) : StringA(prefix, 0), code(c), extra(0) {
    AppendSystemText(code);
}

SysErrorText::SysErrorText(const char* prefix) : SysErrorText(GetLastError(), prefix) {}

SysErrorText::SysErrorText(const char* prefix, i32 x) : StringA(prefix, 0), code(GetLastError()), extra(x) {
    // The negative extra is taken as an unsigned code (-5 becomes 0xFFFFFFFB), and its text comes
    // before that of GetLastError.
    if (extra < 0)
        AppendSystemText(static_cast<u32>(extra));
    AppendSystemText(code);
}

void SysErrorText::AppendSystemText(u32 c) {
    StringA text(u32{0});
    AssignSystemMessage(text, c);
    Append("\r\n");
    Append(text.Text());
    Append("\r\n");
    Append(programTitle);
}
