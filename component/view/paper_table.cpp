/*
 * A fixed table maps each paper row to a display name, a portrait size in millimetres and a
 * printer paper id. The lookups run in both directions: by row to a name, and by size to a row.
 * PrinterPaperFor turns a page size in tenths of a millimetre into a QPageSize, using the named
 * paper when the table has one. ScaleForPaperEntry uses the first rows to compute the largest
 * percentage at which a page fits a chosen paper.
 */
#include "component/view/paper_table.h"

#include "platform/muldiv.h"

#include <QSizeF>

#include <algorithm>

namespace lanmo {

const std::array<PaperRow, kPaperRowCount>& PaperTable()
{
    // The table is built once, on first use, and shared by every caller.
    static const std::array<PaperRow, kPaperRowCount> rows = {{
        {"A3 297x420 毫米", 297, 420, QPageSize::A3},
        {"A4 210x297 毫米", 210, 297, QPageSize::A4},
        {"A5 148x210 毫米", 148, 210, QPageSize::A5},
        {"B5 182x257 毫米", 182, 257, QPageSize::JisB5},
        {"8开 26x36.8 厘米", 260, 368, QPageSize::Custom},
        {"16开 18.4x26 厘米", 184, 260, QPageSize::Custom},
        {"32开 13x18.4 厘米", 130, 184, QPageSize::Custom},
        {"大32开 14x20.3 厘米", 140, 203, QPageSize::Custom},
        {"普通信封(小)176x110 毫米", 176, 110, QPageSize::Custom},
        {"普通信封(中)220x110 毫米", 220, 110, QPageSize::Custom},
        {"普通信封(大)324x229 毫米", 324, 229, QPageSize::Custom},
        {"大信封 176x110 毫米", 176, 110, QPageSize::Custom},
        {"名片(水平) 90x55 毫米", 90, 55, QPageSize::Custom},
        {"名片(垂直) 55x90 毫米", 55, 90, QPageSize::Custom},
        {"自定义", 210, 297, QPageSize::Custom},
    }};
    return rows;
}

QString PaperRowName(int row)
{
    // A row out of range shows the custom row's name instead of indexing past the table.
    if (row < 0 || row >= kPaperRowCount)
        row = kCustomPaperRow;
    return QString::fromUtf8(PaperTable()[std::size_t(row)].name);
}

int PaperRowOf(int widthMm, int heightMm)
{
    const auto& rows = PaperTable();
    // The scan stops before the custom row, so its 210x297 never matches, and the first match wins
    // for duplicate sizes.
    for (int i = 0; i < kCustomPaperRow; ++i)
        if (rows[std::size_t(i)].widthMm == widthMm && rows[std::size_t(i)].heightMm == heightMm)
            return i;
    return kCustomPaperRow;
}

QPageSize PrinterPaperFor(int width, int height)
{
    // The table is compared in document units, so 2105 units is no A4.
    if (width % 10 == 0 && height % 10 == 0) {
        // 2100 x 2970 units become 210 x 297 mm, row 1, so QPageSize::A4 is returned. 2600 x 3680
        // finds row 4, whose paper is Custom, so it falls through to an exact 260 x 368 mm page.
        const int row = PaperRowOf(width / 10, height / 10);
        const QPageSize::PageSizeId paper = PaperTable()[std::size_t(row)].paper;
        if (row != kCustomPaperRow && paper != QPageSize::Custom)
            return QPageSize(paper);
    }
    // Zero or negative sizes are raised to 1 unit so the page size stays positive. Dividing by 10
    // turns units into millimetres.
    return QPageSize(QSizeF(std::max(1, width) / 10.0, std::max(1, height) / 10.0), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

int ScaleForPaperEntry(int entry, int pageWidth, int pageHeight)
{
    if (entry < 1 || entry > kScalePaperRows || pageWidth <= 0 || pageHeight <= 0)
        return 100;
    const PaperRow& row = PaperTable()[std::size_t(entry - 1)];
    // Entry n uses row n - 1, and the smaller ratio keeps both sides on the paper. A page of 4200
    // x 5940 units on entry 2 (A4, 2100 x 2970) gives min(50, 50) = 50.
    return std::min(MulDiv(row.widthMm * 10, 100, pageWidth), MulDiv(row.heightMm * 10, 100, pageHeight));
}

} // namespace lanmo
