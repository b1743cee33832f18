/*
 * Sends every message box and input dialog through one replaceable service. ShowMessage and
 * AskInput call PromptService::Current(), which returns the installed service if there is one and
 * otherwise a function-local QtPromptService. The Qt service maps the enums to QMessageBox icons
 * and buttons and maps the clicked button back; anything it cannot map falls back to
 * DefaultAnswer. ScriptedPromptService installs itself when constructed and puts back the service
 * it replaced when destroyed, so nested instances must be destroyed in reverse order of creation.
 */
#include "platform/prompt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <stdexcept>

namespace lanmo {

namespace {

// The installed service, not owned; null means the Qt service is in force. Only Install changes
// it.
PromptService* g_installed = nullptr;

// True when `answer` is one of the buttons of `buttons`; for example YesNo with Cancel gives
// false. Only the scripted service uses it, to reject impossible answers.
bool Offers(PromptButtons buttons, PromptAnswer answer)
{
    using A = PromptAnswer;
    switch (buttons) {
    case PromptButtons::Ok: return answer == A::Ok;
    case PromptButtons::OkCancel: return answer == A::Ok || answer == A::Cancel;
    case PromptButtons::YesNo: return answer == A::Yes || answer == A::No;
    case PromptButtons::YesNoCancel: return answer == A::Yes || answer == A::No || answer == A::Cancel;
    case PromptButtons::RetryCancel: return answer == A::Retry || answer == A::Cancel;
    case PromptButtons::AbortRetryIgnore: return answer == A::Abort || answer == A::Retry || answer == A::Ignore;
    }
    return false;
}

QMessageBox::Icon ToQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None: return QMessageBox::NoIcon;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Any button outside PromptAnswer's set, NoButton included, gives an empty optional, and the
// caller then uses DefaultAnswer.
std::optional<PromptAnswer> FromQt(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Retry: return PromptAnswer::Retry;
    case QMessageBox::Abort: return PromptAnswer::Abort;
    case QMessageBox::Ignore: return PromptAnswer::Ignore;
    default: return std::nullopt;
    }
}

} // namespace

// Ok has no cautious alternative, so its case breaks out to the final return of Ok.
PromptAnswer DefaultAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::RetryCancel:
        return PromptAnswer::Cancel;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::AbortRetryIgnore:
        return PromptAnswer::Abort;
    case PromptButtons::Ok:
        break;
    }
    return PromptAnswer::Ok;
}

PromptService& PromptService::Current()
{
    // Built on the first call, so no Qt service exists until one is needed; Install(nullptr) makes
    // Current fall back to it.
    static QtPromptService qt;
    return g_installed ? *g_installed : qt;
}

void PromptService::Install(PromptService* service) { g_installed = service; }

PromptAnswer ShowMessage(const QString& text, const QString& caption, PromptIcon icon, PromptButtons buttons)
{
    return PromptService::Current().Message(text, caption, icon, buttons);
}

std::optional<QString> AskInput(const InputRequest& request)
{
    return PromptService::Current().Input(request);
}

PromptAnswer QtPromptService::Message(const QString& text, const QString& caption,
                                      PromptIcon icon, PromptButtons buttons)
{
    QMessageBox box(ToQt(icon), caption, text, ToQt(buttons), QApplication::activeWindow());
    // Messages often quote document text; it must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // A box closed without a mapped button gives DefaultAnswer; with YesNoCancel that is Cancel.
    const std::optional<PromptAnswer> answer = FromQt(box.standardButton(box.clickedButton()));
    return answer ? *answer : DefaultAnswer(buttons);
}

std::optional<QString> QtPromptService::Input(const InputRequest& request)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.caption);
    auto* layout = new QVBoxLayout(&dialog);   // owned by the dialog, as are the widgets below
    auto* label = new QLabel(request.label, &dialog);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(request.initial, &dialog);
    if (request.password)
        edit->setEchoMode(QLineEdit::Password);
    // Zero or a negative value leaves the field at Qt's own length limit.
    if (request.maxLength > 0)
        edit->setMaxLength(request.maxLength);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // Starts with the initial text selected, so the first keystroke replaces it.
    edit->selectAll();
    // Cancel or closing the dialog gives an empty optional, which callers can tell apart from an
    // accepted empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

// The current service is saved before Install replaces it, so the destructor can restore exactly
// that one.
ScriptedPromptService::ScriptedPromptService() : previous_(g_installed) { Install(this); }

ScriptedPromptService::~ScriptedPromptService() { Install(previous_); }

void ScriptedPromptService::QueueAnswer(PromptAnswer answer) { answers_.push_back(answer); }

void ScriptedPromptService::QueueInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }

PromptAnswer ScriptedPromptService::Message(const QString& text, const QString& caption,
                                            PromptIcon icon, PromptButtons buttons)
{
    // The record is pushed before any answer is checked, so a call that throws still appears in
    // records().
    records_.push_back(Record{text, caption, icon, buttons, false, {}});
    if (answers_.empty())
        return DefaultAnswer(buttons);
    const PromptAnswer answer = answers_.front();
    answers_.pop_front();
    // A script that answers with a button the box does not have would send
    // the code under test down a path no user can reach.
    if (!Offers(buttons, answer))
        throw std::logic_error("scripted answer is not one of the message box's buttons");
    return answer;
}

std::optional<QString> ScriptedPromptService::Input(const InputRequest& request)
{
    // Input records fix the buttons at OkCancel and set isInput, so tests can tell them from
    // messages.
    records_.push_back(Record{request.label, request.caption, PromptIcon::None, PromptButtons::OkCancel, true, request});
    // With an empty queue the user is taken to have cancelled, matching a Qt dialog closed without
    // OK.
    if (inputs_.empty())
        return std::nullopt;
    std::optional<QString> text = std::move(inputs_.front());
    inputs_.pop_front();
    // The real entry field takes no more than maxLength characters.
    if (text && request.maxLength > 0 && text->size() > request.maxLength)
        text->truncate(request.maxLength);
    return text;
}

} // namespace lanmo
