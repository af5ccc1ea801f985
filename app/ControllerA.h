// The one controller of the editor. Every user action ends in one of its
// operations: tool-bar buttons and menu items through its command
// controllers, drop-down menu items through the two-stage menu codes, keys
// through HandleKey, the context menu and dropped files through the main
// window. It runs every change of the document as an undoable command under
// documentLock, owns the player and the recorder and keeps the transport
// state, and switches the devices that the buttons and menu items show.
//
// It is the command context of every command and the view model's host.
// While it exists it is globalControllerA, globalController and
// globalCrutialActivity.
//
// The transport: idle, playing or recording (IViewModelHost's kIdle,
// kPlaying, kRecording). Playing and recording disable Undo and Redo and
// give them back as they were when they end. Stopping waits for the audio
// threads, which take documentLock to draw, so it never runs under the lock.
#pragma once

#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "app/CommandControllers.h"
#include "app/RadioControllers.h"
#include "audio/PauseDetector.h"
#include "document/FileDialogs.h"
#include "editing/ICommandContext.h"
#include "editing/UndoStack.h"
#include "widgets/ICrutialActivity.h"
#include "widgets/IDeviceCIn2Stages.h"
#include "widgets/Keyboard.h"

class DataQK;
class FileQK;
class FrameVertLTalInfInfWithMouse;
class IStatusBarServices;
class PlaybackEndWindow;
class PotentiometerLink;
class Scroll;
class ThreadWaveInDevice;
class ThreadWaveOutDevice;
class ViewList;
class Window;

// What the controller works on; the workbench owns all of it.
struct ControllerParts {
    // The main window: owner of the message boxes and dialogs, closed by
    // File Exit.
    Window* owner = nullptr;
    // The document (the document file object in the editor).
    DataQK* document = nullptr;
    Scroll* model = nullptr;
    // The views that Page Up/Down and Ctrl+Up/Down scroll.
    ViewList* views = nullptr;
    IStatusBarServices* statusBar = nullptr;
    // The root frame, repainted after a document has been opened.
    FrameVertLTalInfInfWithMouse* root = nullptr;
};

class ControllerA : public ICrutialActivity,
                    public IKBFocusable,
                    public ContrUndoRedo,
                    public ContrFileSave,
                    public ContrEditSelAll,
                    public ContrEditCut,
                    public ContrEditCopy,
                    public ContrEditPast,
                    public ContrBold,
                    public ContrItalic,
                    public ContrUnderline,
                    public ContrAlign4,
                    public ContrRecSt,
                    public ContrPlSt,
                    public ContrRew,
                    public ContrStop,
                    public ContrFF,
                    public IDeviceCIn2Stages,
                    public ContrFileNew,
                    public ContrFileOpen,
                    public ContrFileOpenPlus,
                    public ContrFileSaveAs,
                    public ContrFileExportHTML,
                    public ContrFilePrint,
                    public ContrFileSendEmail,
                    public ContrFileExit,
                    public ContrEditDelete,
                    public ContrEditBackspace,
                    public ContrColorTxt,
                    public ContrColorTxtBgnd,
                    public ContrTableTableInsert,
                    public ContrTableInsertLeftCol,
                    public ContrTableInsertRightCol,
                    public ContrTableInsertRowAbove,
                    public ContrTableInsertRowBelow,
                    public ContrTableInsertCells,
                    public ContrTableDeleteTable,
                    public ContrTableDeleteCol,
                    public ContrTableDeleteRow,
                    public ContrTableCombineSubtable,
                    public ContrTableSplitCell,
                    public ContrTableTableProperties,
                    public ContrHelpContents,
                    public ContrHelpPelmOnWeb,
                    public ContrHelpAboutPelm,
                    public ContrFindRepl,
                    public ICommandContext {
public:
    // Every device disabled and off, no alignment selected, the undo history
    // empty; Record enabled; idle. The controller becomes the model's host.
    explicit ControllerA(const ControllerParts& parts);
    // Stops what still plays or records, then lets go of everything.
    ~ControllerA() override;
    ControllerA(const ControllerA&) = delete;
    ControllerA& operator=(const ControllerA&) = delete;

    // ---- the operations table (in slot order)
    bool IsCrucialActivity() override;
    void FileNew() override;
    void FileOpen() override;
    void FileOpenPlus() override;
    void FileSave() override;
    void FileSaveAs() override;
    void ExportHTML() override;
    void FilePrint() override;
    void FileSendEmail() override;
    // Asks the main window to close; its close path does the rest.
    void FileExit() override;
    void FindReplace() override;
    void Backspace() override;
    void ColorTxt() override;
    void ColorTxtBgnd() override;
    void BoldOn() override;
    void BoldOff() override;
    void ItalicOn() override;
    void ItalicOff() override;
    void UnderlineOn() override;
    void UnderlineOff() override;
    // The paragraph alignment chosen (GetSelected) goes to the selection.
    virtual void AlignmentChanged();
    void TableInsert() override;
    void TableInsertLeftCol() override;
    void TableInsertRightCol() override;
    void TableInsertRowAbove() override;
    void TableInsertRowBelow() override;
    // Insert cells and Delete table are reachable but do nothing.
    void TableInsertCells() override {}
    void TableDeleteTable() override {}
    void TableDeleteCol() override;
    void TableDeleteRow() override;
    void TableCombineSubtable() override;
    void TableSplitCell() override;
    void TableProperties() override;
    void HelpContents() override;
    void HelpOnWeb() override;
    void About() override;
    // Recording: stop it; playing: stop playback; idle: start recording.
    void RecordOrStop() override;
    // Playing: stop it; recording: stop the recording; idle: start playback.
    void PlayOrStop() override;
    // Stores the code as the pending menu code (a newer code replaces an
    // older one).
    void StageMenuCommand(u32 code) override;
    // Takes the pending code, sets it to 0, then runs its operation.
    void RunPendingMenuCommand() override;
    // WM_CHAR and WM_KEYDOWN; the modifiers are read when the key is handled.
    void HandleKey(const WinMsg& msg) override;
    void OnFocusGained() override {}
    void OnFocusLost() override {}
    // Stop the transport, then undo / redo under documentLock, whatever the
    // Undo and Redo devices show.
    void Undo() override;
    void Redo() override;
    // The view model's clipboard operations: the whole document selected,
    // the selection cut (deleted as one step only once the clipboard took
    // it) or copied, and the clipboard's content pasted at the caret as one
    // step.
    void SelectAll() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void GoToStart() override;
    void Stop() override;
    void GoToEnd() override;

    // ---- reached only through menu codes
    virtual void ParagraphProperties();
    virtual void FontFamilyChosen();
    virtual void FontHeightChosen();
    // The sound format list has no effect.
    virtual void SoundFormatChosen() {}
    virtual void SoundZoomHorizChosen();
    virtual void SoundZoomVertChosen();
    virtual void TextColourChosen();
    virtual void TextBgndColourChosen();
    virtual void InsertImageDialog();
    // The zoom chosen on the tool bar changed.
    virtual void DisplaySizeChanged();

    // ---- typing and the caret
    // Playing or recording: the transport stops and the character is
    // dropped. Idle: the character is typed at the caret; a byte of the
    // ANSI code page, or above 0xFF a character the code page lacks (a
    // code point; one beyond the basic plane is typed as one step).
    virtual void TypeCharacter(u32 character);
    virtual void NewParagraph();
    // The transport-aware caret step: playback stops, a recording stops
    // for good, the caret moves, and playback that ran goes on from the
    // caret's new place.
    void StepCaret(const std::function<void()>& move);
    virtual void MoveCaretVertically(i32 lines);
    virtual void MoveCaretToLineStart();
    virtual void MoveCaretToLineEnd();
    virtual void MoveCaretBy(i32 positions);

    // ---- the transport
    i32 TransportState() override { return transportState; }
    // Recording: stops it (the recording goes in), answers kRecording;
    // playing: stops it, answers kPlaying; idle: answers kIdle. Reports
    // "CAStTr" when called under documentLock.
    i32 StopTransport() override;
    // kRecording: starts recording; kPlaying: starts playback; else nothing.
    void ResumeTransport(i32 state);
    // From the caret; stays idle without a device, with nothing to play or
    // when the device fails to open.
    void StartPlayback() override;
    // The same for a playback nobody asked for (the document named at
    // start-up): it starts only when there is sound to play, so that a
    // text or a picture asks nothing of the sound card.
    void PlaySoundIfAny();
    void StartRecording();
    void StopPlayback() override;
    void StopRecording() override;
    // Undo and Redo off for the transport, remembering which were on; and
    // back on as they were.
    void DisableUndoRedo();
    void RestoreUndoRedo();
    // The player's notice that playback ended by itself: the transport
    // goes idle as Stop makes it. A notice of an earlier player is ignored.
    void OnPlaybackEnded(WPARAM tag);
    // The sliders lent to every recorder and player (the tool bar's; null:
    // none).
    void SetVolumeControls(PotentiometerLink* recordingLevel, PotentiometerLink* volume);

    // ---- work in pieces between the messages (the workbench runs it)
    // On: large documents are read and laid out in pieces (LaysOutInPieces)
    // and a playback asked for meanwhile starts once they are whole.
    void SetWorkInPieces(bool on) { workInPieces = on; }
    bool LaysOutInPieces() override { return workInPieces; }
    void LayoutPiecesPending() override;
    // Whether a playback waits for the document to be read and laid out.
    bool PlaybackWaiting() const { return playbackWaiting; }
    // The document read and laid out whole, then a playback that waited
    // for it started.
    void FinishPendingWork();

    // ---- the command context
    DataQK* GetDocument() override { return document; }
    // The document file object, null when the document is not one.
    FileQK* GetFile() const;
    Scroll* GetViewModel() override { return model; }
    UndoStack* GetUndoStack() override { return &undoStack; }
    Dev_DisEn_andIndsList* UndoDevice() override { return static_cast<ContrUndo*>(this); }
    Dev_DisEn_andIndsList* RedoDevice() override { return static_cast<ContrRedo*>(this); }
    Dev_DisEn_andIndsList* SaveDevice() override { return static_cast<ContrFileSave*>(this); }
    Dev_DisEn_andIndsList* CutDevice() override { return static_cast<ContrEditCut*>(this); }
    Dev_DisEn_andIndsList* CopyDevice() override { return static_cast<ContrEditCopy*>(this); }
    Dev_DisEn_andIndsList* PlayDevice() { return static_cast<ContrPlSt*>(this); }
    Dev_DisEn_andIndsList* RecordDevice() { return static_cast<ContrRecSt*>(this); }
    Dev_OffOn_andIndsList* PlayingDevice() { return static_cast<ContrPlSt*>(this); }
    Dev_OffOn_andIndsList* RecordingDevice() { return static_cast<ContrRecSt*>(this); }
    // The document's content size and whole seconds of play time.
    void UpdateStatusBar() override;
    // The alignment group: false until one of its members was kicked, else
    // its choice (0 left, 1 centre, 2 right, 3 justify).
    bool ChosenParagraphAlignment(u8* alignment) override;

    // ---- queries and the rest
    bool CaretInTableCell();
    bool CaretCellIsCombined();
    bool SelectionIsCellBlock();
    // Disables Undo and Redo and enables Play, for the first document shown.
    void ResetDeviceStates();
    // The message for a document file object's read status; systemError is
    // the error of the failed open (its reason is told for a file that may
    // not be read).
    void ShowReadError(i32 readStatus, u32 systemError = 0);

    i32 PendingMenuCode() const { return pendingMenuCode; }
    bool WorkPending() const;
    ThreadWaveOutDevice* Player() const { return player; }
    // Grows with every start of playback: names the player started last.
    WPARAM PlayerSerial() const { return playerSerial; }
    ThreadWaveInDevice* Recorder() const { return recorder; }

protected:
    void OnAlignmentChanged() override { AlignmentChanged(); }

private:
    // StartPlayback, or PlaySoundIfAny with onlyWithSound.
    void BeginPlayback(bool onlyWithSound);
    // Runs the operation of a menu code; false for a code that has none.
    bool RunMenuCode(i32 code);
    void OnCharacter(u32 character);
    void OnKeyDown(u32 key);
    // A command this version of the editor does not have yet: the user is
    // told so in a message box over the main window, named as the menus
    // name it.
    void NotAvailable(const char* command);
    // Stops the transport, then runs a formatting operation of the view
    // model.
    void Format(void (Scroll::*operation)());
    // Columns and rows around the caret's cell, as one command.
    void InsertColumnsAndRows(u16 left, u16 right, u16 above, u16 below);

    // ---- the services outside the editor
    HWND OwnerHandle() const;
    // A message box over the main window.
    void ShowServiceMessage(const std::string& text);
    // The file to mail: the document's own when it is saved and not
    // modified, else a copy in the private temporary folder; empty, having
    // said why, when there is none.
    std::string MailAttachment();
    // The help document "help.pmt" in the installation folder; empty when
    // the folder is not known.
    static std::string HelpDocumentPath();

    i32 transportState = kIdle;
    bool workInPieces = false;
    bool playbackWaiting = false;
    // The waiting playback is PlaySoundIfAny's.
    bool waitingPlaybackNeedsSound = false;
    Window* owner;
    DataQK* document;
    Scroll* model;
    ViewList* views;
    IStatusBarServices* statusBar;
    FrameVertLTalInfInfWithMouse* root;
    UndoStack undoStack;
    i32 pendingMenuCode = 0;
    // The first half of a surrogate pair, waiting for its second WM_CHAR.
    u32 pendingHighSurrogate = 0;
    u8 undoWasEnabled = 0;
    u8 redoWasEnabled = 0;
    ThreadWaveOutDevice* player = nullptr;
    ThreadWaveInDevice* recorder = nullptr;
    // Tells each player's notice apart from an earlier player's.
    WPARAM playerSerial = 0;
    PotentiometerLink* recordingLevel = nullptr;
    PotentiometerLink* volume = nullptr;
    PauseDetector pauseDetector;
    std::unique_ptr<PlaybackEndWindow> notices;
    // Set while a stopped recording is being taken into the document.
    bool endingRecording = false;

    // ---- the file commands (ControllerFiles.cpp)
public:
    // AskSaveChanges' answers.
    static constexpr i32 kSavedOrUnchanged = 0;
    static constexpr i32 kNotSaved = 1;
    static constexpr i32 kCancelled = 2;

    // "Save changes?" when the document differs from its saved file: No
    // answers kNotSaved (the caller goes on and drops the changes); Yes
    // saves (Save As for an untitled document) and answers kSavedOrUnchanged,
    // or kCancelled when the save failed or its dialog was cancelled;
    // Cancel answers kCancelled. Callers abandon their command on
    // kCancelled. Asks nothing of an unchanged document.
    i32 AskSaveChanges();
    // Runs the open-document dialog and opens the chosen file, replacing
    // the document or inserting into it. A picture chosen there is inserted
    // at the caret, and the dialog goes on proposing the last document.
    void OpenDocumentDialog(bool insert);
    // Opens the file: one that does not start as a document and whose
    // extension is a picture's (".bmp", ".jpg", ".jpeg", ".gif", ".png",
    // ".ico", ".wmf", any case) is inserted at the caret (false); anything
    // else is read as a document (true; a document file names it, whatever
    // its own name, an imported one leaves it untitled), replacing the
    // current one with an empty history, or, inserting, added before the
    // document's final frame end with the history kept. A document that
    // cannot be read is reported; replacing, an empty untitled document is
    // left, while a failed insert leaves the document as it was. The
    // transport stops first; with play, playback then starts at the caret.
    bool OpenFile(const StringA& path, bool insert, bool play);
    // Save, Save As and the HTML export with their results; a save marks
    // the history saved.
    bool SaveDocument();
    bool SaveDocumentAs();
    bool ExportDocumentHtml();
    // The extensions inserted as pictures; any case.
    static bool IsPictureExtension(const char* extension);
    WinS::FileOpenName& DocumentDialog() { return openDocumentDialog; }
    WinS::ImageOpenName& PictureDialog() { return openPictureDialog; }

private:
    // A picture file's bytes; the read status's message when it cannot be
    // read.
    bool ReadPictureFile(const StringA& path, std::vector<u8>& bytes);
    // The picture inserted at the caret as one command.
    void InsertPicture(const std::vector<u8>& bytes, const char* extension);
    // The first view scrolled to the caret of a document just shown.
    void ShowDocumentTop();
    // The preferences' home folder (empty without preferences).
    static StringA HomeFolder();

    // The open dialogs keep their last path; they start in the home folder.
    WinS::FileOpenName openDocumentDialog{OwnerHandle(), HomeFolder()};
    WinS::ImageOpenName openPictureDialog{OwnerHandle(), HomeFolder()};
};

// The controller while it exists; null before and after.
extern ControllerA* globalControllerA;
