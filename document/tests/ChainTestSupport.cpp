/*
 * Builds and reads test chains written as space-separated tokens. Make turns tokens into new
 * elements and Fill appends them. DescribeChain and Describe turn a chain back into tokens, and
 * Positions lists the element positions. ExpectSound checks the links and that the size equals the
 * sum of stored sizes. SetUp registers styles 1 and 2 so that their indices exist before any token
 * names them.
 */
#include "ChainTestSupport.h"

#include <cctype>
#include <sstream>

#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_WordW.h"
#include "document/CharStyleIndex.h"

namespace {

// ASCII characters are kept as they are. Any other character is written as its decimal code in
// angle brackets.
std::string WordText(const BlQK_WordW* w) {
    std::string out;
    for (u32 i = 0; i < w->GetLength(); ++i) {
        WCHAR c = w->Text()[i];
        if (c < 0x80)
            out += char(c);
        else
            out += "<" + std::to_string(c) + ">";
    }
    return out;
}

// A table reads as "T<columns>x<rows>" and a cell as "C<column>.<row>". A cell gets a "+<extra
// columns>.<extra rows>" suffix only when it spans more. Unknown types read "?". A style post uses
// the given namer if there is one, else "s".
std::string Token(const BlQK* e, const StylePostName& name) {
    switch (e->GetTypeCode()) {
    case BlQKType::kWord: return WordText(static_cast<const BlQK_WordW*>(e));
    case BlQKType::kSpace: return "_";
    case BlQKType::kParagr: return "P";
    case BlQKType::kParagrEnd: return "|";
    case BlQKType::kFrame: return "F";
    case BlQKType::kFrameEnd: return "E";
    case BlQKType::kStylePost: return name ? name(e) : "s";
    case BlQKType::kLp48: return "#";
    case BlQKType::kMp3: return "M";
    case BlQKType::kImage: return "I";
    case BlQKType::kTable: {
        auto* t = static_cast<const BlQKTagTable*>(e);
        return "T" + std::to_string(t->Columns()) + "x" + std::to_string(t->Rows());
    }
    case BlQKType::kRow: return "R" + std::to_string(static_cast<const BlQKTagTableRow*>(e)->index);
    case BlQKType::kCell: {
        auto* c = static_cast<const BlQKTagTableCell*>(e);
        std::string out = "C" + std::to_string(c->column) + "." + std::to_string(c->row);
        if (c->extraColumns || c->extraRows)
            out += "+" + std::to_string(c->extraColumns) + "." + std::to_string(c->extraRows);
        return out;
    }
    case BlQKType::kCellEnd: return "/c";
    case BlQKType::kRowEnd: return "/r";
    case BlQKType::kTableEnd: return "/T";
    default: return "?";
    }
}

}  // namespace

std::string DescribeChain(const DataQK& d, const StylePostName& name) {
    std::string out;
    for (BlQK* e = d.first; e; e = e->next) {
        if (!out.empty())
            out += ' ';
        out += Token(e, name);
    }
    return out;
}

// Registers the character styles 1 and 2 after the defaults, so that StyleIndex can resolve them.
void ChainTest::SetUp() {
    FreshStyleTables::SetUp();
    MakeDefaults();
    for (int i = 1; i <= 2; ++i)
        CharStyleIndex(Style(i));
}

// Style 0 is the default character style. Each higher i differs from it only by a text colour
// found or added in the global colour table.
CharStyle ChainTest::Style(int i) const {
    CharStyle s = defaultStyles->styleRef.GetCharStyle();
    if (i > 0) {
        s.textColour.value = globalStyleTables->colours.FindOrAdd(ColourWithInverse(COLORREF(0x100 * i)));
    }
    return s;
}

u16 ChainTest::StyleIndex(int i) const { return CharStyleIndex(Style(i)).index; }

// Tokens are "_", "|", "P", "F", "E", "#" and "s" followed by a digit, which becomes a style post
// of that style. Anything else, including "s" alone, becomes a word. The returned elements are new
// and not yet linked.
std::vector<BlQK*> ChainTest::Make(const std::string& tokens) const {
    std::vector<BlQK*> out;
    std::istringstream in(tokens);
    std::string t;
    while (in >> t) {
        if (t == "_")
            out.push_back(new BlQKTagSpace);
        else if (t == "|")
            out.push_back(new BlQKTagParagrEnd);
        else if (t == "P")
            out.push_back(new BlQKTagParagr(defaultStyles->styleRef.index));
        else if (t == "F")
            out.push_back(new BlQKTagFrame);
        else if (t == "E")
            out.push_back(new BlQKTagFrameEnd);
        else if (t == "#")
            out.push_back(new TestSoundBlock);
        else if (t[0] == 's' && t.size() > 1 && std::isdigit(u8(t[1])))
            out.push_back(new BlQKTagStylePostA(StyleIndex(std::stoi(t.substr(1)))));
        else
            out.push_back(new BlQK_WordW(t.c_str()));
    }
    return out;
}

void ChainTest::Fill(DataQK& d, const std::string& tokens) const {
    for (BlQK* e : Make(tokens))
        d.Append(e);
}

// A style post is named s0 to s2 after the style index it carries, or s-1 when none matches.
std::string ChainTest::Describe(const DataQK& d) const {
    return DescribeChain(d, [this](const BlQK* e) {
        int n = -1;
        for (int i = 0; i <= 2; ++i)
            if (StyleIndex(i) == e->GetStyleIndex())
                n = i;
        return "s" + std::to_string(n);
    });
}

std::string ChainTest::Positions(const DataQK& d) const {
    std::string out;
    for (BlQK* e = d.first; e; e = e->next)
        out += (out.empty() ? "" : " ") + std::to_string(e->position);
    return out;
}

BlQK* ChainTest::At(const DataQK& d, int n) {
    BlQK* e = d.first;
    // Returns null past the end.
    while (e && n-- > 0)
        e = e->next;
    return e;
}

void ChainTest::ExpectSound(const DataQK& d) {
    // The two ends are null together. Each prev link matches the walk, and last is the final
    // element walked.
    EXPECT_EQ(d.first == nullptr, d.last == nullptr);
    i64 sum = 0;
    const BlQK* prev = nullptr;
    for (BlQK* e = d.first; e; e = e->next) {
        EXPECT_EQ(e->prev, prev);
        sum += e->GetStoredSize();
        prev = e;
    }
    EXPECT_EQ(d.last, prev);
    // The size account must equal the sum of stored sizes.
    EXPECT_EQ(d.Size(), sum);
}
