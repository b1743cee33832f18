// Headers and footers: the geometry of new ones, their record with objects,
// the objects inside them, the header and footer commands (and the removed
// frame that the undo step keeps), and leaving no-print objects out.
#include "draw_fixture.h"

#include "component/draw/page_head_foot.h"
#include "component/draw/rectangle.h"
#include "component/model/work_form.h"
#include "component/text/register_text.h"
#include "platform/prompt.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// SetUp runs before each test body, so every test starts from a fresh view and a work form that
// has one page added and attached.
class HeadFootModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawClasses();
        RegisterTextClasses();
        wf.AddPage();
        wf.AttachPages();
    }
    TestView view;
    CWorkForm wf;
};

// Builds a filled rectangle with a null pen, so no outline is drawn and a pixel inside the box
// reads as the fill colour alone.
std::unique_ptr<CRectangle> Box(Rect r, ColorRef fill)
{
    auto b = std::make_unique<CRectangle>();
    b->SetBounds(r.left, r.top, r.right, r.bottom);
    b->SetFill(0, fill);
    b->SetPen({kPenNull, 0, 1});
    return b;
}

// With 120 units of text the header keeps its bottom at 160 and its top moves from 90 to 30, while
// the footer keeps its top at 2800 and its bottom moves from 2860 to 2920; left and right stay at
// 200 and 1900 in every case.
TEST_F(HeadFootModelTest, NewHeaderAndFooterGeometry)
{
    // Default A4 work form: margins 200, header distance 150, footer 170.
    EXPECT_EQ(CPageHeadFoot::FrameRect(wf, true, 0), (Rect{200, 90, 1900, 160}));
    EXPECT_EQ(CPageHeadFoot::FrameRect(wf, false, 0), (Rect{200, 2800, 1900, 2860}));
    // Text grows a header upward and a footer downward.
    EXPECT_EQ(CPageHeadFoot::FrameRect(wf, true, 120), (Rect{200, 30, 1900, 160}));
    EXPECT_EQ(CPageHeadFoot::FrameRect(wf, false, 120), (Rect{200, 2800, 1900, 2920}));

    // Declared before the commands run, so any prompt they raise is recorded here; adding frames
    // must raise none, as checked below.
    ScriptedPromptService prompts;
    // With no header yet, the command adds one, installs it in the work form and hands back a
    // pointer to it in the result.
    const HeadFootCommandResult header = RunHeadFootCommand(view, wf, true);
    ASSERT_EQ(header.outcome, HeadFootCommandResult::Outcome::Added);
    ASSERT_EQ(header.added, wf.GetHeader());
    EXPECT_TRUE(header.added->IsHeader());
    // A header and a footer each show exactly one side, and a different one, drawn with a solid
    // pen.
    EXPECT_EQ(header.added->GetSides(), (CTextFrame::Sides{0, 0, 0, 1}));
    EXPECT_EQ(header.added->GetPenStyle(), kPenSolid);
    EXPECT_EQ(header.added->GetMargins(), (Rect{5, 0, 0, 0}));
    // A new frame starts in edit mode with a tracker but shows no resize handles.
    EXPECT_EQ(header.added->GetEditMode(), 1);
    EXPECT_TRUE(header.added->Tracker());
    EXPECT_EQ(header.added->GetHandleCount(), 0);
    const Rect hb = header.added->GetBounds();
    EXPECT_EQ(hb.left, 200);
    EXPECT_EQ(hb.right, 1900);
    EXPECT_EQ(hb.bottom, 160);

    const HeadFootCommandResult footer = RunHeadFootCommand(view, wf, false);
    ASSERT_EQ(footer.outcome, HeadFootCommandResult::Outcome::Added);
    EXPECT_FALSE(footer.added->IsHeader());
    EXPECT_EQ(footer.added->GetSides(), (CTextFrame::Sides{0, 1, 0, 0}));
    EXPECT_EQ(footer.added->GetBounds().top, 2800);
    EXPECT_TRUE(prompts.records().empty());
    // Once a frame exists, its command reports as checked.
    EXPECT_TRUE(HeadFootCommandChecked(wf, true));
    EXPECT_TRUE(HeadFootCommandChecked(wf, false));
    // The page view records the step from the result; the model records
    // no snapshot of its own (one of a removed frame would outlive it).
    EXPECT_EQ(view.undoSteps, 0);

    // Lines typed into the header push its top up; the bottom stays.
    header.added->SetText(view, Gbk("一\r\n二\r\n三"));
    // LayOut recomputes the bounds from the new text; the checks below show the top moving up
    // while the bottom holds at 160.
    header.added->LayOut(view, wf);
    EXPECT_EQ(header.added->GetBounds().bottom, 160);
    EXPECT_LT(header.added->GetBounds().top, 90);
}

TEST_F(HeadFootModelTest, DeletingAHeaderAsksAndHandsTheFrameToTheUndoStep)
{
    ScriptedPromptService prompts;
    auto made = std::make_unique<CPageHeadFoot>();
    made->SetText(view, Gbk("页眉文字"));
    CPageHeadFoot* frame = made.get();
    wf.SetHeader(std::move(made));

    // Cancel on the confirmation leaves the same header in place and the command reports
    // Cancelled.
    prompts.QueueAnswer(PromptAnswer::Cancel);
    HeadFootCommandResult kept = RunHeadFootCommand(view, wf, true);
    EXPECT_EQ(kept.outcome, HeadFootCommandResult::Outcome::Cancelled);
    EXPECT_EQ(wf.GetHeader(), frame);

    // Ok removes the header, and the result takes ownership of the removed frame instead of
    // deleting it.
    prompts.QueueAnswer(PromptAnswer::Ok);
    HeadFootCommandResult removed = RunHeadFootCommand(view, wf, true);
    ASSERT_EQ(removed.outcome, HeadFootCommandResult::Outcome::Removed);
    EXPECT_EQ(wf.GetHeader(), nullptr);
    // The frame lives on in the result, for the step that puts it back.
    ASSERT_EQ(removed.removed.get(), frame);
    EXPECT_EQ(removed.removed->GetText(), Gbk("页眉文字"));
    // Each run asks once, so the cancelled run and the confirmed one leave two records.
    ASSERT_EQ(prompts.records().size(), 2u);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("真的要删除页眉？"));
    EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompts.records()[0].buttons, PromptButtons::OkCancel);

    // Undo: the same frame goes back.
    wf.SetHeader(std::move(removed.removed));
    // Handing the kept frame back restores the very same object, text and all.
    EXPECT_EQ(wf.GetHeader(), frame);

    // The footer command asks its own question and, once the footer is gone, reports as unchecked.
    wf.SetFooter(std::make_unique<CPageHeadFoot>());
    prompts.QueueAnswer(PromptAnswer::Ok);
    const HeadFootCommandResult footer = RunHeadFootCommand(view, wf, false);
    EXPECT_EQ(prompts.records().back().text, QStringLiteral("真的要删除页脚？"));
    EXPECT_TRUE(footer.removed);
    EXPECT_FALSE(HeadFootCommandChecked(wf, false));
}

TEST_F(HeadFootModelTest, RecordKeepsObjectsAndTheHeaderFlag)
{
    CPageHeadFoot h;
    h.MarkAsHeader();
    h.SetBounds(200, 90, 1900, 160);
    h.SetText(view, Gbk("标题"));
    h.AddChild(Box({10, 5, 60, 40}, kRed));
    EXPECT_TRUE(h.HasObjects());
    // A stored and reloaded frame keeps the header flag, the child with its parent link, the sides
    // and the text, and storing it again gives identical bytes.
    const QByteArray bytes = Store(h);
    auto again = Load<CPageHeadFoot>(bytes);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsHeader());
    EXPECT_TRUE(again->HasObjects());
    ASSERT_EQ(again->GetChildCount(), 1);
    EXPECT_EQ(again->GetChild(0)->GetParent(), again.get());
    EXPECT_EQ(again->GetSides(), (CTextFrame::Sides{0, 0, 0, 1}));
    EXPECT_EQ(again->GetText(), Gbk("标题"));
    EXPECT_EQ(Store(*again), bytes);

    // A copy has clones of the objects, not the objects.
    auto copy = h.Clone();
    // Clone returns a base pointer, hence the cast; the clone's child is a different object from
    // the original's.
    auto* c = dynamic_cast<CPageHeadFoot*>(copy.get());
    ASSERT_TRUE(c);
    ASSERT_EQ(c->GetChildCount(), 1);
    EXPECT_NE(c->GetChild(0), h.GetChild(0));
    EXPECT_TRUE(c->IsHeader());
}

TEST_F(HeadFootModelTest, ObjectsAreHitSelectedDraggedAndDeleted)
{
    CPageHeadFoot f;
    f.SetBounds(200, 2800, 1900, 2900);
    // An empty frame hits nothing.
    EXPECT_EQ(f.ObjectAtPoint(view, {20, 20}), nullptr);
    f.AddChild(Box({10, 10, 50, 50}, kRed));
    f.AddChild(Box({30, 30, 90, 90}, kBlue));
    CBasicObj* first = f.GetChild(0);
    // Both boxes cover (40, 40) and the one added first is returned.
    EXPECT_EQ(f.ObjectAtPoint(view, {40, 40}), first);   // array order
    EXPECT_EQ(f.ObjectAtPoint(view, {80, 80}), f.GetChild(1));
    EXPECT_EQ(f.ObjectAtPoint(view, {5, 5}), nullptr);

    // BeginEdit comes before the mouse calls; it gives the frame the tracker that handles them.
    f.BeginEdit(view);
    // Page coordinates: the tracker sees them relative to the frame.
    f.OnButtonDown(view, 0, {200 + 20, 2800 + 20});
    ASSERT_EQ(f.SelectedChildren().size(), 1u);
    EXPECT_EQ(f.SelectedChildren()[0], first);
    f.OnMouseMove(view, 0, {200 + 25, 2800 + 30});
    f.OnButtonUp(view, 0, {200 + 25, 2800 + 30});
    EXPECT_EQ(first->GetBounds(), (Rect{15, 20, 55, 60}));

    // Only the dragged box was selected, so one child remains; after it is removed too, there is
    // nothing to delete and the call returns false.
    EXPECT_TRUE(f.DeleteSelectedObjects(view));
    EXPECT_EQ(f.GetChildCount(), 1);
    EXPECT_TRUE(f.HasObjects());
    f.RemoveChild(view, f.GetChild(0), true);
    EXPECT_FALSE(f.HasObjects());
    EXPECT_FALSE(f.DeleteSelectedObjects(view));

    std::vector<std::unique_ptr<CBasicObj>> pasted;
    EXPECT_FALSE(f.PasteObjects(view, std::move(pasted)));   // nothing: the text is pasted instead
    pasted.push_back(Box({0, 0, 10, 10}, kGreen));
    // A non-empty list is taken as objects and the call returns true.
    EXPECT_TRUE(f.PasteObjects(view, std::move(pasted)));
    EXPECT_TRUE(f.HasObjects());
    // DeleteAllObjects clears every object; EndEdit then drops the tracker.
    f.DeleteAllObjects(view);
    EXPECT_FALSE(f.HasObjects());
    f.EndEdit(view);
    EXPECT_FALSE(f.Tracker());
}

TEST_F(HeadFootModelTest, NoPrintObjectsOfAFooterAreLeftOutOfPrintOutput)
{
    CPageHeadFoot f;
    f.SetBounds(20, 20, 180, 100);
    f.AddChild(Box({10, 10, 50, 50}, kGreen));
    auto hidden = Box({80, 10, 120, 50}, kRed);
    hidden->SetNoPrint(1);
    f.AddChild(std::move(hidden));
    // Drawn to an image, the no-print box shows red; drawn to a printer, it is skipped and its
    // pixel stays white, while the printable box shows green on both.
    for (const auto& [kind, expected] :
         {std::pair{DeviceKind::Image, kRed}, std::pair{DeviceKind::Printer, kWhite}}) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            DrawContext dc(img, kind, view.dpi, view.zoom);
            f.Draw(view, dc);
        }
        EXPECT_EQ(Pixel(img, 50, 50), kGreen);
        EXPECT_EQ(Pixel(img, 120, 50), expected) << int(kind);
    }
    // A no-print footer prints nothing at all.
    f.SetNoPrint(1);
    // Neither the printable box nor the frame's top edge at (100, 20) leaves a mark.
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        DrawContext dc(img, DeviceKind::Printer, view.dpi, view.zoom);
        f.Draw(view, dc);
    }
    EXPECT_EQ(Pixel(img, 50, 50), kWhite);
    EXPECT_EQ(Pixel(img, 100, 20), kWhite);
}

} // namespace
} // namespace lanmo::test
