/*
 * Supplies the default clock and message sink of FormulaServices: the machine's local date read
 * through Qt, and a message box with the component's caption.
 */
#include "component/table/formula_cells.h"

#include "component/model/protection.h"

#include <QDate>

namespace lanmo {

FormulaDate LocalToday()
{
    const QDate today = QDate::currentDate();
    return FormulaDate{today.year(), today.month(), today.day()};
}

void ShowFormulaMessage(const GbkString& text, PromptIcon icon)
{
    ShowMessage(text.ToQString(), ComponentCaption(), icon);
}

} // namespace lanmo
