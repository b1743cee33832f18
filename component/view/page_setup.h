#pragma once
// The page-setup dialog "页面设置": a work form's paper, orientation,
// margins, background, header and footer distance, text columns and the
// ruled lines of its body text. The dialog works in whole millimetres; the
// work form keeps 0.1 mm. The data struct is filled from the work form and
// applied back, so tests check it without showing the dialog.

#include "component/view/paper_table.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace lanmo {

class CImage;
class CWorkForm;
class ObjectView;

struct PageSetupData {
    static constexpr uint32_t kAutomaticColor = 0xFF000000;

    int widthMm = 210, heightMm = 297;   // given upright
    int paperRow = 1;
    int orientation = 1;                 // 1 "&V.纵向", 2 "&H.横向"
    int topMm = 20, bottomMm = 20, leftMm = 20, rightMm = 20;
    bool useColor = true;                // "&Y.颜色", else "&P.图片"
    uint32_t backColor = 0xFFFFFF;
    int pictureMode = -1;                // -1 "无", 0 "居中", 1 "平铺", 2 "拉伸"
    std::shared_ptr<const CImage> picture;   // the held copy
    int headerMm = 15, footerMm = 17;    // "页眉:", "页脚:"
    int columns = 1;                     // "栏数:"
    int gapMm = 7;                       // "间距:"
    bool drawRules = false;              // "绘制行线"
    uint32_t ruleColor = 0;              // "行线颜色:"

    // The list items of "&P.图片".
    static QStringList PictureModes();

    // A paper row chosen: its size.
    void ChoosePaper(int row);
    // Width or height changed by a spin button: the paper becomes "自定义".
    void SetSize(int width, int height);
    // The page in document units as it will be stored (turned for landscape).
    int StoredWidth() const { return (orientation == 2 ? heightMm : widthMm) * 10; }
    int StoredHeight() const { return (orientation == 2 ? widthMm : heightMm) * 10; }
    // The column gap in document units as OK stores it: a gap that leaves
    // the columns no width becomes 1.
    int StoredGap() const;
    // The range message of the first value the dialog refuses (it stays
    // open), or nothing.
    std::optional<QString> Check() const;
};

PageSetupData FillPageSetupData(const CWorkForm& workForm);

// OK of the dialog: everything stored into the work form (the caller has
// recorded the undo step), the column texts rebuilt and the text reflowed
// through `view`. Refused (false) for data that Check refuses.
bool ApplyPageSetupData(CWorkForm& workForm, const PageSetupData& data, ObjectView& view);

// What follows any change of a work form's page setup (OK of the dialog,
// its undo): every page's column texts rebuilt, the ruled lines of the body
// text set, the text reflowed through `view` and the document modified.
void PageSetupChanged(CWorkForm& workForm, bool drawRules, uint32_t ruleColor, ObjectView& view);
// Whether the body text draws ruled lines, and (into `colour`) their colour.
bool BodyTextRuled(const CWorkForm& workForm, uint32_t* colour);

// The page-setup command (2873): nothing while the document is protected;
// otherwise the dialog (`dialog`, RunPageSetupDialog in the editor) and on
// OK the work form's undo step (`recordUndo`, before anything changes) and
// the new page setup. True when the page setup was applied.
bool PageSetupCommand(CWorkForm& workForm, ObjectView& view, const std::function<bool(PageSetupData&)>& dialog,
                      const std::function<void()>& recordUndo);

// Shows the dialog; false on Cancel. A value out of range keeps it open
// with its range message (through the prompt service).
bool RunPageSetupDialog(PageSetupData& data);

} // namespace lanmo
