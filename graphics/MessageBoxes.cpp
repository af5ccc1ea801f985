/*
 * Thin wrappers over MessageBoxA and MessageBoxW. The plain helpers pass the program title or a
 * given caption with MB_OK, the code helpers append a hexadecimal code through WithHex, and the
 * question classes store the pressed button at construction.
 */
#include "graphics/MessageBoxes.h"

#include <cstdio>
#include <string>

#include "foundation/MainWindowHandle.h"
#include "foundation/ProcessObjects.h"

namespace {
// Task-modal, so the question also disables the thread's other top-level windows.
constexpr UINT kQuestion = MB_YESNOCANCEL | MB_TASKMODAL;

// The composed texts are built whole, however long the text is.
std::string WithHex(const char* prefix, u32 code) {
    char hex[16];
    // %x gives lower-case digits with no prefix or padding. Code 255 gives "ff", so
    // WithHex("err_", 255) is "err_ff", and 16 bytes hold any u32's eight digits.
    std::snprintf(hex, sizeof hex, "%x", code);
    // A null prefix counts as empty.
    return std::string(prefix ? prefix : "") + hex;
}
}  // namespace

void ShowMessage(const char* text) { MessageBoxA(mainWindowHandle, text, programTitle, MB_OK); }
void ShowMessageOwned(HWND owner, const char* text) { MessageBoxA(owner, text, programTitle, MB_OK); }
void ShowMessageCaption(const char* caption, const char* text) {
    MessageBoxA(mainWindowHandle, text, caption, MB_OK);
}
void ShowMessageOwnedCaption(HWND owner, const char* caption, const char* text) {
    MessageBoxA(owner, text, caption, MB_OK);
}

void ShowMessageWithCode(const char* text, u32 code) { ShowMessage(WithHex(text, code).c_str()); }

void ShowCodeCaption(u32 code, const char* text) { ShowMessageCaption(WithHex("err_", code).c_str(), text); }

int ShowMessageText(HWND owner, const MessageText& text, const char* caption, UINT type) {
    // Both the text and the caption go through MessageText's wide form for the W variant.
    return MessageBoxW(owner, text.Wide(), MessageText(caption).Wide(), type);
}

void ShowMessageOwned(HWND owner, const MessageText& text) { ShowMessageText(owner, text, programTitle, MB_OK); }

QuestionYesNoCancel::QuestionYesNoCancel(const char* text)
    : answer_(MessageBoxA(mainWindowHandle, text, programTitle, kQuestion)) {}

QuestionYesNoCancel::QuestionYesNoCancel(HWND owner, const char* text)
    : answer_(MessageBoxA(owner, text, programTitle, kQuestion)) {}

QuestionYesNo::QuestionYesNo(HWND owner, const char* text)
    : answer_(MessageBoxA(owner, text, programTitle, MB_YESNO | MB_TASKMODAL)) {}

QuestionYesNo::QuestionYesNo(HWND owner, const MessageText& text)
    : answer_(ShowMessageText(owner, text, programTitle, MB_YESNO | MB_TASKMODAL)) {}
