/*
 * Opens, imports, saves and names the document file, and keeps the status bar's name, size and
 * play time in step. Open chooses a route by extension and by the header DetectHeader reads. A
 * document goes to OpenDocumentFile, which reads the body into the shell before its final frame
 * end tag. The older format goes to OpenOlderFormat. Sound and text are imported and leave the
 * document untitled. The reader exists only during Open; while state is Reading, Next pulls
 * further elements from it. Every save goes through WriteDocumentFile, with Save, SaveCommand and
 * SaveAs adding messages, the check against fileIdentity, and naming.
 */
#include "document/FileQK.h"

#include <strings.h>

#include <string>

#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/DefaultStyles.h"
#include "document/FileDialogs.h"
#include "document/IStatusBarServices.h"
#include "document/OlderFormat.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "foundation/FileStreams.h"
#include "foundation/Requirement.h"
#include "foundation/SysErrorText.h"
#include "foundation/UniqueDateName.h"
#include "graphics/MessageBoxes.h"
#include "win/errors.h"

namespace {

const char kMessageCaption[] = "Pelmaret message";
// Generated names show 10 bits of the day's counter: after that many taken
// names the offer is the last one tried.
constexpr int kMaxGeneratedNames = 1024;

}  // namespace

// A null home leaves homeFolder empty, so RefreshTitle shows names whole; the status bar is
// blanked before the empty chain is built.
FileQK::FileQK(HWND ownerWindow, IStatusBarServices* bar, const char* home)
    : owner(ownerWindow), name(""), statusBar(bar), homeFolder(home ? home : "") {
    ClearSizeDisplay();
    RefreshTitle();
    BuildEmptyDocument();
}

// reader is null outside Open, so this usually deletes nothing.
FileQK::~FileQK() { delete reader; }

BlQK* FileQK::GetFirstElement() {
    Requirement(first != nullptr, "FQKgpBF");
    return first;
}

// Without default styles the paragraph takes style index 0; UpdateChainPositions then numbers the
// four new elements from first.
void FileQK::BuildEmptyDocument() {
    Append(new BlQKTagFrame);
    Append(new BlQKTagParagr(defaultStyles ? defaultStyles->styleRef.index : u16(0)));
    Append(new BlQKTagParagrEnd);
    Append(new BlQKTagFrameEnd);
    if (first) first->UpdateChainPositions();
}

void FileQK::AppendFramePair() {
    Append(new BlQKTagFrame);
    Append(new BlQKTagFrameEnd);
    if (first) first->UpdateChainPositions();
}

// Clearing fileIdentity (exists false) makes the next save under a name skip
// MayReplaceFileUnderName's question.
void FileQK::NewDocument() {
    Clear();
    name.Assign("");
    fileIdentity = pel::FileIdentity{};
    ClearSizeDisplay();
    RefreshTitle();
    BuildEmptyDocument();
}

void FileQK::ClearSizeDisplay() {
    if (statusBar) statusBar->ClearFigures();
}

// With homeFolder "/home/u/docs", the name "/home/u/docs/a.pmt" is shown as "a.pmt"; a name
// outside that folder is shown whole.
void FileQK::RefreshTitle() {
    if (!statusBar) return;
    StringA shown(name.Text());
    if (!homeFolder.IsEmpty()) {
        StringA prefix(homeFolder.Text());
        prefix.AppendChar('/');
        StringA rest("");
        if (rest.AssignAfterPrefix(name, prefix)) shown = rest;
    }
    statusBar->SetFileName(shown);
}

// Without global style tables they count as 0 bytes.
u32 FileQK::DisplayedSize() const {
    u32 tables = globalStyleTables ? globalStyleTables->SerializedSize() : 0;
    return tables + u32(Size()) + 8;
}

void FileQK::RefreshSizeDisplay() {
    if (statusBar) statusBar->SetSizeAndTimeThrottled(DisplayedSize(), u32(PlaySeconds()));
}

void FileQK::OnSizeChanged() { RefreshSizeDisplay(); }

// The last "." after the last separator wins, and the answer points into path: "a/b.tar.pmt" gives
// ".pmt", while "dir.v2/readme" gives the terminating "" because the "/" cancels the earlier dot.
const char* FileQK::ExtensionOf(const char* path) {
    const char* ext = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\') ext = nullptr;
        else if (*p == '.') ext = p;
    }
    return ext ? ext : path + __builtin_strlen(path);
}

// The version is little-endian. OldVersion (0x57) is tested before the newer-version test, since
// it is larger than kVersion and would otherwise read as NewerVersion; versions 0 to 2 are
// Damaged. Form 4 gives a 9-byte header: for example 'Q','K',3,0,4,0x10,0,0,0 has content size 16.
FileState FileQK::DetectHeader(IRdStream& s, u32* contentSize) {
    u8 magic[2];
    if (!s.Read(magic, 2)) return Damaged;
    if (magic[0] != 'Q' || magic[1] != 'K') return NotDocument;
    u8 v[2];
    if (!s.Read(v, 2)) return Damaged;
    u16 version = u16(v[0] | (v[1] << 8));
    if (version == kOldVersion) return OldFormat;
    if (version > kVersion) return NewerVersion;
    if (version < kVersion) return Damaged;
    u8 form = 0;
    if (!s.Read(&form, 1)) return Damaged;
    u8 b[4];
    if (form == 4) {
        if (!s.Read(b, 4)) return Damaged;
        *contentSize = u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
        return Reading;
    }
    // The 12-byte form: form is the size's low byte, 4 ignored bytes follow.
    if (!s.Read(b, 3)) return Damaged;
    *contentSize = u32(form) | u32(b[0]) << 8 | u32(b[1]) << 16 | u32(b[2]) << 24;
    if (!s.Read(b, 4)) return Damaged;
    return Reading;
}

// The reader must stand at the file's start; the chain must still end in the shell's frame end
// tag, before which the body is read.
void FileQK::OpenDocumentFile(const StringA& fileName) {
    FileState detected = DetectHeader(*reader, &headerContentSize);
    switch (detected) {
    case Reading: {
        Requirement(last && last->GetTypeCode() == BlQKType::kFrameEnd, "FQKoF0");
        BlQK* frameEnd = last;
        if (frameEnd && frameEnd->prev) frameEnd->prev->RecomputePosition();
        // Set before ReadBody so that Next pulls elements from the reader while the body is read.
        state = Reading;
        bool sawCell = false;
        if (!ReadBody(*reader, &sawCell)) {
            // A body that cannot be read leaves the document Damaged and the size display
            // untouched.
            state = Damaged;
            return;
        }
        // The body numbered itself; the frame end follows it.
        if (frameEnd) frameEnd->UpdateChainPositions();
        if (statusBar) statusBar->SetSizeAndTime(DisplayedSize(), u32(PlaySeconds()));
        state = Loaded;
        return;
    }
    case OldFormat:
        OpenOlderFormat(*reader);
        return;
    case NotDocument:
        state = Damaged;
        return;
    // Damaged and NewerVersion arrive here from the ".pmw" route of Open; state keeps that outcome
    // and "FQKlF0" is reported.
    default:
        state = detected;
        Requirement(false, "FQKlF0");
        (void)fileName;
        return;
    }
}

// An older-format header counts only when its header words pass ReadHeaderWords; the words
// themselves are discarded.
bool FileQK::StartsAsDocument(IRdStream& s) {
    u32 size = 0;
    switch (DetectHeader(s, &size)) {
    case Reading:
        return true;
    case OldFormat: {
        u32 a = 0, b = 0;
        return olderformat::ReadHeaderWords(s, &a, &b);
    }
    default:
        return false;
    }
}

bool FileQK::HoldsDocument(const char* path) {
    FileBinRd file(path, 1);
    return file.IsOpen() && StartsAsDocument(file);
}

// For example, "notes.txt" that starts with a version-3 header is read as a document. A ".pmw"
// with a newer header reaches OpenDocumentFile and ends NewerVersion. "song.mp3" without "QK" is
// imported as sound. Any other file without a document header becomes text.
void FileQK::Open(const StringA& fileName) {
    const char* ext = ExtensionOf(fileName.Text());
    const bool named = strcasecmp(ext, ".pmt") == 0;
    const bool sound = strcasecmp(ext, ".mp3") == 0 || strcasecmp(ext, ".wav") == 0;
    // ".pmw" may hold either a document or text: its header decides.
    const bool either = strcasecmp(ext, ".pmw") == 0;
    reader = new FileBinRd(fileName.Text(), 1);
    // The identity is taken only when the file opened is the document's own name, so a reopen of
    // the same file refreshes the replace check.
    if (reader->IsOpen() && name.Equals(fileName.Text())) {
        // The file this document now refers to, as it is read.
        fileIdentity = pel::IdentifyOpenFile(reader->file);
    }
    openError = reader->IsOpen() ? 0 : reader->OpenError();
    if (!reader->IsOpen()) {
        state = OpenFailureState(openError);
    } else if (named || StartsAsDocument(*reader)) {
        // A document under any name (renamed, received as ".txt", saved
        // without the extension) is read as the document it is.
        reader->SeekTo(0);
        OpenDocumentFile(fileName);
    } else {
        reader->SeekTo(0);
        u32 size = 0;
        const FileState detected = DetectHeader(*reader, &size);
        // Rewound again because DetectHeader read the header, and the imports read from the start.
        reader->SeekTo(0);
        if (either && detected != NotDocument) {
            OpenDocumentFile(fileName);  // a damaged or newer one, told as such
        } else if (sound && detected == NotDocument) {
            state = ImportSound(*reader, fileName);
            if (state == Loaded)
                LeaveUntitled();
        } else if (sound) {
            // "QK" without a readable document after it.
            state = detected == OldFormat ? Damaged : detected;
        } else {
            ImportText(*reader);
            state = Loaded;
            LeaveUntitled();
        }
    }
    // With reader null, LoadNextElement answers false, so Next pulls nothing more.
    delete reader;
    reader = nullptr;
}

// With the name empty, a later SaveCommand goes through SaveAs.
void FileQK::LeaveUntitled() {
    name.Assign("");
    RefreshTitle();
    if (statusBar) statusBar->Paint();
}

// The header is 9 bytes: 'Q','K', the version little-endian, form 4, and the content size
// little-endian; a Size() of 1000 (0x3E8) is written as E8 03 00 00.
bool FileQK::WriteDocumentFile(const StringA& path, const char** failure, pel::FileIdentity* written,
                               u32* failureError) {
    static const char kCreating[] = "Error creating the file";
    static const char kWriting[] = "Error writing to the file";
    // The system's error of the step that failed; none for a failure that
    // is not the system's.
    auto fail = [&](const char* what, u32 error) {
        *failure = what;
        if (failureError)
            *failureError = error;
        return false;
    };
    FileBinWr file(path.Text(), FileBinWr::SafeReplace);
    if (!file.IsOpen())
        return fail(kCreating, file.openError);
    // Cleared first so a step that fails without a system error, such as missing style tables,
    // reports 0 rather than a stale code.
    SetLastError(NO_ERROR);
    u8 header[9] = {'Q', 'K', kVersion & 0xFF, kVersion >> 8, 4};
    u32 size = u32(Size());
    for (int i = 0; i < 4; ++i) header[5 + i] = u8(size >> (8 * i));
    bool ok = file.Write(header, sizeof header) && globalStyleTables && globalStyleTables->Write(file) &&
              EnsureWaveFormatTable()->Write(file);
    if (!ok)
        return fail(kWriting, GetLastError());
    // Every element between the opening frame tag and the chain's closing
    // frame end tag; a frame end elsewhere is written like any element.
    BlQK* e = first;
    if (e && Next(&e)) {
        while (!(e == last && e->GetTypeCode() == BlQKType::kFrameEnd)) {
            if (!e->Write(&file))
                return fail("The save file error", GetLastError());
            if (!Next(&e)) break;
        }
    }
    // The file under path is replaced only here; any earlier failure returns before Commit.
    if (!file.Commit())
        return fail(kWriting, GetLastError());
    if (written)
        *written = file.Committed();
    return true;
}

bool FileQK::Save(const StringA& path) {
    const char* failure = nullptr;
    u32 error = 0;
    if (WriteDocumentFile(path, &failure, nullptr, &error))
        return true;
    ShowMessageCaption(kMessageCaption, WithSystemReason(failure, error).Text());
    return false;
}

bool FileQK::SaveAsFileOfDocument(const StringA& path) {
    const char* failure = nullptr;
    u32 error = 0;
    pel::FileIdentity written;
    if (!WriteDocumentFile(path, &failure, &written, &error)) {
        ShowMessageCaption(kMessageCaption, WithSystemReason(failure, error).Text());
        return false;
    }
    // Recorded so that the next SaveCommand's replace check recognises the file just written.
    fileIdentity = written;
    return true;
}

// An untitled document, or one whose file was never identified, is written without asking.
bool FileQK::MayReplaceFileUnderName() {
    if (!fileIdentity.exists)
        return true;
    const pel::FileIdentity now = pel::IdentifyFile(name.Text());
    // A file deleted meanwhile is simply written again.
    if (!now.exists || now == fileIdentity)
        return true;
    const MessageText question =
        MessageText().Name(name.Text()).Words(" was changed by another program since it was opened. Replace it?");
    return QuestionYesNo(owner, question).Answer() == IDYES;
}

bool FileQK::SaveCommand() {
    if (name.IsEmpty()) return SaveAs();
    if (!MayReplaceFileUnderName()) return false;
    if (state == OldFormat) {
        QuestionYesNoCancel question(
            "The current file is in the old Pelmaret 1 format.\nIt can be saved only in the new Pelmaret 2 "
            "format.\nIf you choose \"Yes\", the current file will be replaced with the file in the new "
            "format.\nTo read it you will need Pelmaret 2( this ) or above!\nIf you want to keep the old file, "
            "choose \"No\", and \"SaveAs\" under another name\nDo you want to save this file in the new format?");
        // state becomes Loaded only after a successful write, so a refusal or a failure asks again
        // at the next save.
        if (question.Answer() != IDYES) return false;
        if (!SaveAsFileOfDocument(name)) return false;
        state = Loaded;
        return true;
    }
    return SaveAsFileOfDocument(name);
}

bool FileQK::SaveAs() {
    // A named document is offered its own name; name and title change only after the write
    // succeeds.
    if (!name.IsEmpty()) {
        WinS::FileSaveAsName dialog(owner, name, homeFolder);
        if (!dialog.chosen || !SaveAsFileOfDocument(dialog)) return false;
        name.Assign(dialog.Text());
        RefreshTitle();
        return true;
    }
    StringA offered("", 32), candidate("", 300);
    // Each taken candidate saves the counter before MakeUniqueDateName makes the next name. After
    // 1024 tries the last name is offered even if it exists, and the dialog's overwrite prompt
    // then asks.
    for (int tries = 0;; ++tries) {
        MakeUniqueDateName(offered);
        candidate.Assign(homeFolder.Text()).AppendChar('/').Append(offered.Text()).Append(".pmt");
        if (!FileExists(candidate) || tries + 1 >= kMaxGeneratedNames) break;
        SaveUniqueNameCounter();
    }
    WinS::FileSaveAsName dialog(owner, offered, homeFolder);
    if (!dialog.chosen || !SaveAsFileOfDocument(dialog)) return false;
    // The counter is saved only when the person kept the offered name, compared without regard to
    // case.
    if (dialog.EqualsIgnoreCase(candidate)) SaveUniqueNameCounter();
    name.Assign(dialog.Text());
    RefreshTitle();
    return true;
}

bool FileQK::ImportText(IRdStream& s) {
    BlQK* end = last;
    BlQK* paragraph = new BlQKTagParagr(defaultStyles ? defaultStyles->styleRef.index : u16(0));
    // Both tags go before the final frame end tag, and positions are numbered only up to the
    // paragraph end, because the text is inserted already numbered.
    InsertBefore(paragraph, end);
    // The text goes between the paragraph tag and its end.
    BlQK* paragraphEnd = new BlQKTagParagrEnd;
    InsertBefore(paragraphEnd, end);
    first->UpdatePositionsUpTo(paragraph->next);
    // The text lands numbered; only the paragraph end and what follows it
    // are numbered after it.
    if (readsInPieces && reader && u64(reader->Size64()) >= textPiecesFromBytes) {
        // More than any view shows at once; the rest arrives in pieces.
        constexpr size_t kFirstPieceChars = 64 * 1024;
        InsertTextFileInPieces(s, paragraphEnd, kFirstPieceChars);
        // While the paragraph is still arriving, the size is shown later, by OnArrived.
        if (ArrivingParagraph()) return true;
    } else {
        InsertTextFileBefore(s, paragraphEnd);
    }
    paragraphEnd->UpdateChainPositions();
    ShowImportedText();
    return true;
}

void FileQK::ShowImportedText() {
    // The 8 bytes are added without the style tables that DisplayedSize counts.
    if (statusBar) statusBar->SetSizeAndTime(u32(Size()) + 8, u32(PlaySeconds()));
    RefreshTitle();
}

void FileQK::OnArrived() {
    ShowImportedText();
    if (statusBar) statusBar->Paint();
}

// Nothing is read without a reader, and a null element from ReadElement ends the body.
bool FileQK::LoadNextElement() {
    if (!reader) return false;
    BlQK* e = ReadElement(*reader);
    if (!e) return false;
    Append(e);
    if (statusBar) statusBar->SetSizeAndTime(DisplayedSize(), u32(PlaySeconds()));
    return true;
}

// While Reading, the chain is kept one element ahead of the caller. An element is loaded before
// stepping off last, and another after landing on last, so a caller sees last only at the body's
// real end.
bool FileQK::Next(BlQK** element) {
    if (state == Reading && *element == last && !LoadNextElement()) return false;
    if (!DataQK::Next(element)) return false;
    if (state == Reading && *element == last) LoadNextElement();
    return true;
}
