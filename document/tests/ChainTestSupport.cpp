#include "ChainTestSupport.h"

#include <cctype>
#include <sstream>

#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "document/CharStyleIndex.h"

void ChainTest::SetUp() {
    FreshStyleTables::SetUp();
    MakeDefaults();
    for (int i = 1; i <= 2; ++i)
        CharStyleIndex(Style(i));
}

CharStyle ChainTest::Style(int i) const {
    CharStyle s = defaultStyles->styleRef.GetCharStyle();
    if (i > 0) {
        s.textColour.value = globalStyleTables->colours.FindOrAdd(ColourWithInverse(COLORREF(0x100 * i)));
    }
    return s;
}

u16 ChainTest::StyleIndex(int i) const { return CharStyleIndex(Style(i)).index; }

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

std::string ChainTest::Describe(const DataQK& d) const {
    std::string out;
    for (BlQK* e = d.first; e; e = e->next) {
        if (!out.empty())
            out += ' ';
        switch (e->GetTypeCode()) {
        case BlQKType::kSpace: out += '_'; break;
        case BlQKType::kParagrEnd: out += '|'; break;
        case BlQKType::kParagr: out += 'P'; break;
        case BlQKType::kFrame: out += 'F'; break;
        case BlQKType::kFrameEnd: out += 'E'; break;
        case BlQKType::kLp48: out += '#'; break;
        case BlQKType::kStylePost: {
            u16 idx = e->GetStyleIndex();
            int n = -1;
            for (int i = 0; i <= 2; ++i)
                if (StyleIndex(i) == idx)
                    n = i;
            out += "s" + std::to_string(n);
            break;
        }
        case BlQKType::kWord: {
            auto* w = static_cast<BlQK_WordW*>(e);
            for (u32 i = 0; i < w->GetLength(); ++i)
                out += char(w->Text()[i]);
            break;
        }
        default: out += '?';
        }
    }
    return out;
}

std::string ChainTest::Positions(const DataQK& d) const {
    std::string out;
    for (BlQK* e = d.first; e; e = e->next)
        out += (out.empty() ? "" : " ") + std::to_string(e->position);
    return out;
}

BlQK* ChainTest::At(const DataQK& d, int n) {
    BlQK* e = d.first;
    while (e && n-- > 0)
        e = e->next;
    return e;
}

void ChainTest::ExpectSound(const DataQK& d) {
    EXPECT_EQ(d.first == nullptr, d.last == nullptr);
    i64 sum = 0;
    const BlQK* prev = nullptr;
    for (BlQK* e = d.first; e; e = e->next) {
        EXPECT_EQ(e->prev, prev);
        sum += e->GetStoredSize();
        prev = e;
    }
    EXPECT_EQ(d.last, prev);
    EXPECT_EQ(d.Size(), sum);
}
