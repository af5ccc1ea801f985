// Changing one attribute of a character style, the style stack, and the
// limits on the wave zoom bytes.
#include "StyleTestSupport.h"

#include <functional>

#include "document/CharStyleIndex.h"
#include "document/CharStyleStack.h"
#include "document/StylePost.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

using CharStyleTest = FreshStyleTables;

// Answers as a style post carrying index or, with styleTag false, as an element that is no post
// and whose index reads 0xFFFF.
class FakeStyleTag : public StylePost {
public:
    explicit FakeStyleTag(u16 index, bool styleTag = true) : index(index), styleTag(styleTag) {}
    bool IsStylePost() const override { return styleTag; }
    u16 GetStyleIndex() const override { return styleTag ? index : 0xFFFF; }

private:
    u16 index;
    bool styleTag;
};

// Each setter enters a changed copy of the style and moves the index to it; font attributes also
// enter one new font record, while colours and wave zoom add none, as newFonts gives.
TEST_F(CharStyleTest, SettersEnterAChangedCopy) {
    DefaultStyles& d = MakeDefaults();
    const u16 base = d.styleRef.GetCharStyleIndex();
    const struct {
        const char* name;
        std::function<bool(CharStyleIndex&)> change;
        u16 newFonts;
    } cases[] = {
        {"bold", [](CharStyleIndex& c) { return c.SetBold(1); }, 1},
        {"italic", [](CharStyleIndex& c) { return c.SetItalic(1); }, 1},
        {"underline", [](CharStyleIndex& c) { return c.SetUnderline(1); }, 1},
        {"height", [](CharStyleIndex& c) { return c.SetFontHeight(20); }, 1},
        {"family", [](CharStyleIndex& c) { return c.SetFamily(5); }, 1},
        {"text colour", [](CharStyleIndex& c) { return c.SetTextColour(2); }, 0},
        {"background", [](CharStyleIndex& c) { return c.SetTextBackground(2); }, 0},
        {"horizontal zoom", [](CharStyleIndex& c) { return c.SetWaveZoomHoriz(-2); }, 0},
        {"vertical zoom", [](CharStyleIndex& c) { return c.SetWaveZoomVert(3); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharStyleIndex index(base);
        const u16 styles = tables->charStyles.Count();
        const u16 fonts = tables->fonts.Count();
        ASSERT_TRUE(c.change(index));
        // The new style takes the next slot, so its index equals the style count before the
        // change.
        EXPECT_EQ(styles, index.index);
        EXPECT_EQ(styles + 1, tables->charStyles.Count());
        EXPECT_EQ(fonts + c.newFonts, tables->fonts.Count());
        EXPECT_FALSE(index.Get().Equals(tables->charStyles.Get(base)));
        // The same change again finds the value in place.
        const u16 changed = index.index;
        EXPECT_FALSE(c.change(index));
        EXPECT_EQ(changed, index.index);
        // Starting again from the base finds the variant already entered.
        CharStyleIndex again(base);
        // This returns true because the index moved away from base, though no new style is
        // entered.
        EXPECT_TRUE(c.change(again));
        EXPECT_EQ(changed, again.index);
        EXPECT_EQ(styles + 1, tables->charStyles.Count());
    }
}

// The flag takes part in a style's identity, so a copy differing only there is entered as its own
// record.
TEST_F(CharStyleTest, StylesDifferingOnlyInTheFlagAreDistinct) {
    MakeDefaults();
    CharStyle a = defaults->styleRef.GetCharStyle();
    CharStyle b(a);
    b.flag.value = 1;
    const CharStyleIndex ia(a);
    const CharStyleIndex ib(b);
    EXPECT_NE(ia.index, ib.index);
    EXPECT_TRUE(ib.Equals(b));
    EXPECT_FALSE(ib.Equals(a));
}

TEST_F(CharStyleTest, StackTracksTheStyleInForce) {
    MakeDefaults();
    // The stack starts out holding the default style, index 0.
    CharStyleStack stack(defaults->styleRef.GetCharStyle());
    EXPECT_EQ(0, stack.TopIndex());
    CharStyleIndex bold(0);
    bold.SetBold(1);
    CharStyleIndex red(0);
    red.SetTextColour(2);

    const FakeStyleTag paragraph(bold.index);
    const FakeStyleTag post(red.index);
    const FakeStyleTag word(7, false);
    EXPECT_TRUE(stack.PushIfStylePost(&paragraph));
    // An element that is no style post is not pushed, and popping it later leaves the stack
    // unchanged, so bold is back on top once post is popped.
    EXPECT_FALSE(stack.PushIfStylePost(&word));
    EXPECT_TRUE(stack.PushIfStylePost(&post));
    EXPECT_TRUE(stack.GetTop().Equals(red.Get()));
    stack.PopIfStylePost(&word);
    stack.PopIfStylePost(&post);
    EXPECT_TRUE(stack.GetTop().Equals(bold.Get()));
    u16 taken = 0;
    // TakeIfStylePost is static: it reads a post's index into taken without touching any stack.
    EXPECT_TRUE(CharStyleStack::TakeIfStylePost(taken, &post));
    EXPECT_EQ(red.index, taken);
    EXPECT_FALSE(CharStyleStack::TakeIfStylePost(taken, &word));

    CharStyleStack copy(defaults->styleRef.GetCharStyle());
    copy.Assign(stack);
    // Assign copies the whole stack, so the pops give bold and then the default beneath it.
    EXPECT_EQ(bold.index, copy.Pop());
    EXPECT_EQ(0, copy.Pop());
    EXPECT_TRUE(copy.IsEmpty());

    stack.Reset(red.Get());
    EXPECT_EQ(red.index, stack.Pop());
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(CharStyleTest, AssignKeepsTheOrder) {
    MakeDefaults();
    CharStyleStack source(defaults->styleRef.GetCharStyle());
    // Popping the default entry leaves source holding only 3, 7 and 9; the copy's own 4 and its
    // default are replaced, not kept below.
    source.Pop();
    for (u16 v : {3, 7, 9}) source.Push(v);
    CharStyleStack copy(defaults->styleRef.GetCharStyle());
    copy.Push(4);
    copy.Assign(source);
    for (u16 v : {9, 7, 3}) EXPECT_EQ(v, copy.Pop());
    EXPECT_TRUE(copy.IsEmpty());
}

TEST_F(CharStyleTest, PoppingAnEmptyStackIsReportedAndHarmless) {
    MakeDefaults();
    CharStyleStack stack(defaults->styleRef.GetCharStyle());
    const FakeStyleTag post(0);
    stack.PopIfStylePost(&post);
    // The recorder starts after the first pop, which removes the default entry, so only the pop on
    // the empty stack is counted.
    RequirementRecorder recorder;
    stack.PopIfStylePost(&post);
    EXPECT_EQ(1u, recorder.Count("SAI0"));
    EXPECT_TRUE(stack.IsEmpty());
    // The top of a bad index is a default style, not memory outside the pool.
    stack.Push(500);
    EXPECT_TRUE(stack.GetTop().Equals(CharStyle()));
    EXPECT_TRUE(recorder.Fired("DBFF_0"));
}

// Stored wave zoom bytes are kept as they are; what drawing reads is clamped
// to the levels the display knows.
TEST_F(CharStyleTest, WaveZoomLevelsAreClamped) {
    // Each stored byte is read as signed; Level clamps horizontal to -4..4 and vertical to -3..3,
    // so 0x05 gives 4 and 3, 0x80 (-128) gives -4 and -3, and 0xFD (-3) lies within both ranges.
    const struct {
        u8 stored;
        i8 horizontal, vertical;
    } cases[] = {
        {0x00, 0, 0}, {0x03, 3, 3}, {0x04, 4, 3}, {0x05, 4, 3}, {0x7F, 4, 3},
        {0xFD, -3, -3}, {0xFC, -4, -3}, {0xF0, -4, -3}, {0x80, -4, -3},
    };
    for (const auto& c : cases) {
        std::vector<u8> bytes = Hex("00 00 02 00 00 00 00 00 00 00 02 00 01");
        // The same byte is appended for both zoom fields.
        bytes.push_back(c.stored);
        bytes.push_back(c.stored);
        BytesReader in(bytes);
        std::unique_ptr<CharStyle> style(CharStyle::CreateFromStream(in));
        ASSERT_NE(nullptr, style);
        EXPECT_EQ(c.horizontal, style->waveHoriz.Level()) << int(c.stored);
        EXPECT_EQ(c.vertical, style->waveVert.Level()) << int(c.stored);
        CollectingWriter out;
        ASSERT_TRUE(style->Write(out));
        // Write gives back the raw byte, so 0x7F stays 0x7F even though it reads as level 4.
        EXPECT_EQ(bytes, out.bytes);
    }
}

}  // namespace
