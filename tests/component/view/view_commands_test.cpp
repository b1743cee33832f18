// The command table: every number the view, the frame and the control use
// either dispatches or is listed with what it waits for.
#include "tests/component/view/table_view_fixture.h"

#include "component/interface/command_ids.h"
#include "component/view/view_commands.h"

#include <QImage>
#include <set>

namespace lanmo::test {
namespace {

using ViewCommandsTest = TableViewTest;

TEST(ViewCommandTable, SortedWithoutOverlapsAndEveryEntrySaysItsState)
{
    // previous holds the last id of the entry before, starting at 0, so each entry's first id must
    // exceed it. This keeps the table sorted with no shared ids and makes the first id positive.
    // Entries 10..12 then 13..15 pass; entries 10..12 then 12..15 fail.
    int previous = 0;
    for (const ViewCommand& c : ViewCommands()) {
        EXPECT_LE(c.first, c.last) << c.first;
        EXPECT_GT(c.first, previous) << c.first;
        previous = c.last;
        // A built entry has an empty waitsFor, and an unbuilt one must name what it waits for.
        if (c.IsBuilt())
            EXPECT_STREQ(c.waitsFor, "") << c.first;
        else
            EXPECT_STRNE(c.waitsFor, "") << c.first;
        EXPECT_STRNE(c.area, "") << c.first;
        // Every id inside a range, not only its ends, must look up to that very entry.
        for (int id = c.first; id <= c.last; ++id)
            EXPECT_EQ(FindViewCommand(id), &c) << id;
    }
    // Ids 1 and 60000 lie outside every range and must find nothing.
    EXPECT_EQ(FindViewCommand(1), nullptr);
    EXPECT_EQ(FindViewCommand(60000), nullptr);
}

TEST(ViewCommandTable, HoldsEveryNumberTheControlSends)
{
    const int sent[] = {
        cmd::kPageSetup, cmd::kPrint, cmd::kPrintPreview, cmd::kUndo, cmd::kRedo, cmd::kCut, cmd::kCopy,
        cmd::kPaste, cmd::kDelete, cmd::kSelectAll, cmd::kFind, cmd::kReplace, cmd::kInsertDateTime,
        cmd::kInsertPageNumber, cmd::kEditHeader, cmd::kEditFooter, cmd::kAddBlankPage, cmd::kDeletePage,
        cmd::kFillData, cmd::kInsertWorksheetAtEnd, cmd::kInsertWorksheetAfter, cmd::kPasteWorksheetAtEnd,
        cmd::kPasteWorksheetAfter, cmd::kCopyWorksheet, cmd::kDeleteWorksheet, cmd::kRenameWorksheet,
        cmd::kAlignLeft, cmd::kAlignRight, cmd::kAlignTop, cmd::kAlignBottom, cmd::kAlignCenterHorizontal,
        cmd::kAlignCenterVertical, cmd::kSameWidth, cmd::kSameHeight, cmd::kSameSize,
        cmd::kSpaceEvenlyHorizontal, cmd::kSpaceEvenlyVertical, cmd::kBringToTop, cmd::kSendToBottom,
        cmd::kBringForward, cmd::kSendBackward, cmd::kGroup, cmd::kUngroup, cmd::kLockSelectionAbsolutely,
        cmd::kShowObjectProperties, cmd::kDrawTable, cmd::kEraseTableLines, cmd::kMergeCells, cmd::kSplitCell,
        cmd::kSplitTableHorizontal, cmd::kSplitTableVertical, cmd::kMergeTablesHorizontal,
        cmd::kMergeTablesVertical, cmd::kInsertRowBefore, cmd::kInsertRowAfter, cmd::kInsertColumnBefore,
        cmd::kInsertColumnAfter, cmd::kDeleteRow, cmd::kDeleteColumn, cmd::kEqualRowHeights,
        cmd::kEqualColumnWidths, cmd::kTableAppearance, cmd::kInsertCellComment, cmd::kSort, cmd::kFillAuto,
        cmd::kFillRepeat, cmd::kFillArithmetic, cmd::kFillGeometric, cmd::kShowFillSequence, cmd::kInputFormula,
        cmd::kGrowFont, cmd::kShrinkFont, cmd::kFontDialog, cmd::kParagraphDialog, cmd::kAcceptRejectRevisions,
        // The kinds of InsertObject.
        33068, 33075, 33231, 33185, 33161, 33134, 33176, 33182, 33181, 2867, 33180, 2853, 2863, 33178, 33137,
        33162, 33183, 2864, 33232, 33338, 2866, 33070, 33114, 2884, 41704, 2852, 57856,
    };
    // Only presence is checked, so an entry still waiting for its code passes too.
    for (int id : sent)
        EXPECT_NE(FindViewCommand(id), nullptr) << id;
}

TEST_F(ViewCommandsTest, EveryNumberDispatchesOrIsListedAsNotBuilt)
{
    CTableView& view = MakeView(1000, 800, 2);
    std::set<int> dispatched;
    for (const ViewCommand& c : ViewCommands()) {
        for (int id = c.first; id <= c.last; ++id) {
            // Every id runs on the same view before its enabled state is read, so the state left
            // by earlier commands is what later ids see.
            const bool ran = view.RunCommand(id);
            if (!c.IsBuilt())
                EXPECT_FALSE(ran) << id;
            else if (ran)
                dispatched.insert(id);
            // A view outside a component frame has no frame commands.
            const bool expected =
                c.owner != CommandOwner::Frame && c.IsBuilt() && (!c.enabled || c.enabled(view));
            // An id is expected to be enabled only if it is not owned by the frame, is built, and
            // has either no enabled predicate or one that returns true for this view.
            EXPECT_EQ(ViewCommandEnabled(view, id), expected) << id;
        }
    }
    // The built ones that have nothing to refuse here did run.
    for (int id : {2861, 2905, 2913, 2915, 33058, 33094, 33095, 33097, 33098, 33900, 33999, 57642})
        EXPECT_TRUE(dispatched.count(id)) << id;
}

TEST_F(ViewCommandsTest, PageCommandsAndCheckRules)
{
    CTableView& view = MakeView(1000, 800, 1);
    EXPECT_TRUE(view.RunCommand(33094));
    EXPECT_TRUE(ViewCommandChecked(view, 33094));
    EXPECT_FALSE(ViewCommandChecked(view, 33095));
    // 2915 adds a page and makes it current, giving two pages and current index 1.
    EXPECT_TRUE(view.RunCommand(2915));
    EXPECT_EQ(session_.Data().GetWorkForm(0)->GetPageCount(), 2);
    EXPECT_EQ(view.CurrentPage(), 1);
    // The desk holds each page plus a 3-pixel gap, with one more gap at the end. With pages 500
    // pixels tall, that is 2*(500+3)+3 = 1009.
    EXPECT_EQ(view.DeskSize().cy, 2 * (view.PageSizePixels().cy + 3) + 3);
    // 33058 removes the page again, and the current index falls back to 0.
    EXPECT_TRUE(view.RunCommand(33058));
    EXPECT_EQ(session_.Data().GetWorkForm(0)->GetPageCount(), 1);
    EXPECT_EQ(view.CurrentPage(), 0);
    // Refused under protection (disabled).
    session_.Data().m_protectType = 1;
    EXPECT_FALSE(view.RunCommand(2915));
    EXPECT_EQ(session_.Data().GetWorkForm(0)->GetPageCount(), 1);
    session_.Data().m_protectType = 0;
    // Not built: unhandled, nothing happens.
    EXPECT_FALSE(view.RunCommand(57643));
}

TEST_F(ViewCommandsTest, PaintsOnlyPagesOnTheDeskWithTheirText)
{
    CTableView& view = MakeView(1000, 800, 3);
    view.SetZoom(kZoomPercent, 100);
    Type(QStringLiteral("WWWWWWWWWW"));
    const QImage shot = view.viewport()->grab().toImage();
    const Rect page = view.PageWindowRect(0);
    // The desk around the page, the white sheet, the text in black.
    EXPECT_EQ(shot.pixel(page.left - 2, page.top + 50), view.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(page.left + 5, page.top + 5), QColor(Qt::white).rgb());
    const Rect box = FirstBodyBox()->GetBounds();
    const Point text = view.PageToWindow({box.left, box.top});
    // dark counts the pixels whose qGray value, from 0 to 255, is under 100 in a 120 by 30 window
    // from the body box's top-left corner. More than 20 means glyphs were painted there, since a
    // plain white sheet would give 0.
    int dark = 0;
    for (int y = text.y; y < text.y + 30; ++y)
        for (int x = text.x; x < text.x + 120; ++x)
            if (qGray(shot.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 20);
}

} // namespace
} // namespace lanmo::test
