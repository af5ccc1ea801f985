// What a typed character becomes in the element chain: a blank one space, a
// tab four spaces, any other character a word of its own or a unit added
// to the word it is typed into.
#pragma once

#include "win/types.h"

class BlQK;
class DataQK;

namespace TypedElements {

constexpr WCHAR kBlank = 0x20;
constexpr WCHAR kTab = 0x09;
constexpr u32 kSpacesPerTab = 4;

inline bool MakesSpaces(u32 c) { return c == kBlank || c == kTab; }
bool IsWord(const BlQK* e);
// Inserts before `before` (null: at the end) the space, the four spaces or
// the one-unit word the character stands for; the first inserted element.
// Positions are left to the caller.
BlQK* InsertBefore(DataQK& document, u32 c, BlQK* before);

}  // namespace TypedElements
