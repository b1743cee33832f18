/*
 * Checks the prompt layer, where ShowMessage and AskInput go to whichever PromptService is
 * current. A ScriptedPromptService becomes current while it lives, hands back queued answers and
 * inputs, and records each prompt. When no scripted service is active, the current service is a
 * QtPromptService that shows real Qt dialogs. Those tests drive the dialogs with WhenModal, which
 * polls on a timer for the modal widget while the blocking Message or Input call runs its own
 * event loop. Scripted services nest: each restores the service that was current before it.
 */
#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace lanmo {
namespace {

using A = PromptAnswer;
using B = PromptButtons;

// With nothing queued, the answer is the most cautious button offered: Ok for Ok alone, Cancel
// where offered, No for Yes/No, and Abort for Abort/Retry/Ignore. Each call is still recorded, and
// AskInput gives no text.
TEST(ScriptedPrompt, UnscriptedQuestionsGetTheCautiousAnswer)
{
    struct Case { B buttons; A expected; };
    const Case cases[] = {
        {B::Ok, A::Ok}, {B::OkCancel, A::Cancel}, {B::YesNo, A::No},
        {B::YesNoCancel, A::Cancel}, {B::RetryCancel, A::Cancel}, {B::AbortRetryIgnore, A::Abort},
    };
    ScriptedPromptService prompts;
    for (const Case& c : cases)
        EXPECT_EQ(ShowMessage(QStringLiteral("q"), QStringLiteral("c"), PromptIcon::Question, c.buttons), c.expected);
    EXPECT_EQ(prompts.records().size(), std::size(cases));
    EXPECT_FALSE(AskInput(InputRequest{}).has_value());
}

// Answers and inputs come from separate queues, first in, first out. The third message has only an
// Ok button, so it gets Ok with the answer queue already empty. ShowMessage without a buttons
// argument records Ok as its buttons. Input prompts are recorded with isInput set and the request
// kept in input.
TEST(ScriptedPrompt, AnswersInOrderAndRecordsEveryPrompt)
{
    ScriptedPromptService prompts;
    prompts.QueueAnswer(A::Yes);
    prompts.QueueAnswer(A::Cancel);
    prompts.QueueInput(QStringLiteral("abc"));
    prompts.QueueInput(std::nullopt);

    EXPECT_EQ(ShowMessage(QStringLiteral("文件已被修改，是否保存？"), QStringLiteral("岚墨编辑器"),
                          PromptIcon::Information, B::YesNoCancel), A::Yes);
    EXPECT_EQ(ShowMessage(QStringLiteral("b"), QString(), PromptIcon::Question, B::OkCancel), A::Cancel);
    EXPECT_EQ(ShowMessage(QStringLiteral("c"), QStringLiteral("错误"), PromptIcon::Error), A::Ok);
    InputRequest request{QStringLiteral("文件密码"), QStringLiteral("&P.请输入密码:"), QString(), true, 0};
    EXPECT_EQ(AskInput(request), QStringLiteral("abc"));
    EXPECT_EQ(AskInput(request), std::nullopt);

    const auto& r = prompts.records();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].text, QStringLiteral("文件已被修改，是否保存？"));
    EXPECT_EQ(r[0].caption, QStringLiteral("岚墨编辑器"));
    EXPECT_EQ(r[0].icon, PromptIcon::Information);
    EXPECT_EQ(r[0].buttons, B::YesNoCancel);
    EXPECT_FALSE(r[0].isInput);
    EXPECT_EQ(r[2].icon, PromptIcon::Error);
    EXPECT_EQ(r[2].buttons, B::Ok);
    EXPECT_TRUE(r[3].isInput);
    EXPECT_EQ(r[3].caption, QStringLiteral("文件密码"));
    EXPECT_EQ(r[3].text, QStringLiteral("&P.请输入密码:"));
    EXPECT_TRUE(r[3].input.password);
    prompts.clear();
    EXPECT_TRUE(prompts.records().empty());
}

TEST(ScriptedPrompt, RejectsAnswersTheBoxDoesNotOfferAndCutsLongInput)
{
    ScriptedPromptService prompts;
    prompts.QueueAnswer(A::Yes);
    // A queued answer that the box does not offer, here Yes for Ok/Cancel, throws std::logic_error
    // instead of being returned.
    EXPECT_THROW(ShowMessage(QStringLiteral("x"), QString(), PromptIcon::Question, B::OkCancel), std::logic_error);

    prompts.QueueInput(QStringLiteral("一二三四五"));
    InputRequest request;
    // maxLength cuts the queued text to 3 characters: five characters in, three out.
    request.maxLength = 3;
    EXPECT_EQ(AskInput(request), QStringLiteral("一二三"));
}

TEST(ScriptedPrompt, NestedServicesRestoreTheOneBefore)
{
    // With no scripted service alive, the current service is a QtPromptService.
    PromptService* const qt = &PromptService::Current();
    EXPECT_NE(dynamic_cast<QtPromptService*>(qt), nullptr);
    {
        ScriptedPromptService outer;
        EXPECT_EQ(&PromptService::Current(), &outer);
        {
            ScriptedPromptService inner;
            EXPECT_EQ(&PromptService::Current(), &inner);
            // Only the innermost service sees the prompt, so outer's records stay empty.
            ShowMessage(QStringLiteral("to inner"), QString());
            EXPECT_EQ(inner.records().size(), 1u);
        }
        EXPECT_EQ(&PromptService::Current(), &outer);
        EXPECT_TRUE(outer.records().empty());
    }
    EXPECT_EQ(&PromptService::Current(), qt);
}

// Runs `act` on the modal dialog as soon as it shows.
void WhenModal(std::function<void(QWidget*)> act, int tries = 300)
{
    // Tries again every 10 ms, up to 300 times, about 3 seconds. Each try schedules a new single
    // shot and moves act along. The shot fires inside the dialog's modal event loop, because
    // Message and Input block until the dialog closes.
    QTimer::singleShot(10, [act = std::move(act), tries]() mutable {
        if (QWidget* w = QApplication::activeModalWidget())
            act(w);
        else if (tries > 0)
            WhenModal(std::move(act), tries - 1);
        else
            ADD_FAILURE() << "no dialog appeared";
    });
}

// Clicking a button returns the matching answer. The clicked flag shows that the callback ran, so
// a pass cannot come from a dialog that closed some other way.
TEST(QtPrompt, ReturnsTheButtonClicked)
{
    struct Case { B buttons; QMessageBox::StandardButton click; A expected; };
    const Case cases[] = {
        {B::Ok, QMessageBox::Ok, A::Ok},
        {B::OkCancel, QMessageBox::Ok, A::Ok},
        {B::OkCancel, QMessageBox::Cancel, A::Cancel},
        {B::YesNo, QMessageBox::Yes, A::Yes},
        {B::YesNoCancel, QMessageBox::No, A::No},
        {B::RetryCancel, QMessageBox::Retry, A::Retry},
        {B::AbortRetryIgnore, QMessageBox::Ignore, A::Ignore},
    };
    QtPromptService qt;
    for (const Case& c : cases) {
        bool clicked = false;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->button(c.click), nullptr);
            box->button(c.click)->click();
            clicked = true;
        });
        EXPECT_EQ(qt.Message(QStringLiteral("q"), QStringLiteral("c"), PromptIcon::Question, c.buttons), c.expected);
        EXPECT_TRUE(clicked);
    }
}

// Escape gives the same cautious answers as the scripted service. The text contains markup but
// must be shown as plain text and unchanged. PromptIcon::Error maps to QMessageBox::Critical.
TEST(QtPrompt, EscapeGivesTheCautiousAnswerAndTextIsShownAsIs)
{
    struct Case { B buttons; PromptIcon icon; QMessageBox::Icon qtIcon; A expected; };
    const Case cases[] = {
        {B::Ok, PromptIcon::None, QMessageBox::NoIcon, A::Ok},
        {B::OkCancel, PromptIcon::Information, QMessageBox::Information, A::Cancel},
        {B::YesNo, PromptIcon::Question, QMessageBox::Question, A::No},
        {B::YesNoCancel, PromptIcon::Warning, QMessageBox::Warning, A::Cancel},
        {B::RetryCancel, PromptIcon::Error, QMessageBox::Critical, A::Cancel},
        {B::AbortRetryIgnore, PromptIcon::Error, QMessageBox::Critical, A::Abort},
    };
    const QString text = QStringLiteral("找不到字符串\"<b>x</b>\"!");
    QtPromptService qt;
    for (const Case& c : cases) {
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("岚墨编辑器"));
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), c.qtIcon);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        });
        EXPECT_EQ(qt.Message(text, QStringLiteral("岚墨编辑器"), c.icon, c.buttons), c.expected);
    }
}

// The dialog uses the caption as its title, fills in the initial text and hides input in password
// mode. An entry longer than maxLength 4 comes back cut to four characters. Cancel gives no value
// even after typing. With maxLength 0 the whole entry comes back, and the label is shown exactly
// as given.
TEST(QtPrompt, InputDialogReturnsTheEntryOrNothing)
{
    QtPromptService qt;
    InputRequest request{QStringLiteral("工作表密码"), QStringLiteral("&P.请输入密码:"), QStringLiteral("old"), true, 4};

    WhenModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), request.caption);
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("old"));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText(QStringLiteral("secret"));   // longer than allowed
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(qt.Input(request), QStringLiteral("secr"));

    WhenModal([&](QWidget* w) {
        w->findChild<QLineEdit*>()->setText(QStringLiteral("typed"));
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(qt.Input(request), std::nullopt);

    request.password = false;
    request.maxLength = 0;
    WhenModal([&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLineEdit*>()->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(w->findChild<QLabel*>()->text(), request.label);
        w->findChild<QLineEdit*>()->setText(QStringLiteral("新类型"));
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(qt.Input(request), QStringLiteral("新类型"));
}

} // namespace
} // namespace lanmo
