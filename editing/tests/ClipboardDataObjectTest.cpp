// Copying the selection: the three blocks of one rendering, the data
// object's and the enumerator's answers, the clipboard keeping the content
// of the moment of copying, and a rendering that runs out of memory.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"
#include "document/BlQK_WordW.h"
#include "editing/ClipboardFragment.h"
#include "editing/COMObjDataQKCopy.h"
#include "editing/EnumerFORMATETC_pmt.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "platform/core/MemoryFaults.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

// A saved document of "abc" with the default styles holds, after its
// 9-byte file header, these 80 bytes of style tables and 19 of wave formats.
const char kDefaultStyleTables[] =
    "01 00 05 41 72 69 61 6C 01 00 0E 00 00 00 00 03 00 00 00 00 FF FF FF 00 99 00 "
    "02 00 00 00 04 00 00 00 04 00 04 00 04 00 04 00 04 00 01 00 00 00 00 00 00 00 00 00 00 00 00 "
    "01 00 00 00 01 00 00 00 00 00 02 00 01 00 00 00 00 01 00 00 00 00 00";
// Both tables are compared as raw bytes, so any change to the default styles or wave formats
// changes these strings and the 119-byte total asserted below.
const char kDefaultWaveFormats[] = "01 01 00 01 00 40 1F 00 00 80 3E 00 00 02 00 10 00 00 00";
// The selected content: a style post of style 0, the word "abc".
const char kAbcRecords[] = "54 00 00 20 03 61 00 62 00 63 00";

using ClipboardDataObjectTest = ClipboardFixture;

// Copies through the model, then reads all three formats back from the system clipboard. The own
// block must be its 9-byte header followed by the default tables and then the selected records.
TEST_F(ClipboardDataObjectTest, SelectAllOfAbcCopiesTheListedBlocks) {
    Document({"abc"});
    model->SelectAll();
    ASSERT_TRUE(model->selection.IsActive());
    ASSERT_TRUE(model->CopySelectionToClipboard());
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    std::vector<u8> own = Block(clip, kOwnClipboardFormat);
    // The header is four signature bytes, then version 4, then the whole block's length low byte
    // first: 0x77 is 119.
    std::vector<u8> expected = HexBytes("11 11 22 22 04 77 00 00 00");
    for (const char* part : {kDefaultStyleTables, kDefaultWaveFormats, kAbcRecords}) {
        std::vector<u8> bytes = HexBytes(part);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    // 9 header bytes + 80 + 19 + 11 record bytes = 119, the same value as the 0x77 in the header's
    // length field.
    ASSERT_EQ(expected.size(), 119u);
    EXPECT_EQ(ToHex(own), ToHex(expected));
    // Each text block ends in a terminator: one zero byte for ANSI and two for UTF-16.
    EXPECT_EQ(ToHex(Block(clip, CF_TEXT)), "61 62 63 00");
    EXPECT_EQ(ToHex(Block(clip, CF_UNICODETEXT)), "61 00 62 00 63 00 00 00");
    clip->Release();

    // Read back, the block gives the records it was made of.
    DataQK fragment;
    // It starts true, so the check below shows that ReadOwnBlock itself clears it when the block
    // holds no table.
    bool cells = true;
    ASSERT_TRUE(ReadOwnBlock(own.data(), own.size(), fragment, &cells));
    EXPECT_FALSE(cells);
    EXPECT_EQ(ToHex(Records(fragment)), kAbcRecords);
    // A successful copy shows no message box.
    EXPECT_TRUE(hl::ModalLog().empty());
}

// Three paragraphs with the middle one empty give two CR LF pairs between them and none after the
// last.
TEST_F(ClipboardDataObjectTest, TextBlocksHoldEveryParagraphAndAreSizedByTheCharacters) {
    Document({"ab cd", "", "e"});
    model->SelectAll();
    ASSERT_TRUE(model->CopySelectionToClipboard());
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    // "ab cd", a paragraph break, an empty paragraph and its break, "e": 11
    // characters, each paragraph end written as CR LF.
    const std::string text = "ab cd\r\n\r\ne";
    // ansi ends with one zero byte, making 11 bytes. wide turns each ASCII character into a
    // little-endian code unit and ends with two zero bytes, making 22.
    std::vector<u8> ansi(text.begin(), text.end());
    ansi.push_back(0);
    std::vector<u8> wide;
    for (char c : text) {
        wide.push_back(u8(c));
        wide.push_back(0);
    }
    wide.push_back(0);
    wide.push_back(0);
    EXPECT_EQ(ToHex(Block(clip, CF_TEXT)), ToHex(ansi));
    EXPECT_EQ(ToHex(Block(clip, CF_UNICODETEXT)), ToHex(wide));
    std::vector<u8> own = Block(clip, kOwnClipboardFormat);
    ASSERT_GE(own.size(), 9u);
    // Bytes 5 to 8 hold the length low byte first. It counts the whole block, header included, so
    // it must equal the block's size.
    const u32 length = u32(own[5]) | u32(own[6]) << 8 | u32(own[7]) << 16 | u32(own[8]) << 24;
    EXPECT_EQ(length, own.size());
    clip->Release();
}

// The clipboard must keep the bytes rendered at copy time, so editing the document afterwards must
// not change what a later paste reads.
TEST_F(ClipboardDataObjectTest, TheClipboardKeepsTheTextAsItWasCopied) {
    Document({"abc"});
    model->SelectAll();
    ASSERT_TRUE(model->CopySelectionToClipboard());
    // The document changes after the copy: its word becomes "xabc".
    BlQK* word = nullptr;
    // Keeps the last word element of the chain. With a single paragraph of "abc", that is its only
    // word.
    for (BlQK* e = doc->first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kWord)
            word = e;
    ASSERT_NE(word, nullptr);
    // Inserts 'x' at position 0 after the copy has already put its data object on the clipboard.
    doc->InsertCharInWord(static_cast<BlQK_WordW*>(word), 0, u'x');
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    EXPECT_EQ(ToHex(Block(clip, CF_TEXT)), "61 62 63 00");
    // The own block, read back into a fragment, must still hold the records of "abc".
    ClipboardRead read = ReadDataObjectFragment(clip);
    clip->Release();
    ASSERT_EQ(read.outcome, ClipboardRead::kFragment);
    EXPECT_EQ(ToHex(Records(*read.fragment)), kAbcRecords);
}

// A copy with nothing selected returns false and must leave another program's clipboard content in
// place, here 'z' and its terminator.
TEST_F(ClipboardDataObjectTest, CopyWithoutASelectionLeavesTheClipboard) {
    hl::SetForeignClipboard({{CF_TEXT, {'z', 0}}});
    Document({"abc"});
    EXPECT_FALSE(model->CopySelectionToClipboard());
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    EXPECT_EQ(ToHex(Block(clip, CF_TEXT)), "7A 00");
    clip->Release();
}

// Select all on an empty document activates no selection and leaves the caret visible.
TEST_F(ClipboardDataObjectTest, SelectAllOfAnEmptyDocumentSelectsNothing) {
    Fresh();
    Show();
    model->SelectAll();
    EXPECT_FALSE(model->selection.IsActive());
    EXPECT_FALSE(model->caret.Hidden());
}

TEST_F(ClipboardDataObjectTest, DataObjectAnswersByMediumIndexFormatAndAspect) {
    Document({"abc"});
    model->SelectAll();
    // The object is built directly on the selection rather than through a copy. The explicit
    // AddRef is the creator's reference, and the final Release gives it up.
    auto* data = new COMObjDataQKCopy(&model->selection);
    data->AddRef();
    struct Case {
        const char* what;
        CLIPFORMAT format;
        DWORD aspect;
        LONG index;
        DWORD tymed;
        HRESULT query;
        HRESULT get;
    } cases[] = {
        {"own format", 523, DVASPECT_CONTENT, -1, TYMED_HGLOBAL, S_OK, S_OK},
        {"UTF-16 text", CF_UNICODETEXT, DVASPECT_CONTENT, -1, TYMED_HGLOBAL, S_OK, S_OK},
        {"ANSI text", CF_TEXT, DVASPECT_CONTENT, -1, TYMED_HGLOBAL, S_OK, S_OK},
        {"a stream", 523, DVASPECT_CONTENT, -1, TYMED_ISTREAM, S_FALSE, HRESULT(0x80040069)},
        {"a stream or a block", 523, DVASPECT_CONTENT, -1, TYMED_ISTREAM | TYMED_HGLOBAL, S_FALSE,
         HRESULT(0x80040069)},
        {"index 0", 523, DVASPECT_CONTENT, 0, TYMED_HGLOBAL, HRESULT(0x80040068), HRESULT(0x80040068)},
        {"format 2", 2, DVASPECT_CONTENT, -1, TYMED_HGLOBAL, S_FALSE, HRESULT(0x80040064)},
        {"the icon aspect", 523, DVASPECT_ICON, -1, TYMED_HGLOBAL, HRESULT(0x80040064), S_OK},
    };
    // Each case runs QueryGetData and GetData with the same FORMATETC. The table expects a stream
    // medium, index 0 and format 2 to be turned down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FORMATETC f{c.format, nullptr, c.aspect, c.index, c.tymed};
        EXPECT_EQ(data->QueryGetData(&f), c.query);
        STGMEDIUM m{};
        EXPECT_EQ(data->GetData(&f, &m), c.get);
        // A successful GetData hands out an HGLOBAL with pUnkForRelease set to the object.
        // ReleaseStgMedium then releases that reference instead of freeing the memory.
        if (c.get == S_OK) {
            // The object's own block, released through the object.
            EXPECT_EQ(m.pUnkForRelease, static_cast<IUnknown*>(data));
            EXPECT_NE(m.hGlobal, nullptr);
            ReleaseStgMedium(&m);
        }
    }
    // Every medium released, the creator's reference is the last one.
    EXPECT_EQ(data->AddRef(), 2u);
    EXPECT_EQ(data->Release(), 1u);

    // The drag identity record: the selection's identity, then 11 11 22 22.
    const u64 id = model->selection.DragIdentity();
    // A nonzero identity is needed for the comparison below to show that GetDataHere actually
    // wrote it.
    ASSERT_NE(id, 0u);
    // 12 bytes hold the 8-byte identity followed by the 4 signature bytes. GHND zero-fills the
    // block.
    HGLOBAL block = GlobalAlloc(GHND, 12);
    STGMEDIUM here{};
    here.tymed = TYMED_HGLOBAL;
    here.hGlobal = block;
    // A default FormatEtc names the own format. GetDataHere answers it with this 12-byte record,
    // not with the full block.
    FormatEtc own;
    ASSERT_EQ(data->GetDataHere(&own, &here), S_OK);
    const u8* p = static_cast<const u8*>(GlobalLock(block));
    std::vector<u8> record(p, p + 12);
    GlobalUnlock(block);
    std::vector<u8> expected;
    // The identity is expected low byte first.
    for (int i = 0; i < 8; ++i)
        expected.push_back(u8(id >> (8 * i)));
    for (u8 b : {0x11, 0x11, 0x22, 0x22})
        expected.push_back(b);
    EXPECT_EQ(ToHex(record), ToHex(expected));
    GlobalFree(block);
    FormatEtc text;
    text.SetText();
    // Writing into a caller's block is not implemented for the text format.
    EXPECT_EQ(data->GetDataHere(&text, &here), E_NOTIMPL);
    {
        RequirementRecorder codes;
        // The block is one byte short of the 12 the record needs, so GetDataHere fails and fires
        // the requirement code checked next.
        HGLOBAL small = GlobalAlloc(GHND, 11);
        here.hGlobal = small;
        EXPECT_NE(data->GetDataHere(&own, &here), S_OK);
        EXPECT_TRUE(codes.Fired("CODQKC_0"));
        GlobalFree(small);
    }

    void* object = nullptr;
    // An interface the object does not offer is refused, and the out pointer comes back null.
    EXPECT_EQ(data->QueryInterface(IID_IDropTarget, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // Asking for IDataObject adds a reference, so two Releases follow and the last one returns 0.
    EXPECT_EQ(data->QueryInterface(IID_IDataObject, &object), S_OK);
    EXPECT_EQ(object, static_cast<void*>(static_cast<IDataObject*>(data)));
    data->Release();
    EXPECT_EQ(data->Release(), 0u);
}

// The enumerator walks three formats in a fixed order and hands out one per Next call, whatever
// count is asked for. Reset, Skip and Clone all act on its position.
TEST_F(ClipboardDataObjectTest, EnumeratorGivesOneFormatPerCallThenFalse) {
    Document({"abc"});
    model->SelectAll();
    auto* data = new COMObjDataQKCopy(&model->selection);
    data->AddRef();
    IEnumFORMATETC* formats = nullptr;
    // Only DATADIR_GET can be enumerated, and a null out pointer is refused.
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, nullptr), E_INVALIDARG);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC got[10];
    ULONG n = 99;
    // Asking for more than one element with no place for the fetched count is refused, as COM
    // requires.
    EXPECT_EQ(formats->Next(2, got, nullptr), E_POINTER);
    for (CLIPFORMAT want : {CLIPFORMAT(523), CLIPFORMAT(CF_UNICODETEXT), CLIPFORMAT(CF_TEXT)}) {
        ASSERT_EQ(formats->Next(10, got, &n), S_OK);
        EXPECT_EQ(n, 1u);
        EXPECT_EQ(got[0].cfFormat, want);
        EXPECT_EQ(got[0].ptd, nullptr);
        EXPECT_EQ(got[0].dwAspect, DVASPECT_CONTENT);
        EXPECT_EQ(got[0].lindex, -1);
        EXPECT_EQ(got[0].tymed, TYMED_HGLOBAL);
    }
    // After the third format, Next returns S_FALSE and reports 0 fetched.
    EXPECT_EQ(formats->Next(10, got, &n), S_FALSE);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(formats->Reset(), S_OK);
    // Reset followed by Skip(1) leaves the position at 1. The clone starts from that position, so
    // its first Next yields CF_UNICODETEXT.
    EXPECT_EQ(formats->Skip(1), S_OK);
    IEnumFORMATETC* copy = nullptr;
    ASSERT_EQ(formats->Clone(&copy), S_OK);
    ASSERT_EQ(copy->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_UNICODETEXT);
    copy->Release();
    // The clone's Next does not move this enumerator. Skipping 5 from position 1 runs past the 3
    // formats, so Skip returns S_FALSE and the position stops at 3.
    EXPECT_EQ(formats->Skip(5), S_FALSE);
    EXPECT_EQ(static_cast<EnumerFORMATETC_pmt*>(formats)->Position(), 3);
    EXPECT_EQ(formats->Next(1, got, &n), S_FALSE);
    formats->Release();
    data->Release();
}

// A copy whose rendering fails keeps the previous clipboard content and reports out of memory
// once, and a drag's data object keeps its failure.
TEST_F(ClipboardDataObjectTest, ARenderingWithoutMemoryStaysOffTheClipboard) {
    hl::SetForeignClipboard({{CF_TEXT, {'z', 0}}});
    Document({"abc"});
    model->SelectAll();
    // The second of the three blocks cannot be had.
    pel::FailGlobalAllocAfter(1);
    EXPECT_FALSE(model->CopySelectionToClipboard());
    pel::FailGlobalAllocAfter(-1);
    // Exactly one message is shown, so the failure is reported once for the whole copy.
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].text, "Out of memory!");
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    // The foreign 'z' text is still there, because the failed object never reached the clipboard.
    EXPECT_EQ(ToHex(Block(clip, CF_TEXT)), "7A 00");
    clip->Release();

    // A drag's object renders on the first request: without memory it
    // answers E_OUTOFMEMORY, and again without a second message.
    auto* data = new COMObjDataQKCopy(&model->selection);
    data->AddRef();
    FormatEtc f;
    STGMEDIUM m{};
    // 0 fails the very first allocation.
    pel::FailGlobalAllocAfter(0);
    EXPECT_EQ(data->GetData(&f, &m), E_OUTOFMEMORY);
    pel::FailGlobalAllocAfter(-1);
    // With memory available again, the object still answers E_OUTOFMEMORY. The log grows only from
    // one entry to two, so the failed render is not retried and not reported again.
    EXPECT_EQ(data->GetData(&f, &m), E_OUTOFMEMORY);
    EXPECT_EQ(hl::ModalLog().size(), 2u);
    // The object still counts as not rendered after the failure.
    EXPECT_FALSE(data->IsRendered());
    data->Release();
}

}  // namespace
