/*
 * Checks the dialog data and moves it between the dialog structs and a view's PrintSettings. Each
 * Check returns the range message of the first field that is out of range, or nothing when all
 * fields fit. ApplyPrintSettingsData and ApplyBigPageData store an OK. EndPrintSettings clears the
 * parts that last one job and restores the scale that ApplyBigPageData saved.
 */
#include "component/view/print_settings.h"

#include "component/view/paper_table.h"

namespace lanmo {

QString RangeMessage(int low, int high)
{
    return QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(low).arg(high);
}

std::optional<QString> TiledPrintData::Check() const
{
    // For example, a gapY of 120 gives the message for 0 and 100.
    for (int gap : {gapX, gapY})
        if (!InRange(gap, 0, 100))
            return RangeMessage(0, 100);
    return std::nullopt;
}

std::optional<QString> BigPageData::Check() const
{
    // Only the edit box of the checked mode is read.
    if (mode == 0 && !InRange(across, 1, 10))
        return RangeMessage(1, 10);
    if (mode == 1 && !InRange(down, 1, 10))
        return RangeMessage(1, 10);
    if (mode == 2 && !InRange(percent, 10, 1000))
        return RangeMessage(10, 1000);
    if (!InRange(mode, 0, 2) || !InRange(basis, 0, 1))
        return RangeMessage(0, 2);
    return std::nullopt;
}

PrintSettingsData PrintSettingsData::From(const PrintSettings& settings)
{
    PrintSettingsData data;
    data.mirror = settings.mirror;
    data.selectedOnly = settings.selectedOnly;
    data.monochrome = settings.monochrome;
    data.pageBackground = settings.pageBackground;
    return data;
}

QStringList PrintSettingsData::PaperEntries()
{
    // Entry 0 is "无缩放", so entry n is paper row n - 1. The list has kScalePaperRows + 1 entries,
    // which is the range Check allows.
    QStringList entries{QStringLiteral("无缩放")};
    for (int row = 0; row < kScalePaperRows; ++row)
        entries << PaperRowName(row);
    return entries;
}

std::optional<QString> PrintSettingsData::Check() const
{
    if (scaleBy == ScaleBy::Percent && !InRange(percent, 10, 400))
        return RangeMessage(10, 400);
    if (scaleBy == ScaleBy::Paper && !InRange(paperEntry, 0, kScalePaperRows))
        return RangeMessage(0, kScalePaperRows);
    // The tiled gaps are checked only when tiling is on, and after the scale, so a scale error is
    // reported first.
    if (tiled)
        return tiledData.Check();
    return std::nullopt;
}

void ApplyPrintSettingsData(const PrintSettingsData& data, int pageWidth, int pageHeight, PrintSettings& settings)
{
    settings.mirror = data.mirror;
    settings.selectedOnly = data.selectedOnly;
    settings.monochrome = data.monochrome;
    settings.pageBackground = data.pageBackground;
    settings.tiled = data.tiled;
    // With tiling off, the stored gaps and marks keep their earlier values.
    if (data.tiled) {
        settings.gapX = data.tiledData.gapX;
        settings.gapY = data.tiledData.gapY;
        settings.gapMarks = data.tiledData.marks;
    }
    // A big-page request leaves the scale alone; ApplyBigPageData sets it afterwards.
    if (data.bigPageRequest)
        return;
    settings.printScale = data.scaleBy == PrintSettingsData::ScaleBy::Paper
                              ? ScaleForPaperEntry(data.paperEntry, pageWidth, pageHeight)
                              : data.percent;
}

void ApplyBigPageData(const BigPageData& data, PrintSettings& settings)
{
    // Only the first replaced scale is kept, so a second big page in the same job still restores
    // the scale from before any big page.
    if (!settings.scaleBeforeBigPage)
        settings.scaleBeforeBigPage = settings.printScale;
    settings.bigPage = true;
    settings.bigPageMode = data.mode;
    settings.bigPageBasis = data.basis;
    if (data.mode == 0)
        settings.tilesAcross = data.across;
    else if (data.mode == 1)
        settings.tilesDown = data.down;
    // Mode 2 prints at P. Modes 0 and 1 on the screen basis print at N x 100, so three sheets
    // across gives 300. On the paper basis the scale stays as it is.
    if (data.mode == 2)
        settings.printScale = data.percent;
    else if (data.basis == 0)
        settings.printScale = (data.mode == 0 ? data.across : data.down) * 100;
}

void EndPrintSettings(PrintSettings& settings, bool endPreview)
{
    settings.selectedOnly = false;
    settings.bigPage = false;
    if (settings.scaleBeforeBigPage) {
        settings.printScale = *settings.scaleBeforeBigPage;
        // Reset so that a later end does not restore the scale a second time.
        settings.scaleBeforeBigPage.reset();
    }
    if (endPreview)
        settings.preview = false;
    settings.paintingSuspended = false;
}

} // namespace lanmo
