/*
 * Builds page-number frames from a work form's numbering settings and backs the page-number
 * dialog. PageNumberRect places the frame relative to the margins and the header and footer lines,
 * and PageNumberText renders the number. MakePageNumber joins the two into a laid-out text frame,
 * and MakePageNumberForPage feeds it one page's entry from NumberPages. The dialog data is read
 * from the form with From and written back with ApplyTo, and only values that pass Check are
 * written.
 */
#include "component/draw/page_number.h"

#include <QString>

namespace lanmo {

namespace {

// Frames of the top and bottom positions: 900 wide and 300 high; the
// vertical ones 900 wide and 224 high, centred on a margin.
constexpr int32_t kWidth = 900;
constexpr int32_t kHeight = 300;
constexpr int32_t kHalfWidth = 450;
constexpr int32_t kHalfVertical = 112;

} // namespace

std::optional<PageNumberPlace> PageNumberRect(const CWorkForm& wf, int number, int position)
{
    const Rect m = wf.GetMargins();
    const Size page = wf.GetPageSize();
    // Left and right text edges and their midpoint. With a left margin of 1000, a page 12000 wide
    // and a right margin of 1000, L is 1000, R is 11000 and C is 6000, so position 1 spans 5550 to
    // 6450.
    const int32_t L = m.left, R = page.cx - m.right, C = L + (R - L) / 2;
    const int32_t hd = wf.m_headerDistance;
    // Top frames end at hd and bottom frames start at e, both measured from the page top; mid
    // halves the space between them for the vertical positions.
    const int32_t e = page.cy - wf.m_footerDistance;
    const int32_t mid = hd + (e - hd) / 2;
    // The footer's height pushes bottom frames further down, but only when the form asks for the
    // number below the footer and a footer exists.
    int32_t f = 0;
    if (wf.m_numberBelowFooter && wf.GetFooter())
        f = wf.GetFooter()->GetBounds().Normalized().Height();
    // Page 3 resolves to 6, the right margin; page 4 resolves to 7, the left margin.
    if (position == 8)
        position = number % 2 != 0 ? 6 : 7;
    switch (position) {
    case 0: return PageNumberPlace{{L, hd - kHeight, L + kWidth, hd}, 0};
    case 1: return PageNumberPlace{{C - kHalfWidth, hd - kHeight, C + kHalfWidth, hd}, 1};
    case 2: return PageNumberPlace{{R - kWidth, hd - kHeight, R, hd}, 2};
    case 3: return PageNumberPlace{{L, e + f, L + kWidth, e + f + kHeight}, 0};
    case 4: return PageNumberPlace{{C - kHalfWidth, e + f, C + kHalfWidth, e + f + kHeight}, 1};
    // Square, as the numbering has always placed it.
    case 5: return PageNumberPlace{{R - kHalfWidth, e + f, R, e + f + kHalfWidth}, 2};
    case 6: return PageNumberPlace{{R - kHalfWidth, mid - kHalfVertical, R + kHalfWidth, mid + kHalfVertical}, 1};
    case 7: return PageNumberPlace{{L - kHalfWidth, mid - kHalfVertical, L + kHalfWidth, mid + kHalfVertical}, 1};
    default: return std::nullopt;
    }
}

GbkString PageNumberText(int format, int number, const GbkString& total)
{
    const QString n = QString::number(number);
    const QString t = total.ToQString();
    // An empty total drops the "/total" part from formats 1, 2, 4, 5 and 6.
    const bool withTotal = !total.empty();
    QString text;
    switch (format) {
    case 0: return {};
    case 1: text = withTotal ? n + u'/' + t : n; break;
    case 2: text = withTotal ? QStringLiteral("- %1/%2 -").arg(n, t) : QStringLiteral("- %1 -").arg(n); break;
    // Format 3 ignores withTotal, so number 3 with an empty total gives "3.", like the "1." entry
    // of FormatItems.
    case 3: text = n + u'.' + t; break;
    case 4: text = withTotal ? QStringLiteral("( %1/%2 )").arg(n, t) : QStringLiteral("( %1 )").arg(n); break;
    case 5:
        text = withTotal ? QStringLiteral("第 %1 页  共 %2 页").arg(n, t) : QStringLiteral("第 %1 页").arg(n);
        break;
    case 6: text = withTotal ? QStringLiteral("·%1/%2·").arg(n, t) : QStringLiteral("·%1·").arg(n); break;
    // Unknown format codes fall back to the bare number.
    default: text = n; break;
    }
    return GbkString::FromQString(text);
}

std::unique_ptr<CTextFrame> MakePageNumber(ObjectView& view, const CWorkForm& wf, int number, int format,
                                           int position, const GbkString& total)
{
    if (format == 0)
        return nullptr;
    const std::optional<PageNumberPlace> place = PageNumberRect(wf, number, position);
    if (!place)
        return nullptr;
    auto frame = std::make_unique<CTextFrame>();
    frame->SetBounds(place->rect.left, place->rect.top, place->rect.right, place->rect.bottom);
    frame->SetBorder(kPenNull, 0, 2);
    frame->DefaultParagraph().alignment = place->alignment;
    frame->SetText(view, PageNumberText(format, number, total));
    for (const auto& row : frame->Rows())
        row->Paragraph().alignment = place->alignment;
    frame->Reformat(view, 0, false);
    return frame;
}

std::unique_ptr<CTextFrame> MakePageNumberForPage(ObjectView& view, const CWorkForm& wf, int pageIndex)
{
    // Only the form-wide format and the index range are checked here. A per-page format of 0 from
    // NumberPages still ends as null inside MakePageNumber.
    if (wf.m_pageNumberFormat == 0 || pageIndex < 0 || pageIndex >= wf.GetPageCount())
        return nullptr;
    // Every page is renumbered on each call, and only the entry at pageIndex is used.
    const std::vector<PageNumber> numbers = wf.NumberPages();
    const PageNumber& pn = numbers[size_t(pageIndex)];
    return MakePageNumber(view, wf, pn.number, pn.format, wf.m_pageNumberPosition, pn.total);
}

QStringList PageNumberDialogData::FormatItems()
{
    // The trailing separator yields an empty eighth item. After removeLast, seven items remain,
    // one for each format code 0-6.
    QStringList items = QStringLiteral("不显示页号|1|- 1 -|1.|( 1 )|第 1 页|·1·|").split(u'|');
    items.removeLast();   // the list ends with its separator
    return items;
}

QStringList PageNumberDialogData::PositionItems()
{
    return {QStringLiteral("页面顶端居左"), QStringLiteral("页面顶端居中"), QStringLiteral("页面顶端居右"),
            QStringLiteral("页面底端居左"), QStringLiteral("页面底端居中"), QStringLiteral("页面底端居右"),
            QStringLiteral("页面上垂直居中"), QStringLiteral("页面上垂直居左"), QStringLiteral("单页居右,双页居左")};
}

PageNumberDialogData PageNumberDialogData::From(const CWorkForm& wf)
{
    PageNumberDialogData d;
    d.format = wf.m_pageNumberFormat;
    d.position = wf.m_pageNumberPosition;
    d.firstNumber = wf.m_firstPageNumber;
    // The form stores the opposite flag: an m_firstPageUnnumbered of 0 means the first page shows
    // its number.
    d.numberFirstPage = wf.m_firstPageUnnumbered == 0;
    d.showTotal = wf.m_showTotalPages != 0;
    return d;
}

QString PageNumberDialogData::Check() const
{
    if (format < 0 || format >= kPageNumberFormatCount)
        return QStringLiteral("页号格式无效。");
    if (position < 0 || position >= kPageNumberPositionCount)
        return QStringLiteral("页号位置无效。");
    if (firstNumber < kMinFirstNumber || firstNumber > kMaxFirstNumber)
        return QStringLiteral("起始页号必须在0和9999之间。");
    return {};
}

bool PageNumberDialogData::ApplyTo(CWorkForm& wf) const
{
    if (!Check().isEmpty())
        return false;
    wf.m_pageNumberFormat = format;
    wf.m_pageNumberPosition = position;
    wf.m_firstPageNumber = firstNumber;
    // Flags go back as 0 or 1, with numberFirstPage inverted to match the stored meaning.
    wf.m_firstPageUnnumbered = numberFirstPage ? 0 : 1;
    wf.m_showTotalPages = showTotal ? 1 : 0;
    return true;
}

} // namespace lanmo
