// The backend-independent half of the clipboard and of drag and drop: data
// of other programs as data objects, the conversions of blocks to and from
// what travels across the display, this program's clipboard content, the
// registered drop targets, drags of other programs over this program's
// windows, and dropped files. The display backends call these.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/ole.h"
#include "win/shell.h"
#include "win/user.h"

namespace pel {

// The editor's own format: its number, not registered with the system, and
// the name it travels under across the display.
constexpr CLIPFORMAT kOwnClipFormat = 523;
constexpr const char* kOwnFormatTarget = "application/x-pelmaret-body";

// Data another program offers (its clipboard or the data of its drag). Its
// blocks are what this program's GetData hands out: format 523 as sent,
// CF_UNICODETEXT and CF_TEXT as text with one terminator.
class ForeignData {
public:
    virtual ~ForeignData() = default;
    // The formats that can be asked for, in the order offered.
    virtual std::vector<CLIPFORMAT> Formats() = 0;
    // The block of a format; false when it cannot be had (refused, or no
    // answer in time).
    virtual bool Fetch(CLIPFORMAT format, std::vector<u8>& block) = 0;
    // A list of files (paths), as a file manager drags them.
    virtual bool HasFiles() { return false; }
    virtual bool FetchFiles(std::vector<std::string>& paths) {
        (void)paths;
        return false;
    }
};

// Blocks held in memory: a test's stand-in for another program.
class BlockData : public ForeignData {
public:
    struct Block {
        CLIPFORMAT format;
        std::vector<u8> bytes;
    };
    BlockData() = default;
    explicit BlockData(std::vector<Block> blocks, std::vector<std::string> files = {})
        : blocks(std::move(blocks)), files(std::move(files)) {}
    std::vector<CLIPFORMAT> Formats() override;
    bool Fetch(CLIPFORMAT format, std::vector<u8>& block) override;
    bool HasFiles() override { return !files.empty(); }
    bool FetchFiles(std::vector<std::string>& paths) override {
        paths = files;
        return true;
    }

    std::vector<Block> blocks;
    std::vector<std::string> files;
};

// A data object over another program's data, with one reference: GetData
// fetches a block each time it is asked (TYMED_HGLOBAL, index -1, the
// receiver frees it); GetDataHere is not offered.
IDataObject* NewForeignDataObject(std::shared_ptr<ForeignData> data);

// ---- text across the display
// Text travels as UTF8_STRING (UTF-8) or STRING (ISO-8859-1).
enum class TextKind { Utf8, Latin1 };
// The CF_UNICODETEXT or CF_TEXT block of text received: converted, cut at
// its first NUL, one terminator added.
std::vector<u8> TextToBlock(CLIPFORMAT format, TextKind kind, const u8* bytes, size_t n);
// The text a CF_UNICODETEXT or CF_TEXT block holds (up to its terminator or
// its end) as text of the kind given, its CR LF line ends as LF.
std::string BlockToText(CLIPFORMAT format, TextKind kind, const u8* bytes, size_t n);
// Whether a data object of this program offers a format as an HGLOBAL.
bool Offers(IDataObject* data, CLIPFORMAT format);
// What a data object of this program sends for its own format (the block as
// it is) and for text (from CF_UNICODETEXT, else from CF_TEXT).
bool ExportOwnFormat(IDataObject* data, std::vector<u8>& out);
bool ExportText(IDataObject* data, TextKind kind, std::vector<u8>& out);
// The paths of a text/uri-list: file URIs only, percent escapes decoded.
std::vector<std::string> PathsOfUriList(const std::string& uriList);

// Whether OleInitialize has been called (and not undone).
bool OleStarted();

// ---- this program's clipboard
// This program's object, if it is on the clipboard, is released and the
// clipboard given up (OLE ends).
void GiveUpClipboard();
// The data object this program put on the clipboard (no reference), or
// null when the clipboard is another program's or empty.
IDataObject* ClipboardContent();
// Another program took the clipboard: this program's object is released.
void ClipboardLost();

// ---- drop targets of this program
// The target registered for a top-level window (no reference), or null.
IDropTarget* RegisteredDropTarget(HWND top);
// Registered, or WS_EX_ACCEPTFILES.
bool TakesDrops(HWND top);
// A window is being destroyed: its registration ends.
void ForgetDropTarget(HWND hwnd);
// This program's visible top-level window under a screen point, topmost
// first; null when none.
HWND OwnWindowAt(POINT screen);
// Runs a function on the GUI thread from the message loop, after the
// messages already queued (drags of other programs call into drop targets
// this way, as the message loop would).
void RunFromMessageLoop(std::function<void()> fn);

// ---- drags of this program over other programs
class OutgoingDrag {
public:
    virtual ~OutgoingDrag() = default;
    // What lies under the screen point: this program's top-level window
    // (*ours set, false), another program's window that takes drops (true),
    // or nothing (false, *ours null).
    virtual bool Locate(POINT screen, HWND* ours) = 0;
    // The pointer over the other program's window last located, with the
    // keys (MK_ flags) and the effects allowed: sends them on and answers
    // the effect that window takes as far as it has answered.
    virtual DWORD Over(POINT screen, DWORD keys, DWORD okEffects) = 0;
    // The effect it takes, after answers that came in since.
    virtual DWORD Effect() = 0;
    virtual void Leave() = 0;
    // Drops there; the effect it took (DROPEFFECT_NONE when it did not
    // answer in time).
    virtual DWORD Drop() = 0;
};

// ---- drags of other programs over this program's windows
// One drag over one top-level window. Files go to the window under the
// point that has WS_EX_ACCEPTFILES (WM_DROPFILES); any other data to the
// window's registered drop target.
class IncomingDrag {
public:
    IncomingDrag(HWND top, std::shared_ptr<ForeignData> data);
    ~IncomingDrag();
    IncomingDrag(const IncomingDrag&) = delete;
    IncomingDrag& operator=(const IncomingDrag&) = delete;

    // The effect the window takes at the screen point.
    DWORD Over(POINT screen, DWORD keys, DWORD okEffects);
    void Leave();
    // Drops; the effect taken (DROPEFFECT_NONE when nothing was).
    DWORD Drop(POINT screen, DWORD keys, DWORD okEffects);

private:
    bool FilesGoTo(POINT screen, HWND* window);

    HWND top_;
    std::shared_ptr<ForeignData> data_;
    IDataObject* object_ = nullptr;
    IDropTarget* entered_ = nullptr;  // with a reference
};

// A drop of files: its handle for WM_DROPFILES, freed by DragFinish.
HDROP NewFileDrop(const std::vector<std::string>& paths, POINT client, bool inClient);

}  // namespace pel
