// The data of the table dialogs: their starting values, checks and messages.
#include "table_fixture.h"

#include "component/table/table_dialogs.h"
#include "platform/prompt.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Each test gets a fresh 3 x 3 grid of 100 x 40 cells, a view that counts modifications and undo
// steps, and a prompt service that records every message so that its text and icon can be checked.
class TableDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTables();
        table = CTableFrame::MakeGrid(3, 3, 100, 40);
    }
    TableTestView view;
    ScriptedPromptService prompts;
    std::unique_ptr<CTableFrame> table;
};

TEST_F(TableDialogs, RowHeightAndColumnWidthStartAndCheck)
{
    table->ResizeRow(view, 2, 2);   // row 1 becomes 42 high: within 2 units
    table->SelectBlock(0, 0, 1, 0);
    // Rows 0 and 1 are 40 and 42 high, so the dialog offers a start value, shown as the size
    // divided by ten: 40 gives "4.0".
    EXPECT_EQ(LineSizeDialogData::ForSelection(*table, true).value, QStringLiteral("4.0"));
    // Moving the same line one more unit makes row 1 43 high.
    table->ResizeRow(view, 2, 1);
    EXPECT_EQ(LineSizeDialogData::ForSelection(*table, true).value, QString()) << "rows differ by 3";
    // Every column is 100 wide, hence "10.0".
    EXPECT_EQ(LineSizeDialogData::ForSelection(*table, false).value, QStringLiteral("10.0"));
    // Typed text is scaled by ten and cut to whole units, so "1.25" gives 12 and "2500" gives
    // 25000. A refused value gives no units and exactly one error prompt, and text that is not a
    // number counts as too small.
    struct Case {
        bool rows;
        const char* value;
        std::optional<int32_t> units;
        const char* message;
    } cases[] = {
        {true, "1.25", 12, nullptr},
        {true, "1.1", std::nullopt, "你设置的行高太小！"},
        {true, "abc", std::nullopt, "你设置的行高太小！"},
        {false, "2500", 25000, nullptr},
        {false, "2500.1", std::nullopt, "你设置的列宽太小或太大！"},
        {false, "1", std::nullopt, "你设置的列宽太小或太大！"},
    };
    for (const Case& c : cases) {
        // Cleared on each case, so the count below sees only this case's prompt.
        prompts.clear();
        const LineSizeDialogData data{c.rows, QString::fromLatin1(c.value)};
        EXPECT_EQ(data.Check(), c.units) << c.value;
        if (c.message) {
            ASSERT_EQ(prompts.records().size(), 1u) << c.value;
            EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Error);
        } else {
            EXPECT_TRUE(prompts.records().empty()) << c.value;
        }
    }
}

TEST_F(TableDialogs, SplitCellLimits)
{
    table->SetCurrent(table->CellAt(0, 0));
    // The limits come from the current cell's 100 x 40 size and the passed width of 10.
    SplitCellDialogData data = SplitCellDialogData::ForCurrentCell(*table, 10);
    EXPECT_EQ(data.maxRows, 3);                         // 40 / 12
    EXPECT_EQ(data.maxColumns, 100 / (10 + 15 + 15));   // narrowest character and the margins
    // The row limit itself is accepted and one more is refused.
    data.rows = 3;
    EXPECT_TRUE(data.Check());
    data.rows = 4;
    EXPECT_FALSE(data.Check());
}

TEST_F(TableDialogs, TablePropertiesUnderProtection)
{
    // A refused open raises one prompt; an allowed open raises none, so the size check below sees
    // only the refusal.
    EXPECT_TRUE(TablePropertiesData::MayOpen(DocProtection::None));
    EXPECT_FALSE(TablePropertiesData::MayOpen(DocProtection::FillForm));
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8("文档已设置了只读保护或填表式保护，不能修改表格属性。"));
    TablePropertiesData data = TablePropertiesData::Of(*table);
    data.printMode = 2;
    data.name = Gbk("表二");
    // Apply writes the print mode and the name into the table while the view is unprotected.
    EXPECT_TRUE(data.Apply(view, *table));
    EXPECT_EQ(table->GetNoPrint(), 2);
    EXPECT_EQ(table->GetName(), Gbk("表二"));
    view.protection = DocProtection::ReadOnly;
    data.name = Gbk("表三");
    // Under read-only protection the rename is refused with a prompt and the earlier name stays.
    EXPECT_FALSE(data.Apply(view, *table));
    EXPECT_EQ(prompts.records().back().text, QString::fromUtf8("文档已设置了只读保护或填表式保护，不能再修改别名。"));
    EXPECT_EQ(table->GetName(), Gbk("表二"));
    EXPECT_EQ(TableFormatDialogData::Names().size(), 36u);
}

} // namespace
} // namespace lanmo::test
