// The attribute commands with real key events: over a selection of the body
// text each one is one undo step that Ctrl+Z and Ctrl+Y walk, toggles come
// back off when given twice, paragraph commands act on whole paragraphs,
// selected text boxes take the first one's value, and read-only documents
// refuse them.
#include "tests/component/view/tool_test_support.h"

#include "component/draw/text_frame.h"
#include "component/text/sentence.h"
#include "component/text/text_row.h"
#include "component/view/tools/text_format.h"
#include "component/view/view_commands.h"

namespace lanmo::test {
namespace {

using TextFormatTest = ToolTest;

// The attribute `code` of the run holding absolute offset `at` of `box`.
int AttrAt(const CTextObj& box, int64_t at, int code)
{
    // AttrAt walks every run of every row in order, keeping in acc the offset where the current
    // run starts. The run whose half-open span [acc, acc+len) holds at answers. With runs of
    // lengths 4, 4 and 4, at = 6 skips the first run (0..4) and lands in the second (4..8). An
    // offset past the last run, or a run without the attribute, gives -1.
    int64_t acc = 0;
    for (const auto& row : box.Rows())
        for (const auto& run : row->Runs()) {
            const auto len = static_cast<int64_t>(run->GetLength());
            if (at >= acc && at < acc + len)
                return run->Attributes().GetInt(code).value_or(-1);
            acc += len;
        }
    return -1;
}

TEST_F(TextFormatTest, CommandsOnABodySelectionAreOneStepEach)
{
    struct Case {
        int command;
        int code;
        int value;       // on "cd" after the command
        bool toggles;    // the same command again gives the default back
    };
    const Case cases[] = {
        {181, kAttrWeight, 700, true},        {207, kAttrItalic, 1, true},
        {208, kAttrUnderLine, 1, true},       {2902, kAttrSenType, 1, true},
        {2903, kAttrSenType, 2, true},        {33298, kAttrTextEffect, 1, false},
        {33304, kAttrTextEffect, 7, false},   {41716, kAttrFontNum, -8, false},
        {41715, kAttrFontNum, -10, false},
    };
    // Each case starts from a fresh view. After typing abcdef, two Left presses put the caret
    // between d and e, and two Shift+Left presses select cd. Each typed character spans two
    // offsets here, so cd covers 4..8, and a, b, e and f sit at 0, 2, 8 and 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CTableView& view = MakeToolView();
        Type(QStringLiteral("abcdef"));
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);
        Key(Qt::Key_Left, Qt::ShiftModifier);
        Key(Qt::Key_Left, Qt::ShiftModifier);
        CTextObj& box = *FirstBodyBox();
        ASSERT_TRUE(box.HasSelection());
        // The default is read from the character attributes before the command runs. value_or(-1)
        // matches the -1 that AttrAt gives when the code is absent, so an attribute unset
        // everywhere still compares equal outside the selection.
        const int def = CharAttributes().GetInt(c.code).value_or(-1);
        // The count is sampled here so the command can be checked to add exactly one step,
        // whatever the typing recorded before.
        const int steps = view.Undos().UndoCount();
        ASSERT_TRUE(ViewCommandEnabled(view, c.command));
        EXPECT_TRUE(view.RunCommand(c.command));
        const int64_t inside[] = {4, 6}, outside[] = {0, 2, 8, 10};
        for (int64_t at : inside)
            EXPECT_EQ(AttrAt(box, at, c.code), c.value) << at;
        for (int64_t at : outside)
            EXPECT_EQ(AttrAt(box, at, c.code), def) << at;
        EXPECT_EQ(view.Undos().UndoCount(), steps + 1);
        EXPECT_EQ(box.GetText().ToQString(), QStringLiteral("abcdef"));

        // Ctrl+Z must restore the default on cd and Ctrl+Y must put the value back, so the one
        // step carries both states.
        Key(Qt::Key_Z, Qt::ControlModifier);
        for (int64_t at : inside)
            EXPECT_EQ(AttrAt(box, at, c.code), def) << at;
        Key(Qt::Key_Y, Qt::ControlModifier);
        for (int64_t at : inside)
            EXPECT_EQ(AttrAt(box, at, c.code), c.value) << at;
        if (c.toggles) {
            // The selection is set again over 4..8 so the repeated command acts on exactly cd,
            // whatever selection the redo left.
            box.SetSelection(box.FromAbsolute(4), box.FromAbsolute(8));
            EXPECT_TRUE(view.RunCommand(c.command));
            for (int64_t at : inside)
                EXPECT_EQ(AttrAt(box, at, c.code), def) << at;
        }
    }
}

TEST_F(TextFormatTest, BoldTwiceGoesFrom400To700To400AndUndoWalksBack)
{
    CTableView& view = MakeToolView();
    Type(QStringLiteral("ab"));
    Key(Qt::Key_A, Qt::ControlModifier);
    CTextObj& box = *FirstBodyBox();
    // weights starts with the plain weight of a and gains one entry after each bold command. The
    // check on offset 2 makes sure b follows a each time.
    std::vector<int> weights{AttrAt(box, 0, kAttrWeight)};
    for (int i = 0; i < 2; ++i) {
        view.RunCommand(formatcmd::kBold);
        weights.push_back(AttrAt(box, 0, kAttrWeight));
        EXPECT_EQ(AttrAt(box, 2, kAttrWeight), weights.back());
    }
    EXPECT_EQ(weights, (std::vector<int>{400, 700, 400}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(AttrAt(box, 0, kAttrWeight), 700);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(AttrAt(box, 0, kAttrWeight), 400);
    // Without a selection the command sets what is typed next.
    Key(Qt::Key_End);
    view.RunCommand(formatcmd::kBold);
    Type(QStringLiteral("c"));
    // After End the caret sits after b, so the typed c lands at offset 4 and takes the weight the
    // command set, while b at offset 2 stays plain.
    EXPECT_EQ(AttrAt(box, 4, kAttrWeight), 700);
    EXPECT_EQ(AttrAt(box, 2, kAttrWeight), 400);
}

TEST_F(TextFormatTest, ParagraphCommandsActOnTheSelectedParagraphsWithOneStep)
{
    struct Case {
        int command;
        int code;
        int value;
    };
    const Case cases[] = {
        {193, kAttrAlignment, 0},    {194, kAttrAlignment, 1},    {195, kAttrAlignment, 2},
        {2951, kAttrAlignment, 3},   {2952, kAttrAlignment, 4},   {2888, kAttrVerAlignment, 0},
        {2895, kAttrVerAlignment, 1}, {2890, kAttrVerAlignment, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CTableView& view = MakeToolView();
        Type(QStringLiteral("ab"));
        Key(Qt::Key_Return);
        Type(QStringLiteral("cd"));
        CTextObj& box = *FirstBodyBox();
        ASSERT_EQ(box.RowCount(), 2);
        // The copy is taken before row 1 is changed and is later compared with row 0, so the test
        // counts on both paragraphs starting with the same attributes.
        const ParagraphAttributes before = box.Row(1)->Paragraph();
        // A value that differs from the one the case sets.
        const int other = c.value == 1 ? 2 : 1;
        // other is 2 when the case sets 1 and is 1 otherwise; for example, value 0 gives 1. The
        // single undo must come back to this value.
        box.Row(1)->SetParagraphValue(c.code, other);
        const int steps = view.Undos().UndoCount();
        EXPECT_TRUE(view.RunCommand(c.command));
        EXPECT_EQ(box.Row(1)->Paragraph().Get(c.code), c.value);
        EXPECT_EQ(box.Row(0)->Paragraph(), before) << "the first paragraph keeps its attributes";
        EXPECT_EQ(view.Undos().UndoCount(), steps + 1);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.Row(1)->Paragraph().Get(c.code), other);
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(box.Row(1)->Paragraph().Get(c.code), c.value);
    }
}

TEST_F(TextFormatTest, SelectedTextBoxesTakeTheFirstOnesValueAndRecordTheirOwnSteps)
{
    CTableView& view = MakeToolView();
    std::vector<CTextFrame*> frames;
    for (int i = 0; i < 2; ++i) {
        auto frame = std::make_unique<CTextFrame>();
        // The two frames sit side by side, with left edges 100 and 500, each 300 wide and 200
        // tall.
        frame->SetBounds(100 + 400 * i, 100, 400 + 400 * i, 300);
        frame->SetAboveText();
        frame->SetPlainText(GbkString("xy"));
        frames.push_back(static_cast<CTextFrame*>(Page().AppendObject(std::move(frame))));
    }
    // Only the second frame is made bold over 0..4, both characters of xy, so the two boxes start
    // with different weights.
    frames[1]->ApplyAttributeToRange(0, 4, kAttrWeight, 700);
    view.SetSelection({frames[0], frames[1]});
    // No text tool is current, so the commands act on the selected frames as objects rather than
    // on an edited text.
    ASSERT_FALSE(view.TextToolCurrent());
    // The first is not bold: both become bold; given again, both plain.
    EXPECT_TRUE(view.RunCommand(formatcmd::kBold));
    EXPECT_EQ(AttrAt(*frames[0], 0, kAttrWeight), 700);
    EXPECT_EQ(AttrAt(*frames[1], 0, kAttrWeight), 700);
    EXPECT_EQ(view.Undos().UndoCount(), 2);
    EXPECT_TRUE(view.RunCommand(formatcmd::kBold));
    EXPECT_EQ(AttrAt(*frames[0], 2, kAttrWeight), 400);
    EXPECT_EQ(AttrAt(*frames[1], 2, kAttrWeight), 400);
    // Each command left two steps, one per box. Two undos take back the second bold and two more
    // take back the first, returning frame 0 to 400 and frame 1 to its own 700.
    view.Undo();
    view.Undo();
    EXPECT_EQ(AttrAt(*frames[0], 0, kAttrWeight), 700);
    EXPECT_EQ(AttrAt(*frames[1], 0, kAttrWeight), 700);
    view.Undo();
    view.Undo();
    EXPECT_EQ(AttrAt(*frames[0], 0, kAttrWeight), 400);
    EXPECT_EQ(AttrAt(*frames[1], 0, kAttrWeight), 700);
    // A paragraph command is one snapshot per box as well.
    view.SetSelection({frames[0], frames[1]});
    const int steps = view.Undos().UndoCount();
    EXPECT_TRUE(view.RunCommand(194));
    EXPECT_EQ(frames[0]->Row(0)->GetAlignment(), 1);
    EXPECT_EQ(frames[1]->Row(0)->GetAlignment(), 1);
    EXPECT_EQ(view.Undos().UndoCount(), steps + 2);
    view.Undo();
    view.Undo();
    // Undoing both alignment steps returns frame 0 to alignment 3, the same value the read-only
    // test expects of a fresh body row.
    EXPECT_EQ(frames[0]->Row(0)->GetAlignment(), 3);
}

TEST_F(TextFormatTest, ReadOnlyDocumentsRefuseEveryCommand)
{
    CTableView& view = MakeToolView();
    Type(QStringLiteral("ab"));
    Key(Qt::Key_A, Qt::ControlModifier);
    // Setting the protect type to 1 makes the session read-only. Every listed command must then be
    // disabled and refuse to run.
    session_.Data().m_protectType = 1;
    CTextObj& box = *FirstBodyBox();
    for (int id : {181, 193, 207, 208, 2888, 2902, 33298, 41716}) {
        EXPECT_FALSE(ViewCommandEnabled(view, id)) << id;
        EXPECT_FALSE(view.RunCommand(id)) << id;
    }
    EXPECT_EQ(AttrAt(box, 0, kAttrWeight), 400);
    EXPECT_EQ(box.Row(0)->GetAlignment(), 3);
}

TEST(TextFormatSizeSteps, NamedSizesStepAmongThemselvesAndPointsAmongPoints)
{
    struct Case {
        int code;
        int grown;
        int shrunk;
    };
    // Negative codes and 0 are named sizes, and positive codes are points. Each size steps to the
    // next one in its own kind, and at the ends the code stays put: shrinking 5 gives 5 and
    // growing 747 gives 747.
    const Case cases[] = {
        {-9, -8, -10},  // 五号 between 小四 and 小五
        {0, 36, -1},    // 初号: past the largest named size the points go on
        {-14, -13, 5},  // 小七号: past the smallest one as well
        {12, 14, 11},
        {5, 6, 5},
        {747, 747, 624},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SteppedSizeCode(c.code, true), c.grown) << c.code;
        EXPECT_EQ(SteppedSizeCode(c.code, false), c.shrunk) << c.code;
    }
}

} // namespace
} // namespace lanmo::test
