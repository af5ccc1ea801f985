/*
 * Sets up and tears down each clipboard test and turns documents, data-object blocks and element
 * chains into values the tests can compare. SetUp replaces the global style tables and default
 * styles with fresh ones the fixture owns, then starts OLE. TearDown switches allocation faults
 * off, empties the headless foreign clipboard and stops OLE before the caret fixture tears down.
 * Block reads one format through GetData. Records serialises a chain and Describe spells it as
 * short text. HexBytes and ToHex convert between spaced hex strings and bytes.
 */
#include "ClipboardFixture.h"

#include <cstdio>

#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "document/WaveFormatTable.h"
#include "foundation/ByteStreams.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/MemoryFaults.h"
#include "platform/headless/Headless.h"

void ClipboardFixture::SetUp() {
    CaretFixture::SetUp();
    // The view fixture's test face is not wanted here: fresh default tables.
    tables = std::make_unique<StyleTables>();
    globalStyleTables = tables.get();
    defaults = std::make_unique<DefaultStyles>();
    defaultStyles = defaults.get();
    face = defaultStyles->styleRef.GetCharStyle();
    EnsureWaveFormatTable();
    // Clearing the modal log makes each test's count of messages start at zero.
    if (pel::BackendIsHeadless())
        pel::headless::ClearModal();
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
}

void ClipboardFixture::TearDown() {
    // Resetting here means an assertion that ends a test early cannot leave allocations failing
    // for the next test.
    pel::FailGlobalAllocAfter(-1);
    if (pel::BackendIsHeadless())
        pel::headless::EmptyForeignClipboard();
    OleUninitialize();
    CaretFixture::TearDown();
}

void ClipboardFixture::Document(const std::vector<std::string>& paragraphs) {
    Fresh();
    for (const std::string& p : paragraphs) {
        // Every paragraph gets the default style reference. An empty string gives a paragraph tag
        // followed straight by its end.
        Append(new BlQKTagParagr(defaultStyles->styleRef.index));
        Text(p);
        ParagraphEnd();
    }
    Show();
}

std::vector<u8> ClipboardFixture::Block(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    if (!data || data->GetData(&f, &m) != S_OK)
        return {};
    const u8* p = static_cast<const u8*>(GlobalLock(m.hGlobal));
    // Copies GlobalSize bytes, then releases the medium so the data object gets back the reference
    // that GetData handed out.
    std::vector<u8> out(p, p + GlobalSize(m.hGlobal));
    GlobalUnlock(m.hGlobal);
    ReleaseStgMedium(&m);
    return out;
}

namespace {
// A sink that keeps every byte written to it and never reports a failure.
class Collect : public IWrStream {
public:
    bool Write(const void* buf, u32 n) override {
        const u8* p = static_cast<const u8*>(buf);
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    std::vector<u8> bytes;
};
}  // namespace

std::vector<u8> ClipboardFixture::Records(DataQK& chain) {
    Collect c;
    chain.WriteAll(c);
    return c.bytes;
}

std::string ClipboardFixture::Describe(const DataQK& d) {
    std::string s;
    for (const BlQK* e = d.first; e; e = e->next) {
        if (!s.empty())
            s += ' ';
        switch (e->GetTypeCode()) {
        case BlQKType::kWord: {
            const auto* w = static_cast<const BlQK_WordW*>(e);
            for (u32 i = 0; i < w->GetLength(); ++i)
                s += char(w->Text()[i]);
            break;
        }
        case BlQKType::kSpace: s += '_'; break;
        case BlQKType::kParagrEnd: s += '|'; break;
        case BlQKType::kParagr: s += 'P'; break;
        case BlQKType::kStylePost: s += 'S'; break;
        case BlQKType::kTable: s += '['; break;
        case BlQKType::kTableEnd: s += ']'; break;
        default: s += '?'; break;
        }
    }
    return s;
}

std::vector<u8> HexBytes(const std::string& text) {
    std::vector<u8> out;
    unsigned v;
    int n;
    // %2x reads at most two hex digits, so "3C000000" gives 3C 00 00 00. %n moves p past what was
    // consumed, and the loop stops at the end of the text or at a non-hex character.
    for (const char* p = text.c_str(); std::sscanf(p, " %2x%n", &v, &n) == 1; p += n)
        out.push_back(u8(v));
    return out;
}

std::string ToHex(const std::vector<u8>& bytes) {
    std::string s;
    char buf[4];
    for (u8 b : bytes) {
        // buf holds two digits, a space and the terminator. The last trailing space is dropped
        // below.
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    if (!s.empty())
        s.pop_back();
    return s;
}
