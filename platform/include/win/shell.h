// The shell's opener: a document or a web address handed to the desktop's
// default program through xdg-open.
#pragma once

#include "win/types.h"

// ShellExecuteA's failures (results of 32 and below).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_DDEFAIL 29
#define SE_ERR_NOASSOC 31

// The verb "open" (or none) runs xdg-open with the file or address as its
// one argument (a name that starts with '-' is passed as "./name"), never
// through a shell; parameters and the folder are not used, nor the show
// command. Waits up to three seconds for xdg-open to answer. A result
// above 32 means it started; otherwise
// SE_ERR_NOASSOC when xdg-open is missing or finds no program for the file
// (or the verb is not "open", or parameters are given), SE_ERR_FNF when the
// file does not exist, SE_ERR_DDEFAIL when the program failed otherwise.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show);
