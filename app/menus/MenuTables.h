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

#include <initializer_list>

#include "app/menus/MenuItemClasses.h"
#include "widgets/MenuTable.h"

class ControllerA;

// What the seven menus share: the context their items are built in (the
// table's graphics context, the tool bar's colours, the command device and
// the title that closes the table), and the step that ends every
// constructor.
class ToolBarMenuTable : public MenuTableA {
public:
    ~ToolBarMenuTable() override = default;

protected:
    ToolBarMenuTable(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                     IButtonTopMenuTableDestroyer* destroyer);
    // Appends the rows to the column in their order, fits the column and
    // the window to them, lets the menu set its items' flags and shows the
    // table. Called last in the concrete menu's constructor.
    void Present(std::initializer_list<Frame*> rows);
    // Sets the items' enabled and on states once, after the fit. controller
    // is the one behind the command device, null for another device (the
    // items then keep their first states).
    virtual void SetFlags(ControllerA* controller);

    const MenuItemContext itemContext;
};

class MenuTableAFile final : public ToolBarMenuTable {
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

private:
    void SetFlags(ControllerA* controller) override;
};

class MenuTableAEdit final : public ToolBarMenuTable {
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

private:
    void SetFlags(ControllerA* controller) override;
};

class MenuTableASound final : public ToolBarMenuTable {
public:
    MenuTableASound(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                    IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableASound() override = default;

    ButtonMenuItemA6St_DisEnAttdAtteOnAtton_SoundRecord record;
    ButtonMenuItemA2St_EnAtt_SoundGoToStart goToStart;
    ButtonMenuItemA2St_EnAtt_SoundStop stop;
    ButtonMenuItemA6St_DisEnAttdAtteOnAtton_SoundPlay play;
    ButtonMenuItemA2St_EnAtt_SoundGoToEnd goToEnd;

private:
    void SetFlags(ControllerA* controller) override;
};

class MenuTableADocument final : public ToolBarMenuTable {
public:
    MenuTableADocument(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                       IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableADocument() override = default;

    ButtonMenuItemA2St_EnAtt_DocumentParagraph paragraph;
};

// The first row is "Table Properties" when the caret stands on a table,
// else "Insert Table"; the other one is built but not shown. The column
// items stand side by side in the third row.
class MenuTableATable final : public ToolBarMenuTable {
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

private:
    void SetFlags(ControllerA* controller) override;
};

class MenuTableAImage final : public ToolBarMenuTable {
public:
    MenuTableAImage(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                    IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableAImage() override = default;

    ButtonMenuItemA2St_EnAtt_ImageInsert insertImage;
};

class MenuTableAHelp final : public ToolBarMenuTable {
public:
    MenuTableAHelp(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                   IButtonTopMenuTableDestroyer* destroyer);
    ~MenuTableAHelp() override = default;

    ButtonMenuItemA2St_EnAtt_HelpContents contents;
    ButtonMenuItemA2St_EnAtt_HelpPelmOnWeb onTheWeb;
    ButtonMenuItemA2St_EnAtt_HelpAboutPelm about;
};
