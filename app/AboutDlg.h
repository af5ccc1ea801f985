// The About box (dialog resource 18): the picture (bitmap 659), the product
// with its version, the maker's notice and address, and what the editor
// does. OK, Escape and the close box end it.
#pragma once

#include "win/user.h"

constexpr int kAboutDialogId = 18;
constexpr u16 kAboutPictureId = 659;
constexpr int kAboutProductId = 165;
constexpr int kAboutDescriptionId = 166;

// The texts of fields 165 and 166.
extern const char* const kAboutProduct;
extern const char* const kAboutDescription;

INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM w, LPARAM l);
// Runs the box modally over the owner.
void ShowAboutDialog(HINSTANCE instance, HWND owner);
