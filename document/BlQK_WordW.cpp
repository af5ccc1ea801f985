/*
 * Holds a word as UTF-16 units and handles everything done to it: building it from strings or
 * streams, storing it as a counted record, editing it, splitting and joining words in the chain,
 * measuring, line fitting, painting and HTML export. The units live in local_, which for a word
 * built by Make runs on into the rest of its pool block. A word that outgrows that room keeps its
 * units in a malloc'd buffer instead; the buffer's pointer sits in local_'s first bytes and
 * onHeap_ is set. Each length change here is followed by ChainPositions::LengthChanged. Measuring
 * tries the font's width table first and falls back to GDI extents. It leaves height_, and usually
 * descent_, for callers that read them afterwards.
 */
#include "document/BlQK_WordW.h"

#include "document/ChainPositions.h"
#include "document/FontDescr.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "document/CharClasses.h"
#include "document/CharStyle.h"
#include "document/CharStyleStack.h"
#include "document/ElementPainting.h"
#include "document/HtmlText.h"
#include "foundation/ByteStreams.h"
#include "foundation/CountedLength.h"
#include "foundation/Requirement.h"
#include "graphics/ColourWithInverse.h"
#include "graphics/GrCont.h"
#include "win/kernel.h"

// Counts every measurement, whether from the table or from GDI; nothing in this code resets it.
u32 BlQK_WordW::extentCalls = 0;

namespace {

// The units in the ANSI code page, one byte per unit.
std::string ToAnsi(const WCHAR* units, u32 n) {
    std::string out(n + 1, '\0');
    // A zero length or a failed conversion yields an empty string.
    int got = n ? WideCharToMultiByte(CP_ACP, 0, units, int(n), out.data(), int(n + 1), nullptr, nullptr) : 0;
    out.resize(got > 0 ? u32(got) : 0);
    return out;
}

// Collects the characters of a word read from a text stream, in a buffer
// that doubles when full.
template <class C>
class WordCollector {
public:
    // Starts with room for two characters and holds the first one straight away.
    explicit WordCollector(C first) : data_(static_cast<C*>(std::malloc(2 * sizeof(C)))) { Add(first); }
    ~WordCollector() { std::free(data_); }
    WordCollector(const WordCollector&) = delete;
    WordCollector& operator=(const WordCollector&) = delete;

    void Add(C c) {
        // The room doubles each time it fills: 2, 4, 8, and so on.
        if (count_ == room_) {
            room_ *= 2;
            data_ = static_cast<C*>(std::realloc(data_, room_ * sizeof(C)));
        }
        data_[count_++] = c;
    }
    const C* Data() const { return data_; }
    u32 Count() const { return count_; }

private:
    C* data_;
    u32 count_ = 0;
    u32 room_ = 2;
};

// Reads until a non-word character, a zero, or the end of the stream. The character that ended the
// word is left in *ch for the caller (0 at the end of the stream) and is not added to the word.
template <class C, class ReadOne>
void CollectWord(C* ch, ReadOne readOne, WordCollector<C>& word) {
    while (true) {
        C c;
        if (!readOne(&c)) {
            *ch = 0;
            return;
        }
        *ch = c;
        if (c == 0 || !IsWordCharW(u16(std::make_unsigned_t<C>(c))))
            return;
        word.Add(c);
    }
}

}  // namespace

// ---- construction

BlQK_WordW::BlQK_WordW(u32 capacity) { SetCapacity(capacity); }

// Takes the leading word of s. A string that starts with a non-word character fails the
// requirement.
BlQK_WordW::BlQK_WordW(const char* s) {
    u32 n = LeadingWordLengthA(s);
    Requirement(n != 0, "BWWc0");
    TakeAnsi(s, n);
}

BlQK_WordW::BlQK_WordW(const WCHAR* s) {
    u32 n = LeadingWordLengthW(s);
    Requirement(n != 0, "BWWc0");
    TakeUnits(s, n);
}

BlQK_WordW::BlQK_WordW(const char* s, u32 n) {
    Requirement(n != 0, "BWWc0");
    TakeAnsi(s, n);
}

BlQK_WordW::BlQK_WordW(const WCHAR* s, u32 n) {
    Requirement(n != 0, "BWWc0");
    TakeUnits(s, n);
}

// *ch holds the first character, which the caller has already read. On return it holds the
// character that followed the word. This reader takes single bytes in the ANSI code page.
BlQK_WordW::BlQK_WordW(char* ch, IRdStream* s) {
    Requirement(*ch != 0, "BWW0");
    WordCollector<char> word(*ch);
    CollectWord(ch, [s](char* c) { return s->Read(c, 1); }, word);
    TakeAnsi(word.Data(), word.Count());
}

// Units are read two bytes at a time, low byte first.
BlQK_WordW::BlQK_WordW(WCHAR* ch, IRdStream* s) {
    Requirement(*ch != 0, "BWW0");
    WordCollector<WCHAR> word(*ch);
    CollectWord(ch, [s](WCHAR* c) {
        u8 b[2];
        if (!s->Read(b, 2))
            return false;
        *c = WCHAR(b[0] | (b[1] << 8));
        return true;
    }, word);
    TakeUnits(word.Data(), word.Count());
}

// Units here arrive high byte first, through ReadUnitBigEndian.
BlQK_WordW::BlQK_WordW(IRdStream* s, WCHAR* ch) {
    Requirement(*ch != 0, "BWW0");
    WordCollector<WCHAR> word(*ch);
    CollectWord(ch, [s](WCHAR* c) {
        u16 unit;
        if (!ReadUnitBigEndian(&unit, s))
            return false;
        *c = WCHAR(unit);
        return true;
    }, word);
    TakeUnits(word.Data(), word.Count());
}

BlQK_WordW::~BlQK_WordW() {
    // On 64-bit builds the object must end exactly at local_'s last unit, so the extra bytes of
    // the pool block continue the same array of units.
    static_assert(sizeof(void*) != 8 || sizeof(BlQK_WordW) == kUnitsOffset + kLocalUnits * sizeof(WCHAR),
                  "the units start where the block's room for them is counted from");
    compact_marks::Forget(this, marks_);
    ReleaseText();
}


// Sizes the pool block for a word of room.units units. For example, a 200-unit word asks for
// sizeof plus (200 - kLocalUnits) * 2 bytes, capped at the pool's largest block. Units that do not
// fit there go to the heap through SetCapacity.
void* BlQK_WordW::operator new(std::size_t bytes, Room room) {
    // The units beyond the plain room, within the pool's largest block:
    // longer words keep their units in a buffer of their own.
    std::size_t extra = room.units > kLocalUnits ? std::size_t(room.units - kLocalUnits) * sizeof(WCHAR) : 0;
    if (bytes + extra > pel::kPoolLargest)
        extra = bytes < pel::kPoolLargest ? pel::kPoolLargest - bytes : 0;
    return pel::SmallAllocate(bytes + extra);
}

BlQK_WordW* BlQK_WordW::Make(u32 n) {
    BlQK_WordW* w = new (Room{n}) BlQK_WordW(0u);
    // blockRoom_ tells LocalRoom to use the pool block's real size. SetCapacity then keeps n units
    // local whenever the block turned out large enough.
    w->blockRoom_ = 1;
    w->SetCapacity(n);
    return w;
}

u32 BlQK_WordW::LocalRoom() const {
    if (!blockRoom_)
        return kLocalUnits;
    const std::size_t before = std::size_t(reinterpret_cast<const char*>(local_) - reinterpret_cast<const char*>(this));
    // Counts the units from local_ to the end of the pool block.
    return u32((pel::SmallBlockBytes(this) - before) / sizeof(WCHAR));
}

WCHAR* BlQK_WordW::HeapUnits() const {
    WCHAR* units;
    // local_ also stores the heap pointer while onHeap_ is set, so local units and a heap buffer
    // are never in use at the same time.
    std::memcpy(&units, local_, sizeof units);
    return units;
}

void BlQK_WordW::SetHeapUnits(WCHAR* units) {
    std::memcpy(local_, &units, sizeof units);
    onHeap_ = 1;
}

BlQK_WordW* BlQK_WordW::Of(const char* s, u32 n) {
    BlQK_WordW* w = Make(n);
    w->TakeAnsi(s, n);
    return w;
}

BlQK_WordW* BlQK_WordW::Of(const WCHAR* s, u32 n) {
    BlQK_WordW* w = Make(n);
    w->TakeUnits(s, n);
    return w;
}

// Each char is cast straight to WCHAR, with no code-page conversion.
BlQK_WordW* BlQK_WordW::NewOfAscii(const char* s, u32 n) {
    BlQK_WordW* w = Make(n);
    WCHAR* units = w->Units();
    for (u32 i = 0; i < n; ++i)
        units[i] = WCHAR(s[i]);
    w->SetLength(n);
    return w;
}

BlQK_WordW* BlQK_WordW::NewOfChar(WCHAR c) {
    BlQK_WordW* w = Make(1);
    w->Units()[0] = c;
    w->SetLength(1);
    return w;
}

void BlQK_WordW::ReleaseText() {
    if (onHeap_)
        std::free(HeapUnits());
    onHeap_ = 0;
}

// Discards the text and sets the length to 0. A capacity above kMostUnits throws bad_alloc before
// anything is allocated, and so does a failed malloc.
void BlQK_WordW::SetCapacity(u32 capacity) {
    ReleaseText();
    if (capacity > kMostUnits)
        throw std::bad_alloc();
    if (capacity > LocalRoom()) {
        WCHAR* heap = static_cast<WCHAR*>(std::malloc(capacity * sizeof(WCHAR)));
        if (!heap)
            throw std::bad_alloc();
        SetHeapUnits(heap);
    }
    capacity_ = capacity;
    SetLength(0);
    ChainPositions::LengthChanged(this);
}

void BlQK_WordW::Resize(u32 capacity) {
    if (capacity > kMostUnits)
        throw std::bad_alloc();
    // Keeps the first min(length, capacity) units as the storage moves. A 3-unit word resized
    // beyond its local room copies 3 units into a new heap buffer. Resized back within that room,
    // the units return to local_ and the buffer is freed.
    const u32 keep = length_ < capacity ? length_ : capacity;
    if (capacity <= LocalRoom()) {
        if (onHeap_) {
            WCHAR* heap = HeapUnits();
            onHeap_ = 0;
            std::memcpy(local_, heap, keep * sizeof(WCHAR));
            std::free(heap);
        }
    } else if (!onHeap_) {
        WCHAR* heap = static_cast<WCHAR*>(std::malloc(capacity * sizeof(WCHAR)));
        if (!heap)
            throw std::bad_alloc();
        std::memcpy(heap, local_, keep * sizeof(WCHAR));
        SetHeapUnits(heap);
    } else {
        WCHAR* heap = static_cast<WCHAR*>(std::realloc(HeapUnits(), capacity * sizeof(WCHAR)));
        if (!heap)
            throw std::bad_alloc();
        SetHeapUnits(heap);
    }
    capacity_ = capacity;
    // The length is cut only when the word shrinks below its length.
    if (length_ > capacity) {
        SetLength(capacity);
        ChainPositions::LengthChanged(this);
    }
}

void BlQK_WordW::TakeUnits(const WCHAR* s, u32 n) {
    SetCapacity(n);
    if (n)
        std::memcpy(Units(), s, n * sizeof(WCHAR));
    SetLength(n);
    ChainPositions::LengthChanged(this);
}

void BlQK_WordW::TakeAnsi(const char* s, u32 n) {
    SetCapacity(n);
    // The length is set before the conversion, and the loop below fills in every unit.
    SetLength(n);
    ChainPositions::LengthChanged(this);
    if (n == 0)
        return;
    int got = MultiByteToWideChar(CP_ACP, 0, s, int(n), Units(), int(n));
    // Every unit is set: what the conversion did not produce is taken byte
    // for byte.
    for (u32 i = got > 0 ? u32(got) : 0; i < n; ++i)
        Units()[i] = WCHAR(u8(s[i]));
}

// The record after the type byte is a counted length, then n units, each low byte first.
bool BlQK_WordW::ReadPayloadInto(IRdStream* s) {
    SetCapacity(0);
    u32 n = 0;
    if (!CountedLength::Read(*s, &n))
        return false;
    return ReadUnits(s, n);
}

bool BlQK_WordW::ReadUnits(IRdStream* s, u32 n) {
    SetCapacity(0);
    // A count that fits the local room is read in a single call through a stack buffer.
    if (n <= LocalRoom()) {
        u8 b[2 * 128];
        if (n != 0 && !s->Read(b, 2 * n))
            return false;
        // The room runs on past local_ to the end of the word's block.
        WCHAR* room = Units();
        for (u32 i = 0; i < n; ++i)
            room[i] = WCHAR(b[2 * i] | (b[2 * i + 1] << 8));
        capacity_ = n;
        SetLength(n);
        ChainPositions::LengthChanged(this);
        return true;
    }
    // A count above kMostUnits is refused before anything is read.
    if (n > kMostUnits)
        return false;
    // The buffer grows only as bytes really arrive, so a damaged count
    // fails like a short read.
    void* bytes = ReadIntoNewBuffer(*s, u64(n) * 2, 0);
    // A zero count gives no buffer and succeeds with an empty word.
    if (!bytes)
        return n == 0;
    const u8* b = static_cast<const u8*>(bytes);
    // The units are rebuilt in place in the byte buffer. Unit i reads bytes 2i and 2i+1, and
    // writes over those same two bytes, so bytes 0x41 0x00 become 'A'. The buffer then becomes the
    // word's heap units, which ReleaseText frees.
    WCHAR* units = static_cast<WCHAR*>(bytes);
    for (u32 i = 0; i < n; ++i)
        units[i] = WCHAR(b[2 * i] | (b[2 * i + 1] << 8));
    SetHeapUnits(units);
    capacity_ = n;
    SetLength(n);
    ChainPositions::LengthChanged(this);
    return true;
}

BlQK_WordW* BlQK_WordW::ReadPayload(IRdStream* s) {
    u32 n = 0;
    if (!CountedLength::Read(*s, &n))
        return nullptr;
    // Room in the word's block for as much as a block holds; a count
    // larger than the bytes left allocates nothing before the read fails.
    BlQK_WordW* w = Make(n < kRoomInBlock ? n : kRoomInBlock);
    if (!w->ReadUnits(s, n)) {
        delete w;
        return nullptr;
    }
    return w;
}

BlQK* BlQK_WordW::Clone() const {
    // The clone keeps the source's capacity as well as its units.
    BlQK_WordW* w = Make(capacity_);
    if (length_)
        std::memcpy(w->Units(), Units(), length_ * sizeof(WCHAR));
    w->SetLength(length_);
    return w;
}

BlQK* BlQK_WordW::ClonePart(u32 from, u32 to) const {
    // Out-of-range bounds are clamped. With length 5, ClonePart(4, 9) gives a 1-unit word, and
    // from > to gives an empty word.
    if (to > length_)
        to = length_;
    if (from > to)
        from = to;
    BlQK_WordW* w = Make(to - from);
    w->TakeUnits(Units() + from, to - from);
    return w;
}

// ---- typing

void BlQK_WordW::InsertChar(u32 offset, WCHAR c) {
    // An offset past the end is clamped, so the character is appended.
    if (offset > length_)
        offset = length_;
    // Full storage grows to at least 4 units, then doubles: 0 to 4, 4 to 8.
    if (length_ == capacity_)
        Resize(capacity_ < 4 ? 4 : capacity_ * 2);
    std::memmove(Units() + offset + 1, Units() + offset, (length_ - offset) * sizeof(WCHAR));
    Units()[offset] = c;
    SetLength(length_ + 1);
    ChainPositions::LengthChanged(this);
}

void BlQK_WordW::RemoveChar(u32 offset) {
    // An offset at or past the end removes nothing.
    if (offset >= length_)
        return;
    std::memmove(Units() + offset, Units() + offset + 1, (length_ - offset - 1) * sizeof(WCHAR));
    SetLength(length_ - 1);
    ChainPositions::LengthChanged(this);
}

// ---- records


bool BlQK_WordW::WriteUnits(IWrStream* s, u32 from, u32 to) {
    // Writes a word record for units [from, to): the type byte, the counted length, then each unit
    // low byte first, in chunks of up to 256 units. A stream that also takes text first gets the
    // ANSI form and the units through WriteSideText.
    u32 n = to - from;
    if (dynamic_cast<IWrStreamAuxTxt*>(s)) {
        std::string ansi = ToAnsi(Units() + from, n);
        WriteSideText(s, ansi.data(), u32(ansi.size()), Units() + from, n);
    }
    u8 type = u8(BlQKType::kWord);
    if (!s->Write(&type, 1) || !CountedLength::Write(*s, n))
        return false;
    u8 buf[512];
    const WCHAR* units = Units();
    for (u32 i = from; i < to;) {
        u32 k = 0;
        for (; i < to && k < sizeof buf; ++i) {
            buf[k++] = u8(units[i]);
            buf[k++] = u8(units[i] >> 8);
        }
        if (!s->Write(buf, k))
            return false;
    }
    return true;
}

bool BlQK_WordW::Write(IWrStream* s) { return WriteUnits(s, 0, length_); }

bool BlQK_WordW::WritePart(IWrStream* s, u32 from, u32 to) {
    // An empty or out-of-range part writes nothing and returns false.
    bool inside = from < to && to <= length_;
    Requirement(inside, "BQKWW");
    if (!inside)
        return false;
    return WriteUnits(s, from, to);
}

void BlQK_WordW::AddPayloadSize(PayloadSizeCounters& c) const {
    c[0] += GetStoredSize();
    // Counter 2 counts units, alongside the stored bytes in counter 0.
    c[2] += length_;
}

void BlQK_WordW::AddPayloadSizeOfPart(PayloadSizeCounters& c, u32 from, u32 to) const {
    c[0] += GetStoredSizeOfPart(from, to);
    c[2] += to - from;
}

bool BlQK_WordW::WriteHtml(IWrStream* s, HtmlWalk_Iter*) {
    // The page is in the ANSI code page; a character that has no byte there
    // would come out as '?', so it goes as its numeric character reference,
    // which a browser reads in any code page.
    const WCHAR* units = Units();
    u32 runStart = 0;
    auto writeRun = [&](u32 end) {
        const std::string run = ToAnsi(units + runStart, end - runStart);
        return end == runStart || WriteHtmlText(s, run.data(), u32(run.size()));
    };
    for (u32 i = 0; i < length_;) {
        u32 n = 1;
        u32 code = units[i];
        // A high surrogate followed by a low one forms one code point. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 128512, written as &#128512;.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length_ && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            n = 2;
        }
        char byte[4];
        BOOL lost = FALSE;
        // A surrogate pair always goes as a reference. A single unit does too when it does not
        // convert to exactly one byte or the default character was used, so a lone surrogate
        // becomes a reference to its own value.
        if (n == 2 || WideCharToMultiByte(CP_ACP, 0, units + i, 1, byte, sizeof byte, nullptr, &lost) != 1 || lost) {
            const std::string reference = "&#" + std::to_string(code) + ";";
            if (!writeRun(i) || !WriteHtmlLiteral(s, reference.c_str()))
                return false;
            // The next plain run starts just after the units that went as a reference.
            runStart = i + n;
        }
        i += n;
    }
    return writeRun(length_);
}

// ---- split and join

bool BlQK_WordW::SplitAt(u32 offset) {
    // Splitting at 0 leaves this word empty and moves every unit to the tail.
    bool inside = offset < length_;
    Requirement(inside, "BQKU_0");
    if (!inside)
        return false;
    BlQK_WordW* tail = Make(length_ - offset);
    tail->TakeUnits(Units() + offset, length_ - offset);
    Resize(offset);
    capacity_ = offset;
    SetLength(offset);
    // The tail is linked right after this word. Its position is this word's position plus offset.
    tail->prev = this;
    tail->next = next;
    if (next)
        next->prev = tail;
    next = tail;
    tail->position = position + offset;
    // The tail joins this word's block, which the shorter word changed.
    if (ChainPositions* blocks = ChainPositions::Of(this)) {
        blocks->Linked(tail, tail);
        ChainPositions::LengthChanged(this);
    }
    return true;
}

// Only a following word can be joined.
bool BlQK_WordW::CanJoinNext() const { return next && next->GetTypeCode() == BlQKType::kWord; }

// Returns the offset where the joined text begins: "ab" joined with "cd" gives 2. It also returns
// 0 when there is nothing to join, which cannot be told apart from joining onto an empty word.
u32 BlQK_WordW::JoinNext() {
    if (!CanJoinNext())
        return 0;
    BlQK_WordW* other = static_cast<BlQK_WordW*>(next);
    u32 at = length_;
    u32 n = length_ + other->length_;
    if (n > capacity_)
        Resize(n);
    if (other->length_)
        std::memcpy(Units() + length_, other->Units(), other->length_ * sizeof(WCHAR));
    SetLength(n);
    // ChainPositions is told before the unlink, while the other word is still in the chain.
    ChainPositions::Leaving(other, other);
    ChainPositions::LengthChanged(this);
    next = other->next;
    if (next)
        next->prev = this;
    // After this, any pointer to the joined word is invalid.
    delete other;
    return at;
}

// ---- measuring

i32 BlQK_WordW::MeasureRun(GrCont* gc, u32 from, u32 n) {
    ++extentCalls;
    i32 w = 0, h = 0;
    // A zero-length run still yields the font's line height, through GDI.
    if (n == 0) {
        SIZE size{0, 0};
        GetTextExtentPoint32W(gc->DC(), Units(), 0, &size);
        h = size.cy;
    } else {
        gc->TextExtent(Units() + from, int(n), &w, &h);
    }
    // height_ is left set for GetHeight and GetHeightOfPart, which read it after measuring.
    height_ = h;
    return w;
}

bool BlQK_WordW::MeasureFromTable(const CharStyle& style, GrCont* gc, u32 from, u32 n, i32* width) {
    // Uses the font's width table when it has one, and then takes the height and descent from that
    // table too.
    const FontMeasures* m = style.font.GetFontDescr().Measures(gc->DC());
    if (!m || !m->Width(Units() + from, n, width))
        return false;
    ++extentCalls;
    height_ = m->height;
    descent_ = i16(m->descent);
    return true;
}

void BlQK_WordW::MeasurePart(u32 from, u32 to, const CharStyle* style, GrCont* gc, i32* width, i32* height) {
    if (!MeasureFromTable(*style, gc, from, to - from, width)) {
        // The font is selected into the DC only for the GDI fallback.
        StyleFontSelection font(gc, *style);
        *width = MeasureRun(gc, from, to - from);
    }
    *height = height_;
}

i32 BlQK_WordW::GetWidthOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) {
    i32 w, h;
    MeasurePart(from, to, style, gc, &w, &h);
    return w;
}

i32 BlQK_WordW::GetWidth(const CharStyle* style, GrCont* gc) { return GetWidthOfPart(0, length_, style, gc); }

i32 BlQK_WordW::GetHeight(const CharStyle* style, GrCont* gc) {
    GetWidthOfPart(0, length_, style, gc);
    return height_;
}

i32 BlQK_WordW::GetHeightOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) {
    GetWidthOfPart(from, to, style, gc);
    return height_;
}

void BlQK_WordW::StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) {
    if (*offset >= length_)
        return;
    StyleFontSelection font(gc, styles->GetTop());
    *x += MeasureRun(gc, 0, *offset + 1) - MeasureRun(gc, 0, *offset);
    ++*offset;
}

void BlQK_WordW::StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) {
    if (*offset == 0)
        return;
    StyleFontSelection font(gc, styles->GetTop());
    *x -= MeasureRun(gc, 0, *offset) - MeasureRun(gc, 0, *offset - 1);
    --*offset;
}

// ---- fitting

void BlQK_WordW::Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr*, GrCont* gc,
                     i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) {
    if (from > length_)
        from = length_;
    u32 n = length_ - from;
    const CharStyle& style = styles->GetTop();
    i32 w = 0;
    // The fallback asks GDI for the descent too, because MeasureRun sets only the height.
    if (!MeasureFromTable(style, gc, from, n, &w)) {
        StyleFontSelection font(gc, style);
        w = MeasureRun(gc, from, n);
        TEXTMETRICA tm{};
        GetTextMetricsA(gc->DC(), &tm);
        descent_ = i16(tm.tmDescent);
    }
    // An empty remainder always fits, even when no space is left.
    if (w <= *remaining || n == 0) {
        *remaining -= w;
        *end = length_;
        if (firstOnLine) {
            *lineHeight = height_;
            *lineDescent = descent_;
        } else {
            if (height_ > *lineHeight)
                *lineHeight = height_;
            if (descent_ > *lineDescent)
                *lineDescent = descent_;
        }
        return;
    }
    // When the word does not start the line, its whole remainder moves to the next line.
    if (!firstOnLine) {
        *end = from;
        return;
    }
    // Broken at a unit boundary: a proportional estimate, corrected unit by
    // unit, gives the largest prefix that fits, at least one unit.
    StyleFontSelection font(gc, style);
    // The estimate is k ≈ n × remaining / w: 10 units at 200 px with 130 px left gives 6. The
    // upward loop measures 7, 8 and so on until a prefix overflows or all n units are measured.
    // The downward loop then steps back to the largest prefix that fits, stopping at 1 unit even
    // when that one unit is too wide.
    i32 estimate = MulDiv(i32(n), *remaining, w);
    // An estimate of n or more, or a negative one from negative space, restarts the search at n -
    // 1, so the first measure covers all n units.
    u32 k = (estimate >= i32(n) || estimate < 0) ? n - 1 : u32(estimate);
    i32 kw;
    do {
        ++k;
        kw = MeasureRun(gc, from, k);
    } while (kw <= *remaining && k < n);
    while (k > 1) {
        --k;
        kw = MeasureRun(gc, from, k);
        if (kw <= *remaining)
            break;
    }
    *end = from + k;
    *remaining -= kw;
    *lineHeight = height_;
    *lineDescent = descent_;
}

// ---- painting

void BlQK_WordW::Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32 lineDescent,
                       const CharStyle* style, const StyleParagr*, GrCont* gc) {
    if (from == to)
        return;
    Requirement(from <= to, "BQKUCh0");
    if (from > to || to > length_)
        return;
    // The marks are clamped into the painted part, so a selection outside [from, to) gives an
    // empty selected run.
    auto clamp = [from, to](u32 v) { return v < from ? from : (v > to ? to : v); };
    const MarkRange marks = GetMarks();
    u32 a = clamp(marks.start);
    u32 b = clamp(marks.end);
    if (b < a)
        b = a;
    i32 wAll = GetWidthOfPart(from, to, style, gc);
    DocumentLockScope lock;
    FillWithInverse(gc, origin->x, origin->y, origin->x + wAll, origin->y + lineHeight, PageBackground(), false);
    StyleFontSelection font(gc, *style);
    const ColourWithInverse& text = style->textColour.GetColor();
    const ColourWithInverse& back = style->textBackground.GetColor();
    HDC dc = gc->DC();
    // Aligns the baseline: the text sits lineDescent above the line's bottom. A line of 20 with
    // descent 4 and a font of height 16 with descent 3 gives y = top + 20 - 4 - 13 = top + 3.
    i32 y = origin->y + lineHeight - lineDescent - (height_ - descent_);
    // xa and xb mark where the selected run starts and ends; the end of the part reuses wAll
    // rather than measuring again.
    const i32 xa = origin->x + MeasureRun(gc, from, a - from);
    const i32 xb = b < to ? origin->x + MeasureRun(gc, from, b - from) : origin->x + wAll;
    // The backgrounds first, then the glyphs over them in the background
    // mode's own colours whatever the DC's mode: the text background behind
    // each glyph cell, its inverse behind the selected units over the line's
    // whole height, as a selected space fills it, so that a selection shows
    // no gaps.
    auto fill = [&](i32 l, i32 t, i32 r, i32 bottom, HBRUSH brush) {
        const RECT box{l, t, r, bottom};
        if (l < r)
            FillRect(dc, &box, brush);
    };
    fill(origin->x, y, xa, y + height_, back.brush);
    fill(xb, y, origin->x + wAll, y + height_, back.brush);
    fill(xa, origin->y, xb, origin->y + lineHeight, back.inverseBrush);
    // Transparent mode keeps each glyph from repainting its cell over the backgrounds already
    // filled.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    auto run = [&](u32 r0, u32 r1, i32 x, bool inverse) {
        if (r0 >= r1)
            return;
        COLORREF oldBk = SetBkColor(dc, inverse ? back.inverse : back.colour);
        COLORREF oldText = SetTextColor(dc, inverse ? text.inverse : text.colour);
        gc->TextOut(x, y, Units() + r0, int(r1 - r0));
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
    };
    // The plain runs are drawn first, then the selected run in the inverse colours.
    run(from, a, origin->x, false);
    if (b < to)
        run(b, to, xb, false);
    if (a < b)
        run(a, b, xa, true);
    SetBkMode(dc, oldMode);
    // When any marks exist, the underline uses the background's active colour; otherwise it uses
    // the text's active colour.
    COLORREF pen = marks.Any() ? ActiveColour(back) : ActiveColour(text);
    DrawUnderline(gc, *style, lineDescent, origin->x - height_ / 16, origin->x + wAll, origin->y + lineHeight, pen);
}
