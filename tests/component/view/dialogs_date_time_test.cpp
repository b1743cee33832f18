// The date and time dialog: the fourteen forms of a known moment, and the
// command that types the chosen one at the caret (the dialog answered by a
// test runner).
#include "tests/component/view/table_view_fixture.h"

#include "component/view/date_time_dialog.h"
#include "component/view/view_commands.h"

namespace lanmo::test {
namespace {

// Checks the forms of one fixed moment in their exact order; hour 13 with minute 5 and second 9
// shows a 24-hour clock and no leading zeros, giving "13时5分9秒".
TEST(DateTimeFormsTest, TheFourteenFormsOfAFriday)
{
    const QDateTime moment(QDate(2024, 1, 5), QTime(13, 5, 9));
    const QStringList expected = {
        QStringLiteral("2024/1/5"),
        QStringLiteral("2024-1-5"),
        QStringLiteral("2024.1.5"),
        QStringLiteral("2024年1月"),
        QStringLiteral("2024年1月5日"),
        QStringLiteral("2024年1月5日星期五"),
        QStringLiteral("13时5分9秒"),
        QStringLiteral("13时5分"),
        QStringLiteral("二○二四年一月"),
        QStringLiteral("二○二四年一月五日"),
        QStringLiteral("二○二四年一月五日星期五"),
        QStringLiteral("贰零贰肆年壹月"),
        QStringLiteral("贰零贰肆年壹月伍日"),
        QStringLiteral("贰零贰肆年壹月伍日星期五"),
    };
    QStringList forms;
    for (const GbkString& form : DateTimeForms(moment))
        forms << form.ToQString();
    EXPECT_EQ(forms, expected);
    // Sunday is the first weekday name, and the first form is selected.
    const DateTimeData sunday = FillDateTimeData(QDateTime(QDate(2024, 1, 7), QTime(0, 0, 0)));
    EXPECT_EQ(sunday.chosen, 0);
    EXPECT_TRUE(sunday.forms[5].ToQString().endsWith(QStringLiteral("星期日")));
    EXPECT_EQ(sunday.forms[6].ToQString(), QStringLiteral("0时0分0秒"));
}

// The runner is reset after each test so a lambda capturing a finished test's locals is never
// called later.
class DateTimeCommandTest : public TableViewTest {
protected:
    void TearDown() override
    {
        SetDateTimeDialogRunner(nullptr);
        TableViewTest::TearDown();
    }
};

TEST_F(DateTimeCommandTest, TheChosenFormIsTypedAtTheCaretAndCancelTypesNothing)
{
    CTableView& view = MakeView();
    Type(QStringLiteral("ab"));
    struct Case {
        int choose;     // -1: Cancel
        bool typed;
    };
    // Each case appends to the same box: the form at index 6, then a cancel, then the last form,
    // index 13.
    for (const Case c : {Case{6, true}, Case{-1, false}, Case{13, true}}) {
        QString chosen;
        // On cancel `chosen` stays empty, so the expected text is just `before`.
        int asked = 0;
        SetDateTimeDialogRunner([&](DateTimeData& data) {
            ++asked;
            EXPECT_EQ(data.forms.size(), 14u);
            EXPECT_EQ(data.chosen, 0);
            if (c.choose < 0)
                return false;
            data.chosen = c.choose;
            chosen = data.forms[static_cast<std::size_t>(c.choose)].ToQString();
            return true;
        });
        const QString before = FirstBodyBox()->GetText().ToQString();
        // The command reports success even when the dialog is cancelled; only the text shows the
        // difference.
        EXPECT_TRUE(view.RunCommand(kDateTimeCommand));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(FirstBodyBox()->GetText().ToQString(), before + chosen) << c.choose;
    }
    // A protected document is not asked.
    session_.Data().m_protectType = 2;
    int asked = 0;
    // The comma expression counts the call and answers true, so any call to the runner would show
    // in `asked`.
    SetDateTimeDialogRunner([&](DateTimeData&) { return ++asked, true; });
    EXPECT_FALSE(ViewCommandEnabled(view, kDateTimeCommand));
    EXPECT_FALSE(InsertDateTime(view));
    EXPECT_EQ(asked, 0);
}

} // namespace
} // namespace lanmo::test
