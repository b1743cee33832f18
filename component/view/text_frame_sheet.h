#pragma once
// The property sheet "文字框属性" of a text frame: the pages "位置尺寸",
// "外观" and "其它" over the values of TextFrameSheetData. The sheet only
// edits the values; the frame takes those of the page showing at OK.

#include "component/draw/text_frame.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace lanmo {

class TextFramePropertySheet : public QDialog {
    Q_OBJECT

public:
    explicit TextFramePropertySheet(const TextFrameSheetData& data, QWidget* parent = nullptr);

    // The values as the pages show them now, `page` the page showing.
    TextFrameSheetData Data() const;

    QTabWidget* tabs() const { return tabs_; }
    QDoubleSpinBox* left() const { return left_; }
    QDoubleSpinBox* top() const { return top_; }
    QDoubleSpinBox* widthBox() const { return width_; }
    QDoubleSpinBox* heightBox() const { return height_; }
    QLineEdit* name() const { return name_; }
    QComboBox* borderStyle() const { return borderStyle_; }
    QPushButton* borderColor() const { return borderColor_; }
    QCheckBox* transparent() const { return transparent_; }
    QPushButton* fillColor() const { return fillColor_; }
    QComboBox* pictureMode() const { return pictureMode_; }
    QComboBox* hatchStyle() const { return hatch_; }
    QPushButton* hatchColor() const { return hatchColor_; }
    QCheckBox* side(int i) const { return sides_[i]; }   // 0 左边, 1 顶边, 2 右边, 3 底边
    QCheckBox* ruledLines() const { return ruledLines_; }
    QPushButton* ruledLineColor() const { return ruledLineColor_; }
    QCheckBox* protect() const { return protect_; }
    QCheckBox* noPrint() const { return noPrint_; }
    QLineEdit* inputMenu() const { return inputMenu_; }
    QRadioButton* replaces() const { return replaces_; }
    QRadioButton* appends() const { return appends_; }

private:
    QWidget* MakePositionPage();
    QWidget* MakeAppearancePage();
    QWidget* MakeOtherPage();

    TextFrameSheetData base_;
    QTabWidget* tabs_ = nullptr;
    QDoubleSpinBox* left_ = nullptr;
    QDoubleSpinBox* top_ = nullptr;
    QDoubleSpinBox* width_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* borderStyle_ = nullptr;
    QPushButton* borderColor_ = nullptr;
    QCheckBox* transparent_ = nullptr;
    QPushButton* fillColor_ = nullptr;
    QComboBox* pictureMode_ = nullptr;
    QComboBox* hatch_ = nullptr;
    QPushButton* hatchColor_ = nullptr;
    QCheckBox* sides_[4] = {};
    QCheckBox* ruledLines_ = nullptr;
    QPushButton* ruledLineColor_ = nullptr;
    QCheckBox* protect_ = nullptr;
    QCheckBox* noPrint_ = nullptr;
    QLineEdit* inputMenu_ = nullptr;
    QRadioButton* replaces_ = nullptr;
    QRadioButton* appends_ = nullptr;
};

} // namespace lanmo
