/*
 * Checks EnumFontFamiliesExA against the fonts installed on the machine. Enumerate fills a
 * LOGFONTA with a charset and face and passes a Listing through the LPARAM; Collect records every
 * callback's data into its entries, answering 0 on the stopAt-th call and answer otherwise. The
 * tests then check order and grouping, narrowing by charset or face, and how the callback's answer
 * ends the enumeration and becomes its return value.
 */
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace {

// One callback's data: charset and pitch from the LOGFONTA, the tm fields from the TEXTMETRICA, so
// a test can compare both views of one font.
struct Entry {
    std::string face;
    BYTE charset;
    BYTE pitch;
    BYTE tmCharset;
    BYTE tmPitch;
    DWORD type;
    std::string script;
};

struct Listing {
    std::vector<Entry> entries;
    int stopAt = 0;  // answer 0 to this call (1-based); 0: never
    // Returned by every callback other than the stopAt-th.
    int answer = 1;
};

// Reads elfScript by casting lf to ENUMLOGFONTEXA. The count is taken after the push, so stopAt =
// 3 answers 0 on the third call.
int Collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param) {
    auto* l = reinterpret_cast<Listing*>(param);
    const auto* e = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
    l->entries.push_back(Entry{lf->lfFaceName, lf->lfCharSet, lf->lfPitchAndFamily, tm->tmCharSet,
                               tm->tmPitchAndFamily, type, reinterpret_cast<const char*>(e->elfScript)});
    return static_cast<int>(l->entries.size()) == l->stopAt ? 0 : l->answer;
}

std::vector<Entry> Enumerate(BYTE charset, const char* face, int* result = nullptr) {
    LOGFONTA lf{};
    lf.lfCharSet = charset;
    // At most LF_FACESIZE - 1 chars are copied into the zeroed LOGFONTA, so an overlong face still
    // ends in a terminator.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    Listing l;
    int r = EnumFontFamiliesExA(nullptr, &lf, Collect, reinterpret_cast<LPARAM>(&l), 0);
    if (result)
        *result = r;
    return l.entries;
}

// Charsets of one face in listed order; empty when the face is not listed.
std::vector<BYTE> CharsetsOf(const std::vector<Entry>& all, const std::string& face) {
    std::vector<BYTE> sets;
    for (const Entry& e : all)
        if (e.face == face)
            sets.push_back(e.charset);
    return sets;
}

TEST(EnumFontFamiliesExA, EveryFamilyOnceForEachCharacterSetInOrder) {
    const std::vector<Entry> all = Enumerate(DEFAULT_CHARSET, "");
    ASSERT_FALSE(all.empty());
    // Names in order without regard to case, each family's entries together.
    std::vector<std::string> seen;
    // Checked pairwise: where the face changes, the previous name must sort at or before the new
    // one ignoring case, and the new one must not have been seen, so each family's entries sit
    // together.
    for (size_t i = 0; i < all.size(); ++i) {
        const Entry& e = all[i];
        EXPECT_LT(e.face.size(), static_cast<size_t>(LF_FACESIZE));
        EXPECT_EQ(e.tmCharset, e.charset) << e.face;
        if (i > 0 && all[i - 1].face != e.face) {
            EXPECT_LE(strcasecmp(all[i - 1].face.c_str(), e.face.c_str()), 0) << all[i - 1].face << " " << e.face;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), e.face), 0) << e.face << " listed apart";
        }
        if (seen.empty() || seen.back() != e.face)
            seen.push_back(e.face);
    }
    // The fonts the install script brings, with the sets their glyphs cover.
    EXPECT_EQ(CharsetsOf(all, "Liberation Sans").front(), ANSI_CHARSET);
    const std::vector<BYTE> dejaVu = CharsetsOf(all, "DejaVu Sans");
    const std::vector<BYTE> european = {ANSI_CHARSET,  EASTEUROPE_CHARSET, RUSSIAN_CHARSET,
                                        GREEK_CHARSET, TURKISH_CHARSET,    BALTIC_CHARSET};
    ASSERT_GE(dejaVu.size(), european.size());
    EXPECT_TRUE(std::equal(european.begin(), european.end(), dejaVu.begin()));
    const std::vector<BYTE> chinese = CharsetsOf(all, "WenQuanYi Micro Hei");
    EXPECT_NE(std::find(chinese.begin(), chinese.end(), GB2312_CHARSET), chinese.end());
    EXPECT_NE(std::find(chinese.begin(), chinese.end(), CHINESEBIG5_CHARSET), chinese.end());
    for (const Entry& e : all) {
        if (e.face == "Liberation Mono") {
            EXPECT_EQ(e.pitch & 3, FIXED_PITCH);
            EXPECT_EQ(e.tmPitch & TMPF_FIXED_PITCH, 0);  // clear means fixed
        }
        if (e.face == "Liberation Sans") {
            EXPECT_EQ(e.pitch & 3, VARIABLE_PITCH);
            EXPECT_EQ(e.tmPitch & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH);
            EXPECT_EQ(e.type, TRUETYPE_FONTTYPE);
            if (e.charset == ANSI_CHARSET) {
                EXPECT_EQ(e.script, "Western");
            }
        }
    }
}

// want filters the full list by the same rules the call should apply: DEFAULT_CHARSET matches any
// set, an empty face any face, and faces compare without case, so "liberation MONO" finds
// Liberation Mono. The narrowed enumeration must equal it in order.
TEST(EnumFontFamiliesExA, ACharacterSetOrAFaceNarrowsTheList) {
    const std::vector<Entry> all = Enumerate(DEFAULT_CHARSET, "");
    struct Case {
        BYTE charset;
        const char* face;
    } cases[] = {
        {RUSSIAN_CHARSET, ""},
        {GB2312_CHARSET, ""},
        {DEFAULT_CHARSET, "liberation MONO"},
        {GREEK_CHARSET, "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.charset));
        std::vector<std::string> want;
        for (const Entry& e : all)
            if ((c.charset == DEFAULT_CHARSET || e.charset == c.charset) &&
                (!c.face[0] || strcasecmp(e.face.c_str(), c.face) == 0))
                want.push_back(e.face + "/" + std::to_string(e.charset));
        std::vector<std::string> got;
        for (const Entry& e : Enumerate(c.charset, c.face))
            got.push_back(e.face + "/" + std::to_string(e.charset));
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, want);
    }
    int result = 0;
    // With no match no callback runs, and the call still returns 1.
    EXPECT_TRUE(Enumerate(DEFAULT_CHARSET, "No Such Family Anywhere", &result).empty());
    EXPECT_EQ(result, 1);
}

// stopAt 3 makes the third callback answer 0, ending the run with three entries and a result of 0;
// with answer 7 every font is listed and 7 is returned. A null LOGFONTA or callback gives 0.
TEST(EnumFontFamiliesExA, StopsWhenTheCallbackAnswersZeroAndReturnsTheLastAnswer) {
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    Listing stop;
    stop.stopAt = 3;
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, &lf, Collect, reinterpret_cast<LPARAM>(&stop), 0), 0);
    EXPECT_EQ(stop.entries.size(), 3u);
    Listing on;
    on.answer = 7;
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, &lf, Collect, reinterpret_cast<LPARAM>(&on), 0), 7);
    EXPECT_GT(on.entries.size(), 3u);
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, nullptr, Collect, 0, 0), 0);
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, &lf, nullptr, 0, 0), 0);
}

}  // namespace
