#pragma once
// The paper sizes that page setup offers and that a job hands to the
// printer: 15 rows in a fixed order, sizes in millimetres, portrait. The
// first eight are also the entries 1..8 of the print settings' "按纸型缩放:"
// list.

#include <QPageSize>
#include <QString>

#include <array>

namespace lanmo {

struct PaperRow {
    const char* name;        // the page-setup list item (UTF-8)
    int widthMm;
    int heightMm;
    // The printer's paper; Custom: a user-defined paper of the row's size.
    QPageSize::PageSizeId paper;
};

inline constexpr int kPaperRowCount = 15;
// "自定义": the row shown for any size the table does not hold.
inline constexpr int kCustomPaperRow = 14;
// Rows that "按纸型缩放:" offers (after its entry 0 "无缩放").
inline constexpr int kScalePaperRows = 8;

const std::array<PaperRow, kPaperRowCount>& PaperTable();
QString PaperRowName(int row);
// The first row whose width and height both equal the size in millimetres
// (so 176 x 110 is "普通信封(小)…", never "大信封…"), else kCustomPaperRow.
int PaperRowOf(int widthMm, int heightMm);

// The paper a job gives the printer for a page of `width` x `height`
// document units (0.1 mm), given upright: the row's paper when the table
// holds the size, otherwise a user-defined paper of exactly that size.
QPageSize PrinterPaperFor(int width, int height);

// The print scale of "按纸型缩放:" entry `entry` (0 "无缩放" gives 100) for a
// page laid out at `pageWidth` x `pageHeight` units: the largest percentage
// at which the page fits the paper row entry - 1.
int ScaleForPaperEntry(int entry, int pageWidth, int pageHeight);

} // namespace lanmo
