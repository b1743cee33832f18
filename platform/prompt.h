#pragma once
// The one prompt service: every message box, question and small input dialog
// of the system goes through it. The Qt implementation shows real dialogs;
// tests install a ScriptedPromptService that records what was asked and
// answers from a script. No code calls QMessageBox or QInputDialog directly.

#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace lanmo {

enum class PromptIcon { None, Information, Question, Warning, Error };
// The button sets of the platform's message box.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The cautious answer of a box closed without a choice: Cancel where there
// is one, No for Yes/No, Abort for Abort/Retry/Ignore, else Ok.
PromptAnswer DefaultAnswer(PromptButtons buttons);

// A small input dialog: a caption, a label and one line of text.
struct InputRequest {
    QString caption;
    QString label;
    QString initial;
    bool password = false;   // entry masked
    int maxLength = 0;       // 0: no limit
};

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual PromptAnswer Message(const QString& text, const QString& caption,
                                 PromptIcon icon, PromptButtons buttons) = 0;
    // Empty optional when the user cancelled.
    virtual std::optional<QString> Input(const InputRequest& request) = 0;

    // The service in force; the Qt one unless a test installed another.
    static PromptService& Current();
    // Installs a service (not owned); nullptr restores the Qt one.
    static void Install(PromptService* service);
};

// Convenience wrappers over PromptService::Current().
PromptAnswer ShowMessage(const QString& text, const QString& caption,
                         PromptIcon icon = PromptIcon::Information,
                         PromptButtons buttons = PromptButtons::Ok);
std::optional<QString> AskInput(const InputRequest& request);

// Shows real dialogs (QMessageBox, QInputDialog).
class QtPromptService : public PromptService {
public:
    PromptAnswer Message(const QString& text, const QString& caption,
                         PromptIcon icon, PromptButtons buttons) override;
    std::optional<QString> Input(const InputRequest& request) override;
};

// For tests: records every prompt and answers from queued answers. A prompt
// with no queued answer gets the default (Cancel for questions with Cancel,
// No for Yes/No, Abort for Abort/Retry/Ignore, Ok otherwise; cancel for
// input), the same answer the Qt service gives when a box is closed without
// a button. A queued answer that is not one of the box's buttons throws
// std::logic_error (a fault in the test's script); a queued input longer
// than the request's maxLength is cut to it, as the entry field would.
// Installs itself for its lifetime and restores the previous service when
// destroyed. Input records carry the label in `text`, the caption in
// `caption` and the whole request in `input`.
class ScriptedPromptService : public PromptService {
public:
    struct Record {
        QString text;
        QString caption;
        PromptIcon icon = PromptIcon::None;
        PromptButtons buttons = PromptButtons::Ok;
        bool isInput = false;
        InputRequest input;
    };

    ScriptedPromptService();
    ~ScriptedPromptService() override;

    void QueueAnswer(PromptAnswer answer);
    void QueueInput(std::optional<QString> text);

    PromptAnswer Message(const QString& text, const QString& caption,
                         PromptIcon icon, PromptButtons buttons) override;
    std::optional<QString> Input(const InputRequest& request) override;

    const std::vector<Record>& records() const { return records_; }
    void clear() { records_.clear(); }

private:
    PromptService* previous_ = nullptr;
    std::deque<PromptAnswer> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::vector<Record> records_;
};

} // namespace lanmo
