/*
 * Exports a table into the document's JSON dump as one "table" object: name, number, format,
 * border, fill, per-line cell counts, and a "cells" array. Each cell gets its bounds, grid
 * position, spans, text, vertical alignment and two edges; other keys appear only when they differ
 * from the default. RegisterTableJson attaches TableToJson to the table's runtime class, and
 * TableToJson casts whatever object it receives to CTableFrame. Span derives a cell's row or
 * column span by comparing line starts against the cell's far edge.
 */
#include "component/table/table_json.h"

#include "component/model/object_json.h"
#include "component/table/table_frame.h"

#include <QJsonArray>

namespace lanmo {

namespace {

QJsonArray RectJson(const Rect& r)
{
    return QJsonArray{r.left, r.top, r.right, r.bottom};
}

QJsonObject EdgeJson(const CTableCell& c, int edge)
{
    // The color is written as a 64-bit integer.
    return QJsonObject{{"style", c.GetEdgeStyle(edge)},
                       {"color", static_cast<qint64>(c.GetEdgeColor(edge))},
                       {"width", c.GetEdgeWidth(edge)}};
}

// How many lines (starting at `from`) the cell covers.
int Span(const CTableFrame& t, int from, int32_t end, bool rows)
{
    // Counts lines from `from` whose start lies before the cell's far edge. With row tops 0, 20,
    // 45, 70, a cell in row 1 ending at 70 counts 20 and 45, so 2; the result is never below 1.
    int n = 0;
    for (int i = from; i < (rows ? t.RowCount() : t.ColumnCount()); ++i) {
        if ((rows ? t.RowTop(i) : t.ColumnLeft(i)) >= end)
            break;
        ++n;
    }
    return std::max(n, 1);
}

void TableToJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& t = static_cast<const CTableFrame&>(obj);
    QJsonObject table;
    table["name"] = t.GetName().ToQString();
    table["number"] = t.TableNumber();
    table["format"] = t.TableFormat();
    QJsonArray sides;
    for (unsigned s : {kSideLeft, kSideTop, kSideRight, kSideBottom})
        sides.append(t.SideVisible(s) ? 1 : 0);
    table["border"] = QJsonObject{{"style", t.BorderStyle()},
                                  {"color", static_cast<qint64>(t.BorderColor())},
                                  {"width", t.BorderWidth()},
                                  {"visible", sides}};
    // A transparent table writes null for its fill.
    table["fill"] = t.GetTransparent() ? QJsonValue() : QJsonValue(static_cast<qint64>(t.GetFillColor()));
    QJsonArray rowCells;
    // For each line, the number of cells that start on it.
    for (int r = 0; r < t.RowCount(); ++r)
        rowCells.append(t.RowLine(r)->CellCount());
    QJsonArray columnCells;
    for (int c = 0; c < t.ColumnCount(); ++c)
        columnCells.append(t.ColumnLine(c)->CellCount());
    table["rowLines"] = rowCells;
    table["columnLines"] = columnCells;
    QJsonArray cells;
    for (const auto& cp : t.Cells()) {
        const CTableCell& c = *cp;
        // Row or column is -1 when the cell's line is not in the table's index.
        const auto [row, column] = t.CellPosition(&c);
        QJsonObject cell{{"bounds", RectJson(c.GetBounds())},
                         {"row", row},
                         {"column", column},
                         {"rowSpan", Span(t, row, c.GetBottom(), true)},
                         {"columnSpan", Span(t, column, c.GetRight(), false)},
                         {"text", c.GetText().ToQString()},
                         {"verAlignment", c.GetVerAlignment()},
                         {"right", EdgeJson(c, 0)},
                         {"bottom", EdgeJson(c, 1)}};
        if (!c.GetName().empty())
            cell["name"] = c.GetName().ToQString();
        if (!c.Formula().empty())
            cell["formula"] = c.Formula().ToQString();
        if (!c.Postil().empty())
            cell["postil"] = c.Postil().ToQString();
        if (!c.GetTransparent())
            cell["fill"] = static_cast<qint64>(c.GetFillColor());
        if (const CCell_Attrib* format = c.ValueFormat()) {
            // The format is identified by its runtime class name.
            cell["valueFormat"] = QString::fromLatin1(format->GetRuntimeClass().name);
            // The raw text is written only when the format's formatted flag is nonzero.
            if (format->m_formatted != 0)
                cell["rawText"] = format->m_rawText.ToQString();
        }
        if (c.GetProtect() != CBasicObj::kFree)
            cell["protect"] = c.GetProtect();
        // Kind and checked state appear only for cells whose kind is not text.
        if (c.Kind() != CTableCell::kText) {
            cell["kind"] = c.Kind();
            cell["checked"] = c.Checked();
        }
        if (c.HideZero())
            cell["hideZero"] = 1;
        if (c.JumpToNextCell())
            cell["jumpToNextCell"] = 1;
        cells.append(cell);
    }
    table["cells"] = cells;
    out["table"] = table;
}

} // namespace

void RegisterTableJson()
{
    RegisterObjectJson(CTableFrame::StaticClass(), &TableToJson);
}

} // namespace lanmo
