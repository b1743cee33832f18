// The file dialogs and the password and protection dialogs of the document.
#include "component/view/document_dialogs.h"

#include "component/model/protection.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lanmo {
namespace {

// The starting text is cut to kMaxPasswordLength so it fits the box's own length limit; the input
// is masked.
QLineEdit* PasswordEdit(const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text.left(kMaxPasswordLength), parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kMaxPasswordLength);
    return edit;
}

} // namespace

// The filter is converted from "label|pattern|label|pattern" to Qt's "label (pattern);;label
// (pattern)". "BMP文件(*.bmp)|*.bmp" becomes "BMP文件 (*.bmp)". A label left without a pattern is
// dropped.
QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        // Only the label text before its first '(' is kept, because the pattern is appended in
        // Qt's own parentheses.
        const int paren = text.indexOf(QLatin1Char('('));
        // Patterns separated by ';' are joined by spaces, as Qt expects: "*.jpg;*.jpeg" becomes
        // "*.jpg *.jpeg".
        out << (paren < 0 ? text : text.left(paren)) + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> QtDocumentDialogs::GetOpenPath(const QString& filter)
{
    // Qt returns an empty path when the dialog is cancelled, and that becomes nullopt.
    const QString path = QFileDialog::getOpenFileName(nullptr, {}, {}, QtFileFilter(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDocumentDialogs::GetSavePath(const QString& filter, const QString& defaultExtensions)
{
    QFileDialog dialog(nullptr, {}, {}, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Only the first '|' section of defaultExtensions is used as the default suffix.
    dialog.setDefaultSuffix(defaultExtensions.section(QLatin1Char('|'), 0, 0));
    // Cancelling, or accepting with no file selected, gives nullopt; otherwise the first selected
    // file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

DialogResult QtDocumentDialogs::RunSetPassword(SetPasswordData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(data.caption);
    auto* form = new QFormLayout(&dialog);
    QLineEdit* edit = PasswordEdit(data.password, &dialog);
    form->addRow(QStringLiteral("&P.密码:"), edit);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* clear = buttons->addButton(QStringLiteral("清除密码"), QDialogButtonBox::ResetRole);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    // The result stays Cancel unless a button sets it, so closing the window or pressing Escape
    // returns Cancel.
    DialogResult result = DialogResult::Cancel;
    // "清除密码" accepts the dialog as well, and the result tells Clear apart from OK.
    QObject::connect(clear, &QPushButton::clicked, &dialog, [&] { result = DialogResult::Clear; dialog.accept(); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] { result = DialogResult::Ok; dialog.accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
    // The password field is written back whatever the result, Cancel included.
    data.password = edit->text();
    return result;
}

DialogResult QtDocumentDialogs::RunProtect(ProtectData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("保护文档"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* kind = new QGroupBox(QStringLiteral("保护方式:"), &dialog);
    auto* kindLayout = new QVBoxLayout(kind);
    auto* readOnly = new QRadioButton(QStringLiteral("&O.只读保护"), kind);
    auto* fillForm = new QRadioButton(QStringLiteral("&F.填表式保护"), kind);
    kindLayout->addWidget(readOnly);
    kindLayout->addWidget(fillForm);
    (data.type == 2 ? fillForm : readOnly)->setChecked(true);
    layout->addWidget(kind);
    auto* passwords = new QGroupBox(QStringLiteral("密码(可选):"), &dialog);
    auto* form = new QFormLayout(passwords);
    QLineEdit* newEdit = PasswordEdit(data.newPassword, passwords);
    QLineEdit* confirmEdit = PasswordEdit(data.confirmPassword, passwords);
    form->addRow(QStringLiteral("&N.新密码:"), newEdit);
    form->addRow(QStringLiteral("&C.确认新密码:"), confirmEdit);
    layout->addWidget(passwords);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QPushButton* remove = buttons->addButton(QStringLiteral("&C.撤消保护"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    DialogResult result = DialogResult::Cancel;
    // "&C.撤消保护" ends the dialog with Clear; the caller decides what removing protection means.
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&] { result = DialogResult::Clear; dialog.accept(); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] { result = DialogResult::Ok; dialog.accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
    // The type and both passwords are written back on every outcome, so the caller must check the
    // result before using them.
    data.type = fillForm->isChecked() ? 2 : 1;
    data.newPassword = newEdit->text();
    data.confirmPassword = confirmEdit->text();
    return result;
}

} // namespace lanmo
