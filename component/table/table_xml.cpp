/*
 * Reads a TableFrame element's XML into a CTableFrame. ReadTable walks the table's children and
 * passes placement to ReadBasicObj, the border to ReadTableBorder and the rows to ReadRows, which
 * stacks rows from the top and lays each row's cells out from the left. Every handler consumes its
 * element fully, through Text() or skipCurrentElement, so each readNextStartElement loop stays at
 * its own nesting level. Numbers pass through Number, which clamps them into the ranges given here
 * before they reach the geometry. RegisterTableXmlReader creates the table and places it on the
 * page before its content is read into it.
 */
#include "component/table/table_xml.h"

#include "component/model/work_form.h"
#include "component/model/xml_import.h"
#include "component/table/table_frame.h"
#include "component/text/text_xml.h"

#include <algorithm>

namespace lanmo {

namespace {

// The largest cell a table makes from XML and the widest a cell's own
// width may ask for.
constexpr int kMaxCellSize = 30000;
constexpr int kMaxCellWidth = 2100;

struct TableXmlReader {
    QXmlStreamReader& xml;
    CTableFrame& table;

    // Reads the element's text, including the text of any child elements, and leaves the reader on
    // the element's end, which lets the calling loop move on to the next sibling.
    QString Text() { return xml.readElementText(QXmlStreamReader::IncludeChildElements); }
    // Parses, then clamps: a DefaultCellWidth of "99999" becomes kMaxCellSize (30000), and a
    // negative one becomes CTableCell::kMinWidth.
    int Number(int low, int high) { return std::clamp(XmlNumber(Text()), low, high); }

    void ReadTable()
    {
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("BasicObj"))
                ReadBasicObj();
            else if (name == QLatin1String("BorderObj"))
                ReadTableBorder();
            else if (name == QLatin1String("DefaultCellWidth"))
                table.SetDefaultCellSize(Number(CTableCell::kMinWidth, kMaxCellSize), table.DefaultCellHeight());
            else if (name == QLatin1String("DefaultCellHeight"))
                table.SetDefaultCellSize(table.DefaultCellWidth(), Number(CTableCell::kMinHeight, kMaxCellSize));
            else if (name == QLatin1String("DefaultCellAlignment"))
                table.SetDefaultCellAlignment(XmlNumber(Text()));
            else if (name == QLatin1String("VisibleAllCellLine"))
                table.SetVisibleAllCellLine(XmlNumber(Text()));
            else if (name == QLatin1String("ObjName"))
                table.SetTableName(GbkString::FromQString(Text()));
            else if (name == QLatin1String("TableRowArray"))
                ReadRows();
            else
                xml.skipCurrentElement();
        }
        // Runs once, after every row and cell has been added.
        table.RebuildIndexes();
    }

    void ReadBasicObj()
    {
        const int far = CTableFrame::kMaxExtent;
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            // The bounds are read again for each element, so each element edits the rectangle left
            // by the one before it, in whatever order they come.
            Rect b = table.GetBounds();
            if (name == QLatin1String("LeftPos")) {
                // Moving keeps the width: bounds (10, 20, 110, 70) with a LeftPos of 50 become
                // (50, 20, 150, 70).
                const int x = Number(-far, far);
                table.SetRectRaw(x, b.top, x + b.Width(), b.bottom);
            } else if (name == QLatin1String("TopPos")) {
                const int y = Number(-far, far);
                table.SetRectRaw(b.left, y, b.right, y + b.Height());
            } else if (name == QLatin1String("ObjWidth")) {
                // Sizes are measured from the current left or top, which stays where it is.
                table.SetRectRaw(b.left, b.top, b.left + Number(0, far), b.bottom);
            } else if (name == QLatin1String("ObjHeight")) {
                table.SetRectRaw(b.left, b.top, b.right, b.top + Number(0, far));
            } else if (name == QLatin1String("AboveText")) {
                // Any nonzero value puts the table above the text; zero puts it behind.
                if (XmlNumber(Text()))
                    table.SetAboveText();
                else
                    table.SetBehindText();
            } else if (name == QLatin1String("RoundType")) {
                table.SetWrapMode(static_cast<int16_t>(Number(0, 0x7FFF)));
            } else if (name == QLatin1String("LeftRoungMargin") || name == QLatin1String("TopRoungMargin")
                       || name == QLatin1String("RightRoungMargin") || name == QLatin1String("BottomRoungMargin")) {
                Rect d = table.GetWrapDistances();
                const int v = Number(0, kMaxCellSize);
                (name == QLatin1String("LeftRoungMargin")    ? d.left
                 : name == QLatin1String("TopRoungMargin")   ? d.top
                 : name == QLatin1String("RightRoungMargin") ? d.right
                                                             : d.bottom) = v;
                table.SetWrapDistances(d);
            } else if (name == QLatin1String("Lock")) {
                table.SetProtect(Number(0, 2));
            } else if (name == QLatin1String("NoPrinte")) {
                table.SetNoPrint(Number(0, 2));
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    void ReadTableBorder()
    {
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // A name is matched as a side prefix plus a property suffix, such as "TopColor".
            static const char* kSides[] = {"Left", "Top", "Right", "Bottom"};
            static const unsigned kSideFlags[] = {kSideLeft, kSideTop, kSideRight, kSideBottom};
            bool known = false;
            for (int i = 0; i < 4 && !known; ++i) {
                const QString side = QLatin1String(kSides[i]);
                if (name == side + QLatin1String("Visible")) {
                    table.SetSideVisible(kSideFlags[i], XmlNumber(Text()) != 0);
                    known = true;
                } else if (name == side + QLatin1String("Color")) {
                    // The table keeps one style, colour and width for its whole border, so the
                    // Color, LineStyle and LineWidth of each side all change that one set, and the
                    // last one read wins; only visibility is kept per side.
                    table.SetBorder(table.BorderStyle(), XmlColor(Text()), table.BorderWidth());
                    known = true;
                } else if (name == side + QLatin1String("LineStyle")) {
                    table.SetBorder(Number(0, kPenTriple), table.BorderColor(), table.BorderWidth());
                    known = true;
                } else if (name == side + QLatin1String("LineWidth")) {
                    table.SetBorder(table.BorderStyle(), table.BorderColor(), Number(0, 1000));
                    known = true;
                }
            }
            // An unrecognised name must still be consumed, or the loop would read its children as
            // siblings.
            if (!known)
                xml.skipCurrentElement();
        }
    }

    void ReadRows()
    {
        // Each row starts where the previous one ended; the first starts at 0.
        int32_t top = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("TableRow")) {
                xml.skipCurrentElement();
                continue;
            }
            top = ReadRow(top);
        }
    }

    // Returns where the next row starts.
    int32_t ReadRow(int32_t top)
    {
        // -1 marks a row with no RowHeight. Number never returns less than kMinHeight, so any
        // value that was read passes the later test.
        int rowHeight = -1;
        std::vector<CTableCell*> row;
        int32_t x = 0;
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("RowHeight")) {
                rowHeight = Number(CTableCell::kMinHeight, kMaxCellSize);
            } else if (name == QLatin1String("TableCellArray")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() != QLatin1String("TableCell")) {
                        xml.skipCurrentElement();
                        continue;
                    }
                    // Each cell starts at the previous cell's right edge, with the default width
                    // until ReadCell applies its own.
                    CTableCell* cell = NewCell(x, top, table.DefaultCellWidth());
                    ReadCell(*cell);
                    row.push_back(cell);
                    x = cell->GetRight();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
        // The row is fitted to the table's width as set so far; a row with no cells gets one cell
        // spanning the table, at least kMinWidth wide.
        const int32_t width = table.GetBounds().Width();
        if (row.empty())
            row.push_back(NewCell(0, top, std::max(width, CTableCell::kMinWidth)));
        else if (row.back()->GetRight() < width) {
            // If the cells stop short of the table's right edge, the last cell is stretched to it
            // and its text is laid out again.
            CTableCell* last = row.back();
            last->SetRectRaw(last->GetLeft(), last->GetTop(), width, last->GetBottom());
            last->ReformatText();
        }
        // With a RowHeight, every cell takes that height. Without one, the row ends at its lowest
        // cell: from a top of 0, cells with bottoms of 300 and 450 put the next row at 450.
        int32_t bottom = top;
        for (CTableCell* c : row) {
            if (rowHeight >= CTableCell::kMinHeight)
                c->SetRectRaw(c->GetLeft(), top, c->GetRight(), top + rowHeight);
            bottom = std::max(bottom, c->GetBottom());
        }
        // The next top is capped so that a following cell up to kMaxCellSize tall still fits
        // within kMaxExtent.
        return std::min(bottom, CTableFrame::kMaxExtent - kMaxCellSize);
    }

    CTableCell* NewCell(int32_t x, int32_t top, int32_t width)
    {
        auto cell = std::make_unique<CTableCell>();
        // Clamping left keeps left + width within kMaxExtent for widths up to kMaxCellSize,
        // however many cells come before it.
        const int32_t left = std::min(x, CTableFrame::kMaxExtent - kMaxCellSize);
        cell->SetRectRaw(left, top, left + width, top + table.DefaultCellHeight());
        // When the table's cell lines are hidden, edges 0 and 1 get a null pen; these are the
        // indexes ReadCell uses for the right and bottom widths.
        if (table.VisibleAllCellLine() == 0) {
            cell->SetEdge(0, kPenNull, 0);
            cell->SetEdge(1, kPenNull, 0);
        }
        // The table takes ownership of the cell; the row keeps the pointer the table returns.
        return table.AddCell(std::move(cell));
    }

    void ReadCell(CTableCell& cell)
    {
        // Line styles, colours, formula, vertical alignment and postil go straight into the cell's
        // properties; text, name and width go through the cell's setters.
        CellProperties& p = cell.MutableProperties();
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("SimpleText")) {
                cell.SetPlainText(GbkString::FromQString(Text()));
            } else if (name == QLatin1String("TextObj")) {
                ReadXmlTextObj(xml, cell);
            } else if (name == QLatin1String("BorderObj")) {
                while (xml.readNextStartElement()) {
                    const auto key = xml.name();
                    if (key == QLatin1String("RightLineStyle")) p.rightLineStyle = Number(0, kPenTriple);
                    else if (key == QLatin1String("RightColor")) p.rightColor = XmlColor(Text());
                    else if (key == QLatin1String("RightLineWidth")) cell.SetEdgeWidth(0, Number(0, 1000));
                    else if (key == QLatin1String("BottomLineStyle")) p.bottomLineStyle = Number(0, kPenTriple);
                    else if (key == QLatin1String("BottomColor")) p.bottomColor = XmlColor(Text());
                    else if (key == QLatin1String("BottomLineWidth")) cell.SetEdgeWidth(1, Number(0, 1000));
                    else xml.skipCurrentElement();
                }
            } else if (name == QLatin1String("CellWidth")) {
                cell.SetCellWidthText(GbkString::FromQString(Text()));
            } else if (name == QLatin1String("Formula")) {
                p.formula = GbkString::FromQString(Text());
            } else if (name == QLatin1String("VerAlignment")) {
                p.verAlignment = Number(0, 2);
            } else if (name == QLatin1String("Postil")) {
                p.postil = GbkString::FromQString(Text());
            } else if (name == QLatin1String("ObjName")) {
                cell.SetName(GbkString::FromQString(Text()));
            } else {
                xml.skipCurrentElement();   // CellAttrib and anything unknown
            }
        }
        // The CellWidth text is parsed after all children are read. A value above 12 resizes the
        // cell from its left edge, capped at kMaxCellWidth: "500" gives a width of 500 and "5000"
        // a width of 2100. A value of 12 or less keeps the default width.
        const int width = XmlNumber(cell.CellWidthText().ToQString());
        if (width > 12)
            cell.SetRectRaw(cell.GetLeft(), cell.GetTop(), cell.GetLeft() + std::min(width, kMaxCellWidth),
                            cell.GetBottom());
        // The text is laid out again after any change of size.
        cell.ReformatText();
    }
};

} // namespace

void ReadXmlTable(QXmlStreamReader& xml, CTableFrame& table)
{
    TableXmlReader{xml, table}.ReadTable();
}

void RegisterTableXmlReader()
{
    RegisterXmlElementReader(QStringLiteral("TableFrame"), [](XmlImportContext& context, QXmlStreamReader& xml) {
        auto made = std::make_unique<CTableFrame>();
        // A new table starts at (200, 200, 600, 600) until a BasicObj in the XML moves or resizes
        // it.
        made->SetBounds(200, 200, 600, 600);
        // The new table's number follows the highest table number in the work form and saturates
        // at 0xFFFF.
        made->SetTableNumber(static_cast<uint16_t>(std::min(MaxTableNumber(context.workForm) + 1, 0xFFFF)));
        // The table is on the page before its content is read, so ReadXmlTable fills it in place.
        auto* table = static_cast<CTableFrame*>(context.page.AppendObject(std::move(made)));
        ReadXmlTable(xml, *table);
    });
}

} // namespace lanmo
