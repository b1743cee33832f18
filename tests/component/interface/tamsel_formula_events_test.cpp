// The control's events that carry cell texts: a formula's GETSUBFIELDVALUE
// asks the host through event 12 and uses the answer the host sets while it
// handles it; a cell with a field name reports its committed value (10) and
// the loss of the editing focus (9) with its name and text.
#include "component/interface/tamsel.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/table_frame.h"
#include "component/view/co_frame.h"
#include "component/view/document_session.h"
#include "component/view/formula_dialog.h"
#include "component/view/table_view.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Fixture: a shown control with a 2×2 grid table appended to page 0 of work form 0, and a host
// handler that records every event and, for a GetFieldValue request, replies with answer_ while
// the event is still being raised.
class TamselFormulaEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The profile path is pointed into the temporary directory so the control's settings never
        // reach the real profile; TearDown puts the old path back.
        oldProfile_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
        control_ = std::make_unique<Tamsel>();
        control_->resize(900, 650);
        control_->show();
        QApplication::processEvents();
        CTablePage& page = *control_->Session().Data().GetWorkForm(0)->GetPage(0);
        // The page holds the appended grid; table_ only points into it and stays valid while
        // control_ lives, which is why TearDown resets control_ first.
        table_ = static_cast<CTableFrame*>(page.AppendObject(CTableFrame::MakeGrid(2, 2, 300, 80, 200, 300)));
        // The reply must be given inside the handler: the test expects the control to read the
        // answer while event 12 is being raised, and the last part of the first test shows that an
        // answer set beforehand is not used.
        control_->SetEventHandler([this](const ComponentEvent& e) {
            events_.push_back(e);
            if (e.id == ComponentEventId::CellClicked && e.text1 == QStringLiteral("GetFieldValue"))
                control_->SetFieldValueAnswer(answer_);
        });
    }
    void TearDown() override
    {
        // The control goes first, so it is destroyed while the temporary profile is still in
        // effect.
        control_.reset();
        Profile::Instance().SetPath(oldProfile_);
    }
    CTableView& View() { return *control_->Frame().ActiveView(); }
    // The cell's shown text as UTF-8, so cases compare it with plain literals such as "43".
    std::string Shows(int row, int column) const { return table_->CellAt(row, column)->GetText().ToUtf8(); }
    // Keeps only events whose text1 is non-empty, so the field-value request and the named-field
    // reports are counted while events without a name or request are not.
    std::vector<ComponentEvent> EventsWithTexts() const
    {
        std::vector<ComponentEvent> kept;
        for (const ComponentEvent& e : events_)
            if (!e.text1.isEmpty())
                kept.push_back(e);
        return kept;
    }

    QTemporaryDir dir_;
    std::string oldProfile_;
    ScriptedPromptService prompts_;
    std::unique_ptr<Tamsel> control_;
    CTableFrame* table_ = nullptr;
    std::vector<ComponentEvent> events_;
    // The host's reply for the next request; each case sets it before committing its formula.
    QString answer_;
};

TEST_F(TamselFormulaEventsTest, FieldValueRequestAsksTheHostAndUsesItsAnswer)
{
    control_->SetRecordCondition(QStringLiteral("  ID=7 "));
    struct Case {
        const char* name;
        QString answer;
        const char* formula;
        const char* shows;
        bool asked;
    };
    // Worked cases: answer "42" plus 1 shows "43", so a numeric answer takes part in arithmetic;
    // an empty answer shows "0"; a name or field holding < or & raises no request at all and the
    // cell shows "0".
    const Case cases[] = {
        {"number answer", QStringLiteral("42"), "=GETSUBFIELDVALUE(\"emp\",\"pay\",2)+1", "43", true},
        {"text answer", QStringLiteral("张三"), "=GETSUBFIELDVALUE(\"emp\",\"name\",0)", "张三", true},
        {"empty answer", QString(), "=GETSUBFIELDVALUE(\"emp\",\"name\",0)", "0", true},
        {"markup in a name", QStringLiteral("1"), "=GETSUBFIELDVALUE(\"emp<x>\",\"name\",0)", "0", false},
        {"markup in a field", QStringLiteral("1"), "=GETSUBFIELDVALUE(\"emp\",\"a&b\",0)", "0", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        events_.clear();
        answer_ = k.answer;
        CommitCellEdit(View(), *table_->CellAt(0, 0), Gbk(k.formula));
        EXPECT_EQ(Shows(0, 0), k.shows);
        const std::vector<ComponentEvent> asked = EventsWithTexts();
        // ASSERT rather than EXPECT, so asked[0] below is only read when exactly one request was
        // raised.
        ASSERT_EQ(asked.size(), k.asked ? 1u : 0u);
        if (!k.asked)
            continue;
        EXPECT_EQ(asked[0].id, ComponentEventId::CellClicked);
        EXPECT_EQ(asked[0].text1, QStringLiteral("GetFieldValue"));
        // The names and the condition travel as data inside the request.
        EXPECT_TRUE(asked[0].text2.startsWith(QStringLiteral("<Input><TableName>")));
        // The record condition goes inside the request with its spaces gone.
        EXPECT_TRUE(asked[0].text2.contains(QStringLiteral("<SQLWhere>ID=7</SQLWhere>")));
        EXPECT_TRUE(asked[0].text2.endsWith(QStringLiteral("</RecordIndex></Input>")));
    }
    // The answer is the host's for this request only: it is emptied before
    // the next one.
    control_->SetFieldValueAnswer(QStringLiteral("99"));
    events_.clear();
    // This handler records but never answers, so the only answer ever set is the "99" above; the
    // cell showing "0" while one request is still raised proves that answer was emptied first.
    control_->SetEventHandler([this](const ComponentEvent& e) { events_.push_back(e); });
    CommitCellEdit(View(), *table_->CellAt(0, 0), Gbk("=GETSUBFIELDVALUE(\"emp\",\"pay\",2)"));
    EXPECT_EQ(Shows(0, 0), "0");
    EXPECT_EQ(EventsWithTexts().size(), 1u);
}

TEST_F(TamselFormulaEventsTest, NamedCellReportsItsValueAndLeavingEditing)
{
    // Only column 1 has a field name; column 0 is the unnamed case that must raise nothing with
    // texts.
    table_->CellAt(0, 1)->SetName(Gbk("amount"));
    struct Case {
        const char* name;
        int column;
        const char* typed;
        std::vector<ComponentEventId> expected;
    };
    // Cases run in order on the same cell: after "named, changed" the cell holds "5", so "named,
    // unchanged" types nothing yet still expects text2 "5", with only the lost-focus event (9) and
    // no commit (10).
    const Case cases[] = {
        {"named, changed", 1, "5", {ComponentEventId::FieldCommitted, ComponentEventId::FieldLostFocus}},
        {"named, unchanged", 1, "", {ComponentEventId::FieldLostFocus}},
        {"unnamed", 0, "5", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTableCell& cell = *table_->CellAt(0, k.column);
        View().Select(table_);
        table_->SetCurrent(&cell);
        // Editing starts before events_ is cleared, so anything raised on entering edit mode is
        // not counted.
        cell.SetEditMode(View(), 1);
        events_.clear();
        for (const char c : std::string(k.typed)) {
            // Each character goes to the view as a key press with key code 0 and the character as
            // the event's text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(&View(), &press);
        }
        // Leaving edit mode is what raises the events; the expected order is committed (10) before
        // lost focus (9).
        cell.SetEditMode(View(), 0);
        const std::vector<ComponentEvent> seen = EventsWithTexts();
        ASSERT_EQ(seen.size(), k.expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].id, k.expected[i]);
            EXPECT_EQ(seen[i].text1, QStringLiteral("amount"));
            EXPECT_EQ(seen[i].text2, QStringLiteral("5"));
        }
    }
}

// A left click that makes a cell current tells the host the cell's field
// name (empty for a cell without one) and its text, once per click; a
// Shift-click extends the selection and tells nothing.
TEST_F(TamselFormulaEventsTest, CellClickTellsTheHostNameAndText)
{
    table_->CellAt(0, 1)->SetName(Gbk("amount"));
    CommitCellEdit(View(), *table_->CellAt(0, 1), Gbk("5"));
    CommitCellEdit(View(), *table_->CellAt(1, 0), Gbk("甲乙"));
    const auto click = [this](int row, int column, Qt::KeyboardModifiers mods) {
        // Cell bounds are offset by the table's own corner: the cell's centre is added to the
        // table's left and top to get a page point, which PageToWindow turns into viewport pixels.
        const Rect table = table_->GetBounds();
        const Rect cell = table_->CellAt(row, column)->GetBounds();
        const Point w = View().PageToWindow(
            {table.left + (cell.left + cell.right) / 2, table.top + (cell.top + cell.bottom) / 2});
        const QPointF at(w.x, w.y);
        QWidget* target = View().viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          mods);
        QApplication::sendEvent(target, &press);
        // The release reports no buttons still held, as after a real release.
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, mods);
        QApplication::sendEvent(target, &release);
    };
    struct Case {
        const char* name;
        int row;
        int column;
        Qt::KeyboardModifiers mods;
        bool told;
        QString field;
        QString text;
    };
    // Cases run in order: clicking the current cell again still tells once, and after the unnamed
    // cell (1,0) becomes current the last case shift-clicks that same cell.
    const Case cases[] = {
        {"named cell", 0, 1, Qt::NoModifier, true, QStringLiteral("amount"), QStringLiteral("5")},
        {"same cell again", 0, 1, Qt::NoModifier, true, QStringLiteral("amount"), QStringLiteral("5")},
        {"unnamed cell", 1, 0, Qt::NoModifier, true, QString(), QStringLiteral("甲乙")},
        {"shift-click on another cell", 0, 1, Qt::ShiftModifier, false, {}, {}},
        {"shift-click on the current cell", 1, 0, Qt::ShiftModifier, false, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        events_.clear();
        click(k.row, k.column, k.mods);
        std::vector<ComponentEvent> told;
        // Only CellClicked events count; other events the click raises are ignored.
        for (const ComponentEvent& e : events_)
            if (e.id == ComponentEventId::CellClicked)
                told.push_back(e);
        ASSERT_EQ(told.size(), k.told ? 1u : 0u);
        if (!k.told)
            continue;
        // The clicked cell must also have become current, checked only when the host was told.
        EXPECT_EQ(table_->CurrentCell(), table_->CellAt(k.row, k.column));
        EXPECT_EQ(told[0].text1, k.field);
        EXPECT_EQ(told[0].text2, k.text);
    }
}

} // namespace
} // namespace lanmo
