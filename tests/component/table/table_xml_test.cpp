// The XML form of tables, and a document holding tables through the file
// format and the JSON dump.
#include "table_fixture.h"

#include "component/model/container_classes.h"
#include "component/model/doc_file.h"
#include "component/model/object_json.h"
#include "component/model/work_form.h"
#include "component/model/xml_import.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Imports XML documents whose first page holds table elements, and checks how tables, rows and
// cells are read, clamped and numbered. It then checks that a document with tables saves, reopens
// to the same bytes and dumps to JSON. Import wraps the given object elements in document, work
// form, page and object-array elements, imports them into the fixture's document, and returns the
// tables of page 0 of work form 0 in page order. SetUp registers both container and table classes
// before any import.
class TableXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterContainerClasses();
        RegisterTables();
    }
    // The tables of the first page of a document whose page holds `objects`.
    std::vector<CTableFrame*> Import(const QString& objects)
    {
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document><WorkFormArray>"
                                           "<WorkForm><PageArray><Page><ObjArray>%1</ObjArray></Page></PageArray>"
                                           "</WorkForm></WorkFormArray></Document>")
                                .arg(objects);
        // A failed import is recorded but not fatal, so the caller's size assertion also reports
        // it. With no work form the returned list is empty.
        const XmlImportResult r = ImportXml(doc, xml.toUtf8());
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        std::vector<CTableFrame*> tables;
        if (doc.GetWorkFormCount() == 0)
            return tables;
        // Only the objects that are tables are kept, in page order.
        for (const auto& obj : doc.GetWorkForm(0)->GetPage(0)->Objects())
            if (auto* t = dynamic_cast<CTableFrame*>(obj.get()))
                tables.push_back(t);
        return tables;
    }
    CTamselData doc;
};

// One table with its origin at (100, 150), width 600 and default cells of 150 x 60. Its first row
// has too small a height and one too-wide cell, its second row has two empty cells, and its third
// row has no cells.
const char kTable[] =
    "<TableFrame><BasicObj><LeftPos>100</LeftPos><TopPos>150</TopPos><ObjWidth>600</ObjWidth></BasicObj>"
    "<ObjName>收入表</ObjName>"
    "<BorderObj><TopVisible>0</TopVisible><LeftColor>red</LeftColor><BottomLineStyle>101</BottomLineStyle>"
    "<RightLineWidth>3</RightLineWidth></BorderObj>"
    "<DefaultCellWidth>150</DefaultCellWidth><DefaultCellHeight>60</DefaultCellHeight>"
    "<TableRowArray>"
    "<TableRow><RowHeight>5</RowHeight><TableCellArray>"
    "<TableCell><SimpleText>项目</SimpleText><ObjName>Item</ObjName><VerAlignment>9</VerAlignment></TableCell>"
    "<TableCell><CellWidth>5000</CellWidth><Formula>A1*2</Formula><Postil>注</Postil>"
    "<BorderObj><RightLineStyle>2</RightLineStyle><BottomColor>green</BottomColor>"
    "<BottomLineWidth>4</BottomLineWidth></BorderObj><CellAttrib>x</CellAttrib></TableCell>"
    "</TableCellArray></TableRow>"
    "<TableRow><RowHeight>50</RowHeight><TableCellArray><TableCell/><TableCell/></TableCellArray></TableRow>"
    "<TableRow/>"
    "</TableRowArray></TableFrame>";

TEST_F(TableXml, RowsCellsAndTheirClamps)
{
    const auto tables = Import(QString::fromUtf8(kTable));
    ASSERT_EQ(tables.size(), 1u);
    const CTableFrame& t = *tables[0];
    EXPECT_EQ(t.TableName(), Gbk("收入表"));
    EXPECT_EQ(t.TableNumber(), 1);
    EXPECT_FALSE(t.SideVisible(kSideTop));
    // Colour names are read as numbers with red in the low byte: red is 0x0000FF and green
    // 0x008000.
    EXPECT_EQ(t.BorderColor(), 0x0000FFu);
    EXPECT_EQ(t.BorderStyle(), 101);
    EXPECT_EQ(t.BorderWidth(), 3);
    ASSERT_EQ(t.RowCount(), 3);
    // RowHeight 5 reads as 12; CellWidth 5000 is capped at 2100.
    const CTableCell* a = t.CellAt(0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetBounds(), (Rect{0, 0, 150, 12}));
    EXPECT_EQ(a->GetText(), Gbk("项目"));
    EXPECT_EQ(a->GetName(), GbkString("Item"));
    // The out-of-range VerAlignment of 9 is read as 2.
    EXPECT_EQ(a->GetVerAlignment(), 2);
    const CTableCell* b = t.CellAtPoint(200, 5);
    ASSERT_NE(b, nullptr);
    // Cell b starts where a ends (150), is capped at 2100 wide so it ends at 2250, and shares the
    // row's height of 12.
    EXPECT_EQ(b->GetBounds(), (Rect{150, 0, 2250, 12}));
    EXPECT_EQ(b->Formula(), GbkString("A1*2"));
    EXPECT_EQ(b->Postil(), Gbk("注"));
    EXPECT_EQ(b->GetEdgeStyle(0), 2);
    EXPECT_EQ(b->GetEdgeColor(1), 0x008000u);
    EXPECT_EQ(b->GetEdgeWidth(1), 4);
    // The second row's last cell is widened to the table's edge (600).
    const CTableCell* last = t.CellAtPoint(200, 20);
    ASSERT_NE(last, nullptr);
    // The second row runs from 12 to 12 + 50 = 62, and its first cell takes the default width 150.
    EXPECT_EQ(last->GetBounds(), (Rect{150, 12, 600, 62}));
    // A row without cells gets one cell as wide as the table.
    const CTableCell* whole = t.CellAtPoint(5, 70);
    ASSERT_NE(whole, nullptr);
    // The cell-less third row has no RowHeight, so it takes the default height 60: from 62 to 122.
    EXPECT_EQ(whole->GetBounds(), (Rect{0, 62, 600, 122}));
    // The bounds follow the cells, not ObjWidth: the right edge is 100 + 2250 = 2350 and the
    // bottom is 150 + 122 = 272.
    EXPECT_EQ(t.GetBounds(), (Rect{100, 150, 2350, 272}));
}

TEST_F(TableXml, HugeNumbersSaturateAndInvisibleCellLines)
{
    QString cells;
    // Fifty cells, each far wider than the cap, so each is capped at 2100 and the row becomes 50 x
    // 2100 wide.
    for (int i = 0; i < 50; ++i)
        cells += QStringLiteral("<TableCell><CellWidth>99999999999999</CellWidth></TableCell>");
    const auto tables = Import(
        QStringLiteral("<TableFrame><BasicObj><LeftPos>-99999999999999</LeftPos><ObjHeight>99999999999</ObjHeight>"
                       "</BasicObj><DefaultCellHeight>99999999999</DefaultCellHeight>"
                       "<DefaultCellWidth>-7</DefaultCellWidth><VisibleAllCellLine>0</VisibleAllCellLine>"
                       "<TableRowArray><TableRow><TableCellArray>%1</TableCellArray></TableRow>"
                       "<TableRow><RowHeight>99999999999999999</RowHeight></TableRow></TableRowArray></TableFrame>")
            .arg(cells));
    ASSERT_EQ(tables.size(), 1u);
    const CTableFrame& t = *tables[0];
    // Out-of-range numbers saturate rather than wrap. The left position goes to -kMaxExtent, the
    // default height to 30000, and the negative default width to the cell minimum.
    EXPECT_EQ(t.GetLeft(), -CTableFrame::kMaxExtent);
    EXPECT_EQ(t.DefaultCellHeight(), 30000);
    EXPECT_EQ(t.DefaultCellWidth(), CTableCell::kMinWidth);
    // Fifty cells in the first row, plus one cell made for the empty second row.
    EXPECT_EQ(t.CellCount(), 51);
    EXPECT_EQ(t.Width(), 50 * 2100);
    // The huge row height is also clamped, so the two rows add up to 60000.
    EXPECT_EQ(t.Height(), 60000);
    // With VisibleAllCellLine set to 0, both edges of the cell take style 5.
    EXPECT_EQ(t.CellAt(0, 0)->GetEdgeStyle(0), 5);
    EXPECT_EQ(t.CellAt(0, 0)->GetEdgeStyle(1), 5);
    // No clamp may leave a cell with empty bounds.
    for (const auto& c : t.Cells())
        EXPECT_FALSE(c->GetBounds().IsEmpty());
}

TEST_F(TableXml, DocumentWithTablesReopensByteIdenticalAndDumps)
{
    // Importing the same table twice shows that the second copy gets the next free number in the
    // work form.
    const auto tables = Import(QString::fromUtf8(kTable) + QString::fromUtf8(kTable));
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1]->TableNumber(), 2) << "numbers are unique in the work form";
    CWorkForm& form = *doc.GetWorkForm(0);
    EXPECT_EQ(MaxTableNumber(form), 2);
    EXPECT_EQ(FindTable(form, 2), tables[1]);
    EXPECT_EQ(FindTable(form, 3), nullptr);
    TableTestView view;
    // Format 5 and a merge of rows 1 to 2 across both columns give the dump a format and a merged
    // cell to check.
    tables[0]->ApplyTableFormat(view, 5);
    tables[0]->SelectBlock(1, 0, 2, 1);
    tables[0]->MergeCells(view);
    // A pasted table takes the next number unless it keeps its own.
    CTableFrame* added = AddTableToPage(view, *form.GetPage(0), CTableFrame::MakeGrid(1, 1, 100, 40));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->TableNumber(), 3);
    auto kept = CTableFrame::MakeGrid(1, 1, 100, 40);
    kept->SetTableNumber(9);
    EXPECT_EQ(AddTableToPage(view, *form.GetPage(0), std::move(kept), true)->TableNumber(), 9);
    // The page's own AddObject numbers a table that joins it (paste, the
    // table tool and undo all add through it).
    std::unique_ptr<CBasicObj> plain = CTableFrame::MakeGrid(1, 1, 100, 40);
    auto* joined = static_cast<CTableFrame*>(form.GetPage(0)->AddObject(view, std::move(plain)));
    ASSERT_NE(joined, nullptr);
    // With 9 already in use, the page's AddObject gives the next table 10.
    EXPECT_EQ(joined->TableNumber(), 10);
    // The three added tables are removed again, so the saved page holds only the two imported
    // tables that the JSON check counts.
    form.GetPage(0)->RemoveObject(view, joined, true);
    form.GetPage(0)->RemoveObject(view, form.GetPage(0)->Objects().back().get(), true);
    form.GetPage(0)->RemoveObject(view, added, true);
    // Saving, reading back and saving again must give identical bytes.
    const QByteArray saved = WriteDocumentBytes(doc);
    CTamselData reopened;
    ASSERT_TRUE(ReadDocumentBytes(reopened, saved, {}, false).ok());
    EXPECT_EQ(WriteDocumentBytes(reopened), saved);

    const QJsonObject json = DocumentToJson(reopened);
    const QJsonArray objects = json["workForms"][0]["pages"][0]["objects"].toArray();
    ASSERT_EQ(objects.size(), 2);
    const QJsonObject table = objects[0]["table"].toObject();
    EXPECT_EQ(table["name"].toString(), QString::fromUtf8("收入表"));
    EXPECT_EQ(table["format"].toInt(), 5);
    // Three cells remain, matching row-line counts of 2 and 1: the two cells of row 0 and the
    // merged cell.
    EXPECT_EQ(table["rowLines"].toArray(), (QJsonArray{2, 1}));
    const QJsonArray cells = table["cells"].toArray();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0]["text"].toString(), QString::fromUtf8("项目"));
    EXPECT_EQ(cells[0]["fill"].toInt(), 0x800080);
    EXPECT_EQ(cells[1]["formula"].toString(), QStringLiteral("A1*2"));
    // The merged block snaps out to the column lines: it takes both.
    EXPECT_EQ(cells[2]["rowSpan"].toInt(), 1);
    EXPECT_EQ(cells[2]["columnSpan"].toInt(), 2);
    // The merged cell covers the full width, 0 to 2250, and rows 1 and 2, 12 to 122.
    EXPECT_EQ(cells[2]["bounds"].toArray(), (QJsonArray{0, 12, 2250, 122}));
    EXPECT_EQ(cells[2]["bottom"]["style"].toInt(), 5);
}

} // namespace
} // namespace lanmo::test
