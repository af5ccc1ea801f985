// The command controllers: one small object per user command that a
// tool-bar button, a menu item or a dialog button fires. A widget's
// DevContr_Kick link points at the controller's IDev_Kick part, and the
// widget's indicators sit in the controller's device lists, so switching a
// command shows at once on every widget bound to it. A controller has no
// logic of its own: its command operation is abstract and implemented by
// the class that combines the controllers (the controller of the editor,
// the properties dialogs).
//
// Five shapes:
//  - plain: Kick runs the command;
//  - guarded: Kick runs it only while the command is enabled;
//  - transport toggle: guarded, with an on state that shows that recording
//    or playback runs (switched by the transport code, not by Kick);
//  - on/off: Kick toggles the on state, running the command's On or Off;
//  - the Undo/Redo pair: two guarded commands whose enabled states the undo
//    history switches.
//
// Each concrete controller names its command operation after the operation
// of the combining class that implements it, so that one class can combine
// many controllers without their operations meeting.
#pragma once

#include "widgets/CommandDevices.h"

// ---- the shapes

class ContrPlain : public IDev_Kick {
public:
    void Kick() override { Run(); }

protected:
    virtual void Run() = 0;
    ~ContrPlain() = default;
};

class ContrGuarded : public IDev_Kick, public Dev_DisEn_andIndsList {
public:
    // A disabled command ignores every Kick.
    void Kick() override {
        if (Dev_DisEn_andIndsList::state == 1)
            Run();
    }

protected:
    virtual void Run() = 0;
};

// A guarded command with an on state besides.
class ContrTransport : public ContrGuarded, public Dev_OffOn_andIndsList {};

class ContrOnOff : public IDev_Kick, public IDev_OffOn, public Dev_OffOn_andIndsList {
public:
    // On: off; otherwise on.
    void Kick() override {
        if (!IsOff())
            SwitchOff();
        else
            SwitchOn();
    }
    // The state and every indicator switched (each notified), then the
    // command's On / Off.
    void SwitchOn() override {
        SetOn();
        On();
    }
    void SwitchOff() override {
        SetOff();
        Off();
    }

protected:
    virtual void On() = 0;
    virtual void Off() = 0;
};

// ---- the concrete controllers
// Each binds its shape's Run (or On and Off) to the named operation.

#define PELMARET_PLAIN_CONTROLLER(Name, Operation) \
    class Name : public ContrPlain {               \
    public:                                        \
        virtual void Operation() = 0;              \
                                                   \
    protected:                                     \
        void Run() final { Operation(); }          \
        ~Name() = default;                         \
    }

#define PELMARET_GUARDED_CONTROLLER(Name, Operation) \
    class Name : public ContrGuarded {               \
    public:                                          \
        virtual void Operation() = 0;                \
                                                     \
    protected:                                       \
        void Run() final { Operation(); }            \
    }

// A guarded controller whose Kick runs its command whatever the enabled
// state: the state only shows on the widgets.
#define PELMARET_ALWAYS_KICKED_CONTROLLER(Name, Operation) \
    class Name : public ContrGuarded {                     \
    public:                                                \
        virtual void Operation() = 0;                      \
        void Kick() override { Run(); }                    \
                                                           \
    protected:                                             \
        void Run() final { Operation(); }                  \
    }

#define PELMARET_TRANSPORT_CONTROLLER(Name, Operation) \
    class Name : public ContrTransport {               \
    public:                                            \
        virtual void Operation() = 0;                  \
                                                       \
    protected:                                         \
        void Run() final { Operation(); }              \
    }

#define PELMARET_ON_OFF_CONTROLLER(Name, OnOperation, OffOperation) \
    class Name : public ContrOnOff {                                \
    public:                                                         \
        virtual void OnOperation() = 0;                             \
        virtual void OffOperation() = 0;                            \
                                                                    \
    protected:                                                      \
        void On() final { OnOperation(); }                          \
        void Off() final { OffOperation(); }                        \
    }

PELMARET_GUARDED_CONTROLLER(ContrUndo, Undo);
PELMARET_GUARDED_CONTROLLER(ContrRedo, Redo);
class ContrUndoRedo : public ContrUndo, public ContrRedo {};

PELMARET_GUARDED_CONTROLLER(ContrFileSave, FileSave);
PELMARET_GUARDED_CONTROLLER(ContrEditSelAll, SelectAll);
PELMARET_GUARDED_CONTROLLER(ContrEditCut, Cut);
PELMARET_GUARDED_CONTROLLER(ContrEditCopy, Copy);
PELMARET_GUARDED_CONTROLLER(ContrEditPast, Paste);
PELMARET_ON_OFF_CONTROLLER(ContrBold, BoldOn, BoldOff);
PELMARET_ON_OFF_CONTROLLER(ContrItalic, ItalicOn, ItalicOff);
PELMARET_ON_OFF_CONTROLLER(ContrUnderline, UnderlineOn, UnderlineOff);
PELMARET_TRANSPORT_CONTROLLER(ContrRecSt, RecordOrStop);
PELMARET_TRANSPORT_CONTROLLER(ContrPlSt, PlayOrStop);
PELMARET_PLAIN_CONTROLLER(ContrRew, GoToStart);
PELMARET_PLAIN_CONTROLLER(ContrStop, Stop);
PELMARET_PLAIN_CONTROLLER(ContrFF, GoToEnd);
PELMARET_PLAIN_CONTROLLER(ContrFileNew, FileNew);
PELMARET_PLAIN_CONTROLLER(ContrFileOpen, FileOpen);
PELMARET_PLAIN_CONTROLLER(ContrFileOpenPlus, FileOpenPlus);
PELMARET_PLAIN_CONTROLLER(ContrFileSaveAs, FileSaveAs);
PELMARET_PLAIN_CONTROLLER(ContrFileExportHTML, ExportHTML);
PELMARET_PLAIN_CONTROLLER(ContrFilePrint, FilePrint);
PELMARET_PLAIN_CONTROLLER(ContrFileSendEmail, FileSendEmail);
PELMARET_PLAIN_CONTROLLER(ContrFileExit, FileExit);
PELMARET_PLAIN_CONTROLLER(ContrEditDelete, Delete);
PELMARET_PLAIN_CONTROLLER(ContrEditBackspace, Backspace);
PELMARET_PLAIN_CONTROLLER(ContrColorTxt, ColorTxt);
PELMARET_PLAIN_CONTROLLER(ContrColorTxtBgnd, ColorTxtBgnd);
PELMARET_PLAIN_CONTROLLER(ContrTableTableInsert, TableInsert);
PELMARET_PLAIN_CONTROLLER(ContrTableInsertLeftCol, TableInsertLeftCol);
PELMARET_PLAIN_CONTROLLER(ContrTableInsertRightCol, TableInsertRightCol);
PELMARET_PLAIN_CONTROLLER(ContrTableInsertRowAbove, TableInsertRowAbove);
PELMARET_PLAIN_CONTROLLER(ContrTableInsertRowBelow, TableInsertRowBelow);
PELMARET_PLAIN_CONTROLLER(ContrTableInsertCells, TableInsertCells);
PELMARET_PLAIN_CONTROLLER(ContrTableDeleteTable, TableDeleteTable);
PELMARET_PLAIN_CONTROLLER(ContrTableDeleteCol, TableDeleteCol);
PELMARET_PLAIN_CONTROLLER(ContrTableDeleteRow, TableDeleteRow);
PELMARET_ALWAYS_KICKED_CONTROLLER(ContrTableCombineSubtable, TableCombineSubtable);
PELMARET_ALWAYS_KICKED_CONTROLLER(ContrTableSplitCell, TableSplitCell);
PELMARET_PLAIN_CONTROLLER(ContrTableTableProperties, TableProperties);
PELMARET_PLAIN_CONTROLLER(ContrHelpContents, HelpContents);
PELMARET_PLAIN_CONTROLLER(ContrHelpPelmOnWeb, HelpOnWeb);
PELMARET_PLAIN_CONTROLLER(ContrHelpAboutPelm, About);
PELMARET_PLAIN_CONTROLLER(ContrFindRepl, FindReplace);

// The properties dialogs' OK and Cancel buttons.
PELMARET_PLAIN_CONTROLLER(ContrButtonOK, OnOK);
PELMARET_PLAIN_CONTROLLER(ContrButtonCancel, OnCancel);

#undef PELMARET_PLAIN_CONTROLLER
#undef PELMARET_GUARDED_CONTROLLER
#undef PELMARET_ALWAYS_KICKED_CONTROLLER
#undef PELMARET_TRANSPORT_CONTROLLER
#undef PELMARET_ON_OFF_CONTROLLER
