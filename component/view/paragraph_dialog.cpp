/*
 * ParagraphData carries the paragraph settings between a text box and the "段落" dialog.
 * FillParagraphData reads a box's stored values, in tenths of a millimetre with the indent's sign
 * marking its unit. ApplyParagraphData clamps a copy and writes it back through the view, unless
 * the document is protected. RunParagraphDialog edits a ParagraphData in place and copies the
 * widget values into it only on OK. Both paths end in Clamp, so stored values stay inside the
 * spin-box limits.
 */
#include "component/view/paragraph_dialog.h"

#include "component/model/object_view.h"
#include "component/text/text_obj.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lanmo {

void ParagraphData::SetIndentUnit(IndentUnit unit)
{
    // Choosing the unit already in use keeps the indent as it is. A real change does not convert
    // the indent but resets it.
    if (unit == indentUnit)
        return;
    indentUnit = unit;
    indent = unit == IndentUnit::Characters ? 2 : 20;
}

void ParagraphData::Clamp()
{
    // The indent's upper limit depends on the unit: 10 characters or 50 mm.
    lineSpaceMm = std::clamp(lineSpaceMm, 0.0, kMaxLineSpaceMm);
    indent = std::clamp(indent, 0.0, indentUnit == IndentUnit::Characters ? kMaxIndentChars : kMaxIndentMm);
    for (double* m : {&leftMm, &topMm, &rightMm, &bottomMm})
        *m = std::clamp(*m, 0.0, kMaxMarginMm);
}

int ParagraphData::StoredIndent() const
{
    // Characters are rounded to whole numbers, so 2.4 is stored as 2 and 2.5 as 3.
    if (indentUnit == IndentUnit::Characters)
        return static_cast<int>(std::lround(indent));
    // Millimetres are stored as negative tenths: 12.5 mm becomes -125. A 0 mm indent stores 0,
    // which FillParagraphData reads back as 0 characters.
    return -static_cast<int>(std::lround(indent * 10));
}

ParagraphData FillParagraphData(const CTextObj* box, bool fullForm)
{
    ParagraphData d;
    d.fullForm = fullForm;
    // With no box, the defaults are returned with only fullForm set.
    if (!box)
        return d;
    d.alignment = box->GetAlignment();
    d.verAlignment = box->GetVerAlignment();
    // Line spacing is stored in tenths of a millimetre, so 20 is shown as 2.0 mm.
    d.lineSpaceMm = box->GetLineSpace() / 10.0;
    const int stored = box->GetFirstLineIndent();
    // A negative stored indent is millimetres: -125 becomes 12.5 mm. Zero or positive is a count
    // of characters.
    if (stored < 0) {
        d.indentUnit = ParagraphData::IndentUnit::Millimetres;
        d.indent = -stored / 10.0;
    } else {
        d.indentUnit = ParagraphData::IndentUnit::Characters;
        d.indent = stored;
    }
    const Rect m = box->GetMargins();
    d.leftMm = m.left / 10.0;
    d.topMm = m.top / 10.0;
    d.rightMm = m.right / 10.0;
    d.bottomMm = 0;   // a text box has no bottom margin
    return d;
}

bool ApplyParagraphData(ObjectView& view, CTextObj& box, const ParagraphData& in)
{
    // Any protection level other than None blocks the change and nothing is written.
    if (view.Protection() != DocProtection::None)
        return false;
    // Clamping works on a copy, so the caller's data keeps whatever it held.
    ParagraphData d = in;
    d.Clamp();
    box.SetAlignment(view, d.alignment);
    box.SetVerAlignment(view, d.verAlignment);
    // Millimetres go back to tenths with rounding: 2.5 mm becomes 25.
    box.SetLineSpace(view, static_cast<int>(std::lround(d.lineSpaceMm * 10)));
    box.SetFirstLineIndent(view, d.StoredIndent());
    // Only the full form touches the margins; the small form leaves them as they are.
    if (d.fullForm) {
        // The bottom margin is shown as 0 and ignored.
        box.SetMargins(view, Rect{static_cast<int>(std::lround(d.leftMm * 10)), static_cast<int>(std::lround(d.topMm * 10)),
                                  static_cast<int>(std::lround(d.rightMm * 10)), 0});
    }
    return true;
}

bool RunParagraphDialog(ParagraphData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("段落"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* align = new QGroupBox(&dialog);
    auto* alignLayout = new QHBoxLayout(align);
    auto* alignGroup = new QButtonGroup(&dialog);
    const char* alignTexts[] = {"&L.居左", "&H.居中", "&R.居右", "&J.匀齐", "&F.全匀齐"};
    // Each button's id in the group equals its alignment value, 0 to 4, so checkedId reads back as
    // the alignment.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(alignTexts[i]), align);
        alignGroup->addButton(b, i);
        alignLayout->addWidget(b);
    }
    // An alignment outside 0..4 finds no button, leaving none checked. On OK that reads back as 0.
    if (auto* b = alignGroup->button(data.alignment))
        b->setChecked(true);
    layout->addWidget(align);

    auto* ver = new QGroupBox(&dialog);
    auto* verLayout = new QHBoxLayout(ver);
    auto* verGroup = new QButtonGroup(&dialog);
    const char* verTexts[] = {"&T.居上", "&V.居中", "&B.居下"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(verTexts[i]), ver);
        verGroup->addButton(b, i);
        verLayout->addWidget(b);
    }
    if (auto* b = verGroup->button(data.verAlignment))
        b->setChecked(true);
    layout->addWidget(ver);

    auto* form = new QFormLayout;
    auto* lineSpace = new QDoubleSpinBox(&dialog);
    lineSpace->setDecimals(1);
    lineSpace->setRange(0, ParagraphData::kMaxLineSpaceMm);
    lineSpace->setSuffix(QStringLiteral(" 毫米"));
    lineSpace->setValue(data.lineSpaceMm);
    form->addRow(QStringLiteral("&G.行间距:"), lineSpace);
    auto* indentRow = new QHBoxLayout;
    auto* indent = new QDoubleSpinBox(&dialog);
    indent->setDecimals(1);
    auto* unit = new QComboBox(&dialog);
    unit->addItems({QStringLiteral("格"), QStringLiteral("毫米")});
    // applyUnit sets the range before the value, so an indent valid only in the new unit (20 mm
    // against the 10-character limit) is not cut to the old range.
    auto applyUnit = [&] {
        const bool chars = data.indentUnit == ParagraphData::IndentUnit::Characters;
        indent->setRange(0, chars ? ParagraphData::kMaxIndentChars : ParagraphData::kMaxIndentMm);
        indent->setValue(data.indent);
        unit->setCurrentIndex(chars ? 0 : 1);
    };
    applyUnit();
    // The value on screen is taken first; SetIndentUnit then resets it when the unit really
    // changed, and applyUnit shows the result. Setting the same index inside applyUnit emits
    // nothing, so the handler does not recurse.
    QObject::connect(unit, &QComboBox::currentIndexChanged, &dialog, [&](int i) {
        data.indent = indent->value();
        data.SetIndentUnit(i == 0 ? ParagraphData::IndentUnit::Characters : ParagraphData::IndentUnit::Millimetres);
        applyUnit();
    });
    indentRow->addWidget(indent);
    indentRow->addWidget(unit);
    form->addRow(QStringLiteral("&I.首行缩进:"), indentRow);
    layout->addLayout(form);

    // The margin boxes exist only in the full form and are read back under the same condition.
    QDoubleSpinBox* margins[4] = {};
    if (data.fullForm) {
        auto* box = new QGroupBox(QStringLiteral(" 内间距(单位:毫米)"), &dialog);
        auto* m = new QFormLayout(box);
        const char* texts[] = {"&Z.左边", "&S.上边", "&Y.右边", "&X.下边"};
        double* values[] = {&data.leftMm, &data.topMm, &data.rightMm, &data.bottomMm};
        for (int i = 0; i < 4; ++i) {
            margins[i] = new QDoubleSpinBox(box);
            margins[i]->setDecimals(1);
            margins[i]->setRange(0, ParagraphData::kMaxMarginMm);
            margins[i]->setValue(*values[i]);
            m->addRow(QString::fromUtf8(texts[i]), margins[i]);
        }
        layout->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // On Cancel the widgets are not read back and the function returns false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // checkedId is -1 when no button is checked, which max turns into 0.
    data.alignment = std::max(0, alignGroup->checkedId());
    data.verAlignment = std::max(0, verGroup->checkedId());
    data.lineSpaceMm = lineSpace->value();
    data.indent = indent->value();
    if (data.fullForm) {
        data.leftMm = margins[0]->value();
        data.topMm = margins[1]->value();
        data.rightMm = margins[2]->value();
        data.bottomMm = margins[3]->value();
    }
    // Clamp runs again so values typed past the limits cannot be stored.
    data.Clamp();
    return true;
}

} // namespace lanmo
