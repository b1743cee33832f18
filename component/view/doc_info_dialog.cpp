// The "文件信息" page of the document information sheet.
#include "component/view/document_dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lanmo {

// The sheet has one tab page. Its fields are preloaded from data, and Cancel leaves data
// unchanged.
DialogResult QtDocumentDialogs::RunDocInfo(DocInfoData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("文件信息"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    auto* page = new QWidget(tabs);
    auto* form = new QFormLayout(page);
    auto* title = new QLineEdit(data.title, page);
    auto* author = new QLineEdit(data.author, page);
    auto* company = new QLineEdit(data.company, page);
    auto* keywords = new QLineEdit(data.keywords, page);
    auto* comment = new QPlainTextEdit(data.comment, page);
    auto* lastSavedBy = new QLineEdit(data.lastSavedBy, page);
    auto* category = new QComboBox(page);
    // The combo box is editable and has no items, so only the typed text counts as the category.
    category->setEditable(true);
    category->setEditText(data.category);
    auto* version = new QDoubleSpinBox(page);
    version->setDecimals(2);
    // The version takes two decimals between 0 and 100000; a data value outside that range is
    // clamped when shown.
    version->setRange(0, 100000);
    version->setValue(data.version);
    form->addRow(QStringLiteral("&T.标题:"), title);
    form->addRow(QStringLiteral("&A.作者:"), author);
    form->addRow(QStringLiteral("&C.公司:"), company);
    form->addRow(QStringLiteral("&K.关键词:"), keywords);
    form->addRow(QStringLiteral("&D.备注:"), comment);
    form->addRow(QStringLiteral("&O.上次修改者:"), lastSavedBy);
    form->addRow(QStringLiteral("&G.文档    类别:"), category);
    form->addRow(QStringLiteral("&V.文件    版本:"), version);
    tabs->addTab(page, QStringLiteral("文件信息"));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return DialogResult::Cancel;
    // On OK all eight fields are written back, blanks included, so clearing a field empties it in
    // data.
    data.title = title->text();
    data.author = author->text();
    data.company = company->text();
    data.keywords = keywords->text();
    data.comment = comment->toPlainText();
    data.lastSavedBy = lastSavedBy->text();
    data.category = category->currentText();
    data.version = version->value();
    return DialogResult::Ok;
}

} // namespace lanmo
