/*
 * Builds the date and time forms for the current moment as GBK strings, lets the user pick one in
 * a dialog, and types the pick into a page view one character at a time. A runner stored in a
 * function-local static can replace the dialog; while it is empty, the real Qt dialog runs only
 * when the current prompt service is the Qt one. FillDateTimeData starts with the first form
 * chosen. InsertDateTime ties these steps together and refuses views without a work form or with
 * any protection.
 */
#include "component/view/date_time_dialog.h"

#include "component/table/number_text.h"
#include "component/view/table_view.h"
#include "platform/prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace lanmo {
namespace {

DateTimeDialogRunner& Runner()
{
    // Created on first use; SetDateTimeDialogRunner overwrites it, and an empty runner falls back
    // to the built-in path.
    static DateTimeDialogRunner runner;
    return runner;
}

std::string Number(int n) { return std::to_string(n); }
std::string Text(const char* utf8) { return Gbk(utf8).bytes(); }

// "星期日" .. "星期六".
std::string Weekday(const QDate& date)
{
    static const char* const kNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    // Qt numbers Monday 1 through Sunday 7, so modulo 7 turns Sunday into 0, the first name, and
    // leaves the other days in order.
    return Text(kNames[date.dayOfWeek() % 7]);
}

// The Chinese forms: the year digit by digit, then the month, the day and
// the weekday as far as `parts` says (2, 3 or 4).
std::string ChineseDate(const QDate& date, bool common, int parts)
{
    const ChineseNumberMode mode = common ? ChineseNumberMode::Common : ChineseNumberMode::Capital;
    // The year goes through ChineseDigits, one digit at a time; the month and day go through
    // ChineseNumber in the chosen mode.
    std::string s = ChineseDigits(Number(date.year()), common).bytes() + Text("年");
    s += ChineseNumber(Number(date.month()), mode).bytes() + Text("月");
    // With parts 2 the form stops after the month, 3 adds the day, and 4 also adds the weekday.
    if (parts >= 3)
        s += ChineseNumber(Number(date.day()), mode).bytes() + Text("日");
    if (parts >= 4)
        s += Weekday(date);
    return s;
}

bool RunQtDialog(DateTimeData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("日期和时间"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("&A.有效格式:"), &dialog);
    auto* list = new QListWidget(&dialog);
    label->setBuddy(list);
    for (const GbkString& form : data.forms)
        list->addItem(form.ToQString());
    // Preselects the row in data.chosen.
    list->setCurrentRow(data.chosen);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double-click chooses like OK.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // On cancel or with no current row, data.chosen is left as it was and false is returned.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return false;
    data.chosen = list->currentRow();
    return true;
}

} // namespace

std::vector<GbkString> DateTimeForms(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    const std::string y = Number(d.year()), m = Number(d.month()), day = Number(d.day());
    const std::string nian = Text("年"), yue = Text("月"), ri = Text("日");
    const std::string yearMonthDay = y + nian + m + yue + day + ri;
    // Numbers are not zero-padded, so month 3 and day 7 end the first form in "/3/7".
    std::vector<std::string> forms = {
        y + "/" + m + "/" + day,
        y + "-" + m + "-" + day,
        y + "." + m + "." + day,
        y + nian + m + yue,
        yearMonthDay,
        yearMonthDay + Weekday(d),
        Number(t.hour()) + Text("时") + Number(t.minute()) + Text("分") + Number(t.second()) + Text("秒"),
        Number(t.hour()) + Text("时") + Number(t.minute()) + Text("分"),
    };
    // Common forms come first and capital forms second, each for parts 2, 3 and 4; the six are
    // added after the eight above, giving fourteen forms.
    for (bool common : {true, false})
        for (int parts = 2; parts <= 4; ++parts)
            forms.push_back(ChineseDate(d, common, parts));
    std::vector<GbkString> out;
    for (std::string& f : forms)
        out.emplace_back(std::move(f));
    return out;
}

// 0 preselects the first form.
DateTimeData FillDateTimeData(const QDateTime& moment) { return {DateTimeForms(moment), 0}; }

bool RunDateTimeDialog(DateTimeData& data)
{
    if (Runner())
        return Runner()(data);
    // The real dialog only where the prompt service shows real boxes: under
    // a scripted one nobody could answer it, and it counts as cancelled.
    return dynamic_cast<QtPromptService*>(&PromptService::Current()) && RunQtDialog(data);
}

void SetDateTimeDialogRunner(DateTimeDialogRunner runner) { Runner() = std::move(runner); }

bool InsertDateTime(CTableView& view)
{
    if (!view.WorkForm() || view.Protection() != DocProtection::None)
        return false;
    DateTimeData data = FillDateTimeData(QDateTime::currentDateTime());
    // The index is checked again because a replaced runner may set any value.
    if (!RunDateTimeDialog(data) || data.chosen < 0 || data.chosen >= static_cast<int>(data.forms.size()))
        return false;
    // Each character arrives as typed input.
    const std::string& text = data.forms[static_cast<std::size_t>(data.chosen)].bytes();
    for (std::size_t i = 0; i < text.size();) {
        // A lead byte followed by another byte makes one two-byte character; a lead byte in the
        // last position is sent alone.
        const std::size_t n = IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        view.TypeText(GbkString(text.substr(i, n)));
        i += n;
    }
    return true;
}

} // namespace lanmo
