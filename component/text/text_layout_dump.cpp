/*
 * Renders a text box's current layout as JSON: the box's available width and continuation index,
 * then for each row its bounds, cut flag and joined text, and for each run its bounds and decoded
 * text. Everything is read from the existing rows and runs; nothing is reflowed.
 */
#include "component/text/text_layout_dump.h"

#include "component/text/cell_text.h"
#include "component/text/text_layout.h"
#include "component/text/text_obj.h"

#include <QJsonArray>

namespace lanmo {

namespace {

QJsonArray Bounds(const Rect& r)
{
    return QJsonArray{r.left, r.top, r.right, r.bottom};
}

QString RunText(const CSentence& run)
{
    std::string_view cells = run.TextRef();
    QString text;
    // A leading paragraph mark takes the first two bytes of the cells. It is dropped and shown as
    // a newline, so the rest decodes as ordinary text.
    if (StartsWithParagraphMark(cells)) {
        text += QLatin1Char('\n');
        cells.remove_prefix(2);
    }
    text += GbkString(FromCellForm(cells)).ToQString();
    return text;
}

} // namespace

QJsonObject DumpTextLayout(const CTextObj& box)
{
    QJsonArray rows;
    for (const auto& row : box.Rows()) {
        QJsonArray runs;
        QString text;
        for (const auto& run : row->Runs()) {
            const QString t = RunText(*run);
            text += t;
            runs.append(QJsonObject{{QStringLiteral("bounds"), Bounds(run->GetBounds())},
                                    {QStringLiteral("text"), t}});
        }
        rows.append(QJsonObject{{QStringLiteral("bounds"), Bounds(row->GetBounds())},
                                {QStringLiteral("text"), text},
                                {QStringLiteral("cut"), row->IsCutByObjects()},
                                {QStringLiteral("runs"), runs}});
    }
    return QJsonObject{{QStringLiteral("width"), AvailableWidth(box)},
                       {QStringLiteral("chainIndex"), box.ContinuationIndex()},
                       {QStringLiteral("rows"), rows}};
}

} // namespace lanmo
