// The one-hour recording the editing benchmarks work on: 120 000 CELP
// blocks, 100 per paragraph after a sentence, in the default style, shown
// in one 1920 x 1200 headless view through a test command context.
#pragma once

#include <cstdlib>
#include <memory>

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "editing/testsupport/EditTestBed.h"

namespace hour_edit {

constexpr i32 kPaneW = 1920;
constexpr i32 kPaneH = 1200;
constexpr int kBlocks = 120000;
constexpr int kBlocksPerParagraph = 100;
inline const char* const kSentence = "The speaker now talks about the next point of the agenda";

// The hour's chain in `face`, from the frame tag to the frame end, appended
// to `doc`: each paragraph the sentence, a space and its blocks, every block
// a copy of `block`.
inline void BuildHour(DataQK& doc, const CharStyle& face, const BlQK& block) {
    DocumentBuilder b(doc, face);
    b.Frame();
    for (int k = 0; k < kBlocks; k += kBlocksPerParagraph) {
        b.DefaultParagraph();
        b.Text(kSentence);
        b.Text(" ");
        for (int i = 0; i < kBlocksPerParagraph; ++i)
            b.Append(block.Clone());
        b.ParagraphEnd();
    }
    b.FrameEnd();
}

struct HourEditDocument {
    EditTestWorld world{kPaneW, kPaneH};
    DataQK doc;
    std::unique_ptr<TestCommandContext> context;

    HourEditDocument() {
        setenv("PELMARET_DISPLAY", "headless", 0);
        const CharStyle face = defaultStyles->styleRef.GetCharStyle();
        // One block encoded, the others copies of it: the layout and the
        // commands see the same elements either way.
        DataQK prototypes;
        DocumentBuilder(prototypes, face).Sound(1);
        BuildHour(doc, face, *prototypes.first);
        context = std::make_unique<TestCommandContext>(world, &doc, Rectl(0, 0, kPaneW, kPaneH));
        context->LayOut();
    }

    // The second letter of the n-th paragraph's first word.
    u32 InSentence(int paragraph) const {
        BlQK* e = doc.first;
        for (int n = -1; e; e = e->next)
            if (e->GetTypeCode() == BlQKType::kParagr && ++n == paragraph)
                break;
        return e->position + 2;
    }
    // From the first paragraph to the middle one: half of the document.
    u32 HalfBegin() const { return InSentence(0); }
    u32 HalfEnd() const { return InSentence(kBlocks / kBlocksPerParagraph / 2); }
};

}  // namespace hour_edit
