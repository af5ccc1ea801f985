// One class per menu item, named after its family and its command. A class
// adds nothing to its family but its name: the menu that builds it hands it
// its label, shortcut text, icon, command code and the title it closes.
#pragma once

#include "widgets/MenuItems.h"

// Each use declares a final class named Family_Command, such as ButtonMenuItemA2St_EnAtt_FileNew,
// which is the type name MenuTables.h gives its items. The using-declaration takes over every
// constructor of Family, so the class is built with the same arguments as its family. Marking the
// defaulted destructor override compiles only while Family's destructor is virtual. Final stops
// any further derivation. The macro is undefined at the end of the file, so files that include
// this header cannot use it.
#define PELMARET_MENU_ITEM(Family, Command)                \
    class Family##_##Command final : public Family {       \
    public:                                                \
        using Family::Family;                              \
        ~Family##_##Command() override = default;          \
    };

// File.
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FileNew)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FileOpen)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FileOpenPlus)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, FileSave)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FileSaveAs)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FileExportHTML)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FilePrint)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FileSendEmail)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FileExit)

// Edit.
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, EditUndo)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, EditRedo)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, EditCut)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, EditCopy)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, EditPast)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, EditDelete)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, FindRepl)

// Sound.
PELMARET_MENU_ITEM(ButtonMenuItemA6St_DisEnAttdAtteOnAtton, SoundRecord)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, SoundGoToStart)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, SoundStop)
PELMARET_MENU_ITEM(ButtonMenuItemA6St_DisEnAttdAtteOnAtton, SoundPlay)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, SoundGoToEnd)

// Document.
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, DocumentParagraph)

// Table.
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, TableTableInsert)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, TableInsertLeftCol)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, TableInsertRightCol)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, TableInsertRowAbove)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, TableInsertRowBelow)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, TableDeleteCol)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, TableDeleteRow)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, combineSubtable)
PELMARET_MENU_ITEM(ButtonMenuItemA4St_DisEnAttdAtte, tableSplitCell)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, TableTableProperties)

// Image.
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, ImageInsert)

// Help.
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, HelpContents)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, HelpPelmOnWeb)
PELMARET_MENU_ITEM(ButtonMenuItemA2St_EnAtt, HelpAboutPelm)

#undef PELMARET_MENU_ITEM
