/*
 * Builds the text frame's property dialog from a TextFrameSheetData and reads the edited values
 * back out. The constructor copies the given data into base_, fills three tab pages from that copy
 * and opens on the tab the data names. Data() starts from the same copy and overwrites each field
 * that has a control, so any field the pages do not show passes through unchanged.
 * RunTextFrameSheet shows the dialog modally and writes into the caller's data only when OK is
 * pressed. Colours are kept on the buttons themselves through the shape sheet's colour helpers,
 * not in separate fields.
 */
#include "component/view/text_frame_sheet.h"

#include "component/view/decoration_commands.h"
#include "component/view/shape_property_sheet.h"
#include "platform/draw/draw_context.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lanmo {

namespace {

// Upper bound of every millimetre box; the position boxes also use its negative as their lower
// bound.
constexpr double kMaxMm = 100000.0;

// One decimal place, from `min` up to kMaxMm; the range is set before the value, so a value
// outside it is clamped, e.g. a width of -5 shows as 0.
QDoubleSpinBox* MmBox(double value, double min)
{
    auto* box = new QDoubleSpinBox;
    box->setDecimals(1);
    box->setRange(min, kMaxMm);
    box->setSuffix(QStringLiteral(" 毫米"));
    box->setValue(value);
    return box;
}

// The colour buttons keep their colour as the shape sheet's do.
QPushButton* ColorButton(uint32_t colour)
{
    auto* button = new QPushButton;
    ShapePropertySheet::SetButtonColor(button, colour);
    // The dialog opens on the button's current colour; a cancelled dialog returns an invalid
    // colour, so the button keeps the one it had.
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        const QColor c = QColorDialog::getColor(ToQColor(ShapePropertySheet::ButtonColor(button)), button);
        if (c.isValid())
            ShapePropertySheet::SetButtonColor(button, FromQColor(c));
    });
    return button;
}

// The display name of each pen style; a style outside the list shows as its number, so it can
// still be offered and chosen.
QString BorderStyleName(int style)
{
    switch (style) {
    case kPenSolid: return QStringLiteral("实线");
    case kPenDash: return QStringLiteral("虚线");
    case kPenDot: return QStringLiteral("点线");
    case kPenDashDot: return QStringLiteral("点划线");
    case kPenDashDotDot: return QStringLiteral("双点划线");
    case kPenNull: return QStringLiteral("无线条");
    case kPenTwoUnit: return QStringLiteral("粗实线");
    case kPenThreeUnit: return QStringLiteral("特粗实线");
    case kPenDoubleThin: return QStringLiteral("双细线");
    case kPenDoubleFat: return QStringLiteral("双粗线");
    case kPenTopFatBottomThin: return QStringLiteral("外粗内细");
    case kPenTopThinBottomFat: return QStringLiteral("外细内粗");
    default: return QString::number(style);
    }
}

// Picks the item whose data equals `value`; a value not in the list falls back to the first item,
// and Data() then returns that item's value instead.
void SelectData(QComboBox* box, int value)
{
    const int i = box->findData(value);
    box->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

TextFramePropertySheet::TextFramePropertySheet(const TextFrameSheetData& data, QWidget* parent)
    : QDialog(parent), base_(data)
{
    setWindowTitle(QStringLiteral("文字框属性"));
    tabs_ = new QTabWidget(this);
    tabs_->addTab(MakePositionPage(), QStringLiteral("位置尺寸"));
    tabs_->addTab(MakeAppearancePage(), QStringLiteral("外观"));
    tabs_->addTab(MakeOtherPage(), QStringLiteral("其它"));
    // The stored tab index is clamped to the three tabs, so -1 opens the first and 5 the last.
    tabs_->setCurrentIndex(std::clamp(data.page, 0, 2));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

QWidget* TextFramePropertySheet::MakePositionPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // Left and top may be negative; width and height start at 0.
    form->addRow(QStringLiteral("左边:"), left_ = MmBox(base_.left, -kMaxMm));
    form->addRow(QStringLiteral("顶边:"), top_ = MmBox(base_.top, -kMaxMm));
    form->addRow(QStringLiteral("宽度:"), width_ = MmBox(base_.width, 0));
    form->addRow(QStringLiteral("高度:"), height_ = MmBox(base_.height, 0));
    form->addRow(QStringLiteral("对象名称:"), name_ = new QLineEdit(base_.name.ToQString()));
    return page;
}

QWidget* TextFramePropertySheet::MakeAppearancePage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const TextFrameSheetData& d = base_;
    borderStyle_ = new QComboBox;
    // Only the styles BorderStyles() offers are listed, each carrying its style number as item
    // data for Data().
    for (int style : d.BorderStyles())
        borderStyle_->addItem(BorderStyleName(style), style);
    SelectData(borderStyle_, d.borderStyle);
    form->addRow(QStringLiteral("边框线型:"), borderStyle_);
    form->addRow(QStringLiteral("边框颜色:"), borderColor_ = ColorButton(d.borderColor));
    transparent_ = new QCheckBox(QStringLiteral("无填充颜色"));
    transparent_->setChecked(d.transparent);
    form->addRow(transparent_);
    form->addRow(QStringLiteral("填充颜色:"), fillColor_ = ColorButton(d.fillColor));
    pictureMode_ = new QComboBox;
    // Picture mode -1 stands for none, and 0 to 2 for centred, tiled and stretched; like the side
    // boxes below, it is enabled only when sidesEnabled is set.
    pictureMode_->addItem(QStringLiteral("无"), -1);
    pictureMode_->addItem(QStringLiteral("居中"), 0);
    pictureMode_->addItem(QStringLiteral("平铺"), 1);
    pictureMode_->addItem(QStringLiteral("拉伸"), 2);
    SelectData(pictureMode_, d.pictureMode);
    pictureMode_->setEnabled(d.sidesEnabled);
    form->addRow(QStringLiteral("图片:"), pictureMode_);
    hatch_ = new QComboBox;
    hatch_->addItem(QStringLiteral("无"), kHatchNone);
    hatch_->addItem(QStringLiteral("横线"), kHatchHorizontal);
    hatch_->addItem(QStringLiteral("竖线"), kHatchVertical);
    hatch_->addItem(QStringLiteral("右斜线"), kHatchFDiagonal);
    hatch_->addItem(QStringLiteral("左斜线"), kHatchBDiagonal);
    hatch_->addItem(QStringLiteral("十字线"), kHatchCross);
    hatch_->addItem(QStringLiteral("斜十字线"), kHatchDiagCross);
    SelectData(hatch_, d.hatchStyle);
    form->addRow(QStringLiteral("图案:"), hatch_);
    form->addRow(QStringLiteral("图案颜色:"), hatchColor_ = ColorButton(d.hatchColor));
    // The side flags are integers, and any nonzero value starts its box checked.
    const int32_t on[4] = {d.sides.left, d.sides.top, d.sides.right, d.sides.bottom};
    const QString names[4] = {QStringLiteral("左边"), QStringLiteral("顶边"), QStringLiteral("右边"),
                              QStringLiteral("底边")};
    auto* sideRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        sides_[i] = new QCheckBox(names[i]);
        sides_[i]->setChecked(on[i] != 0);
        sides_[i]->setEnabled(d.sidesEnabled);
        sideRow->addWidget(sides_[i]);
    }
    form->addRow(sideRow);
    ruledLines_ = new QCheckBox(QStringLiteral("绘制行线"));
    ruledLines_->setChecked(d.ruledLines);
    form->addRow(ruledLines_);
    form->addRow(QStringLiteral("行线颜色:"), ruledLineColor_ = ColorButton(d.ruledLineColor));
    return page;
}

QWidget* TextFramePropertySheet::MakeOtherPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    protect_ = new QCheckBox(QStringLiteral("&P.保护"));
    protect_->setChecked(base_.protect);
    noPrint_ = new QCheckBox(QStringLiteral("&R.不打印"));
    noPrint_->setChecked(base_.noPrint);
    inputMenu_ = new QLineEdit(base_.inputMenu.ToQString());
    replaces_ = new QRadioButton(QStringLiteral("输入内容替换原来的内容"));
    appends_ = new QRadioButton(QStringLiteral("输入内容增加到原来内容的后面"));
    (base_.inputReplaces ? replaces_ : appends_)->setChecked(true);
    layout->addWidget(protect_);
    layout->addWidget(noPrint_);
    auto* menuForm = new QFormLayout;
    menuForm->addRow(QStringLiteral("输入菜单:"), inputMenu_);
    layout->addLayout(menuForm);
    layout->addWidget(replaces_);
    layout->addWidget(appends_);
    layout->addStretch();
    return page;
}

TextFrameSheetData TextFramePropertySheet::Data() const
{
    TextFrameSheetData d = base_;
    // The tab showing at the moment is returned as `page`.
    d.page = tabs_->currentIndex();
    d.left = left_->value();
    d.top = top_->value();
    d.width = width_->value();
    d.height = height_->value();
    // The name goes back as GBK text.
    d.name = GbkString::FromQString(name_->text());
    d.borderStyle = borderStyle_->currentData().toInt();
    d.borderColor = ShapePropertySheet::ButtonColor(borderColor_);
    d.transparent = transparent_->isChecked();
    d.fillColor = ShapePropertySheet::ButtonColor(fillColor_);
    d.pictureMode = pictureMode_->currentData().toInt();
    d.hatchStyle = hatch_->currentData().toInt();
    d.hatchColor = ShapePropertySheet::ButtonColor(hatchColor_);
    // The four sides are rebuilt in the box order: left, top, right, bottom.
    d.sides = {sides_[0]->isChecked(), sides_[1]->isChecked(), sides_[2]->isChecked(), sides_[3]->isChecked()};
    d.ruledLines = ruledLines_->isChecked();
    d.ruledLineColor = ShapePropertySheet::ButtonColor(ruledLineColor_);
    d.protect = protect_->isChecked();
    d.noPrint = noPrint_->isChecked();
    d.inputMenu = GbkString::FromQString(inputMenu_->text());
    d.inputReplaces = replaces_->isChecked();
    return d;
}

bool QtDecorationDialogs::RunTextFrameSheet(TextFrameSheetData& data)
{
    // The dialog is modal; `data` is overwritten only when the user accepts, and a cancel leaves
    // it as given and returns false.
    TextFramePropertySheet sheet(data);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    data = sheet.Data();
    return true;
}

} // namespace lanmo
