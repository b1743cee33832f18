// Drawing tables: checked on pixels of a rendered page picture, at one pixel
// per document unit.
#include "table_fixture.h"

#include "platform/draw/draw_context.h"

#include <QImage>

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Each test draws a fresh 3 x 3 grid whose cells start at (100, 100), so cell edges fall on x =
// 100, 300, 500, 700 and y = 100, 200, 300, 400.
class TableDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTables();
        // 3 x 3 cells of 200 x 100 at (100, 100).
        table = CTableFrame::MakeGrid(3, 3, 200, 100, 100, 100);
    }
    // Renders onto a white 800 x 500 picture, so any pixel that is not white was drawn by the
    // table. The device kind chooses between paper, screen and image rules, and monochrome asks
    // for black print.
    QImage Render(DeviceKind kind, bool monochrome = false)
    {
        QImage image(800, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        DrawContext dc(image, kind, view.Dpi(), view.Zoom());
        dc.SetMonochrome(monochrome);
        table->Draw(view, dc);
        return image;
    }
    // The packed value keeps red in the low byte, so 0x0000FF is red and 0x800000 is dark blue.
    static uint32_t Pixel(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

    TableTestView view;
    std::unique_ptr<CTableFrame> table;
};

TEST_F(TableDraw, GridFormatDrawsBorderAndEveryInnerEdge)
{
    table->ApplyTableFormat(view, 14);
    const QImage image = Render(DeviceKind::Image);
    // The picture is saved for inspection only; nothing reads it back.
    image.save(QStringLiteral(LANMO_BINARY_DIR "/table_format14.png"));
    EXPECT_EQ(Pixel(image, 100, 250), 0u) << "left border";
    EXPECT_EQ(Pixel(image, 400, 100), 0u) << "top border";
    EXPECT_EQ(Pixel(image, 300, 250), 0u) << "right edge of a cell";
    EXPECT_EQ(Pixel(image, 400, 200), 0u) << "bottom edge of a cell";
    // (200, 150) is the middle of cell (0, 0), and (750, 250) lies right of the table's edge at
    // 700.
    EXPECT_EQ(Pixel(image, 200, 150), 0xFFFFFFu) << "inside a cell";
    EXPECT_EQ(Pixel(image, 750, 250), 0xFFFFFFu) << "outside the table";
}

TEST_F(TableDraw, InvisibleEdgesAreGreyOnScreenWhileSelectedAndNeverOnPaper)
{
    table->ApplyTableFormat(view, 3);   // thick border, black first row, style-5 edges
    table->CellAt(1, 1)->MutableProperties().postil = Gbk("批注");
    const QImage paper = Render(DeviceKind::Printer);
    // Under format 3 the printer still draws the black fill of row 0 but leaves out the style-5
    // edges.
    EXPECT_EQ(Pixel(paper, 200, 150), 0u) << "first row filled black";
    EXPECT_EQ(Pixel(paper, 300, 250), 0xFFFFFFu) << "no style-5 edge on paper";
    EXPECT_EQ(Pixel(paper, 101, 250), 0u) << "the two-unit border";
    // (497, 201) sits in the top right corner of cell (1, 1), which spans 300..500 by 200..300,
    // where the comment mark is drawn.
    EXPECT_EQ(Pixel(paper, 497, 201), 0xFFFFFFu) << "no comment mark on paper";
    const QImage unselected = Render(DeviceKind::Screen);
    EXPECT_EQ(Pixel(unselected, 300, 250), 0xFFFFFFu);
    // The style-5 grid and the comment mark appear on screen only while the view reports the table
    // as selected.
    view.selected = table.get();
    const QImage selected = Render(DeviceKind::Screen);
    EXPECT_EQ(Pixel(selected, 300, 250), 0xC0C0C0u) << "grey grid on screen";
    EXPECT_EQ(Pixel(selected, 497, 201), 0x0000FFu) << "red comment mark";
}

TEST_F(TableDraw, OverlayPrintKeepsOnlyTheContents)
{
    table->ApplyTableFormat(view, 3);
    table->CellAt(0, 0)->SetPlainText(GbkString("8888"));
    table->CellAt(0, 0)->ReformatText();
    // No-print mode 2 keeps the text on paper and drops the border and fill; mode 1 below leaves
    // the border off paper while the screen still shows it.
    table->SetNoPrint(2);
    const QImage paper = Render(DeviceKind::Printer);
    EXPECT_EQ(Pixel(paper, 101, 250), 0xFFFFFFu) << "no border";
    EXPECT_EQ(Pixel(paper, 250, 150), 0xFFFFFFu) << "no fill";
    // Counts the non-white pixels of cell (0, 0), which spans 100..300 by 100..200, to prove the
    // text reached the paper.
    int dark = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 300; ++x)
            dark += Pixel(paper, x, y) != 0xFFFFFFu;
    EXPECT_GT(dark, 0) << "the text is printed";
    table->SetNoPrint(1);
    const QImage none = Render(DeviceKind::Printer);
    EXPECT_EQ(none.pixel(101, 250), QColor(Qt::white).rgb());
    EXPECT_EQ(Render(DeviceKind::Screen).pixel(101, 250), QColor(Qt::black).rgb()) << "the screen shows all";
}

TEST_F(TableDraw, BlackPrintAndCompoundBorder)
{
    table->ApplyTableFormat(view, 20);   // dark blue grid
    const QImage colour = Render(DeviceKind::Printer);
    // (300, 250) is an inner edge; the printer keeps its colour unless monochrome is asked for.
    EXPECT_EQ(Pixel(colour, 300, 250), 0x800000u);
    const QImage black = Render(DeviceKind::Printer, true);
    EXPECT_EQ(Pixel(black, 300, 250), 0u);
    table->ApplyTableFormat(view, 34);   // compound outer border
    const QImage compound = Render(DeviceKind::Image);
    int strokes = 0;
    // Scans from ten units outside the left border up to its inside, at the height of row 1's
    // middle; the compound border must leave at least two black pixels there.
    for (int x = 90; x <= 101; ++x)
        strokes += Pixel(compound, x, 250) == 0u;
    EXPECT_GE(strokes, 2) << "double strokes outside the table";
}

TEST_F(TableDraw, CheckBoxesAndRadioButtons)
{
    // Column 0 holds one check box above two radio buttons that share group 4.
    CTableCell* box = table->CellAt(0, 0);
    CTableCell* r1 = table->CellAt(1, 0);
    CTableCell* r2 = table->CellAt(2, 0);
    box->SetKind(CTableCell::kCheckBox);
    box->SetName(GbkString("Agree"));
    for (CTableCell* r : {r1, r2}) {
        r->SetKind(CTableCell::kRadio);
        r->SetRadioGroup(4);
    }
    // Click points are relative to the table's corner, so (100, 50), (100, 150) and (100, 250) are
    // the middles of the three cells in column 0; (10, 10) lies in cell (0, 0) but off its
    // control.
    EXPECT_FALSE(table->ClickControl(view, 10, 10)) << "outside the control";
    EXPECT_TRUE(table->ClickControl(view, 100, 50));
    // The lowercase name still finds the box named "Agree", and a checked box reads "1".
    EXPECT_EQ(table->GetValueByName(GbkString("agree")), GbkString("1"));
    EXPECT_TRUE(table->ClickControl(view, 100, 150));
    EXPECT_TRUE(table->ClickControl(view, 100, 250));
    // Clicking the second radio of the group clears the first.
    EXPECT_EQ(r1->Checked(), 0);
    EXPECT_EQ(r2->Checked(), 1);
    const QImage image = Render(DeviceKind::Image);
    // The box is 35 x 35 in the middle of the cell, with a check mark.
    EXPECT_EQ(Pixel(image, 100 + 82, 100 + 50), 0u) << "left side of the box";
    // The box's middle is at (200, 150); the check mark must darken more than three pixels of the
    // 20 x 20 square around it.
    int dark = 0;
    for (int y = 140; y < 160; ++y)
        for (int x = 190; x < 210; ++x)
            dark += Pixel(image, x, y) == 0u;
    EXPECT_GT(dark, 3) << "checked";
}

} // namespace
} // namespace lanmo::test
