// A document in the test face, laid out in a 360 x 280 pane of the canvas
// through a test command context, with the codes of every Requirement
// that fires recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "editing/testsupport/EditTestBed.h"
#include "foundation/testsupport/RequirementRecorder.h"

class EditFixture : public ::testing::Test {
public:
    EditFixture() : world(400, 300), build(doc, world.TestFace()) {}

    // Lays the document built so far out (the frame end is added when
    // missing).
    void Show() {
        if (!doc.last || doc.last->GetTypeCode() != BlQKType::kFrameEnd)
            build.FrameEnd();
        context = std::make_unique<TestCommandContext>(world, &doc, Rectl(20, 10, 380, 290));
        context->LayOut();
    }
    // Drops the context and every element, for a new document.
    void Renew() {
        context.reset();
        while (doc.last)
            doc.RemoveLast();
        build.cells.clear();
    }
    Scroll& Model() { return context->model; }
    std::string Records() const { return Hex(RecordsBetweenFrameTags(doc)); }
    // The n-th element of the chain (0: the frame tag).
    BlQK* At(int n) const {
        BlQK* e = doc.first;
        while (n-- > 0 && e)
            e = e->next;
        return e;
    }
    void PlaceCaret(u32 ordinal) {
        Model().HideCaret();
        Model().SetCaretToOrdinal(ordinal);
        Model().ShowCaret();
    }
    u32 CaretOrdinal() { return Model().caret.Ordinal(); }
    // The lines as "start-end:height ..." and the height, to compare with a
    // fresh layout.
    std::string Lines() const;
    // The same for the document laid out afresh (the caret put back).
    std::string FreshLines();
    void Dump(const char* name) const;

    EditTestWorld world;
    DataQK doc;
    DocumentBuilder build;
    std::unique_ptr<TestCommandContext> context;
    RequirementRecorder requirements;
};
