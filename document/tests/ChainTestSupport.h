// Shared pieces of the element-chain tests: fresh style tables with the
// default styles, a writer with text side streams, a stand-in sound block,
// chains built from a short notation and described back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/BlQK.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "StyleTestSupport.h"

// Names a style post in a chain description.
using StylePostName = std::function<std::string(const BlQK*)>;

// The chain in a short notation, one token per element separated by blanks:
// a word's text (a unit beyond ASCII as <code>), "_" space, "P"/"|" paragraph
// tag and end, "F"/"E" frame and frame end, "s" style post (or what name
// gives), "#" CELP block, "M" MP3 block, "I" picture, "T<columns>x<rows>"
// table, "R<index>" row, "C<column>.<row>[+<extra columns>.<extra rows>]"
// cell, "/c", "/r", "/T" the ends of cell, row and table.
std::string DescribeChain(const DataQK& d, const StylePostName& name = nullptr);

// A record stream that also carries the ANSI and UTF-16 text streams.
class AuxWriter : public CollectingWriter, public IWrStreamAuxTxt {
public:
    CollectingWriter ansi;
    CollectingWriter wide;
    IWrStream* AnsiTextStream() override { return &ansi; }
    IWrStream* WideTextStream() override { return &wide; }
};

// A CELP-like sound block: 3/100 s, an 18-byte frame, and an owner to which
// it reports changes of its stored size.
class TestSoundBlock : public BlQK, public Highlightable {
public:
    DataQK* owner = nullptr;
    u32 extra = 0;

    BlQK* Clone() const override { return new TestSoundBlock; }
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    u32 GetTypeCode() const override { return BlQKType::kLp48; }
    u32 GetStoredSize() const override { return 19 + extra; }
    u32 GetLength() const override { return 1; }
    bool TakesMarks() const override { return true; }
    MarkRange GetMarks() const override { return Range(); }
    void SetMarks(MarkRange marks) override { Keep(marks); }
    bool Write(IWrStream* s) override {
        std::vector<u8> rec(GetStoredSize(), 0);
        rec[0] = u8(GetTypeCode());
        return s->Write(rec.data(), u32(rec.size()));
    }
    void Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32* end) override { *end = 1; }
    bool IsContent() const override { return true; }
    i32 GetDurationNumerator() const override { return 3; }
    u32 GetDurationDenominator() const override { return 100; }
    void MovedTo(DataQK* o) override { owner = o; }
    // The envelope grew: the block reports to its owner.
    void Grow(u32 bytes) {
        extra += bytes;
        owner->AccountSize(i32(bytes));
    }
};

class ChainTest : public FreshStyleTables {
public:
    void SetUp() override;

    // Character styles entered for the tests: plain[0] is the default style,
    // plain[1] and plain[2] differ from it by text colour.
    CharStyle Style(int i) const;
    u16 StyleIndex(int i) const;

    // Builds elements from space-separated tokens: a word of letters, "_"
    // space, "|" paragraph end, "P" paragraph tag, "F"/"E" frame and frame
    // end, "#" sound block, "s<n>" style post of Style(n).
    std::vector<BlQK*> Make(const std::string& tokens) const;
    void Fill(DataQK& d, const std::string& tokens) const;
    // The chain back in the same notation.
    std::string Describe(const DataQK& d) const;
    std::string Positions(const DataQK& d) const;
    // The n-th element (0-based).
    static BlQK* At(const DataQK& d, int n);
    // Links agree both ways, first and last are the ends, and the size is the
    // sum of the stored sizes.
    static void ExpectSound(const DataQK& d);
};
