/*
 * Converts the work form's watermark fields to and from the dialog's values. From copies them in,
 * turning any nonzero horizontal field into true. SizeIndex and PickSize translate between the
 * stored size and a position in the size list. ApplyTo writes the values back, storing the strings
 * as GBK, then repaints the whole page and marks the document modified.
 */
#include "component/draw/watermark.h"

#include "component/model/object_view.h"

namespace lanmo {

QStringList WatermarkDialogData::Suggestions()
{
    return {QStringLiteral("公司绝密"), QStringLiteral("部门绝密"), QStringLiteral("请勿带出"), QStringLiteral("保密"),
            QStringLiteral("传阅"),     QStringLiteral("样本"),     QStringLiteral("原件"),     QStringLiteral("散发"),
            QStringLiteral("试行草案"), QStringLiteral("复印件"),   QStringLiteral("禁止复制"), QStringLiteral("机密"),
            QStringLiteral("机要文件"), QStringLiteral("草案"),     QStringLiteral("紧急"),     QStringLiteral("ASAP"),
            QStringLiteral("CONFIDENTIAL"), QStringLiteral("COPY"), QStringLiteral("DON'T COPY"),
            QStringLiteral("DRAFT"),    QStringLiteral("ORIGINAL"), QStringLiteral("URGENT"),   QStringLiteral("SAMPLE")};
}

const std::vector<WatermarkDialogData::SizeEntry>& WatermarkDialogData::Sizes()
{
    // Built once on first use and returned by reference, so every caller sees the same list in the
    // same order.
    static const std::vector<SizeEntry> sizes{
        {QStringLiteral("大型"), 6000}, {QStringLiteral("标准"), 5000}, {QStringLiteral("小型"), 4000}};
    return sizes;
}

WatermarkDialogData WatermarkDialogData::From(const CWorkForm& wf)
{
    WatermarkDialogData d;
    d.text = wf.m_watermarkText.ToQString();
    d.face = wf.m_watermarkFont.ToQString();
    d.size = wf.m_watermarkSize;
    d.horizontal = wf.m_watermarkHorizontal != 0;
    return d;
}

int WatermarkDialogData::SizeIndex() const
{
    const auto& sizes = Sizes();
    // Only an exact match counts: a stored size of 4500 finds no entry and gives -1.
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].size == size)
            return int(i);
    return -1;
}

void WatermarkDialogData::PickSize(int index)
{
    // Index -1 from SizeIndex, or any other out-of-range index, leaves size as it was.
    if (index >= 0 && index < int(Sizes().size()))
        size = Sizes()[size_t(index)].size;
}

void WatermarkDialogData::ApplyTo(CWorkForm& wf, ObjectView& view) const
{
    wf.m_watermarkText = GbkString::FromQString(text);
    wf.m_watermarkFont = GbkString::FromQString(face);
    wf.m_watermarkSize = size;
    wf.m_watermarkHorizontal = horizontal ? 1 : 0;
    const Size page = wf.GetPageSize();
    view.InvalidateDeviceRect(view.DocToDevice(Rect{0, 0, page.cx, page.cy}));
    view.MarkModified();
}

} // namespace lanmo
