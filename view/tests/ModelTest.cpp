// The view model: views, wrap width and zoom changes, the view list's limit
// and the layout signature.
#include "ViewFixture.h"
#include "view/Scroll_Iter.h"

#include <functional>

namespace {

class ModelTest : public ViewTest {
public:
    void Build() {
        Paragraph();
        Text("one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
        ParagraphEnd();
        Paragraph({.align = 3});
        Text("fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two");
        ParagraphEnd();
    }
};

TEST_F(ModelTest, TheFirstViewSetsBothWidthsWithoutLayout) {
    Build();
    End();
    model->AddView(view.get());
    EXPECT_EQ(model->width, 360);
    EXPECT_EQ(model->secondWidth, 360);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_FALSE(model->LaidOut());
    EXPECT_EQ(view->horizontalUpdates + view->verticalUpdates, 0);
    // Painting before the first layout paints nothing.
    Fill(view->pane, kMagenta);
    model->PaintRect(20, 10, view->pane);
    EXPECT_EQ(Count(view->pane, kMagenta), view->pane.Width() * view->pane.Height());
    TestView narrow(model.get(), Rectl(0, 0, 100, 100));
    model->AddView(&narrow);
    EXPECT_EQ(model->width, 360);
    model->RemoveView(&narrow);
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(ModelTest, WrapWidthChangesKeepTheCaretsOrdinal) {
    Build();
    Show();
    RequirementRecorder codes;
    const u32 signature = model->LayoutSignature();
    IScrLine* first = model->lines.first;
    model->caret.position.SetToOrdinal(40);
    host.state = IViewModelHost::kPlaying;

    model->SetWrapWidth(360);
    EXPECT_EQ(host.stops, 0);
    EXPECT_EQ(model->lines.first, first);

    const int lines = LineCount();
    model->SetWrapWidth(150);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(model->width, 150);
    EXPECT_GT(LineCount(), lines);
    EXPECT_EQ(model->caret.position.Ordinal(), 40u);
    EXPECT_NE(model->LayoutSignature(), signature);
    model->SetWrapWidth(360);
    EXPECT_EQ(model->LayoutSignature(), signature);
    EXPECT_EQ(model->caret.position.Ordinal(), 40u);
    EXPECT_TRUE(codes.None());

    // A pane narrower than 20 px is reported and used all the same.
    TestView tiny(model.get(), Rectl(0, 0, 12, 50));
    list->RemoveView(view.get());
    list->AddView(&tiny);
    model->SetWrapWidthFromView();
    EXPECT_TRUE(codes.Fired("SAsWCh"));
    EXPECT_EQ(model->width, 12);
    list->RemoveView(&tiny);
    list->AddView(view.get());
}

TEST_F(ModelTest, AZoomChangeRelaysOutAtTheNewSizeKeepingTheCaret) {
    Build();
    Show();
    model->caret.position.SetToOrdinal(30);
    const i32 tallest = Line(0)->ContentHeight();
    ASSERT_EQ(tallest, 16);
    host.zoom = 32;
    model->OnDisplaySizeChanged();
    EXPECT_EQ(host.stops, 0);

    host.zoom = 64;
    host.state = IViewModelHost::kRecording;
    model->OnDisplaySizeChanged();
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(model->displayZoom, 64);
    EXPECT_EQ(gc->zoom, 64);
    EXPECT_EQ(Line(0)->ContentHeight(), 32);
    EXPECT_EQ(model->caret.position.Ordinal(), 30u);
    Dump("zoom200");
    host.zoom = 32;
    model->OnDisplaySizeChanged();
    EXPECT_EQ(Line(0)->ContentHeight(), 16);
}

// A relayout of the whole document passes the caret by the document's
// start; the tool bar's style display ends at the caret again, in the
// second paragraph (justified), or at the selection's first element.
TEST_F(ModelTest, AZoomOrWrapChangeShowsTheStyleAtTheCaretAgain) {
    Build();
    Show();
    const u32 caretAt = Line(LineCount() - 1)->StartOrdinal() + 2;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool select;
    } cases[] = {
        {"zoom 200 %", [&] { host.zoom = 64, model->OnDisplaySizeChanged(); }, false},
        {"zoom 100 %", [&] { host.zoom = 32, model->OnDisplaySizeChanged(); }, false},
        {"narrower", [&] { model->SetWrapWidth(200); }, false},
        {"wider", [&] { model->SetWrapWidth(360); }, false},
        {"narrower with a selection", [&] { model->SetWrapWidth(250); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->HideCaret();
        model->caret.position.SetToOrdinal(caretAt);
        model->ShowCaret();
        Scroll_Iter first(model->caret.position);
        if (c.select) {
            first.SetToOrdinal(caretAt - 1);
            model->SelectOrdinalRange(caretAt - 1, caretAt + 3);
            ASSERT_TRUE(model->selection.IsActive());
        }
        const int shows = host.styleShows;
        c.change();
        EXPECT_GT(host.styleShows, shows);
        EXPECT_EQ(host.shownElement, c.select ? first.Element() : model->caret.position.Element());
        EXPECT_NE(host.shownElement, model->Document()->first->next->next);  // not the document's first word
        model->ClearSelection();
    }
}

TEST_F(ModelTest, TheViewListHoldsAtMost255Views) {
    std::vector<std::unique_ptr<TestView>> views;
    RequirementRecorder codes;
    for (int i = 0; i < 255; ++i) {
        views.push_back(std::make_unique<TestView>(model.get(), Rectl(0, 0, 50, 50)));
        list->AddView(views.back().get());
    }
    EXPECT_TRUE(codes.None());
    EXPECT_EQ(list->Count(), 255);
    TestView extra(model.get(), Rectl(0, 0, 50, 50));
    list->AddView(&extra);
    EXPECT_TRUE(codes.Fired("SVDB"));
    EXPECT_EQ(list->Count(), 255);
    EXPECT_EQ(list->views[255], nullptr);
    // Removing keeps the order and the terminator; an unknown view changes
    // nothing.
    list->RemoveView(views[0].get());
    list->RemoveView(&extra);
    EXPECT_EQ(list->Count(), 254);
    EXPECT_EQ(list->views[0], views[1].get());
    EXPECT_EQ(list->views[254], nullptr);
    for (auto& v : views)
        list->RemoveView(v.get());
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->views[0], nullptr);
    EXPECT_EQ(list->FirstViewWidth(), 0);
    list->ShowY(100, 120);  // nothing to show it in
}

TEST_F(ModelTest, TheLayoutSignatureFollowsLineGeometry) {
    Build();
    Show();
    const u32 a = model->LayoutSignature();
    model->RelayoutAll();
    EXPECT_EQ(model->LayoutSignature(), a);
    // One line moved sideways changes the sum.
    Line(0)->x += 1;
    EXPECT_EQ(model->LayoutSignature(), a + 1);
}

TEST_F(ModelTest, TheFirstViewShowsTheCaret) {
    for (int i = 0; i < 40; ++i) {
        Paragraph();
        Text("paragraph " + std::to_string(i));
        ParagraphEnd();
    }
    Show();
    ASSERT_GT(model->height, 2 * view->PaneHeight());
    model->caret.position.SetToOrdinal(model->lines.last->StartOrdinal());
    model->ScrollCaretIntoView();
    // Below the pane: the caret's line, the last, comes to stand at the
    // pane's foot.
    EXPECT_EQ(view->y, model->height - view->PaneHeight());
    model->caret.position.SetToOrdinal(0);
    list->ScrollToPosition(model->caret.position);
    EXPECT_EQ(view->y, 0);
    // Keyboard scrolling goes to the first view.
    list->LineDown();
    EXPECT_EQ(view->y, 10);
    list->PageDown();
    EXPECT_EQ(view->y, 10 + view->PaneHeight() - 1);
    list->LineUp();
    list->PageUp();
    EXPECT_EQ(view->y, 0);
}

TEST_F(ModelTest, MisuseIsReportedAndNothingIsLost) {
    // A document that does not start with a paragraph tag is still laid out.
    Text("loose words");
    ParagraphEnd();
    {
        RequirementRecorder codes;
        LayOut(300);
        EXPECT_TRUE(codes.Fired("SIcFSLAPT1"));
        ASSERT_EQ(LineCount(), 1);
        EXPECT_EQ(Line(0)->startElement, At(1));
        EXPECT_EQ(Line(0)->endElement, At(4));
    }
    // Iterators used before they are seated, or seated on nothing.
    Scroll empty(doc.get(), BlQKType::kFrameEnd, gc.get(), list.get());
    Scroll_Iter it(&empty);
    RequirementRecorder codes;
    it.SetToDocumentStart(&empty);
    EXPECT_TRUE(codes.Fired("not built"));
    it.SetToOrdinal(5);
    it.SetToPoint(1, 1);
    EXPECT_EQ(codes.Count("check"), 2u);
    EXPECT_FALSE(it.IsSeated());
    EXPECT_FALSE(it.StepForward());
    ScrLine_Iter line(gc.get());
    line.Init(nullptr, POINT{0, 0}, nullptr);
    EXPECT_TRUE(codes.Fired("SLIiSLI_0"));
    EXPECT_FALSE(line.StepForward());
    Scroll_Iter other(model.get());
    other.SetToFirstLine(&empty, POINT{0, 0});
    EXPECT_TRUE(codes.Fired("SIiSI"));
}

}  // namespace
