#pragma once
// The property sheet of shapes and pictures: the pages "位置尺寸", "外观" and
// "其它" over the values of ShapeSheetData. The sheet only edits the values;
// the object takes them through ApplyShapeSheetData.

#include "component/draw/shape_sheet.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QPushButton;

namespace lanmo {

class ShapePropertySheet : public QDialog {
    Q_OBJECT

public:
    explicit ShapePropertySheet(const ShapeSheetData& data, QWidget* parent = nullptr);

    // The values as the pages show them now.
    ShapeSheetData Data() const;

    // The pages' controls, for the tests and for keyboard focus order.
    QTabWidget* tabs() const { return tabs_; }
    QDoubleSpinBox* left() const { return left_; }
    QDoubleSpinBox* top() const { return top_; }
    QDoubleSpinBox* widthBox() const { return width_; }
    QDoubleSpinBox* heightBox() const { return height_; }
    QDoubleSpinBox* x1() const { return x1_; }
    QDoubleSpinBox* y1() const { return y1_; }
    QDoubleSpinBox* x2() const { return x2_; }
    QDoubleSpinBox* y2() const { return y2_; }
    QDoubleSpinBox* centreX() const { return cx_; }
    QDoubleSpinBox* centreY() const { return cy_; }
    QDoubleSpinBox* radius() const { return radius_; }
    QComboBox* arcKind() const { return arcKind_; }
    QSpinBox* startAngle() const { return startAngle_; }
    QSpinBox* endAngle() const { return endAngle_; }
    QLineEdit* name() const { return name_; }
    QCheckBox* keepAspect() const { return keepAspect_; }
    QComboBox* penStyle() const { return penStyle_; }
    QSpinBox* penWidth() const { return penWidth_; }
    QPushButton* penColor() const { return penColor_; }
    QCheckBox* fill() const { return fill_; }
    QPushButton* fillColor() const { return fillColor_; }
    QComboBox* pictureMode() const { return pictureMode_; }
    QComboBox* hatchStyle() const { return hatch_; }
    QPushButton* hatchColor() const { return hatchColor_; }
    QComboBox* startMarker() const { return startMarker_; }
    QComboBox* endMarker() const { return endMarker_; }
    QCheckBox* protect() const { return protect_; }
    QCheckBox* noPrint() const { return noPrint_; }

    // Colour buttons keep their colour (0x00BBGGRR) as a property.
    static uint32_t ButtonColor(const QPushButton* button);
    static void SetButtonColor(QPushButton* button, uint32_t colour);

private:
    QWidget* MakePositionPage();
    QWidget* MakeAppearancePage();
    QWidget* MakeOtherPage();

    ShapeSheetData base_;
    QTabWidget* tabs_ = nullptr;
    QDoubleSpinBox* left_ = nullptr;
    QDoubleSpinBox* top_ = nullptr;
    QDoubleSpinBox* width_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QDoubleSpinBox* x1_ = nullptr;
    QDoubleSpinBox* y1_ = nullptr;
    QDoubleSpinBox* x2_ = nullptr;
    QDoubleSpinBox* y2_ = nullptr;
    QDoubleSpinBox* cx_ = nullptr;
    QDoubleSpinBox* cy_ = nullptr;
    QDoubleSpinBox* radius_ = nullptr;
    QComboBox* arcKind_ = nullptr;
    QSpinBox* startAngle_ = nullptr;
    QSpinBox* endAngle_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* keepAspect_ = nullptr;
    QComboBox* penStyle_ = nullptr;
    QSpinBox* penWidth_ = nullptr;
    QPushButton* penColor_ = nullptr;
    QCheckBox* fill_ = nullptr;
    QPushButton* fillColor_ = nullptr;
    QComboBox* pictureMode_ = nullptr;
    QComboBox* hatch_ = nullptr;
    QPushButton* hatchColor_ = nullptr;
    QComboBox* startMarker_ = nullptr;
    QComboBox* endMarker_ = nullptr;
    QCheckBox* protect_ = nullptr;
    QCheckBox* noPrint_ = nullptr;
};

// Shows the sheet modally; true on OK with `data` updated.
bool RunShapePropertySheet(ShapeSheetData& data);
// Makes RunShapeProperties show this sheet.
void InstallShapePropertySheet();

} // namespace lanmo
