/*
 * Moves a work form's page setup into PageSetupData and back, converting between whole millimetres
 * and the form's 0.1 mm units. FillPageSetupData reads the form, turning landscape sizes upright
 * and cloning any background picture. Check refuses bad values, and ApplyPageSetupData stores the
 * rest and calls PageSetupChanged, which rebuilds the column texts and reflows. PageSetupCommand
 * runs the dialog, then records the undo step before the first change.
 */
#include "component/view/page_setup.h"

#include "component/draw/image.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/page_painter.h"
#include "component/view/print_settings.h"
#include "component/view/table_view.h"

#include <QStringList>

#include <algorithm>

namespace lanmo {
namespace {

// Margins the work form refuses leave less than this much of the page.
constexpr int kMinTextArea = 10;

// The first box of the body-text chain, or null when it is missing or is not a text object.
CTextObj* FirstBodyText(const CWorkForm& workForm)
{
    return dynamic_cast<CTextObj*>(workForm.ChainBox(0));
}

} // namespace

QStringList PageSetupData::PictureModes()
{
    // The list row is pictureMode plus one, since "无" stands for -1.
    return {QStringLiteral("无"), QStringLiteral("居中"), QStringLiteral("平铺"), QStringLiteral("拉伸")};
}

void PageSetupData::ChoosePaper(int row)
{
    // A row outside 0..kCustomPaperRow is clamped before it indexes the paper table.
    paperRow = std::clamp(row, 0, kCustomPaperRow);
    const PaperRow& paper = PaperTable()[std::size_t(paperRow)];
    widthMm = paper.widthMm;
    heightMm = paper.heightMm;
}

void PageSetupData::SetSize(int width, int height)
{
    widthMm = width;
    heightMm = height;
    paperRow = kCustomPaperRow;
}

int PageSetupData::StoredGap() const
{
    // Example: width 100 mm, margins 20 and 20, five columns and a 50 mm gap give
    // 1000-200-200-4*500 = -1400, so 1 is stored. With one column the gap never reduces the width.
    const int gap = gapMm * 10;
    const int left = StoredWidth() - leftMm * 10 - rightMm * 10 - (columns - 1) * gap;
    return left < 1 ? 1 : gap;
}

std::optional<QString> PageSetupData::Check() const
{
    struct Field {
        int value, low, high;
    };
    const Field fields[] = {
        {widthMm, 10, 9999}, {heightMm, 10, 9999}, {topMm, 0, 50},    {bottomMm, 0, 50},
        {leftMm, 0, 50},     {rightMm, 0, 50},     {headerMm, 0, 100}, {footerMm, 0, 100},
        {columns, 1, 5},     {gapMm, 0, 50},
    };
    // Fields are tested in table order, so the message gives the bounds of the first bad field.
    // The margins are therefore already within 0..50 for the area tests below.
    for (const Field& f : fields)
        if (!InRange(f.value, f.low, f.high))
            return RangeMessage(f.low, f.high);
    // The margins must leave the columns some width: with whole millimetres
    // and the gap rule of StoredGap, that is all the columns need.
    const int textWidth = StoredWidth() - (leftMm + rightMm) * 10;
    const int textHeight = StoredHeight() - (topMm + bottomMm) * 10;
    // Example: width 100 mm with left and right margins of 50 gives a text width of 0, and the
    // message offers 0 to (1000-10)/10-50 = 49, the largest right margin that fits beside the left
    // one.
    if (textWidth < kMinTextArea)
        return RangeMessage(0, std::max(0, (StoredWidth() - kMinTextArea) / 10 - leftMm));
    if (textHeight < kMinTextArea)
        return RangeMessage(0, std::max(0, (StoredHeight() - kMinTextArea) / 10 - topMm));
    return std::nullopt;
}

PageSetupData FillPageSetupData(const CWorkForm& workForm)
{
    PageSetupData data;
    const Size page = workForm.GetPageSize();
    // Any orientation other than 2 reads as portrait, so a landscape page stored as 2970 by 2100
    // comes back as 210 by 297 mm.
    data.orientation = workForm.m_orientation == 2 ? 2 : 1;
    data.widthMm = (data.orientation == 2 ? page.cy : page.cx) / 10;
    data.heightMm = (data.orientation == 2 ? page.cx : page.cy) / 10;
    data.paperRow = PaperRowOf(data.widthMm, data.heightMm);
    const Rect margins = workForm.GetMargins();
    data.leftMm = margins.left / 10;
    data.topMm = margins.top / 10;
    data.rightMm = margins.right / 10;
    data.bottomMm = margins.bottom / 10;
    data.backColor = workForm.m_backColor;
    if (const CImage* picture = PageBackgroundPicture(workForm)) {
        // The dialog works on a clone, so Cancel leaves the form's picture untouched. Release
        // hands the clone to the shared pointer; a clone that is not a CImage is freed here, and
        // the colour choice stays.
        std::unique_ptr<CBasicObj> copy = picture->Clone();
        if (auto* image = dynamic_cast<CImage*>(copy.get())) {
            copy.release();
            data.picture.reset(image);
            data.pictureMode = std::clamp(int(image->GetDisplayMode()), 0, 2);
            data.useColor = false;
        }
    }
    data.headerMm = workForm.m_headerDistance / 10;
    data.footerMm = workForm.m_footerDistance / 10;
    data.columns = workForm.m_columnCount;
    data.gapMm = workForm.m_columnGap / 10;
    data.drawRules = BodyTextRuled(workForm, &data.ruleColor);
    return data;
}

bool ApplyPageSetupData(CWorkForm& workForm, const PageSetupData& data, ObjectView& view)
{
    if (data.Check())
        return false;
    workForm.m_orientation = data.orientation;
    workForm.pageWidth_ = data.StoredWidth();
    workForm.pageHeight_ = data.StoredHeight();
    workForm.SetMargins(data.leftMm * 10, data.topMm * 10, data.rightMm * 10, data.bottomMm * 10);
    // Colour is used when it is chosen, when there is no picture, or when the mode is "无".
    // kAutomaticColor is stored as 0xFFFFFF and the background picture is removed.
    if (data.useColor || !data.picture || data.pictureMode < 0) {
        workForm.m_backColor = data.backColor == PageSetupData::kAutomaticColor ? 0xFFFFFF : data.backColor;
        workForm.SetBackgroundImage(nullptr);
    } else {
        // Cloned again, so the data keeps its own copy and the form owns another, with the chosen
        // mode set before the hand-over.
        std::unique_ptr<CBasicObj> copy = data.picture->Clone();
        if (auto* image = dynamic_cast<CImage*>(copy.get())) {
            image->SetDisplayMode(data.pictureMode);
            copy.release();
            workForm.SetBackgroundImage(std::unique_ptr<CSerializable>(image));
        }
    }
    workForm.m_headerDistance = data.headerMm * 10;
    workForm.m_footerDistance = data.footerMm * 10;
    workForm.m_columnCount = data.columns;
    workForm.m_columnGap = data.StoredGap();
    PageSetupChanged(workForm, data.drawRules, data.ruleColor, view);
    return true;
}

bool BodyTextRuled(const CWorkForm& workForm, uint32_t* colour)
{
    const CTextObj* body = FirstBodyText(workForm);
    if (colour)
        *colour = body ? body->BoxAttributes().ruledLineColor : 0;
    return body && body->BoxAttributes().ruledLines != 0;
}

void PageSetupChanged(CWorkForm& workForm, bool drawRules, uint32_t ruleColor, ObjectView& view)
{
    // A column text dropped with the column count hands its rows on; the
    // reflow below pours them through the columns that stay.
    auto* tableView = dynamic_cast<CTableView*>(&view);
    const auto merge = [tableView](CBasicObj& from, CBasicObj& into) {
        auto* source = dynamic_cast<CTextObj*>(&from);
        auto* target = dynamic_cast<CTextObj*>(&into);
        if (!source || !target)
            return;
        // A source box that is being edited is left before its rows are taken.
        if (tableView && tableView->EditBox() == source)
            tableView->LeaveBodyText();
        for (auto& row : source->TakeRows())
            target->AppendRow(std::move(row));
        target->SetLayoutDirty(true);
    };
    for (int i = 0; i < workForm.GetPageCount(); ++i)
        workForm.BuildColumnTexts(*workForm.GetPage(i), merge);
    // Relinking comes before FirstBodyText, so the ruled-line settings reach the chain's current
    // first box.
    workForm.RelinkBodyText();
    if (CTextObj* body = FirstBodyText(workForm)) {
        body->BoxAttributes().ruledLines = drawRules ? 1 : 0;
        body->BoxAttributes().ruledLineColor = ruleColor;
    }
    ReflowWorkFormText(workForm, view);
    view.MarkModified();
}

bool PageSetupCommand(CWorkForm& workForm, ObjectView& view, const std::function<bool(PageSetupData&)>& dialog,
                      const std::function<void()>& recordUndo)
{
    if (view.Protection() != DocProtection::None)
        return false;
    PageSetupData data = FillPageSetupData(workForm);
    if (!dialog(data))
        return false;
    // The undo step is recorded after OK but before ApplyPageSetupData changes the form.
    if (recordUndo)
        recordUndo();
    return ApplyPageSetupData(workForm, data, view);
}

} // namespace lanmo
