// The editor's message boxes: the program title as the default caption, an
// OK button for messages, Yes/No/Cancel for its one kind of question. Every
// helper blocks until the user answers. A box without an owner given is
// owned by the main window.
#pragma once

#include "foundation/MessageText.h"
#include "win/user.h"

void ShowMessage(const char* text);
void ShowMessageOwned(HWND owner, const char* text);
void ShowMessageCaption(const char* caption, const char* text);
void ShowMessageOwnedCaption(HWND owner, const char* caption, const char* text);
// The text followed directly by the code in lower-case hexadecimal.
void ShowMessageWithCode(const char* text, u32 code);
// The text under the caption "err_" followed by the code in hexadecimal.
void ShowCodeCaption(u32 code, const char* text);
// A message that names files or folders, every name in its own letters,
// under a caption of the code page; the box's answer.
int ShowMessageText(HWND owner, const MessageText& text, const char* caption, UINT type);
void ShowMessageOwned(HWND owner, const MessageText& text);

class QuestionYesNoCancel {
public:
    explicit QuestionYesNoCancel(const char* text);
    QuestionYesNoCancel(HWND owner, const char* text);
    // IDYES, IDNO or IDCANCEL; 0 when the box could not be shown.
    i32 Answer() const { return answer_; }

private:
    i32 answer_;
};

// Yes and No, owned by the window given, captioned with the program title.
class QuestionYesNo {
public:
    QuestionYesNo(HWND owner, const char* text);
    QuestionYesNo(HWND owner, const MessageText& text);
    // IDYES or IDNO; 0 when the box could not be shown.
    i32 Answer() const { return answer_; }

private:
    i32 answer_;
};
