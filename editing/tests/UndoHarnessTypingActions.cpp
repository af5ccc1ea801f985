// The harness's typing actions: letters, blanks, tabs and Enter at the caret
// or at a random place, characters with a pending tool-bar style, and runs
// of letters typed one after another.
#include "UndoHarness.h"
#include "editing/CommandPutUChar.h"
#include "editing/CommandPutaParagr.h"

namespace {

// The caret where it stands (typing goes on) or at a random place.
u32 TypingPlace(UndoHarness& h) {
    if (h.Chance(50) && h.Model().caret.IsSeated())
        return h.Model().caret.Ordinal();
    return h.PlaceCaretAtRandom();
}

// A byte as typed: mostly letters, sometimes a character of the upper half
// of the code page.
u8 RandomByte(UndoHarness& h) {
    static const u8 upper[] = {0xE9, 0xFC, 0xDF, 0xC7, 0xA9};
    return h.Chance(10) ? upper[h.Uniform(sizeof upper)] : u8(h.RandomLetter());
}

bool TypeThrough(UndoHarness& h, u8 byte) {
    TypingPlace(h);
    h.Model().TypeCharacter(byte);
    return true;
}

// A tool-bar style chosen without a selection, then one character.
bool TypeWithPendingStyle(UndoHarness& h, u8 byte) {
    TypingPlace(h);
    FakeToolBarValues& bar = h.Context().toolBar;
    bar.bold = u8(h.Uniform(2));
    bar.italic = u8(h.Uniform(2));
    bar.fontHeight = h.Chance(50) ? 12 : 16;
    h.Model().pendingStyle = 1;
    h.Model().TypeCharacter(byte);
    return true;
}

const HarnessActionRegistrar typing{
    {"type a letter", 10, [](UndoHarness& h) { return TypeThrough(h, RandomByte(h)); }},
    {"type a blank", 4, [](UndoHarness& h) { return TypeThrough(h, ' '); }},
    {"type a tab", 2, [](UndoHarness& h) { return TypeThrough(h, '\t'); }},
    {"type a letter directly", 2,
     [](UndoHarness& h) {
         const u32 at = TypingPlace(h);
         h.Execute(new CommandPutUChar(h.RandomLetter(), at));
         return true;
     }},
    {"type in a pending style", 3,
     [](UndoHarness& h) {
         const u32 kind = h.Uniform(6);
         return TypeWithPendingStyle(h, kind == 0 ? ' ' : kind == 1 ? '\t' : RandomByte(h));
     }},
    {"press Enter", 3,
     [](UndoHarness& h) {
         const u32 at = TypingPlace(h);
         h.Execute(new CommandPutaParagr(at));
         return true;
     }},
    {"type a word", 2,
     [](UndoHarness& h) {
         TypingPlace(h);
         for (u32 n = 2 + h.Uniform(5); n > 0; --n)
             h.Model().TypeCharacter(u8(h.RandomLetter()));
         return true;
     }},
};

}  // namespace
