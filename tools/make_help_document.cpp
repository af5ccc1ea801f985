// make_help_document: writes the editor's help document, a voice document
// built with the editor's own document code: what the editor does, a short
// recording to listen to (speech coded with the editor's speech codec) and
// a table of its keys.
//
//   make_help_document speech.raw help.pmt
//
// The speech is signed 16-bit little-endian mono at 8000 Hz. The document
// is saved the way the editor saves one, so a failure leaves an earlier
// file as it was. Exit code 0 when written, 1 on a failure, 2 for a wrong
// call.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/CodecSet.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_LP48.h"
#include "document/CharStyleIndex.h"
#include "document/DefaultStyles.h"
#include "document/DocumentFileObjects.h"
#include "document/FileQK.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "graphics/GrCont.h"

namespace {

// One row of the key table. KeyTable puts keys in the first column in the heading style and action
// in the second column in the body style.
struct Key {
    const char* keys;
    const char* action;
};

// The editor's keys, as its key tables handle them.
const Key kKeys[] = {
    {"F1", "This help."},
    {"F8", "Record at the caret, or stop recording."},
    {"F10", "Stop playing or recording."},
    {"F11", "Play from the caret, or stop."},
    {"Ctrl+Space", "Play from the caret, or stop."},
    {"Shift+Ctrl+Space", "Record at the caret, or stop recording."},
    {"F9, F12", "Go to the start or the end of the document; while playing, playback goes on from there."},
    {"Left, Right", "Move the caret by one place (with Ctrl by 16); Shift extends the selection."},
    {"Up, Down", "Move the caret one line up or down; Shift extends the selection."},
    {"Home, End", "Go to the start or the end of the line."},
    {"Ctrl+Home, Ctrl+End", "Go to the start or the end of the document."},
    {"Page Up, Page Down", "Scroll by a page; the caret stays where it is."},
    {"Ctrl+Up, Ctrl+Down", "Scroll by a line; the caret stays where it is."},
    {"Esc", "Drop the selection."},
    {"Backspace, Delete", "Delete before or after the caret, or the selection."},
    {"Enter", "Start a new paragraph."},
    {"Tab", "Type a tab."},
    {"Ctrl+A", "Select everything."},
    {"Ctrl+C, Ctrl+X, Ctrl+V", "Copy, cut and paste."},
    {"Ctrl+Z, Ctrl+Y", "Undo and redo."},
    {"Ctrl+F", "Find and replace."},
    {"Ctrl+N, Ctrl+O, Ctrl+S", "New document, open a file, save."},
    {"Ctrl+P", "Print: the document opens as a page in the web browser, which prints it."},
    {"Ctrl+E", "Send the document by e-mail with the desktop's mail program."},
    {"Ctrl+T", "Insert a table."},
};

// Each entry becomes one body paragraph, right after the title.
const char* const kIntroduction[] = {
    "Pelmaret is an editor of voice documents. One document holds formatted text, tables, pictures and recorded "
    "speech, in the order you put them there. You type and format text, record your voice at the caret and play "
    "the document back while the caret follows the sound. This help is such a document itself.",
};

// Appended directly before the speech paragraph, so "the next paragraph" in this text is the
// recording.
const char* const kListen =
    "The next paragraph holds a short recording. Put the caret in front of it and press F11 or the Play button "
    "to hear it; press F11 again to stop.";

// Each entry becomes one body paragraph under the "What … does" heading.
const char* const kAbilities[] = {
    "Text: fonts, sizes, bold, italic, underline, text and background colours, paragraph alignment and margins.",
    "Tables: insert a table, add and delete columns and rows, combine cells and split them again.",
    "Pictures: BMP, JPEG, GIF, PNG, icon and metafile pictures are inserted at the caret.",
    "Speech: recorded from the microphone at the caret and shown as a wave between the words; played from the "
    "caret. Recording and playing stop when you type or click.",
    "Files: Pelmaret documents (.pmt), MP3 and WAV files, which open as sound, and text files. Open Plus adds a "
    "file to the current document.",
    "Save, export as an HTML page, print from the web browser and send the document by e-mail.",
    "Cut, copy and paste, also with other programs; drag a selection to move it, or with Ctrl to copy it; find "
    "and replace; every change can be undone.",
};

// Appends elements to the document strictly in call order. Each public call adds either one whole
// paragraph (paragraph tag, style post, text, paragraph end) or one whole table, so the chain
// stays balanced between calls. It needs defaultStyles to be set up before it is constructed.
class HelpBuilder {
public:
    // All three character styles start as copies of the default character style. The heading copy
    // is made bold at 16 points and the title copy bold at 22 points, so they differ from body
    // text only in weight and size.
    explicit HelpBuilder(FileQK& doc) : doc_(doc) {
        body_ = CharStyleIndex(defaultStyles->styleRef.GetCharStyleIndex());
        heading_ = body_;
        heading_.SetBold(1);
        heading_.SetFontHeight(16);
        title_ = body_;
        title_.SetBold(1);
        title_.SetFontHeight(22);
    }

    // These three differ only in the character style they pass; none of them overrides the size.
    void Title(const char* text) { Paragraph(title_, text); }
    void Heading(const char* text) { Paragraph(heading_, text); }
    void Text(const char* text) { Paragraph(body_, text); }

    // One paragraph of the speech, 240 samples a block.
    void Speech(const std::vector<i16>& samples) {
        // The speech paragraph opens with the same default paragraph style as the text paragraphs.
        doc_.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
        // Walks the samples one block of kSamples at a time. With 240-sample blocks and 1000
        // samples, full blocks start at 0, 240, 480 and 720. At 960 only 40 samples remain, so the
        // loop stops and those 40 samples are not coded.
        for (size_t at = 0; at < samples.size(); at += BlQK_LP48::kSamples) {
            const size_t n = std::min<size_t>(BlQK_LP48::kSamples, samples.size() - at);
            if (n < size_t(BlQK_LP48::kSamples))
                break;  // a last partial block is left out
            // Because of the break above, n is always a full block at this point.
            doc_.Append(new BlQK_LP48(&samples[at], i32(n), &doc_));
        }
        doc_.Append(new BlQKTagParagrEnd);
    }

    // A table of two columns: the keys and what they do.
    void KeyTable() {
        // Starts from the default table properties and overrides only the shape: 2 columns and one
        // row per kKeys entry (25 rows).
        TableProps props = defaultStyles->tableProps;
        props.columns = 2;
        props.rows = i16(std::size(kKeys));
        auto* table = new BlQKTagTable(props, 200);
        // The second column's width is set before the column and row positions are built, so the
        // built positions include it.
        table->widths[1] = 480;
        table->BuildColumnPositions();
        table->BuildRowPositions();
        doc_.Append(table);
        // Nesting per row: a row tag, then for each of the two columns a cell tag, one paragraph
        // and a cell end that refers back to its cell, then the row end. The table end refers back
        // to the table tag.
        for (i16 r = 0; r < props.rows; ++r) {
            doc_.Append(new BlQKTagTableRow(r));
            for (i16 c = 0; c < 2; ++c) {
                auto* cell = new BlQKTagTableCell(0, 0, c, r);
                doc_.Append(cell);
                // Both columns are forced to 14 points, so key names are bold but smaller than a
                // real heading (16 points).
                Paragraph(c == 0 ? heading_ : body_, c == 0 ? kKeys[r].keys : kKeys[r].action, 14);
                doc_.Append(new BlQKTagTableCellEnd(cell));
            }
            doc_.Append(new BlQKTagTableRowEnd);
        }
        doc_.Append(new BlQKTagTableEnd(table));
    }

private:
    // The style is taken by value, so a size override changes only this paragraph's copy. A points
    // value of 0 keeps the style's own height.
    void Paragraph(CharStyleIndex style, const char* text, u16 points = 0) {
        if (points)
            style.SetFontHeight(points);
        doc_.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
        // The style post sets the character style for the text that follows it inside this
        // paragraph.
        doc_.Append(new BlQKTagStylePostA(style.index));
        // The length comes from strlen, so text must be NUL-terminated; an empty string gives a
        // paragraph with no text.
        doc_.AppendAnsiText(text, i32(std::strlen(text)));
        doc_.Append(new BlQKTagParagrEnd);
    }

    FileQK& doc_;
    CharStyleIndex body_;
    CharStyleIndex heading_;
    CharStyleIndex title_;
};

// Appends to samples and does not clear them. Each pair of bytes is one little-endian sample:
// bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF gives -1. A trailing odd byte is ignored. It fails,
// with a message, when the file cannot be opened or holds fewer than one block of samples.
bool ReadSpeech(const char* path, std::vector<i16>& samples) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "make_help_document: cannot open %s\n", path);
        return false;
    }
    unsigned char pair[2];
    while (std::fread(pair, 1, 2, f) == 2)
        samples.push_back(i16(u16(pair[0] | (pair[1] << 8))));
    std::fclose(f);
    if (samples.size() < size_t(BlQK_LP48::kSamples)) {
        std::fprintf(stderr, "make_help_document: %s holds less than one block of speech\n", path);
        return false;
    }
    return true;
}

}  // namespace

// The speech is read before any document code runs, so a missing or too short speech file exits
// with 1 without ever touching the output path.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help_document speech.raw help.pmt\n");
        return 2;
    }
    // Nothing of this tool is shown on a display.
    setenv("PELMARET_DISPLAY", "headless", 1);
    // Exit code 1 here matches the failure code the usage text promises.
    std::vector<i16> speech;
    if (!ReadSpeech(argv[1], speech))
        return 1;

    // Static so the codec set outlives the document and everything destroyed with it; the global
    // pointer is set before the document and its speech blocks are created.
    static CodecSet codecs;
    codecSet = &codecs;
    // Constructed before the document and destroyed after it, because the document lives in the
    // inner scope below.
    DocumentFileObjects objects;

    bool saved = false;
    {
        // The document lives in its own scope, so it is destroyed before the error message or the
        // exit code; only the save result leaves the scope.
        FileQK doc(nullptr, nullptr, "");
        // After Clear, the whole help content sits between one frame tag and its frame end.
        doc.Clear();
        doc.Append(new BlQKTagFrame);
        HelpBuilder help(doc);
        help.Title("Pelmaret Help");
        for (const char* text : kIntroduction)
            help.Text(text);
        help.Heading("Listen");
        help.Text(kListen);
        help.Speech(speech);
        help.Heading("What Pelmaret does");
        for (const char* text : kAbilities)
            help.Text(text);
        help.Heading("Keys");
        help.KeyTable();
        help.Text("The menus and the tool bar hold every command; the buttons show which ones can be used now.");
        doc.Append(new BlQKTagFrameEnd);
        // Chain positions are computed once, after the last element is appended and before saving.
        doc.first->UpdateChainPositions();
        saved = doc.Save(StringA(argv[2]));
    }
    // Save's result is the only failure checked after building; appending is not checked.
    if (!saved) {
        std::fprintf(stderr, "make_help_document: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
