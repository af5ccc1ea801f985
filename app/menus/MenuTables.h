// The seven drop-down menus of the tool bar's titles. Each is built when
// its title opens it, at the title's bottom-left corner (in the owner
// window's client coordinates), and deleted when the title closes it. The
// constructor builds the items in their order, lays them out to the widest
// row, sizes the popup to the column, sets the items' enabled and on states
// once from the controller's state at that moment, and shows the popup.
// An open menu does not follow later changes of those states.
//
// The items' labels and shortcut texts are display text only: what a key
// does is decided by the controller's key map.
#pragma once

#include "app/menus/MenuItemClasses.h"
#include "widgets/MenuTable.h"

class MenuTableAFile final : public MenuTableA {
public:
    MenuTableAFile(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                   IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableAFile() override = default;

    ButtonMenuItemA2St_EnAtt_FileNew fileNew;
    ButtonMenuItemA2St_EnAtt_FileOpen fileOpen;
    ButtonMenuItemA2St_EnAtt_FileOpenPlus fileOpenPlus;
    ButtonMenuItemA4St_DisEnAttdAtte_FileSave fileSave;
    ButtonMenuItemA2St_EnAtt_FileSaveAs fileSaveAs;
    ButtonMenuItemA2St_EnAtt_FileExportHTML fileExportHtml;
    ButtonMenuItemA2St_EnAtt_FilePrint filePrint;
    ButtonMenuItemA2St_EnAtt_FileSendEmail fileSendEmail;
    ButtonMenuItemA2St_EnAtt_FileExit fileExit;
};

class MenuTableAEdit final : public MenuTableA {
public:
    MenuTableAEdit(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                   IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableAEdit() override = default;

    ButtonMenuItemA4St_DisEnAttdAtte_EditUndo undo;
    ButtonMenuItemA4St_DisEnAttdAtte_EditRedo redo;
    ButtonMenuItemA4St_DisEnAttdAtte_EditCut cut;
    ButtonMenuItemA4St_DisEnAttdAtte_EditCopy copy;
    ButtonMenuItemA4St_DisEnAttdAtte_EditPast paste;
    ButtonMenuItemA2St_EnAtt_EditDelete erase;
    ButtonMenuItemA2St_EnAtt_FindRepl findReplace;
};

class MenuTableASound final : public MenuTableA {
public:
    MenuTableASound(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                    IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableASound() override = default;

    ButtonMenuItemA6St_DisEnAttdAtteOnAtton_SoundRecord record;
    ButtonMenuItemA2St_EnAtt_SoundGoToStart goToStart;
    ButtonMenuItemA2St_EnAtt_SoundStop stop;
    ButtonMenuItemA6St_DisEnAttdAtteOnAtton_SoundPlay play;
    ButtonMenuItemA2St_EnAtt_SoundGoToEnd goToEnd;
};

class MenuTableADocument final : public MenuTableA {
public:
    MenuTableADocument(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                       IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableADocument() override = default;

    ButtonMenuItemA2St_EnAtt_DocumentParagraph paragraph;
};

// The first row is "Table Properties" when the caret stands on a table,
// else "Insert Table"; the other one is built but not shown. The column
// items stand side by side in the third row.
class MenuTableATable final : public MenuTableA {
public:
    MenuTableATable(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                    IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableATable() override = default;

    ButtonMenuItemA2St_EnAtt_TableTableInsert tableInsert;
    ButtonMenuItemA4St_DisEnAttdAtte_TableInsertRowAbove insertRowAbove;
    ButtonMenuItemA4St_DisEnAttdAtte_TableInsertLeftCol insertLeftCol;
    ButtonMenuItemA4St_DisEnAttdAtte_TableInsertRightCol insertRightCol;
    ButtonMenuItemA_TwoButtons insertColumns;
    ButtonMenuItemA4St_DisEnAttdAtte_TableInsertRowBelow insertRowBelow;
    ButtonMenuItemA4St_DisEnAttdAtte_TableDeleteCol deleteCol;
    ButtonMenuItemA4St_DisEnAttdAtte_TableDeleteRow deleteRow;
    ButtonMenuItemA4St_DisEnAttdAtte_combineSubtable combine;
    ButtonMenuItemA4St_DisEnAttdAtte_tableSplitCell split;
    ButtonMenuItemA2St_EnAtt_TableTableProperties tableProperties;
};

class MenuTableAImage final : public MenuTableA {
public:
    MenuTableAImage(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                    IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableAImage() override = default;

    ButtonMenuItemA2St_EnAtt_ImageInsert insertImage;
};

class MenuTableAHelp final : public MenuTableA {
public:
    MenuTableAHelp(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                   IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableAHelp() override = default;

    ButtonMenuItemA2St_EnAtt_HelpContents contents;
    ButtonMenuItemA2St_EnAtt_HelpPelmOnWeb onTheWeb;
    ButtonMenuItemA2St_EnAtt_HelpAboutPelm about;
};
