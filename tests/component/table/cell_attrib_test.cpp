// Cell value formats: their records, what they show, editing a formatted
// cell, the format commands and the "数字" page.
#include "table_fixture.h"

#include "component/table/cell_attrib.h"
#include "component/table/table_dialogs.h"
#include "component/text/char_attributes.h"

#include <gtest/gtest.h>

#include <functional>

namespace lanmo::test {
namespace {

// Writes a little-endian 16-bit value, low byte first, so Word(2000) is the bytes D0 07.
QByteArray Word(uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}
// Writes two words, low half first, giving a little-endian 32-bit value. Negatives go through
// uint32_t, so Int(-1) is four FF bytes.
QByteArray Int(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    return Word(uint16_t(u & 0xFFFF)) + Word(uint16_t(u >> 16));
}
// Builds the expected class record for a class seen for the first time: the word 0xFFFF, the word
// 2000, the name length as a word and the name without a terminator.
QByteArray NewClass(const char* name)
{
    return Word(0xFFFF) + Word(2000) + Word(uint16_t(std::strlen(name))) + QByteArray(name);
}
// Writes one length byte followed by the text bytes, so the text must be at most 255 bytes long.
QByteArray Counted(const char* latin)
{
    return QByteArray(1, char(std::strlen(latin))) + QByteArray(latin);
}

// Writes the format as an object record through a store-mode archive and flushes the archive
// before returning the bytes.
QByteArray StoreFormat(const CCell_Attrib& format)
{
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteObject(&format);
    ar.Flush();
    return bytes;
}

// Reads one object from the bytes and hands back ownership of it as a CCell_Attrib.
std::unique_ptr<CCell_Attrib> LoadFormat(const QByteArray& bytes)
{
    CArchive ar(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return ar.ReadOwned<CCell_Attrib>();
}

// Arguments go straight to T's constructor. The result is held as the base type, so cases of
// different classes can share one field.
template <class T, class... A> std::unique_ptr<CCell_Attrib> Make(A... args)
{
    return std::make_unique<T>(args...);
}

// Works like Make, but marks the format as having formatted a value and stores raw as its typed
// text, which is the state a cell leaves it in.
template <class T, class... A> std::unique_ptr<CCell_Attrib> Formatted(const char* raw, A... args)
{
    auto f = std::make_unique<T>(args...);
    f->m_formatted = 1;
    f->m_rawText = GbkString(std::string(raw));
    return f;
}

// Each test gets a new 2 by 2 grid, and cell is its top-left cell.
class CellAttrib : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTables();
        table = CTableFrame::MakeGrid(2, 2, 400, 80);
        cell = table->CellAt(0, 0);
    }
    // The cell holding `text` and `format`, formatted as on leaving editing.
    void Type(const GbkString& text, std::unique_ptr<CCell_Attrib> format)
    {
        // Dropping any earlier format first means SetText stores the text as plain text, and only
        // the new format acts on it once SetValueFormat runs.
        cell->ReplaceValueFormat(nullptr);
        cell->SetText(view, text);
        cell->SetValueFormat(view, std::move(format));
    }
    TableTestView view;
    std::unique_ptr<CTableFrame> table;
    CTableCell* cell = nullptr;
};

TEST_F(CellAttrib, RecordsAreWrittenByTheirSchemaAndReadBack)
{
    struct Case {
        const char* name;
        std::unique_ptr<CCell_Attrib> format;
        QByteArray body;   // after the class record
    };
    // After the class record, each body starts with a word that differs per class, then the
    // formatted flag as an int; the raw text follows only when the flag is 1. The Amount cases
    // store the bool as an int, the places as an int and the negative style as a word. The percent
    // format writes nothing after its raw text.
    Case cases[] = {
        {"CCell_Attrib", Make<CCell_Attrib>(), Word(100) + Int(0)},
        {"CAttrib_Text", Formatted<CAttrib_Text>("12"), Word(106) + Int(1) + Counted("12")},
        {"CAttrib_Amount", Formatted<CAttrib_Amount>("1234.5", true, 2, 3),
         Word(101) + Int(1) + Counted("1234.5") + Int(1) + Int(2) + Word(3)},
        {"CAttrib_Amount", Make<CAttrib_Amount>(false, -1, 6), Word(101) + Int(0) + Int(0) + Int(-1) + Word(6)},
        {"CAttrib_Money", Formatted<CAttrib_Money>("-5", 3, 0, 2),
         Word(102) + Int(1) + Counted("-5") + Word(3) + Int(0) + Word(2)},
        {"CAttrib_Accountant", Make<CAttrib_Accountant>(5, 4), Word(103) + Int(0) + Word(5) + Int(4)},
        {"CAttrib_Percent", Formatted<CAttrib_Percent>("0.125", 3), Word(104) + Int(1) + Counted("0.125")},
        {"CAttrib_Special", Make<CAttrib_Special>(2), Word(105) + Int(0) + Word(2)},
    };
    for (Case& c : cases) {
        const QByteArray bytes = StoreFormat(*c.format);
        // Comparing hex strings makes a mismatch readable in the failure output.
        EXPECT_EQ(bytes.toHex(), (NewClass(c.name) + c.body).toHex()) << c.name;
        const auto back = LoadFormat(bytes);
        ASSERT_TRUE(back) << c.name;
        EXPECT_STREQ(back->GetRuntimeClass().name, c.name);
        // Reading the bytes and writing them again must reproduce the same bytes.
        EXPECT_EQ(StoreFormat(*back), bytes) << c.name << ": read back writes the same bytes";
    }
    // The percent format keeps no places: read back it has as many as needed.
    const auto percent = LoadFormat(StoreFormat(CAttrib_Percent(3)));
    EXPECT_EQ(percent->GetDecimalPlaces(), -1);
    EXPECT_FALSE(percent->Differs(CAttrib_Percent(-1)));
    EXPECT_TRUE(percent->Differs(CAttrib_Percent(3)));
}

TEST_F(CellAttrib, CellWithAFormatIsStoredReadAndCopied)
{
    // MakeCurrencyStyle gives a CAttrib_Money, whose record appears inside the cell's bytes with
    // the flag 1 and the raw text.
    Type(Gbk("1234.5"), MakeCurrencyStyle());
    const QByteArray bytes = Store(*cell);
    ASSERT_TRUE(bytes.contains(NewClass("CAttrib_Money") + Word(102) + Int(1) + Counted("1234.5")));
    const auto back = Load<CTableCell>(bytes);
    ASSERT_TRUE(back->ValueFormat());
    // ValueText keeps the typed "1234.5", while GetText returns the shown "￥1,234.50".
    EXPECT_EQ(back->ValueText(), Gbk("1234.5"));
    EXPECT_EQ(back->GetText(), Gbk("￥1,234.50"));
    EXPECT_EQ(Store(*back), bytes);
    CTableCell copy;
    // Differs returning false means the copy's settings match, and the differing pointers show the
    // copy holds a separate object.
    copy.CopyFrom(*back);
    ASSERT_TRUE(copy.ValueFormat());
    EXPECT_NE(copy.ValueFormat(), back->ValueFormat()) << "the copy owns a format of its own";
    EXPECT_FALSE(copy.ValueFormat()->Differs(*back->ValueFormat()));
}

TEST_F(CellAttrib, FormatsShowTheValue)
{
    constexpr uint32_t kRed = 0x0000FF;
    // Builds a 1 followed by 400 zeros. The thousands style turns this into an empty text while
    // still marking it formatted.
    static const std::string huge = "1" + std::string(400, '0');
    // alignment is 2 for numbers a format rewrote, 4 for accounting with a symbol, and 0 where the
    // text stays as typed; red here comes from negative styles 1 and 3. Amount takes thousands
    // separators, places (-1 means as typed) and a negative style, where 2 adds parentheses. Money
    // takes a symbol kind (0 none, 1 ￥, 3 US＄), places and a style. Special kind 7 leaves "12" but
    // is still flagged formatted.
    struct Case {
        const char* what;
        const char* typed;
        std::function<std::unique_ptr<CCell_Attrib>()> format;
        const char* shown;
        bool formatted;
        int alignment;
        uint32_t colour;
    } cases[] = {
        {"amount", "1234567.891", [] { return Make<CAttrib_Amount>(true, 2, 0); }, "1,234,567.89", true, 2, 0},
        {"amount, parentheses", "-5", [] { return Make<CAttrib_Amount>(true, 2, 2); }, "(-5.00)", true, 2, 0},
        {"amount, red", "-5", [] { return Make<CAttrib_Amount>(false, 1, 1); }, "-5.0", true, 2, kRed},
        {"amount, red parentheses", "-1234", [] { return Make<CAttrib_Amount>(true, 0, 3); }, "(-1,234)", true, 2, kRed},
        {"amount as typed", "1234.50", [] { return Make<CAttrib_Amount>(true, -1, 0); }, "1,234.50", true, 2, 0},
        {"money", "1234.5", [] { return MakeCurrencyStyle(); }, "￥1,234.50", true, 2, 0},
        {"money, negative", "-1234.5", [] { return MakeCurrencyStyle(); }, "￥-1,234.50", true, 2, 0},
        {"money, parentheses", "-1234.5", [] { return Make<CAttrib_Money>(1, 2, 2); }, "(￥-1,234.50)", true, 2, 0},
        {"US dollars", "1234.5", [] { return Make<CAttrib_Money>(3, 0, 0); }, "US＄1,235", true, 2, 0},
        {"money without symbol", "1234.5", [] { return Make<CAttrib_Money>(0, 2, 0); }, "1234.5", false, 0, 0},
        {"accounting", "1234.5", [] { return Make<CAttrib_Accountant>(1, 2); }, "￥1,234.50", true, 4, 0},
        {"accounting, no symbol", "1234.5", [] { return Make<CAttrib_Accountant>(0, 2); }, "1,234.50", true, 2, 0},
        {"accounting, bad symbol", "1234.5", [] { return Make<CAttrib_Accountant>(6, 2); }, "1234.5", false, 0, 0},
        {"percent", "0.125", [] { return MakePercentStyle(); }, "12.5%", true, 2, 0},
        {"percent, 0 places", "0.125", [] { return Make<CAttrib_Percent>(0); }, "13%", true, 2, 0},
        {"capitals", "1002", [] { return Make<CAttrib_Special>(0); }, "壹仟零贰", true, 0, 0},
        {"common numerals", "10", [] { return Make<CAttrib_Special>(1); }, "一十", true, 0, 0},
        {"money in capitals", "-12.3", [] { return Make<CAttrib_Special>(2); }, "负壹拾贰元叁角整", true, 0, 0},
        {"zero in capitals", "0", [] { return Make<CAttrib_Special>(2); }, "零元整", true, 0, 0},
        {"half a yuan", "0.5", [] { return Make<CAttrib_Special>(2); }, "伍角整", true, 0, 0},
        {"unknown special kind", "12", [] { return Make<CAttrib_Special>(7); }, "12", true, 0, 0},
        {"text", "12", [] { return Make<CAttrib_Text>(); }, "12", false, 0, 0},
        {"not a number", "12a", [] { return MakeThousandsStyle(); }, "12a", false, 0, 0},
        {"rounds to zero", "-0.001", [] { return Make<CAttrib_Amount>(false, 2, 0); }, "0.00", true, 2, 0},
        {"too large for a number", huge.c_str(), [] { return MakeThousandsStyle(); }, "", true, 0, 0},
    };
    for (const Case& c : cases) {
        // Text, colour and alignment are reset each round, so nothing from the previous case
        // carries over.
        cell->SetText(view, Gbk(""));
        cell->SetTextColor(view, 0);
        cell->SetAttribute(view, kAttrAlignment, 0);
        Type(Gbk(c.typed), c.format());
        EXPECT_EQ(cell->GetText(), Gbk(c.shown)) << c.what;
        // The flag is 0 where no symbol, a bad symbol, a text format or a non-number leaves the
        // typed text shown.
        EXPECT_EQ(cell->ValueFormat()->m_formatted, c.formatted ? 1 : 0) << c.what;
        EXPECT_EQ(cell->GetAlignment(), c.alignment) << c.what;
        EXPECT_EQ(cell->GetTextColor(), c.colour) << c.what;
        // The raw text is checked only in the formatted cases.
        if (c.formatted) {
            EXPECT_EQ(cell->ValueText(), Gbk(c.typed)) << c.what << ": the typed text is kept";
        }
    }
}

TEST_F(CellAttrib, PositiveValueTurnsRedTextBlackAndStyleSixLeavesColours)
{
    // Applies Amount with negative style 1 to a positive value, so the red set just before is
    // reset to black.
    cell->SetText(view, Gbk("5"));
    cell->SetTextColor(view, 0x0000FF);
    cell->SetValueFormat(view, Make<CAttrib_Amount>(false, 2, 1));
    EXPECT_EQ(cell->GetTextColor(), 0u) << "a red text goes black for a positive value";
    // Removing the format first keeps "-5" unformatted until style 6 is applied. Style 6 then
    // formats it to "-5.00" but keeps the red.
    cell->SetValueFormat(view, nullptr);
    cell->SetText(view, Gbk("-5"));
    cell->SetTextColor(view, 0x0000FF);
    cell->SetValueFormat(view, Make<CAttrib_Amount>(false, 2, 6));
    EXPECT_EQ(cell->GetText(), Gbk("-5.00"));
    EXPECT_EQ(cell->GetTextColor(), 0x0000FFu) << "style 6 leaves the colour";
}

TEST_F(CellAttrib, EditingShowsTheRawTextAndLeavingFormatsAgain)
{
    Type(Gbk("1234.5"), MakeThousandsStyle());
    ASSERT_EQ(cell->GetText(), Gbk("1,234.50"));
    // BeginEdit swaps the shown "1,234.50" for the raw text, and EndEdit formats the new "99" with
    // the thousands style's 2 places.
    cell->BeginEdit(view);
    EXPECT_EQ(cell->GetText(), Gbk("1234.5")) << "the user edits what was typed";
    cell->SetText(view, Gbk("99"));
    cell->EndEdit(view);
    EXPECT_EQ(cell->GetText(), Gbk("99.00"));
    EXPECT_EQ(cell->ValueText(), Gbk("99"));
    // Text typed over a formatted cell that is not a number stays as typed.
    cell->BeginEdit(view);
    cell->SetText(view, Gbk("n/a"));
    cell->EndEdit(view);
    EXPECT_EQ(cell->GetText(), Gbk("n/a"));
    // The format object stays on the cell, with its flag cleared to 0.
    EXPECT_EQ(cell->ValueFormat()->m_formatted, 0);
    // A cell read from a document with a formatted value gives its raw text
    // back when it is next edited.
    Type(Gbk("0.125"), MakePercentStyle());
    // Storing keeps the raw text, so the loaded cell shows "12.5%" yet gives "0.125" back on
    // BeginEdit.
    const auto back = Load<CTableCell>(Store(*cell));
    EXPECT_EQ(back->GetText(), Gbk("12.5%"));
    back->BeginEdit(view);
    EXPECT_EQ(back->GetText(), Gbk("0.125"));
}

TEST_F(CellAttrib, ReplacingAFormatStartsFromTheRawText)
{
    Type(Gbk("1234.5"), MakeCurrencyStyle());
    // The percent format works from the raw 1234.5, not from the shown "￥1,234.50": 1234.5 × 100 =
    // 123450.
    ASSERT_TRUE(cell->SetValueFormat(view, MakePercentStyle()));
    EXPECT_EQ(cell->GetText(), Gbk("123450%"));
    ASSERT_TRUE(cell->SetValueFormat(view, nullptr));
    EXPECT_EQ(cell->GetText(), Gbk("1234.5")) << "no format: the raw text again";
    EXPECT_EQ(cell->ValueFormat(), nullptr);
    // A formula cell that had no format: its shown result is the value the
    // new format takes.
    cell->MutableProperties().formula = Gbk("B1*2");
    cell->SetText(view, Gbk("24"));
    // With no earlier format, the shown "24" is taken as the raw value and kept in ValueText.
    ASSERT_TRUE(cell->SetValueFormat(view, MakeThousandsStyle()));
    EXPECT_EQ(cell->GetText(), Gbk("24.00"));
    EXPECT_EQ(cell->ValueText(), Gbk("24"));
}

TEST_F(CellAttrib, MoreAndFewerDecimals)
{
    // more picks IncreaseDecimals and otherwise DecreaseDecimals; changes is the expected return
    // value and places is the format's places after the call.
    struct Case {
        const char* what;
        const char* typed;
        std::function<std::unique_ptr<CCell_Attrib>()> format;   // null: none
        bool more;
        bool changes;
        const char* shown;
        int places;
    } cases[] = {
        {"more, no format", "1.5", nullptr, true, true, "1.50", 2},
        {"more, no format, not a number", "abc", nullptr, true, true, "abc", 0},
        {"fewer, no format", "1.25", nullptr, false, true, "1.3", 1},
        {"fewer, no format, not a number", "abc", nullptr, false, false, "abc", -1},
        {"more, as many as needed", "0.125", [] { return MakePercentStyle(); }, true, true, "12.5%", 1},
        {"fewer, as many as needed", "0.125", [] { return MakePercentStyle(); }, false, true, "12.50%", 2},
        {"fewer, 2 places", "1234.5", [] { return MakeThousandsStyle(); }, false, true, "1,234.5", 1},
        {"fewer stops at 0", "1234.5", [] { return Make<CAttrib_Amount>(true, 0, 0); }, false, false, "1,235", 0},
        {"fewer, whole number as typed", "12", [] { return Make<CAttrib_Amount>(false, -1, 0); }, false, false,
         "12", -1},
    };
    // With no format, More adds a format with 2 places for "1.5" and with 0 places even for "abc".
    // Fewer rounds "1.25" to "1.3" but refuses "abc" and adds nothing. From as-many-as-needed, the
    // percent goes to 1 place on More and to 2 on Fewer. Fewer at 0 places, or at -1 on a whole
    // number, returns false and changes nothing.
    for (const Case& c : cases) {
        cell->ReplaceValueFormat(nullptr);
        cell->SetText(view, Gbk(c.typed));
        if (c.format)
            cell->SetValueFormat(view, c.format());
        EXPECT_EQ(c.more ? cell->IncreaseDecimals(view) : cell->DecreaseDecimals(view), c.changes) << c.what;
        EXPECT_EQ(cell->GetText(), Gbk(c.shown)) << c.what;
        // Here -1 stands both for no format and for a format that keeps as many places as needed.
        EXPECT_EQ(cell->ValueFormat() ? cell->ValueFormat()->GetDecimalPlaces() : -1, c.places) << c.what;
        if (!c.format && c.changes) {
            // A format made by these commands uses negative style 6, which leaves the text colour
            // as it is.
            EXPECT_EQ(cell->ValueFormat()->GetNegativeStyle(), 6) << c.what;
        }
    }
}

TEST_F(CellAttrib, ClearCellAndProtection)
{
    Type(Gbk("1234.5"), MakeCurrencyStyle());
    // A formula is added to the formatted currency cell to show that ClearCell empties the formula
    // too.
    cell->MutableProperties().formula = Gbk("A2+1");
    ASSERT_TRUE(cell->ClearCell(view));
    EXPECT_TRUE(cell->GetText().empty());
    EXPECT_TRUE(cell->Formula().empty());
    // ClearCell keeps the format object but clears its formatted flag and its raw text.
    EXPECT_EQ(cell->ValueFormat()->m_formatted, 0);
    EXPECT_TRUE(cell->ValueText().empty());

    Type(Gbk("12"), MakeThousandsStyle());
    cell->SetProtect(1);
    // The bytes stored before any attempt are compared with the bytes after all four refusals.
    const QByteArray before = Store(*cell);
    EXPECT_FALSE(cell->SetValueFormat(view, MakePercentStyle()));
    EXPECT_FALSE(cell->IncreaseDecimals(view));
    EXPECT_FALSE(cell->DecreaseDecimals(view));
    EXPECT_FALSE(cell->ClearCell(view));
    EXPECT_EQ(Store(*cell), before) << "a protected cell ignores every format operation";
}

TEST_F(CellAttrib, ValuePageMakesFormatsForTheSelection)
{
    struct Case {
        CellValuePageData page;
        const char* shownFor1234_5;
    } cases[] = {
        {{0, 2, false, 0, 1, 0}, "1234.5"},
        {{1, 1, true, 0, 1, 0}, "1,234.5"},
        {{2, 0, false, 0, 5, 0}, "￡1,235"},
        {{3, 2, false, 0, 0, 0}, "1,234.50"},
        {{4, 0, false, 0, 1, 0}, "123450%"},
        {{5, 2, false, 0, 1, 1}, "一千二百三十四.五"},
        {{6, 2, false, 0, 1, 0}, "1234.5"},
    };
    for (const Case& c : cases) {
        // Selects the block from (0,0) to (0,1), which is two cells, and resets both to the plain
        // text "1234.5" each round.
        table->SelectBlock(0, 0, 0, 1);
        for (CTableCell* target : table->Selection()) {
            target->ReplaceValueFormat(nullptr);
            target->SetText(view, Gbk("1234.5"));
        }
        // The view counts undo steps, and the count is cleared so that only this Apply is counted.
        view.undoSteps = 0;
        ASSERT_TRUE(c.page.Apply(view, *table)) << c.page.category;
        EXPECT_EQ(view.undoSteps, 1) << "one step for the whole selection";
        for (CTableCell* target : table->Selection())
            EXPECT_EQ(target->GetText(), Gbk(c.shownFor1234_5)) << c.page.category;
        // Category 0 is the general one, whose description says the cell holds no number format,
        // so its formats are not compared.
        if (c.page.category != 0) {
            EXPECT_NE(table->CellAt(0, 0)->ValueFormat(), table->CellAt(0, 1)->ValueFormat())
                << "each cell has its own format object";
        }
        // Of reads the page settings back from the selected cells and must give the applied
        // category and its matching description.
        const CellValuePageData opened = CellValuePageData::Of(*table);
        EXPECT_EQ(opened.category, c.page.category);
        EXPECT_EQ(opened.Description(), ValueCategoryDescription(c.page.category));
    }
    EXPECT_EQ(CellValuePageData{}.Description(), Gbk("说明：常规表元不包含任何数字格式。"));
    EXPECT_EQ(CellValuePageData{4}.Description(), Gbk("说明：百分比格式将数值乘以100后,再加上百分号(%)输出。"));
    // A category of 7, or a field out of range such as 16 or -2 in the second place, makes both
    // Check and Apply fail.
    for (const CellValuePageData bad : {CellValuePageData{7}, CellValuePageData{1, 16}, CellValuePageData{1, -2},
                                        CellValuePageData{2, 2, false, 4}, CellValuePageData{2, 2, false, 0, 6},
                                        CellValuePageData{5, 2, false, 0, 1, 3}}) {
        EXPECT_FALSE(bad.Check());
        EXPECT_FALSE(bad.Apply(view, *table));
    }
}

TEST_F(CellAttrib, ToolbarCommandsActOnTheSelectionAsOneStep)
{
    // The block from (0,0) to (1,0) holds two cells. The second is then protected, so each command
    // changes only the first.
    table->SelectBlock(0, 0, 1, 0);
    for (CTableCell* target : table->Selection())
        target->SetText(view, Gbk("0.5"));
    table->Selection()[1]->SetProtect(1);
    struct Step {
        ValueFormatCommand command;
        const char* first;
        const char* second;   // protected: unchanged
    } steps[] = {
        {ValueFormatCommand::CurrencyStyle, "￥0.50", "0.5"},
        {ValueFormatCommand::FewerDecimals, "￥0.5", "0.5"},
        {ValueFormatCommand::ThousandsStyle, "0.50", "0.5"},
        {ValueFormatCommand::MoreDecimals, "0.500", "0.5"},
        {ValueFormatCommand::PercentStyle, "50%", "0.5"},
        {ValueFormatCommand::ClearCells, "", "0.5"},
    };
    // The steps build on each other. Fewer decimals acts on the currency format just applied, the
    // thousands style goes back to 2 places, and More decimals raises those to 3.
    for (const Step& s : steps) {
        view.undoSteps = 0;
        // Each command returns true and records a single undo step even though it skips the
        // protected cell.
        EXPECT_TRUE(RunValueFormatCommand(view, *table, s.command)) << s.first;
        EXPECT_EQ(view.undoSteps, 1) << s.first;
        EXPECT_EQ(table->Selection()[0]->GetText(), Gbk(s.first));
        EXPECT_EQ(table->Selection()[1]->GetText(), Gbk(s.second));
    }
}

} // namespace
} // namespace lanmo::test
