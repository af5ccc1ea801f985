// The Find/Replace dialog over a laid-out document in the headless display:
// a main window that records the keys it gets, a command context over the
// document that also checks documentLock is free whenever the transport is
// stopped, and helpers that press the dialog's buttons and read the chain.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "editing/FindReplaceDialog.h"

class LockProbingContext final : public TestCommandContext {
public:
    using TestCommandContext::TestCommandContext;
    // Records whether another thread could take documentLock at that moment.
    i32 StopTransport() override;
    bool lockFreeAtEveryStop = true;
};

class FindDialogTest : public EditFixture {
public:
    void SetUp() override;
    void TearDown() override;

    // The frame, one paragraph per text, the frame end; laid out with the
    // caret at the start.
    void Open(const std::vector<std::string>& paragraphs);
    // Lays out what the builder made (frame end added) under the probing
    // context, the caret at the start.
    void ShowDocument();
    LockProbingContext& Context() { return static_cast<LockProbingContext&>(*context); }
    // Drops the context (deleted as what it is) and every element, for a
    // new document.
    void Renew();

    // Runs the dialog with the action driving it once it is shown; input
    // the action leaves queued goes through the dialog's own loop. The
    // dialog's result.
    INT_PTR Run(const std::function<void(HWND dialog)>& action);
    // Clicks a button or the check box of the dialog and dispatches what
    // follows.
    static void Press(HWND dialog, int id);
    static void SetText(HWND dialog, int id, const std::string& text);
    static std::string TextOf(HWND dialog, int id);
    // The selected ordinals as "begin-end", "none" without a selection.
    std::string Selected();
    static std::string Range(u32 begin, u32 end) { return std::to_string(begin) + "-" + std::to_string(end); }
    // The ordinal of the n-th (0-based) occurrence of the text in the
    // chain's words, spaces and paragraph ends, found by walking the chain.
    u32 OrdinalOf(const std::u16string& text, int n = 0) const;
    // The chain between the frame tags: words as their text (UTF-8), "_" a space,
    // "[" and "]" a paragraph's tag and end, "{b}" a post of the bold test
    // face, "{p}" one of the plain face, "{?}" any other; separated by
    // blanks.
    std::string Chain() const;
    u32 DoneCount();

    static LRESULT MainProc(HWND h, UINT m, WPARAM w, LPARAM l);
    static inline std::vector<UINT> mainKeys;
    HWND mainWindow = nullptr;
};
