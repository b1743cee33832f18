// The widgets of the page-number dialog "页号", the watermark dialog "水印"
// and the picture file dialog of "图片(&P)...".
#include "component/view/decoration_commands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lanmo {

// The dialog lives on the stack and every widget is parented to it, so all go with it. The fields
// start from data and are written back only on OK.
bool QtDecorationDialogs::RunPageNumber(PageNumberDialogData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("页号"));
    auto* form = new QFormLayout(&dialog);
    auto* format = new QComboBox(&dialog);
    format->addItems(PageNumberDialogData::FormatItems());
    format->setCurrentIndex(data.format);
    auto* position = new QComboBox(&dialog);
    position->addItems(PageNumberDialogData::PositionItems());
    position->setCurrentIndex(data.position);
    auto* first = new QSpinBox(&dialog);
    // The spin box clamps a firstNumber outside its range to the nearest limit.
    first->setRange(PageNumberDialogData::kMinFirstNumber, PageNumberDialogData::kMaxFirstNumber);
    first->setValue(data.firstNumber);
    auto* numberFirst = new QCheckBox(QStringLiteral("&N.首页显示页号"), &dialog);
    numberFirst->setChecked(data.numberFirstPage);
    auto* total = new QCheckBox(QStringLiteral("&T.显示总页数"), &dialog);
    total->setChecked(data.showTotal);
    form->addRow(QStringLiteral("格式:"), format);
    form->addRow(QStringLiteral("位置:"), position);
    form->addRow(QStringLiteral("&S.起始页号:"), first);
    form->addRow(numberFirst);
    form->addRow(total);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Cancel leaves data exactly as it came in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data.format = format->currentIndex();
    data.position = position->currentIndex();
    data.firstNumber = first->value();
    data.numberFirstPage = numberFirst->isChecked();
    data.showTotal = total->isChecked();
    return true;
}

DialogResult QtDecorationDialogs::RunWatermark(WatermarkDialogData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("水印"));
    auto* form = new QFormLayout(&dialog);
    auto* text = new QComboBox(&dialog);
    text->setEditable(true);
    text->addItems(WatermarkDialogData::Suggestions());
    text->setEditText(data.text);
    auto* face = new QComboBox(&dialog);
    face->addItems(QFontDatabase::families());
    // A face that is not installed gives index -1, so no family is shown as current.
    face->setCurrentIndex(face->findText(data.face, Qt::MatchExactly));
    auto* size = new QComboBox(&dialog);
    for (const WatermarkDialogData::SizeEntry& entry : WatermarkDialogData::Sizes())
        size->addItem(entry.text);
    size->setCurrentIndex(data.SizeIndex());
    auto* output = new QGroupBox(QStringLiteral("输出"), &dialog);
    auto* slanted = new QRadioButton(QStringLiteral("&L.倾斜"), output);
    auto* horizontal = new QRadioButton(QStringLiteral("&H.水平"), output);
    (data.horizontal ? horizontal : slanted)->setChecked(true);
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(slanted);
    outputLayout->addWidget(horizontal);
    form->addRow(QStringLiteral("&T.文本："), text);
    form->addRow(QStringLiteral("&F.字体:"), face);
    form->addRow(QStringLiteral("&S.尺寸:"), size);
    form->addRow(output);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // With AcceptRole the delete button closes the dialog as accepted; the flag set by its clicked
    // signal is what tells it apart from OK.
    QPushButton* remove = buttons->addButton(QStringLiteral("删除"), QDialogButtonBox::AcceptRole);
    bool removed = false;
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&removed] { removed = true; });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return DialogResult::Cancel;
    // Every field is read back for delete as well; the Clear result is what WatermarkCommand acts
    // on.
    data.text = text->currentText();
    // When no family matched and none was picked, the face from data stays.
    if (face->currentIndex() >= 0)
        data.face = face->currentText();
    // A size none of the entries shows stays unless the user picked one.
    data.PickSize(size->currentIndex());
    data.horizontal = horizontal->isChecked();
    return removed ? DialogResult::Clear : DialogResult::Ok;
}

std::optional<QString> QtDecorationDialogs::GetPicturePath()
{
    const QString path = QFileDialog::getOpenFileName(
        nullptr, QStringLiteral("插入图片"), QString(),
        QStringLiteral("图片文件(*.bmp *.jpg *.jpeg *.wmf *.emf);;所有文件(*)"));
    // A cancelled file dialog gives an empty string, which is turned into nullopt here, so callers
    // never receive an empty path.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace lanmo
