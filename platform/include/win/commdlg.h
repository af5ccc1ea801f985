// The common dialogs: choosing a file to open or a name to save under, and
// choosing a colour.
#pragma once

#include "win/types.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;        // pairs of description and pattern, ended by an empty string
    LPSTR lpstrCustomFilter;   // one pair kept for the user's own pattern
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        // 1-based; 0 selects the custom filter
    LPSTR lpstrFile;           // in: the initial name; out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;          // out: where the name starts in lpstrFile
    WORD nFileExtension;       // out: where the extension starts (0: none)
    LPCSTR lpstrDefExt;        // appended (with a ".") to a name without extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAMEA, *LPOPENFILENAMEA;

#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u

#define FNERR_BUFFERTOOSMALL 0x3003u
#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define CDERR_DIALOGFAILURE 0xFFFFu

BOOL GetOpenFileNameA(LPOPENFILENAMEA request);
BOOL GetSaveFileNameA(LPOPENFILENAMEA request);
typedef UINT_PTR (*LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagCHOOSECOLORA {
    DWORD lStructSize;         // sizeof(CHOOSECOLORA)
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;        // in (CC_RGBINIT): the colour selected at the start; out: the chosen one
    COLORREF* lpCustColors;    // 16 custom colours, shown and written back when the user changes them
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} CHOOSECOLORA, *LPCHOOSECOLORA;

#define CC_RGBINIT 0x00000001u
#define CC_FULLOPEN 0x00000002u

// TRUE when the user chose a colour (in rgbResult); FALSE when cancelled or
// when the request is malformed (see CommDlgExtendedError).
BOOL ChooseColorA(LPCHOOSECOLORA request);

// Why the last dialog returned FALSE: 0 when the user cancelled.
DWORD CommDlgExtendedError();
