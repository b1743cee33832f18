// Positions under the pointer, and clicks on runs that act: check boxes,
// input menus, other auto-instructions and objects in the text.

#include "text_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace lanmo {
namespace {

using test::Cells;
using test::RunPicture;

// A view that records what the text asks of it and answers the input menu
// as scripted.
class ClickView : public test::TestView {
public:
    DocProtection Protection() const override { return protection; }
    std::optional<int> ChooseFromInputMenu(const std::vector<GbkString>& items, const Rect& under) override
    {
        for (const GbkString& item : items)
            menuItems.push_back(item.ToUtf8());
        menuUnder = under;
        return menuAnswer;
    }
    bool RunAutoInstruction(const GbkString& instruction) override
    {
        instructions.push_back(instruction.ToUtf8());
        return true;
    }
    void SelectAndClick(CBasicObj& obj, uint32_t flags, Point point) override
    {
        clicked = &obj;
        clickFlags = flags;
        clickPoint = point;
    }

    DocProtection protection = DocProtection::None;
    std::optional<int> menuAnswer;
    std::vector<std::string> menuItems;
    Rect menuUnder;
    std::vector<std::string> instructions;
    CBasicObj* clicked = nullptr;
    uint32_t clickFlags = 0;
    Point clickPoint;
};

class TextClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::RegisterAll();
        box_.SetBounds(1000, 2000, 1800, 3000);
    }

    // `text` (UTF-8) with `macro` on the characters [from, to) (a paragraph
    // mark counts as one).
    CTextObj& Box(const char* text, int64_t from, int64_t to, const char* macro)
    {
        box_.SetPlainText(Gbk(text));
        if (macro) {
            EXPECT_TRUE(box_.ApplyAttributeToRange(2 * from, 2 * to, kAttrSenMacro, Gbk(macro)));
        }
        box_.ReformatText();
        return box_;
    }

    // The page point `fraction` of the way across run (row, run), halfway down.
    Point At(int row, int run, double fraction) const
    {
        const CTextRow& r = *box_.Row(row);
        const Rect b = r.Run(run)->GetBounds();
        return {box_.GetLeft() + r.GetLeft() + b.left + static_cast<int>(b.Width() * fraction),
                box_.GetTop() + r.GetTop() + (b.top + b.bottom) / 2};
    }

    ClickView view_;
    CTextObj box_;
};

TEST_F(TextClickTest, PositionAtFindsRowRunAndNearestBoundary)
{
    CTextObj& box = Box("一二三abc", 0, 0, nullptr);
    ASSERT_EQ(box.RowCount(), 1);
    ASSERT_EQ(box.Row(0)->RunCount(), 2);
    const Rect cjk = box.Row(0)->Run(0)->GetBounds();
    const int left = box.GetLeft() + box.Row(0)->GetLeft() + cjk.left;
    const int y = box.GetTop() + box.Row(0)->GetTop() + 5;
    const int cell = cjk.Width() / 3;   // 37 for 五号
    struct Case {
        Point point;
        TextPosition expected;
    } cases[] = {
        {{left + 1, y}, {0, 0, 0}},
        {{left + cell / 2 - 1, y}, {0, 0, 0}},          // left half of the first character
        {{left + cell / 2 + 1, y}, {0, 0, 2}},          // right half
        {{left + cell * 2 + cell / 2 + 1, y}, {0, 0, 6}},
        {{left - 500, y}, {0, 0, 0}},                   // left of the text
        {{left + cjk.Width() + 1, y}, {0, 1, 0}},       // into the Latin run
        {{left + 5000, y}, {0, 1, 6}},                  // right of the text
        {{left + 1, box.GetTop() - 100}, {0, 0, 0}},    // above the first row
        {{left + 1, box.GetBottom() + 100}, {0, 0, 0}}, // below the last row
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.PositionAt(c.point), c.expected) << c.point.x << "," << c.point.y;
    EXPECT_TRUE(CTextObj().PositionAt({0, 0}).IsNone());
}

TEST_F(TextClickTest, CheckBoxesToggleBetweenTheBoxAndTheTick)
{
    Box("同意□", 2, 3, "checkbox()");
    ASSERT_EQ(RunPicture(box_), "同意|□");
    ASSERT_TRUE(box_.ClickRun(view_, At(0, 1, 0.75), 0, {}));   // either half of a one-character run
    EXPECT_EQ(RunPicture(box_), "同意|R");
    EXPECT_TRUE(box_.Row(0)->Run(1)->IsLatin());
    EXPECT_EQ(box_.Row(0)->Run(1)->GetFontName(), GbkString("Wingdings 2"));
    EXPECT_EQ(view_.modified, 1);
    ASSERT_TRUE(box_.ClickRun(view_, At(0, 1, 0.25), 0, {}));
    EXPECT_EQ(RunPicture(box_), "同意|□");
    EXPECT_EQ(box_.Row(0)->Run(1)->GetFontName(), GbkString("Times New Roman"));
    EXPECT_EQ(box_.Row(0)->Run(1)->GetMacro(), GbkString("checkbox()"));
    EXPECT_TRUE(view_.instructions.empty());   // toggling is all a check box does

    // A read-only document keeps its boxes as they are; filling in a form
    // may tick them.
    view_.protection = DocProtection::ReadOnly;
    EXPECT_FALSE(box_.ClickRun(view_, At(0, 1, 0.5), 0, {}));
    EXPECT_EQ(RunPicture(box_), "同意|□");
    view_.protection = DocProtection::FillForm;
    EXPECT_TRUE(box_.ClickRun(view_, At(0, 1, 0.5), 0, {}));
    EXPECT_EQ(RunPicture(box_), "同意|R");
    EXPECT_TRUE(box_.ClickRun(view_, At(0, 1, 0.5), 0, {}));
    view_.protection = DocProtection::None;

    // Text other than the box or the tick is left to the text tool.
    box_.Row(0)->Run(1)->SetText(Cells("□□"));
    box_.ReformatText();
    EXPECT_FALSE(box_.ClickRun(view_, At(0, 1, 0.25), 0, {}));
    EXPECT_EQ(RunPicture(box_), "同意|□□");
}

TEST_F(TextClickTest, InputMenusReplaceTheRunTextAndKeepItsAttributes)
{
    Box("性别：男。", 3, 4, "Menu(男|女|未知 unknown)");
    box_.ApplyAttributeToRange(6, 8, kAttrWeight, 700);
    box_.ReformatText();
    ASSERT_EQ(RunPicture(box_), "性别：|男|。");

    view_.menuAnswer = 1;
    ASSERT_TRUE(box_.ClickRun(view_, At(0, 1, 0.5), 7, {}));
    EXPECT_EQ(view_.menuItems, (std::vector<std::string>{"男", "女", "未知 unknown"}));
    const Rect run = box_.Row(0)->Run(1)->GetBounds();
    EXPECT_EQ(view_.menuUnder.Width(), view_.DocToDevice(run.Width()));
    EXPECT_EQ(RunPicture(box_), "性别：|女|。");
    EXPECT_EQ(box_.Row(0)->Run(1)->GetWeight(), 700);
    EXPECT_EQ(view_.instructions, (std::vector<std::string>{"Menu(男|女|未知 unknown)"}));
    EXPECT_EQ(view_.modified, 1);

    // An item of both scripts becomes a run for each, alike in all else.
    view_.menuAnswer = 2;
    ASSERT_TRUE(box_.ClickRun(view_, At(0, 1, 0.5), 0, {}));
    EXPECT_EQ(RunPicture(box_), "性别：|未知| unknown|。");
    EXPECT_EQ(box_.Row(0)->Run(2)->GetWeight(), 700);
    EXPECT_EQ(box_.Row(0)->Run(2)->GetMacro(), box_.Row(0)->Run(1)->GetMacro());

    // No menu in a read-only document.
    view_.protection = DocProtection::ReadOnly;
    view_.menuItems.clear();
    EXPECT_FALSE(box_.ClickRun(view_, At(0, 1, 0.5), 0, {}));
    EXPECT_TRUE(view_.menuItems.empty());
    EXPECT_EQ(view_.instructions.size(), 2u);
    view_.protection = DocProtection::None;

    // Dismissing the menu changes nothing, but the instruction still runs.
    view_.menuAnswer.reset();
    ASSERT_TRUE(box_.ClickRun(view_, At(0, 1, 0.3), 0, {}));
    EXPECT_EQ(RunPicture(box_), "性别：|未知| unknown|。");
    EXPECT_EQ(view_.instructions.size(), 3u);
    EXPECT_EQ(view_.modified, 2);
}

TEST_F(TextClickTest, OtherInstructionsRunWholeUnlessTheClickIsLeftToTheTextTool)
{
    Box("第一段\r\n转到第二页", 3, 9, "GotoPage(2);Beep()");
    ASSERT_EQ(RunPicture(box_), "第一段/^转到第二页");
    CSentence& link = *box_.Row(1)->Run(0);
    ASSERT_EQ(link.GetMacro(), GbkString("GotoPage(2);Beep()"));

    struct Case {
        const char* what;
        double fraction;
        ClickKeys keys;
        bool acts;
    } cases[] = {
        {"inside", 0.5, {}, true},
        {"with Shift", 0.5, {true, false}, false},
        {"with Page Up or Down", 0.5, {false, true}, false},
        {"at the run's end", 0.99, {}, false},
        {"before the first character after the mark", 0.02, {}, false},
    };
    for (const Case& c : cases) {
        view_.instructions.clear();
        EXPECT_EQ(box_.ClickRun(view_, At(1, 0, c.fraction), 0, c.keys), c.acts) << c.what;
        EXPECT_EQ(view_.instructions,
                  c.acts ? std::vector<std::string>{"GotoPage(2);Beep()"} : std::vector<std::string>{})
            << c.what;
    }
    // Instructions that do not change the text run in a read-only document too.
    view_.instructions.clear();
    view_.protection = DocProtection::ReadOnly;
    EXPECT_TRUE(box_.ClickRun(view_, At(1, 0, 0.5), 0, {}));
    EXPECT_EQ(view_.instructions.size(), 1u);
    view_.protection = DocProtection::None;

    // A run without an instruction is left to the text tool.
    EXPECT_FALSE(box_.ClickRun(view_, At(0, 0, 0.5), 0, {}));
}

TEST_F(TextClickTest, ObjectsInTheTextTakeClicksInTheirMiddleThreeFifths)
{
    Box("图：", 0, 0, nullptr);
    auto obj = std::make_unique<CBasicObj>();
    obj->SetRectRaw(0, 0, 200, 100);
    CBasicObj* raw = obj.get();
    auto run = std::make_unique<CSentence>();
    run->SetText(Cells("\x16"));
    run->Attributes().SetFollowObj(std::move(obj));
    box_.Row(0)->AppendRun(std::move(run));
    box_.ReformatText();
    ASSERT_EQ(box_.Row(0)->RunCount(), 2);
    ASSERT_EQ(box_.Row(0)->Run(1)->GetBounds().Width(), 200);

    for (double f : {0.1, 0.19, 0.81, 0.95}) {
        EXPECT_FALSE(box_.ClickRun(view_, At(0, 1, f), 0, {})) << f;
        EXPECT_EQ(view_.clicked, nullptr) << f;
    }
    const Point p = At(0, 1, 0.5);
    ASSERT_TRUE(box_.ClickRun(view_, p, 1, {}));
    EXPECT_EQ(view_.clicked, raw);
    EXPECT_EQ(view_.clickFlags, 1u);
    EXPECT_EQ(view_.clickPoint, p);
}

} // namespace
} // namespace lanmo
