#pragma once
// The date and time dialog "日期和时间" (command 179): the current local
// date and time in fourteen forms under "&A.有效格式:", the first one
// selected; the chosen form is typed in at the caret, character by
// character, so it lands wherever typing would land. The data struct is
// filled and read back without the dialog, and the dialog itself can be
// replaced (tests answer it from a script).

#include "platform/gbk.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace lanmo {

class CTableView;

inline constexpr int kDateTimeCommand = 179;

struct DateTimeData {
    std::vector<GbkString> forms;
    int chosen = 0;   // the selected form, from 0
};

// The fourteen forms of a moment: y/m/d, y-m-d, y.m.d, y年m月, y年m月d日, the
// same with the weekday, H时M分S秒, H时M分, then the year digit by digit and
// the month (and day, and weekday) in common Chinese numerals, and the same
// three in capital numerals.
std::vector<GbkString> DateTimeForms(const QDateTime& moment);
DateTimeData FillDateTimeData(const QDateTime& moment);

// Shows the dialog; false on Cancel. Replaceable: a null runner restores
// the real dialog, which is shown only while the prompt service in force
// shows real boxes (else the dialog counts as cancelled).
using DateTimeDialogRunner = std::function<bool(DateTimeData&)>;
bool RunDateTimeDialog(DateTimeData& data);
void SetDateTimeDialogRunner(DateTimeDialogRunner runner);

// Command 179: nothing while the document is protected; else the dialog on
// the current time, and the chosen form typed at the caret. False when
// nothing was typed.
bool InsertDateTime(CTableView& view);

} // namespace lanmo
