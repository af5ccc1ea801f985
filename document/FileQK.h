// The document file object: the document content together with the file it
// belongs to, the outcome of the last open or save, and the status-bar
// display of the file name, the size and the play time. It reads and writes
// the document file (".pmt"): "QK", u16 version 3, the form byte 4 and the
// u32 content size, then the body (style tables, wave-format table, element
// records of every element between the opening frame tag and the closing
// frame end tag).
#pragma once

#include "document/DataQK.h"
#include "document/FileState.h"
#include "foundation/StringA.h"
#include "win/files.h"
#include "win/types.h"

class FileBinRd;
class IStatusBarServices;

class FileQK : public DataQK {
public:
    static constexpr u16 kVersion = 3;
    static constexpr u16 kOldVersion = 0x57;

    FileState state = Untitled;
    // The system's error when the last Open could not open its file, else 0.
    u32 openError = 0;
    HWND owner = nullptr;
    StringA name;
    IStatusBarServices* statusBar = nullptr;
    // The home folder; untitled documents are offered there and names inside
    // it are shown relative to it.
    StringA homeFolder;
    u32 headerContentSize = 0;
    FileBinRd* reader = nullptr;
    // The file under name as this document last read or wrote it; a save
    // under the name asks before it replaces a file that is no longer that
    // one. Not known (exists false) for an untitled document.
    pel::FileIdentity fileIdentity;

    // Builds the empty document (frame, paragraph, paragraph end, frame end).
    FileQK(HWND owner, IStatusBarServices* statusBar, const char* homeFolder);
    ~FileQK() override;

    // The first element; reports "FQKgpBF" when the chain is empty.
    BlQK* GetFirstElement();
    bool HasFile() const { return state == Loaded || state == OldFormat; }
    bool IsSavedUnder(const StringA& other) const { return state == Loaded && name.Equals(other.Text()); }

    void BuildEmptyDocument();
    // The shell a file is read into: a frame tag and its end.
    void AppendFramePair();
    void NewDocument();

    void ClearSizeDisplay();
    void RefreshTitle();
    void RefreshSizeDisplay();
    void OnSizeChanged() override;

    // Reads the file into the chain before its final frame end tag; the
    // outcome is in state. A ".pmt" file, and a file of any other name that
    // starts as a document, is read as a document; otherwise ".mp3" and
    // ".wav" are imported as sound and anything else as text (".pmw": a
    // document when it starts with "QK").
    void Open(const StringA& fileName);
    // Writes the document file to the path, safely: the file there is
    // either the old one or the complete new one, whatever happens. On
    // failure shows the message and answers false.
    bool Save(const StringA& path);
    // The same without any message: on failure *failure is the message's
    // text and *failureError, when given, the system's error behind it (0
    // for none). *written, when given, receives the identity of the new
    // file.
    bool WriteDocumentFile(const StringA& path, const char** failure, pel::FileIdentity* written = nullptr,
                           u32* failureError = nullptr);
    bool SaveCommand();
    // Asks for a name (a generated unused one for an untitled document) and
    // saves under it; the document takes the name only when saved.
    bool SaveAs();
    // The Export command: asks for the page's name (the document's name
    // without its extension, or the next generated name of the day for an
    // untitled document) and writes the page there. Name and state stay.
    bool ExportHtmlCommand();
    // Writes the document as an HTML page (the path cut at its last "." with
    // ".html" appended) and its pictures' side files; on failure shows one
    // message and answers false, leaving an earlier export as it was.
    bool WriteHtml(const StringA& path);
    // Shows "Error writing to the file"; false.
    static bool ReportWriteError();

    // A text file as one or more paragraphs before the final frame end tag;
    // an empty file gives one empty paragraph. Always true. With
    // readsInPieces, a large file (textPiecesFromBytes or more) arrives in
    // pieces (DataQK::ContinueArriving): the first screenfuls at once, the
    // size shown when it is whole.
    bool ImportText(IRdStream& s);
    bool readsInPieces = false;
    u64 textPiecesFromBytes = 256 * 1024;
    // An MP3 or WAV file: a paragraph with the file's name, one per tag,
    // then one of MP3 sound blocks. Loaded; Damaged when the file is not
    // sound or holds no MPEG audio frame, Unsupported for a WAVE file of
    // another format or a rate MPEG audio does not have; after a failure
    // the chain is as it was.
    FileState ImportSound(FileBinRd& file, const StringA& fileName);
    // The older format after its magic and version word: the three header
    // words, their check and, when it holds, the body. The state becomes
    // OldFormat, Damaged or OldFormatDamaged.
    void OpenOlderFormat(IRdStream& s);
    // What was read in is no file of this document: it is saved under a
    // name the user gives.
    void LeaveUntitled();
    // The older format's body after the header words a and b, as paragraphs
    // of LP48 blocks before the chain's last element. False, with state
    // Damaged and the chain unchanged, for an unknown sub-version or a bad
    // break list; a frame cut short sets OldFormatDamaged and keeps the
    // whole frames before it.
    bool LoadFormat1(u32 a, u32 b, IRdStream& s);

    // Steps; while a body is being read it pulls elements from the reader.
    bool Next(BlQK** element) override;

    // Reads the document header; Reading (with *contentSize set), Damaged,
    // NotDocument, OldFormat or NewerVersion.
    static FileState DetectHeader(IRdStream& s, u32* contentSize);
    // Whether the stream, read from its start, begins as a document file:
    // the version-3 header, or the older format's with its check holding.
    // Reads the header; where it stops is not said.
    static bool StartsAsDocument(IRdStream& s);
    // The same for the file at the path; false when it cannot be read.
    static bool HoldsDocument(const char* path);
    // The extension of a path ("" when the last path component has no "."),
    // the "." included.
    static const char* ExtensionOf(const char* path);
    // The size shown: style tables, content and header.
    u32 DisplayedSize() const;

protected:
    void OnArrived() override;

private:
    // The size and title shown after an import.
    void ShowImportedText();
    // Save under the document's own name or a new one, which the document
    // then refers to.
    bool SaveAsFileOfDocument(const StringA& path);
    // Whether a save may replace the file under name: true when it is still
    // the file this document read or wrote last, or gone; otherwise the
    // user is asked.
    bool MayReplaceFileUnderName();
    bool LoadNextElement();
    void OpenDocumentFile(const StringA& fileName);
};
