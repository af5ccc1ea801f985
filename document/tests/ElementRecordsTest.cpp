/*
 * Tests the element records of the document chain: the binary record each kind writes, and the
 * stored sizes and payload counters that must agree with it. It also covers the payload readers
 * and how they reject damaged word records, the side text streams, partial word writes, HTML
 * output with its shared span flag, and word construction from strings and streams. The remaining
 * tests cover word edits: typing, splitting, joining, selection marks and allocation block sizes.
 * Most tests build a chain with Fill from a short script, walk it from d.first along next, and
 * compare what a writer collected with hex or text. The size checks tie together three sources:
 * Write's byte count, GetStoredSize and counter 0 of AddPayloadSize.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "ChainTestSupport.h"
#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "foundation/testsupport/FuzzHarness.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "platform/core/CodePage.h"

namespace {

using ElementRecordsTest = ChainTest;

// Builds the string from exactly GetLength units of Text(), so the comparison does not depend on
// anything stored after the word's last unit.
std::u16string Units(BlQK_WordW& w) { return std::u16string(w.Text(), w.GetLength()); }

// Each case's hex is compared only up to the length of its expected string, so long words give
// just their header and first unit, and the full length is checked through size.
TEST_F(ElementRecordsTest, RecordBytesAndStoredSizes) {
    // A word whose length is below 255 takes one length byte. At 255 the length is an FF marker
    // followed by a four-byte little-endian count: 1 + 1 + 4 + 2*255 = 516 bytes, against 1 + 1 +
    // 2*254 = 510 for 254 units.
    std::u16string long255(255, u'x');
    struct Case {
        const char* name;
        BlQK* element;
        std::string bytes;  // a prefix when the record is long
        u32 size;
    } cases[] = {
        {"word", new BlQK_WordW("Hello"), "20 05 48 00 65 00 6C 00 6C 00 6F 00", 12},
        {"255-unit word", new BlQK_WordW(long255.c_str()), "20 FF FF 00 00 00 78 00", 516},
        {"254-unit word", new BlQK_WordW(std::u16string(254, u'x').c_str()), "20 FE 78 00", 510},
        {"paragraph 12", new BlQKTagParagr(u16(12)), "52 0C 00", 3},
        {"paragraph end", new BlQKTagParagrEnd, "53", 1},
        {"style post 7", new BlQKTagStylePostA(u16(7)), "54 07 00", 3},
        {"space", new BlQKTagSpace, "22", 1},
        {"frame", new BlQKTagFrame, "50", 1},
        {"frame end", new BlQKTagFrameEnd, "51", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectingWriter w;
        EXPECT_TRUE(c.element->Write(&w));
        // ToHex gives space-separated byte pairs, so trimming it to the expected string's length
        // checks a prefix of the record.
        EXPECT_EQ(ToHex(w.bytes).substr(0, c.bytes.size()), c.bytes);
        EXPECT_EQ(w.bytes.size(), c.size);
        // The stored size, the bytes written and counter 0 of the payload counters must all be
        // equal, and counter 1 stays zero for every kind listed.
        EXPECT_EQ(c.element->GetStoredSize(), c.size);
        PayloadSizeCounters counters;
        c.element->AddPayloadSize(counters);
        EXPECT_EQ(counters[0], c.size);
        EXPECT_EQ(counters[1], 0u);
        // A stream that takes nothing fails every record.
        CollectingWriter full;
        // A zero limit makes the writer refuse the first byte, so even the one-byte tag records
        // must report failure.
        full.limit = 0;
        EXPECT_FALSE(c.element->Write(&full));
        // The cases were made with new in the table and are freed here, one per pass.
        delete c.element;
    }
}

// Payload readers take the bytes after the type byte. The style post reader is static and returns
// null on a short payload. The paragraph reader fills an existing tag and returns a bool. The word
// reader reads a length and then that many UTF-16LE units.
TEST_F(ElementRecordsTest, PayloadReaders) {
    BytesReader post(Hex("07 00"));
    BlQKTagStylePostA* p = BlQKTagStylePostA::ReadPayload(post);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetStyleIndex(), 7);
    EXPECT_EQ(post.good, 1);
    delete p;
    BytesReader truncated(Hex("07"));
    EXPECT_EQ(BlQKTagStylePostA::ReadPayload(truncated), nullptr);
    // A one-byte payload cannot hold the two-byte style index, so the reader gives null and clears
    // good.
    EXPECT_EQ(truncated.good, 0);

    BytesReader paragr(Hex("0C 00")), shortParagr(Hex("0C"));
    BlQKTagParagr tag(u16(0));
    EXPECT_TRUE(tag.ReadPayload(&paragr));
    EXPECT_EQ(tag.style, 12);
    EXPECT_FALSE(tag.ReadPayload(&shortParagr));

    BytesReader word(Hex("05 48 00 65 00 6C 00 6C 00 6F 00"));
    BlQK_WordW* w = BlQK_WordW::ReadPayload(&word);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Units(*w), u"Hello");
    // A word read back holds exactly as many units as it has room for: five units give capacity 5.
    EXPECT_EQ(w->Capacity(), 5u);
    delete w;
    // A zero length byte is a valid empty word, not a failure.
    BytesReader empty(Hex("00"));
    w = BlQK_WordW::ReadPayload(&empty);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetLength(), 0u);
    delete w;
}

// Every damaged payload must give null. For "32 MB claimed", FF then 00 00 00 01 announces
// 0x01000000 units, which at two bytes each would be a 32 MiB buffer for one unit present.
TEST_F(ElementRecordsTest, DamagedWordRecordsFailWithoutLargeAllocations) {
    struct Case {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"no length", ""},
        {"short long form", "FF 10 00"},
        {"units missing", "05 48 00 65 00"},
        {"odd byte", "01 48"},
        // Four thousand million units announced, two bytes present: the
        // reader must fail like a short read, not allocate 8 GB.
        {"huge count", "FF FF FF FF FF 48 00"},
        {"huge count 2", "FF 00 00 00 80 41 00 42 00"},
        {"32 MB claimed", "FF 00 00 00 01 41 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BytesReader r(Hex(c.bytes));
        // The budget records the largest single allocation made while it is alive.
        fuzz::AllocationBudget allocations(SIZE_MAX);
        EXPECT_EQ(BlQK_WordW::ReadPayload(&r), nullptr);
        // No buffer beyond the reader's first step (64 KiB) for bytes that
        // are not there.
        if (fuzz::AllocationsMeasured()) {
            EXPECT_LE(allocations.Largest(), 64u * 1024u + 16u);
        }
    }
}

// AuxWriter collects the main record bytes plus an ANSI and a wide side text. Counter 0 must match
// the main bytes, counter 2 the ANSI characters, and the wide text holds two bytes per ANSI
// character.
TEST_F(ElementRecordsTest, SideTextsMatchTheirCounters) {
    DataQK d;
    Fill(d, "P Hello _ a<b | s1 #");
    AuxWriter w;
    PayloadSizeCounters counters;
    for (BlQK* e = d.first; e; e = e->next) {
        ASSERT_TRUE(e->Write(&w));
        e->AddPayloadSize(counters);
    }
    // The words, the space as one blank and the paragraph end as CR LF make up the side text.
    EXPECT_EQ(w.ansi.Text(), "Hello a<b\r\n");
    EXPECT_EQ(ToHex(w.wide.bytes), "48 00 65 00 6C 00 6C 00 6F 00 20 00 61 00 3C 00 62 00 0D 00 0A 00");
    EXPECT_EQ(counters[0], w.bytes.size());
    EXPECT_EQ(counters[2], w.ansi.bytes.size());
    EXPECT_EQ(2 * counters[2], w.wide.bytes.size());
    // The chain's Size equals the total of its records' bytes.
    EXPECT_EQ(i64(w.bytes.size()), d.Size());

    // The side streams never fail the record.
    AuxWriter brokenSides;
    // With both side streams refusing every byte, each Write still succeeds, and the main bytes
    // match the first pass.
    brokenSides.ansi.limit = 0;
    brokenSides.wide.limit = 0;
    for (BlQK* e = d.first; e; e = e->next)
        EXPECT_TRUE(e->Write(&brokenSides));
    EXPECT_EQ(brokenSides.bytes, w.bytes);
}

// WritePart writes a word record holding only units [from, to): for 1..3 of "Hello" the length
// byte is 02 and the units are "el". The counters and GetStoredSizeOfPart must give the same size
// as that record, and counter 2 counts to - from characters.
TEST_F(ElementRecordsTest, PartsOfWords) {
    BlQK_WordW w("Hello");
    struct Case {
        u32 from, to;
        const char* record;
        const char* ansi;
    } cases[] = {
        {0, 5, "20 05 48 00 65 00 6C 00 6C 00 6F 00", "Hello"},
        {1, 3, "20 02 65 00 6C 00", "el"},
        {4, 5, "20 01 6F 00", "o"},
    };
    for (const Case& c : cases) {
        AuxWriter out;
        EXPECT_TRUE(w.WritePart(&out, c.from, c.to));
        EXPECT_EQ(ToHex(out.bytes), c.record);
        EXPECT_EQ(out.ansi.Text(), c.ansi);
        PayloadSizeCounters counters;
        w.AddPayloadSizeOfPart(counters, c.from, c.to);
        EXPECT_EQ(counters[0], out.bytes.size());
        EXPECT_EQ(counters[0], w.GetStoredSizeOfPart(c.from, c.to));
        EXPECT_EQ(counters[2], c.to - c.from);
    }
    // The recorder counts requirements fired from here on, across both kinds of element below.
    RequirementRecorder rec;
    CollectingWriter out;
    // A range past the end (3..6) and an empty range (2..2) both fail, write nothing and fire
    // "BQKWW" once each.
    EXPECT_FALSE(w.WritePart(&out, 3, 6));
    EXPECT_FALSE(w.WritePart(&out, 2, 2));
    EXPECT_EQ(rec.Count("BQKWW"), 2u);
    EXPECT_TRUE(out.bytes.empty());

    // Kinds without parts write themselves whole and say so when asked less.
    BlQKTagParagr tag(u16(3));
    PayloadSizeCounters c1, c2;
    // For a paragraph tag, any part counts as the whole three-byte record. Only the empty range
    // 0..0 fires "BQKaFS".
    tag.AddPayloadSizeOfPart(c1, 0, 1);
    EXPECT_TRUE(rec.Count("BQKaFS") == 0);
    tag.AddPayloadSizeOfPart(c2, 0, 0);
    EXPECT_TRUE(rec.Fired("BQKaFS"));
    EXPECT_EQ(c1[0], 3u);
    EXPECT_EQ(c2[0], 3u);
    CollectingWriter whole;
    // Asked for an empty part, the tag still writes its whole record and fires "BQKpTS".
    EXPECT_TRUE(tag.WritePart(&whole, 0, 0));
    EXPECT_TRUE(rec.Fired("BQKpTS"));
    EXPECT_EQ(ToHex(whole.bytes), "52 03 00");
}

// BeginHtmlExport resets the export state before the walk. In a run of spaces all but the last
// become &nbsp;, so three spaces give two &nbsp; and a plain blank. A style post opens a span and
// closes the previous one. A paragraph end closes any open span before </p>.
TEST_F(ElementRecordsTest, Html) {
    BeginHtmlExport();
    struct Case {
        const char* name;
        const char* chain;
        const char* html;
    } cases[] = {
        {"three spaces", "a _ _ _ b", "a&nbsp;&nbsp; b"},
        {"reserved characters", "a<b _ x&y>z", "a&lt;b x&amp;y&gt;z"},
        {"paragraph", "P x |", "\n<p class=p0>x</p>"},
        {"two style posts", "P s1 a s2 b | P c |",
         "\n<p class=p0><span class=s1>a</span><span class=s2>b</span></p>\n<p class=p0>c</p>"},
        {"frame tags write nothing", "F P | E", "\n<p class=p0></p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataQK d;
        Fill(d, c.chain);
        CollectingWriter out;
        for (BlQK* e = d.first; e; e = e->next)
            EXPECT_TRUE(e->WriteHtml(&out, nullptr));
        std::string want = c.html;
        // The style post indices are those the tables gave.
        for (int i = 1; i <= 2; ++i) {
            std::string from = "class=s" + std::to_string(i) + ">";
            std::string to = "class=s" + std::to_string(StyleIndex(i)) + ">";
            if (size_t at = want.find(from); at != std::string::npos)
                want.replace(at, from.size(), to);
        }
        std::string p0 = "class=p" + std::to_string(defaultStyles->styleRef.index) + ">";
        // Every p0 is replaced. The search resumes after the replacement, so a paragraph index of
        // 0, whose text is again "class=p0>", does not make the loop run forever.
        for (size_t at = 0; (at = want.find("class=p0>", at)) != std::string::npos; at += p0.size())
            want.replace(at, 9, p0);
        EXPECT_EQ(out.Text(), want);
        // After each whole chain, no span may be left open for the next case.
        EXPECT_FALSE(htmlSpanOpen);
    }
    // A paragraph tag with its own style writes that index instead of the default.
    BlQKTagParagr twelve(u16(12));
    CollectingWriter out;
    EXPECT_TRUE(twelve.WriteHtml(&out, nullptr));
    EXPECT_EQ(out.Text(), "\n<p class=p12>");
}

// A word's characters that the page's code page has no byte for are kept
// as numeric character references, not turned into '?'.
TEST_F(ElementRecordsTest, HtmlKeepsCharactersTheCodePageLacks) {
    struct Case {
        const char* name;
        UINT codePage;
        std::u16string word;
        std::string html;
    } cases[] = {
        {"Latin letters of the code page", 1252, u"caf\u00E9", "caf\xE9"},
        {"euro and dash of Windows-1252", 1252, u"\u20AC\u2014", "\x80\x97"},
        {"Greek", 1252, u"\u03A9\u03BC\u03AD\u03B3\u03B1", "&#937;&#956;&#941;&#947;&#945;"},
        {"between reserved characters", 1252, u"a<\u0416>&b", "a&lt;&#1046;&gt;&amp;b"},
        {"beyond the basic plane", 1252, u"x\U0001F600y", "x&#128512;y"},
        {"euro in ISO-8859-1", 28591, u"5\u20AC", "5&#8364;"},
    };
    // The process code page is saved so that it can be set back after the cases change it.
    const UINT was = pel::AnsiCodePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the code page the word's bytes are encoded with.
        ASSERT_TRUE(pel::SetAnsiCodePage(c.codePage));
        BlQK_WordW word(c.word.c_str(), u32(c.word.size()));
        CollectingWriter out;
        EXPECT_TRUE(word.WriteHtml(&out, nullptr));
        // Characters the code page has are written as their single byte. Others become a decimal
        // reference to the whole code point, so the surrogate pair for U+1F600 gives one
        // reference, &#128512;.
        EXPECT_EQ(out.Text(), c.html);
    }
    pel::SetAnsiCodePage(was);
}

// htmlSpanOpen outlives a single export. BeginHtmlExport must clear it, or the paragraph end of
// the second export would close a span that only the first export opened.
TEST_F(ElementRecordsTest, AnInterruptedExportLeavesNoSpanForTheNext) {
    BlQKTagStylePostA post(u16(3));
    BlQKTagParagrEnd end;
    CollectingWriter first;
    EXPECT_TRUE(post.WriteHtml(&first, nullptr));
    EXPECT_TRUE(htmlSpanOpen);  // the export stops here
    BeginHtmlExport();
    CollectingWriter second;
    EXPECT_TRUE(post.WriteHtml(&second, nullptr));
    EXPECT_TRUE(end.WriteHtml(&second, nullptr));
    // The second export's style post opens its span with no closing tag in front of it, because
    // the flag was cleared.
    EXPECT_EQ(second.Text(), "<span class=s3></span></p>");

    // A failed close keeps the flag; a failed paragraph end has cleared it.
    CollectingWriter failing;
    failing.limit = 0;
    // A span is opened first, so the flag is set before the failing writes.
    EXPECT_TRUE(post.WriteHtml(&first, nullptr));
    EXPECT_FALSE(post.WriteHtml(&failing, nullptr));
    EXPECT_TRUE(htmlSpanOpen);
    // The paragraph end clears the flag even though its write failed.
    EXPECT_FALSE(end.WriteHtml(&failing, nullptr));
    EXPECT_FALSE(htmlSpanOpen);
}

// The char constructor stops at the first blank, and the wide one also stops at a tab. The word
// gets exactly the units before that point as its room.
TEST_F(ElementRecordsTest, WordConstructors) {
    RequirementRecorder rec;
    BlQK_WordW abc("abc def");
    EXPECT_EQ(Units(abc), u"abc");
    EXPECT_EQ(abc.Capacity(), 3u);
    EXPECT_TRUE(rec.None());
    // A leading blank gives an empty word and fires "BWWc0".
    BlQK_WordW blank(" def");
    EXPECT_EQ(blank.GetLength(), 0u);
    EXPECT_TRUE(rec.Fired("BWWc0"));
    BlQK_WordW wide(u"x\x20AC" u"y\tz");
    EXPECT_EQ(Units(wide), u"x\x20ACy");
    BlQK_WordW high("\xE9t\xE9");
    EXPECT_EQ(Units(high), u"\xE9t\xE9");  // Windows-1252: one unit per byte
    // NewOfChar makes a one-unit word.
    BlQK_WordW* one = BlQK_WordW::NewOfChar(u'q');
    EXPECT_EQ(Units(*one), u"q");
    delete one;
}

// In the stream constructors, ch holds the character already read and comes back holding the one
// that ended the word, or 0 when the stream ran out.
TEST_F(ElementRecordsTest, WordsFromTextStreams) {
    {
        BytesReader s(Hex("6F 72 64 20 6E"));  // "ord n"
        char ch = 'w';
        BlQK_WordW w(&ch, &s);
        EXPECT_EQ(Units(w), u"word");
        EXPECT_EQ(ch, ' ');
    }
    {
        BytesReader s(Hex("6F 72"));  // ends inside the word
        char ch = 'w';
        BlQK_WordW w(&ch, &s);
        EXPECT_EQ(Units(w), u"wor");
        EXPECT_EQ(ch, 0);
    }
    {
        // The (character, stream) form reads little-endian pairs: 3F 04 gives U+043F, and 0D 00
        // ends the word as CR.
        BytesReader s(Hex("3F 04 41 00 0D 00"));
        WCHAR ch = u'a';
        BlQK_WordW w(&ch, &s);
        EXPECT_EQ(Units(w), u"a\x043F" u"A");
        EXPECT_EQ(ch, u'\r');
    }
    {
        // The (stream, character) form reads big-endian pairs: 04 3F gives U+043F, 20 AC gives
        // U+20AC, and 00 09 is the ending tab.
        BytesReader s(Hex("04 3F 20 AC 00 09"));
        WCHAR ch = u'a';
        BlQK_WordW w(&s, &ch);
        EXPECT_EQ(Units(w), u"a\x043F\x20AC");
        EXPECT_EQ(ch, u'\t');
    }
    {
        RequirementRecorder rec;
        BytesReader s(Hex("61 62 20"));
        char ch = 0;
        BlQK_WordW w(&ch, &s);
        // Starting with a zero character fires "BWW0", and the stream is still read up to the
        // blank.
        EXPECT_TRUE(rec.Fired("BWW0"));
        EXPECT_EQ(ch, ' ');
    }
}

// SplitAt(k) keeps units [0, k) and links a new word with the rest right after it. The tail's
// position is the head's plus k: 10 + 2 = 12. Both halves get exactly their lengths as room.
TEST_F(ElementRecordsTest, SplitAndJoinKeepExactCapacities) {
    DataQK d;
    Fill(d, "Hello |");
    auto* w = static_cast<BlQK_WordW*>(d.first);
    w->position = 10;
    ASSERT_TRUE(w->SplitAt(2));
    auto* tail = static_cast<BlQK_WordW*>(w->next);
    EXPECT_EQ(Units(*w), u"He");
    EXPECT_EQ(w->Capacity(), 2u);
    EXPECT_EQ(Units(*tail), u"llo");
    EXPECT_EQ(tail->Capacity(), 3u);
    EXPECT_EQ(tail->position, 12u);
    EXPECT_EQ(tail->next, d.last);
    EXPECT_EQ(d.last->prev, tail);
    // JoinNext returns the head's length before the join (2), which is where the joined text
    // starts.
    EXPECT_EQ(w->JoinNext(), 2u);
    EXPECT_EQ(Units(*w), u"Hello");
    EXPECT_EQ(w->Capacity(), 5u);
    EXPECT_EQ(w->next, d.last);
    EXPECT_EQ(d.last->prev, w);

    RequirementRecorder rec;
    // Splitting at the end would give an empty tail, so it fails and fires "BQKU_0".
    EXPECT_FALSE(w->SplitAt(5));
    EXPECT_TRUE(rec.Fired("BQKU_0"));
    EXPECT_EQ(Units(*w), u"Hello");
    // The next element is the paragraph end, so there is nothing to join, and JoinNext returns 0
    // for that too.
    EXPECT_FALSE(w->CanJoinNext());
    EXPECT_EQ(w->JoinNext(), 0u);
    // Split at 0: this word empties, the tail takes everything.
    ASSERT_TRUE(w->SplitAt(0));
    EXPECT_EQ(w->GetLength(), 0u);
    EXPECT_EQ(Units(*static_cast<BlQK_WordW*>(w->next)), u"Hello");
    // With an empty head, a successful join also returns 0.
    EXPECT_EQ(w->JoinNext(), 0u);
    EXPECT_EQ(Units(*w), u"Hello");
}

TEST_F(ElementRecordsTest, TypingKeepsPositionsAndSizeExact) {
    DataQK d;
    Fill(d, "P abc _ de |");
    auto* w = static_cast<BlQK_WordW*>(At(d, 1));
    // Inserting each digit at index 1 pushes the earlier ones right, so the digits end up reversed
    // after the "a".
    for (WCHAR c : std::u16string(u"0123456789"))
        d.InsertCharInWord(w, 1, c);
    d.InsertCharInWord(w, w->GetLength(), u'!');
    EXPECT_EQ(Units(*w), u"a9876543210bc!");
    d.RemoveCharFromWord(w, 0);
    d.RemoveCharFromWord(w, w->GetLength() - 1);
    EXPECT_EQ(Units(*w), u"9876543210bc");
    w->UpdatePositionsFrom();
    // A tag advances the position by 1 and a word by its length: P at 0, the 12-unit word at 1,
    // the space at 13, "de" at 14, the end at 16.
    EXPECT_EQ(Positions(d), "0 1 13 14 16");
    ExpectSound(d);
    // Across the long form of the length (254 -> 255 units).
    DataQK big;
    // 254 units take the short length form (510 bytes). Two inserts give 256 units, so the size
    // becomes 1 + 5 + 512 = 518 and the length changes to the long form on the way.
    Fill(big, std::string(254, 'x'));
    auto* b = static_cast<BlQK_WordW*>(big.first);
    big.InsertCharInWord(b, 0, u'y');
    big.InsertCharInWord(b, 0, u'y');
    EXPECT_EQ(big.Size(), 1 + 5 + 2 * 256);
    ExpectSound(big);
    big.RemoveCharFromWord(b, 0);
    big.RemoveCharFromWord(b, 0);
    ExpectSound(big);
}

}  // namespace

#include "document/ElementReaders.h"

namespace {

// The first record byte is the type code handed to ReadElementPayload and the rest is the payload.
// Each reader must use every byte and give back an element that writes the same record.
TEST_F(ElementRecordsTest, RecordsReadBackByTypeCode) {
    DataQK d;
    Fill(d, "F P Hello _ s2 x | E");
    for (BlQK* e = d.first; e; e = e->next) {
        SCOPED_TRACE(e->GetTypeCode());
        CollectingWriter out;
        ASSERT_TRUE(e->Write(&out));
        BytesReader in(std::vector<u8>(out.bytes.begin() + 1, out.bytes.end()));
        BlQK* back = ReadElementPayload(out.bytes[0], in);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(in.good, 1);
        EXPECT_EQ(in.remaining, 0u);
        CollectingWriter again;
        EXPECT_TRUE(back->Write(&again));
        EXPECT_EQ(again.bytes, out.bytes);
        delete back;
    }
    // Unknown kinds and short payloads give no element.
    for (const char* bytes : {"", "07"}) {
        BytesReader in(Hex(bytes));
        EXPECT_EQ(ReadElementPayload(BlQKType::kStylePost, in), nullptr);
        EXPECT_EQ(in.good, 0);
    }
    BytesReader unknown(Hex("00 00"));
    EXPECT_EQ(ReadElementPayload(0x99, unknown), nullptr);
    EXPECT_EQ(unknown.good, 0);
    // Another kind registers its reader.
    RegisterElementReader(0x99, [](IRdStream&) -> BlQK* { return new BlQKTagSpace; });
    BlQK* e = ReadElementPayload(0x99, unknown);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTypeCode(), BlQKType::kSpace);
    delete e;
    // Registering null removes the reader, so code 0x99 is unknown again for later tests.
    RegisterElementReader(0x99, nullptr);
}

}  // namespace

namespace {

// Short words keep their text inside the element, longer ones in a buffer
// of their own; every operation that changes the room moves the text
// between the two. Each case is checked against a plain string.
TEST_F(ElementRecordsTest, WordTextSurvivesEveryChangeOfRoom) {
    // Each length goes through the same read, clone, edits, split and join, and is compared each
    // time with a std::u16string that gets the same edits.
    const u32 lengths[] = {1, 2, 8, 9, 10, 17, 300};
    for (u32 n : lengths) {
        SCOPED_TRACE(n);
        std::string ascii;
        for (u32 i = 0; i < n; ++i) ascii += char('a' + i % 26);
        std::u16string expected(ascii.begin(), ascii.end());

        DataQK d;
        d.Append(new BlQK_WordW(ascii.c_str(), n));
        d.Append(new BlQKTagParagrEnd);
        auto* w = static_cast<BlQK_WordW*>(d.first);
        EXPECT_EQ(Units(*w), expected);

        // The record read back.
        CollectingWriter out;
        ASSERT_TRUE(w->Write(&out));
        BytesReader in(std::vector<u8>(out.bytes.begin() + 1, out.bytes.end()));
        BlQK_WordW* read = BlQK_WordW::ReadPayload(&in);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Units(*read), expected);
        EXPECT_EQ(read->Capacity(), n);
        std::unique_ptr<BlQK> copy(read->Clone());
        delete read;
        EXPECT_EQ(Units(*static_cast<BlQK_WordW*>(copy.get())), expected);

        // Typing three characters into the middle and deleting one.
        for (int k = 0; k < 3; ++k) {
            // Three inserts at n / 2 place three X units there; for n = 1 they go at index 0.
            w->InsertChar(n / 2, u'X');
            expected.insert(n / 2, 1, u'X');
        }
        EXPECT_EQ(Units(*w), expected);
        w->RemoveChar(0);
        expected.erase(0, 1);
        EXPECT_EQ(Units(*w), expected);

        // Split in the middle, then joined again.
        const u32 half = w->GetLength() / 2;
        ASSERT_TRUE(w->SplitAt(half));
        auto* tail = static_cast<BlQK_WordW*>(w->next);
        EXPECT_EQ(Units(*w), expected.substr(0, half));
        EXPECT_EQ(Units(*tail), expected.substr(half));
        // The join returns the head's old length, half.
        EXPECT_EQ(w->JoinNext(), half);
        EXPECT_EQ(Units(*w), expected);
        EXPECT_EQ(w->next, d.last);
    }
}

}  // namespace

namespace {

// The selection's marks of words and spaces, through every change a marked
// element can meet: a part, the whole, none; the word's length changing
// under a whole mark; split and join; and the element going. Parts are kept
// beside the elements: none stays behind once the marks are gone.
TEST_F(ElementRecordsTest, MarksOfWordsAndSpacesStayExactThroughEveryChange) {
    using Op = std::function<void(DataQK&)>;
    // At(d, n) counts from the chain's first element, so index 1 is "Hello", 2 the space, 3 "de"
    // and 4 the paragraph end.
    auto word = [](DataQK& d, int n) { return static_cast<BlQK_WordW*>(At(d, n)); };
    // mark builds an Op that sets element n's marks to {a, b} when it runs.
    auto mark = [](int n, u32 a, u32 b) { return Op([=](DataQK& d) { At(d, n)->SetMarks({a, b}); }); };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        // The marks of the elements of "P Hello _ de |" (or what the ops
        // made of it) from the word "Hello" on, in chain order.
        std::vector<MarkRange> expected;
    };
    // {0, 0} means unmarked, and IsMarked is true whenever either end is nonzero, so an empty
    // range {2, 2} still counts as marked.
    const MarkRange none{0, 0};
    const std::vector<Case> cases = {
        {"a part of a word", {mark(1, 1, 4)}, {{1, 4}, none, none, none}},
        {"a word whole", {mark(1, 0, 5)}, {{0, 5}, none, none, none}},
        {"a space whole, then cleared", {mark(2, 0, 1), mark(2, 0, 0)}, {none, none, none, none}},
        {"a part grown to the whole", {mark(1, 2, 5), mark(1, 0, 5)}, {{0, 5}, none, none, none}},
        {"the whole shrunk to a part", {mark(1, 0, 5), mark(2, 0, 1), mark(1, 3, 5)}, {{3, 5}, {0, 1}, none, none}},
        {"an empty part after the word's start", {mark(3, 2, 2)}, {none, none, {2, 2}, none}},
        {"a whole word typed into keeps its old extent",
         {mark(1, 0, 5), [&](DataQK& d) { d.InsertCharInWord(word(d, 1), 5, u'!'); }},
         {{0, 5}, none, none, none}},
        {"a whole word losing a unit keeps its old extent",
         {mark(3, 0, 2), [&](DataQK& d) { d.RemoveCharFromWord(word(d, 3), 0); }},
         {none, none, {0, 2}, none}},
        {"a part of a word typed into stays",
         {mark(1, 1, 3), [&](DataQK& d) { d.InsertCharInWord(word(d, 1), 0, u'x'); }},
         {{1, 3}, none, none, none}},
        {"a whole word split: the head keeps the extent, the tail none",
         {mark(1, 0, 5), [&](DataQK& d) { word(d, 1)->SplitAt(2); }},
         {{0, 5}, none, none, none, none}},
        {"a whole word joined with the next keeps its extent",
         {mark(1, 0, 5), [&](DataQK& d) { word(d, 1)->SplitAt(2); }, mark(2, 1, 3),
          [&](DataQK& d) { word(d, 1)->JoinNext(); }},
         {{0, 5}, none, none, none}},
        {"a word marked in part goes", {mark(3, 1, 2), [&](DataQK& d) { d.UnlinkAndDelete(At(d, 3)); }},
         {none, none, none}},
        {"a space marked in part goes", {mark(2, 1, 1), [&](DataQK& d) { d.UnlinkAndDelete(At(d, 2)); }},
         {none, none, none}},
    };
    // The part count is taken before the loop and checked after each case's chain has gone out of
    // scope. A mark part not freed with its element would raise it.
    const std::size_t partsBefore = compact_marks::PartCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            DataQK d;
            Fill(d, "P Hello _ de |");
            for (const Op& op : c.ops)
                op(d);
            std::vector<MarkRange> marks;
            for (BlQK* e = At(d, 1); e; e = e->next)
                marks.push_back(e->GetMarks());
            ASSERT_EQ(marks.size(), c.expected.size());
            for (std::size_t i = 0; i < marks.size(); ++i) {
                EXPECT_EQ(marks[i].start, c.expected[i].start) << "element " << i + 1;
                EXPECT_EQ(marks[i].end, c.expected[i].end) << "element " << i + 1;
                EXPECT_EQ(At(d, int(i) + 1)->IsMarked(), c.expected[i].start != 0 || c.expected[i].end != 0);
            }
        }
        EXPECT_EQ(compact_marks::PartCount(), partsBefore) << "parts left behind by the elements that went";
    }
}

// Words and spaces, the elements a text holds by the million, take the
// smallest blocks their fields and units fit: a space 40 bytes, a word 44
// bytes of fields and two per unit, in blocks of 8-byte steps, of at least
// the word object's 56.
TEST_F(ElementRecordsTest, WordsAndSpacesTakeBlocksSizedForWhatTheyHold) {
    // The expected sizes assume 8-byte pointers, so other builds skip the test.
    if (sizeof(void*) != 8)
        GTEST_SKIP() << "block sizes are counted for 64-bit pointers";
    EXPECT_EQ(sizeof(BlQKTagSpace), 40u);
    EXPECT_EQ(sizeof(BlQK_WordW), 56u);
    struct Case {
        u32 units;
        std::size_t poolBlock;  // the pool's block for the word
    } cases[] = {
        {1, 56}, {2, 56}, {6, 56}, {7, 64}, {10, 64}, {11, 72}, {14, 72}, {20, 88}, {106, 256},
    };
    // With the pool, a word's block is 44 + 2 * units rounded up to a multiple of 8, and never
    // less than 56. For example, 7 units need 58 bytes and get 64, 20 need 84 and get 88, and 106
    // need exactly 256.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        std::unique_ptr<BlQK_WordW> w(BlQK_WordW::Of(std::string(c.units, 'a').c_str(), c.units));
        EXPECT_EQ(Units(*w), std::u16string(c.units, u'a'));
        if (pel::SmallObjectsFromPool()) {
            EXPECT_EQ(pel::SmallBlockBytes(w.get()), c.poolBlock);
        } else {
            // Blocks of exactly the size asked for.
            EXPECT_EQ(pel::SmallBlockBytes(w.get()), std::max<std::size_t>(56, 44 + 2 * c.units));
        }
    }
}

}  // namespace
