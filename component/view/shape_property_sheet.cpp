/*
 * Shows a modal tabbed dialog for a shape's properties and returns them as ShapeSheetData. The
 * constructor copies the incoming data into base_ and builds the position, appearance and other
 * pages, skipping the first two when the data has nothing for them. Each page creates widgets only
 * for the fields the data says the shape has. Data() starts from base_ and overwrites just the
 * fields whose widgets exist, so the fields the sheet does not show pass through unchanged.
 * RunShapePropertySheet runs the dialog, and InstallShapePropertySheet registers it as the shape
 * sheet runner.
 */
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
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lanmo {

namespace {

constexpr double kMaxMm = 100000.0;

// Length box in millimetres with one decimal. The lower bound defaults to −100000, so positions
// may be negative, while sizes pass 0 and the radius passes 0.1.
QDoubleSpinBox* MmBox(double value, double min = -kMaxMm)
{
    auto* box = new QDoubleSpinBox;
    box->setDecimals(1);
    box->setRange(min, kMaxMm);
    box->setSuffix(QStringLiteral(" 毫米"));
    box->setValue(value);
    return box;
}

// Pen styles offered for shapes, in list order.
constexpr int kPenStyles[] = {kPenSolid, kPenDash, kPenDot, kPenDashDot, kPenDashDotDot, kPenNull, kPenTwoUnit,
                              kPenThreeUnit};
// The names run parallel to kPenStyles, and the loop takes its count from kPenStyles, so both
// lists must keep the same length and order.
const char* const kPenStyleNames[] = {"实线", "虚线", "点线", "点划线", "双点划线", "无线条", "粗实线", "特粗实线"};

void SelectData(QComboBox* box, int value)
{
    // A value not in the list selects the first entry, and Data() then returns that entry's value
    // instead of the original one.
    const int i = box->findData(value);
    box->setCurrentIndex(i >= 0 ? i : 0);
}

QPushButton* ColorButton(uint32_t colour)
{
    auto* button = new QPushButton;
    ShapePropertySheet::SetButtonColor(button, colour);
    // The button is the context object, so the connection ends with the button. A cancelled colour
    // dialog returns an invalid colour and leaves the stored colour as it was.
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        const QColor c = QColorDialog::getColor(ToQColor(ShapePropertySheet::ButtonColor(button)), button);
        if (c.isValid())
            ShapePropertySheet::SetButtonColor(button, FromQColor(c));
    });
    return button;
}

} // namespace

uint32_t ShapePropertySheet::ButtonColor(const QPushButton* button)
{
    // The dynamic property, not the style sheet, holds the colour that Data() reads back.
    return button->property("colorRef").toUInt();
}

void ShapePropertySheet::SetButtonColor(QPushButton* button, uint32_t colour)
{
    button->setProperty("colorRef", colour);
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(ToQColor(colour).name()));
}

ShapePropertySheet::ShapePropertySheet(const ShapeSheetData& data, QWidget* parent)
    : QDialog(parent), base_(data)
{
    setWindowTitle(data.title);
    tabs_ = new QTabWidget(this);
    // The other page is always added, so protect_ and noPrint_ always exist when Data() reads
    // them.
    if (data.position != ShapeSheetData::Position::None)
        tabs_->addTab(MakePositionPage(), QStringLiteral("位置尺寸"));
    if (data.hasPen || data.hasFill || data.hasMarkers)
        tabs_->addTab(MakeAppearancePage(), QStringLiteral("外观"));
    tabs_->addTab(MakeOtherPage(), QStringLiteral("其它"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

QWidget* ShapePropertySheet::MakePositionPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // Only the widgets of the shape's position kind are created, and Data() tests one pointer per
    // kind to decide which fields to read back.
    const ShapeSheetData& d = base_;
    switch (d.position) {
    case ShapeSheetData::Position::Box:
        form->addRow(QStringLiteral("左边:"), left_ = MmBox(d.left));
        form->addRow(QStringLiteral("顶边:"), top_ = MmBox(d.top));
        form->addRow(QStringLiteral("宽度:"), width_ = MmBox(d.width, 0));
        form->addRow(QStringLiteral("高度:"), height_ = MmBox(d.height, 0));
        keepAspect_ = new QCheckBox(QStringLiteral("&F.锁定纵横比"));
        keepAspect_->setEnabled(false);
        form->addRow(keepAspect_);
        break;
    case ShapeSheetData::Position::Line:
        form->addRow(QStringLiteral("起点 X:"), x1_ = MmBox(d.x1));
        form->addRow(QStringLiteral("起点 Y:"), y1_ = MmBox(d.y1));
        form->addRow(QStringLiteral("终点 X:"), x2_ = MmBox(d.x2));
        form->addRow(QStringLiteral("终点 Y:"), y2_ = MmBox(d.y2));
        break;
    case ShapeSheetData::Position::Circle:
        form->addRow(QStringLiteral("圆心 X:"), cx_ = MmBox(d.cx));
        form->addRow(QStringLiteral("圆心 Y:"), cy_ = MmBox(d.cy));
        form->addRow(QStringLiteral("半径:"), radius_ = MmBox(d.radius, 0.1));
        arcKind_ = new QComboBox;
        arcKind_->addItems({QStringLiteral("圆弧"), QStringLiteral("饼弧"), QStringLiteral("弦弧")});
        // An arc kind outside 0–2 shows the nearest entry, and Data() writes that index back.
        arcKind_->setCurrentIndex(std::clamp(d.arcKind, 0, 2));
        form->addRow(QStringLiteral("弧类型:"), arcKind_);
        startAngle_ = new QSpinBox;
        // Angles are limited to ±360, so the spin box holds a stored angle outside that range at
        // the limit and returns it clamped.
        startAngle_->setRange(-360, 360);
        startAngle_->setValue(d.startAngle);
        endAngle_ = new QSpinBox;
        endAngle_->setRange(-360, 360);
        endAngle_->setValue(d.endAngle);
        form->addRow(QStringLiteral("起始角度:"), startAngle_);
        form->addRow(QStringLiteral("终止角度:"), endAngle_);
        break;
    case ShapeSheetData::Position::None: break;
    }
    if (d.hasName) {
        // The name converts from GbkString to QString here and back in Data().
        name_ = new QLineEdit(d.name.ToQString());
        form->addRow(QStringLiteral("对象名称:"), name_);
    }
    return page;
}

QWidget* ShapePropertySheet::MakeAppearancePage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const ShapeSheetData& d = base_;
    if (d.hasPen) {
        penStyle_ = new QComboBox;
        for (size_t i = 0; i < std::size(kPenStyles); ++i)
            penStyle_->addItem(QString::fromUtf8(kPenStyleNames[i]), kPenStyles[i]);
        SelectData(penStyle_, d.penStyle);
        penWidth_ = new QSpinBox;
        // Line widths are limited to 1–1000.
        penWidth_->setRange(1, 1000);
        penWidth_->setValue(d.penWidth);
        penColor_ = ColorButton(d.penColor);
        form->addRow(QStringLiteral("线型:"), penStyle_);
        form->addRow(QStringLiteral("线宽:"), penWidth_);
        form->addRow(QStringLiteral("线条颜色:"), penColor_);
    }
    if (d.hasFill) {
        fill_ = new QCheckBox(QStringLiteral("填充"));
        // The check box shows fill as the opposite of the transparent flag, and Data() inverts it
        // again.
        fill_->setChecked(!d.transparent);
        fillColor_ = ColorButton(d.fillColor);
        pictureMode_ = new QComboBox;
        pictureMode_->addItem(QStringLiteral("无"), ShapeSheetData::kNoPicture);
        pictureMode_->addItem(QStringLiteral("居中"), ShapeSheetData::kCentred);
        pictureMode_->addItem(QStringLiteral("平铺"), ShapeSheetData::kTiled);
        pictureMode_->addItem(QStringLiteral("拉伸"), ShapeSheetData::kStretched);
        SelectData(pictureMode_, d.pictureMode);
        hatch_ = new QComboBox;
        hatch_->addItem(QStringLiteral("无"), kHatchNone);
        hatch_->addItem(QStringLiteral("横线"), kHatchHorizontal);
        hatch_->addItem(QStringLiteral("竖线"), kHatchVertical);
        hatch_->addItem(QStringLiteral("右斜线"), kHatchFDiagonal);
        hatch_->addItem(QStringLiteral("左斜线"), kHatchBDiagonal);
        hatch_->addItem(QStringLiteral("十字线"), kHatchCross);
        hatch_->addItem(QStringLiteral("斜十字线"), kHatchDiagCross);
        SelectData(hatch_, d.hatchStyle);
        hatchColor_ = ColorButton(d.hatchColor);
        form->addRow(fill_);
        form->addRow(QStringLiteral("填充颜色:"), fillColor_);
        form->addRow(QStringLiteral("图片:"), pictureMode_);
        form->addRow(QStringLiteral("图案:"), hatch_);
        form->addRow(QStringLiteral("图案颜色:"), hatchColor_);
    }
    if (d.hasMarkers) {
        auto markers = [](int entry) {
            auto* box = new QComboBox;
            box->addItems({QStringLiteral("无"), QStringLiteral("箭头1"), QStringLiteral("箭头2"),
                           QStringLiteral("箭头3"), QStringLiteral("方块"), QStringLiteral("圆点")});
            // The marker's list index is the stored value, so the entry order must match the
            // marker numbering; out-of-range values show the nearest end.
            box->setCurrentIndex(std::clamp(entry, 0, 5));
            return box;
        };
        form->addRow(QStringLiteral("起点:"), startMarker_ = markers(d.startMarker));
        form->addRow(QStringLiteral("终点:"), endMarker_ = markers(d.endMarker));
    }
    return page;
}

QWidget* ShapePropertySheet::MakeOtherPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    protect_ = new QCheckBox(QStringLiteral("&P.保护"));
    protect_->setChecked(base_.protect);
    noPrint_ = new QCheckBox(QStringLiteral("&R.不打印"));
    noPrint_->setChecked(base_.noPrint);
    layout->addWidget(protect_);
    layout->addWidget(noPrint_);
    layout->addStretch();
    return page;
}

ShapeSheetData ShapePropertySheet::Data() const
{
    ShapeSheetData d = base_;
    // left_ stands for the whole box group, because top_, width_ and height_ are created in the
    // same branch; x1_, cx_, penStyle_, fill_ and startMarker_ do the same for their groups.
    if (left_) {
        d.left = left_->value();
        d.top = top_->value();
        d.width = width_->value();
        d.height = height_->value();
    }
    if (x1_) {
        d.x1 = x1_->value();
        d.y1 = y1_->value();
        d.x2 = x2_->value();
        d.y2 = y2_->value();
    }
    if (cx_) {
        d.cx = cx_->value();
        d.cy = cy_->value();
        d.radius = radius_->value();
        d.arcKind = arcKind_->currentIndex();
        d.startAngle = startAngle_->value();
        d.endAngle = endAngle_->value();
    }
    if (name_)
        d.name = GbkString::FromQString(name_->text());
    if (penStyle_) {
        d.penStyle = penStyle_->currentData().toInt();
        d.penWidth = penWidth_->value();
        d.penColor = ButtonColor(penColor_);
    }
    if (fill_) {
        d.transparent = !fill_->isChecked();
        d.fillColor = ButtonColor(fillColor_);
        d.pictureMode = pictureMode_->currentData().toInt();
        d.hatchStyle = hatch_->currentData().toInt();
        d.hatchColor = ButtonColor(hatchColor_);
    }
    if (startMarker_) {
        d.startMarker = startMarker_->currentIndex();
        d.endMarker = endMarker_->currentIndex();
    }
    d.protect = protect_->isChecked();
    d.noPrint = noPrint_->isChecked();
    return d;
}

bool RunShapePropertySheet(ShapeSheetData& data)
{
    ShapePropertySheet sheet(data);
    // On cancel, data is left untouched and false is returned.
    if (sheet.exec() != QDialog::Accepted)
        return false;
    data = sheet.Data();
    return true;
}

void InstallShapePropertySheet()
{
    SetShapeSheetRunner(&RunShapePropertySheet);
}

} // namespace lanmo
