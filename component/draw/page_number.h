#pragma once
// Page numbers: the frame each page makes for itself from the work form's
// numbering settings (nine positions, the formats of the page-number
// dialog, with or without the total), and the texts of the dialog's lists.

#include "component/draw/text_frame.h"
#include "component/model/work_form.h"

#include <QStringList>

#include <memory>

namespace lanmo {

constexpr int kPageNumberPositionCount = 9;
constexpr int kPageNumberFormatCount = 7;   // 0: no number

// Where the frame of a page number lies and how its text is aligned
// (0 left, 1 centre, 2 right). Position 8 puts odd numbers at the right and
// even numbers at the left. Nothing for a position outside 0-8.
struct PageNumberPlace {
    Rect rect;
    int alignment = 1;
};
std::optional<PageNumberPlace> PageNumberRect(const CWorkForm& workForm, int number, int position);

// The text of a number in a format; `total` is empty unless the total is
// shown. Empty for format 0.
GbkString PageNumberText(int format, int number, const GbkString& total);

// The page-number frame of one page: a text box without border holding the
// number, laid out. Null for format 0 and for a position outside 0-8.
std::unique_ptr<CTextFrame> MakePageNumber(ObjectView& view, const CWorkForm& workForm, int number, int format,
                                           int position, const GbkString& total);
// The frame of page `pageIndex` from the work form's settings (NumberPages).
std::unique_ptr<CTextFrame> MakePageNumberForPage(ObjectView& view, const CWorkForm& workForm, int pageIndex);

// The page-number dialog "页号": its lists and values. Opens with the work
// form's values; OK stores them (the caller then numbers the pages and
// redraws).
struct PageNumberDialogData {
    static constexpr int kMinFirstNumber = 0;
    static constexpr int kMaxFirstNumber = 9999;
    static constexpr int kSpinMin = 1;   // the spin control's range starts at 1
    int format = 0;
    int position = 5;
    int firstNumber = 1;
    bool numberFirstPage = true;   // "&N.首页显示页号"
    bool showTotal = false;        // "&T.显示总页数"

    static QStringList FormatItems();
    static QStringList PositionItems();
    static PageNumberDialogData From(const CWorkForm& workForm);
    // Empty when the values can be stored, else what is wrong.
    QString Check() const;
    // False, storing nothing, when Check fails.
    bool ApplyTo(CWorkForm& workForm) const;
};

} // namespace lanmo
