// The caret of text edited inside a selected object: a text frame, or the
// current cell of a table, shown where that text stands on the window.
#include "tests/component/view/table_view_fixture.h"

#include "component/draw/text_frame.h"
#include "component/model/table_page.h"
#include "component/table/table_cell.h"
#include "component/table/table_frame.h"

namespace lanmo::test {
namespace {

class ViewCaretTest : public TableViewTest {
protected:
    CTablePage& Page() const { return *session_.Data().GetWorkForm(0)->GetPage(0); }
};

TEST_F(ViewCaretTest, TheCaretStandsInTheEditedTextFrameOrTableCell)
{
    CTableView& view = MakeView(1000, 800);
    view.SetZoom(kZoomPercent, 100);

    auto frame = std::make_unique<CTextFrame>();
    frame->SetBounds(200, 300, 900, 600);
    frame->SetAboveText();
    frame->SetPlainText(GbkString("abcd"));
    frame->ReformatText();
    auto* text = static_cast<CTextFrame*>(Page().AppendObject(std::move(frame)));

    auto grid = CTableFrame::MakeGrid(2, 2, 500, 200, 300, 1000);
    CTableFrame* table = static_cast<CTableFrame*>(Page().AppendObject(std::move(grid)));
    CTableCell* cell = table->CellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    cell->SetPlainText(GbkString("xy"));
    cell->ReformatText();
    table->SetCurrent(cell);

    struct Case {
        const char* name;
        CBasicObj* selected;
        CTextObj* box;
        Rect area;   // where the text lies on the page
    };
    const Rect c = cell->GetBounds().Normalized();
    const Rect t = table->GetBounds().Normalized();
    const Case cases[] = {
        {"text frame", text, text, text->GetBounds().Normalized()},
        {"table cell", table, cell, c.Offset(t.left, t.top)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.box->SetCaret({0, 0, 2});
        view.Select(k.selected);
        // Selected but not being edited: no caret.
        EXPECT_FALSE(view.CaretRect().has_value());

        if (k.box != k.selected)
            k.box->SetEditMode(view, 1);
        k.selected->SetEditMode(view, 1);
        view.Select(k.selected);
        ASSERT_TRUE(view.CaretRect().has_value());
        const QRect caret = *view.CaretRect();
        const Point topLeft = view.PageToWindow({k.area.left, k.area.top});
        const Point bottomRight = view.PageToWindow({k.area.right, k.area.bottom});
        const QRect window(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
        EXPECT_TRUE(window.contains(caret.topLeft())) << caret.x() << "," << caret.y();
        // One character in: right of the text's left edge.
        EXPECT_GT(caret.x(), topLeft.x);

        // A caret further on stands further right.
        k.box->SetCaret({0, 0, 4});
        view.Select(k.selected);
        ASSERT_TRUE(view.CaretRect().has_value());
        EXPECT_GT(view.CaretRect()->x(), caret.x());
        k.selected->SetEditMode(view, 0);
        view.Select(nullptr);
    }
}

} // namespace
} // namespace lanmo::test
