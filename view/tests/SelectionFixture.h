// Selections over a laid-out document: a host that records the Cut and Copy
// switches, drags and replacements, a view that records its pointer, and an
// oracle for the highlight marks over the whole element chain.
#pragma once

#include <string>
#include <vector>

#include "CaretFixture.h"
#include "foundation/ByteStreams.h"
#include "foundation/StringW.h"
#include "widgets/CommandDevices.h"
#include "widgets/Indicators.h"

class CountingIndicator : public Ind_DisEn {
public:
    void Changed() override { ++changes; }
    int changes = 0;
};

class SelectionHost : public FakeHost {
public:
    struct Replacement {
        u32 begin;
        u32 end;
        std::u16string text;
    };
    Dev_DisEn_andIndsList* CutDevice() override { return &cut; }
    Dev_DisEn_andIndsList* CopyDevice() override { return &copy; }
    void StartDragSelection() override { ++drags; }
    bool ReplaceRange(u32 begin, u32 end, const StringW& text) override {
        replacements.push_back({begin, end, std::u16string(text.Text())});
        return true;
    }
    Dev_DisEn_andIndsList cut;
    Dev_DisEn_andIndsList copy;
    int drags = 0;
    std::vector<Replacement> replacements;
};

class PointerView : public TestView {
public:
    using TestView::TestView;
    void SetCursorArrow() override { pointer = 'A'; }
    void SetCursorIBeam() override { pointer = 'I'; }
    void SetCursorSizeWE() override { pointer = 'W'; }
    char pointer = '-';
};

class CollectingStream : public IWrStream {
public:
    bool Write(const void* buf, u32 n) override {
        bytes.append(static_cast<const char*>(buf), n);
        return true;
    }
    std::string bytes;
};

class SelectionFixture : public CaretFixture {
public:
    void SetUp() override;
    void TearDown() override;
    // A new document whose view records its pointer.
    void Renew();
    Scroll_Iter Pos(BlQK* e, u32 offset);
    static u32 Ord(BlQK* e, u32 offset = 0) { return e->position + offset; }
    // Every element's mark against [begin, end) by ordinals; the first
    // mismatch as text, "" when all agree.
    std::string MarksOutside(u32 begin, u32 end) const;
    // Marks against a set of cells marked whole.
    std::string MarksOfCells(const std::vector<BlQKTagTableCell*>& cells) const;
    int TableTagsBetween(u32 begin, u32 end) const;
    void Shift(bool down);

    SelectionHost selHost;
    CountingIndicator cutInd;
    CountingIndicator copyInd;
    PointerView* pointerView = nullptr;
};
