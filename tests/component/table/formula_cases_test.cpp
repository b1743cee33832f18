// Runs every formula case file of formula_cases/ (the README there describes
// the commands): each file is one test, its tables built in a FormulaGrid
// and driven through the FormulaEngine as a user would, its expectations
// checked line by line. A failure names the file and the line. Every file
// runs a second time on table frames of a real document (DocumentFormulas),
// one work form per sheet.

#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/cell_attrib.h"
#include "component/table/expression.h"
#include "component/table/formula_grid.h"
#include "component/table/formula_recalc.h"
#include "component/table/formula_refs.h"
#include "component/table/table_formulas.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <stdexcept>
#include <vector>

namespace lanmo {
namespace {

namespace fs = std::filesystem;

fs::path CaseFolder()
{
    // Both the file list and the runner build their paths from this folder, so each stem from
    // CaseFiles opens the matching file in Run.
    return fs::path(LANMO_SOURCE_DIR) / "tests/component/table/formula_cases";
}

// Gives the stems of the .txt files, so "pages.txt" becomes "pages". Files with any other
// extension are skipped. Names are sorted because directory_iterator gives no order, and the
// parameterised tests need the same order on every run.
std::vector<std::string> CaseFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(CaseFolder())) {
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The database door of GETSUBFIELDVALUE as a script sets it.
class ScriptFields : public FieldValueSource {
public:
    GbkString RecordCondition() const override { return condition; }
    // Each request is kept in UTF-8 so a later "request" line can compare the most recent one.
    // Every request gets the same answer, the one the last "answer" line set.
    GbkString RequestFieldValue(const GbkString& request) override
    {
        requests.push_back(request.ToUtf8());
        return answer;
    }
    GbkString condition;
    GbkString answer;
    std::vector<std::string> requests;
};

// Strips blanks, tabs and carriage returns at both ends. A line of only those characters becomes
// the empty string, which Run then skips.
std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// "WORD rest": the first word and the text after one blank.
std::pair<std::string, std::string> SplitWord(const std::string& s)
{
    // Only the first blank splits, so "set A1 =B1 + 1" gives "set" and "A1 =B1 + 1", with the
    // later blanks kept. Text with no blank is all word and an empty rest.
    const auto blank = s.find(' ');
    if (blank == std::string::npos)
        return {s, {}};
    return {s.substr(0, blank), s.substr(blank + 1)};
}

// Where a case's tables live: what the setup commands need beyond the
// engine and the cells it sees.
class CaseBackend {
public:
    virtual ~CaseBackend() = default;
    // CaseRunner binds references to Cells() and Engine() once, in its constructor, so each
    // backend must hand out the same objects for its whole life.
    virtual FormulaCells& Cells() = 0;
    virtual FormulaEngine& Engine() = 0;
    virtual FormulaTableId AddTable(const std::string& name, const std::string& sheet, int rows, int columns) = 0;
    virtual void AddSheet(const std::string& sheet) = 0;
    virtual bool Merge(const CellKey& a, const CellKey& b) = 0;
    virtual void SetHideZero(const CellKey& cell) = 0;
    virtual void SetTextFormat(const CellKey& cell) = 0;
    virtual void SetPageInfo(FormulaTableId table, const FormulaPageInfo& page) = 0;
    virtual GbkString Text(const CellKey& cell) = 0;
};

class GridBackend final : public CaseBackend {
public:
    FormulaCells& Cells() override { return grid_; }
    FormulaEngine& Engine() override { return engine_; }
    FormulaTableId AddTable(const std::string& name, const std::string& sheet, int rows, int columns) override
    {
        // The name "-" makes an unnamed table.
        return grid_.AddTable(name == "-" ? GbkString() : Gbk(name), Gbk(sheet), rows, columns);
    }
    void AddSheet(const std::string& sheet) override { grid_.AddSheet(Gbk(sheet)); }
    bool Merge(const CellKey& a, const CellKey& b) override { return grid_.Merge(a.table, a.row, a.column, b.row, b.column); }
    void SetHideZero(const CellKey& cell) override { grid_.SetHideZero(cell, true); }
    void SetTextFormat(const CellKey& cell) override { grid_.SetTextFormat(cell, true); }
    void SetPageInfo(FormulaTableId table, const FormulaPageInfo& page) override { grid_.SetPageInfo(table, page); }
    GbkString Text(const CellKey& cell) override { return grid_.Text(cell); }

private:
    FormulaGrid grid_;
    // engine_ is declared after grid_ so the grid exists before the engine is built over it.
    FormulaEngine engine_{grid_};
};

// One work form per sheet, each table on a page of its own at the end of
// its work form, so that tables come in document order as they were made.
class DocumentBackend final : public CaseBackend {
public:
    // doc_ is declared before formulas_, so the document exists when formulas_ is built over it.
    // Work form 0 is named SHEET1 to match the runner's default sheet, so a "table" line naming no
    // sheet puts its table on that form.
    DocumentBackend() : formulas_(doc_)
    {
        test::RegisterTables();
        doc_.GetWorkForm(0)->m_name = Gbk("SHEET1");
    }
    FormulaCells& Cells() override
    {
        // formulas_.Engine() is called before the cells are handed out, as in Text, Table and
        // SetPageInfo; its result is not used here.
        formulas_.Engine();
        return formulas_;
    }
    FormulaEngine& Engine() override { return formulas_.Engine(); }
    FormulaTableId AddTable(const std::string& name, const std::string& sheet, int rows, int columns) override
    {
        CWorkForm& form = Form(sheet);
        // A work form whose only page is still empty takes its first table. Every other table gets
        // a page appended, so frames stand in the order they were made.
        CTablePage* page = form.GetPageCount() == 1 && form.GetPage(0)->Objects().empty() ? form.GetPage(0)
                                                                                           : form.AddPage();
        auto table = CTableFrame::MakeGrid(rows, columns, 200, 80);
        // Table numbers count tables over all sheets from 1: the first table made is 1, the second
        // 2.
        table->SetTableNumber(static_cast<uint16_t>(++made_));
        if (name != "-")
            table->SetTableName(Gbk(name));
        CTableFrame* added = static_cast<CTableFrame*>(page->AppendObject(std::move(table)));
        // The id is read back through the key of the top-left cell, so it is the id
        // DocumentFormulas itself gives this frame.
        return formulas_.KeyOf(*added->CellAt(0, 0))->table;
    }
    void AddSheet(const std::string& sheet) override { Form(sheet); }
    bool Merge(const CellKey& a, const CellKey& b) override
    {
        CTableFrame& table = Table(a);
        // The corners are normalised, so "merge B2:A1" selects the same block as "merge A1:B2".
        // The merge counts as done when MergeCells returns a non-empty result.
        table.SelectBlock(std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
                          std::max(a.column, b.column));
        return !table.MergeCells(view_).Empty();
    }
    void SetHideZero(const CellKey& cell) override { formulas_.CellOf(cell)->SetHideZero(1); }
    void SetTextFormat(const CellKey& cell) override
    {
        formulas_.CellOf(cell)->SetValueFormat(view_, std::make_unique<CAttrib_Text>());
    }
    // The table moves to page `pageIndex` of a work form of `pageCount` pages.
    void SetPageInfo(FormulaTableId id, const FormulaPageInfo& info) override
    {
        CTableFrame& table = Table(CellKey{id, 0, 0});
        CTablePage* from = table.GetPage();
        CWorkForm& form = *from->GetWorkForm();
        // Pages are added until the form has pageCount of them. Asking for page 2 of 3 on a
        // one-page form adds two pages; a form with more pages keeps them all.
        while (form.GetPageCount() < info.pageCount)
            form.AddPage();
        form.m_firstPageNumber = info.firstPageNumber;
        form.m_firstPageUnnumbered = info.firstPageUnnumbered ? 1 : 0;
        CTablePage* to = form.GetPage(info.pageIndex);
        // The frame moves only when it is not already on the target page; the object RemoveObject
        // returns is appended there.
        if (to != from)
            to->AppendObject(from->RemoveObject(view_, &table, false));
        formulas_.Engine();
    }
    GbkString Text(const CellKey& cell) override
    {
        formulas_.Engine();
        const CTableCell* c = formulas_.CellOf(cell);
        // A key with no cell reads as empty text.
        return c ? c->GetText() : GbkString();
    }

private:
    // Sheets are matched by exact name. An unknown sheet gets a new work form that has at least
    // one page, which AddTable relies on when it asks for page 0.
    CWorkForm& Form(const std::string& sheet)
    {
        for (const auto& form : doc_.WorkForms())
            if (form->m_name == Gbk(sheet))
                return *form;
        CWorkForm* form = doc_.AddWorkForm(doc_.NextWorkFormId(), Gbk(sheet));
        if (form->GetPageCount() == 0)
            form->AddPage();
        return *form;
    }
    // Scans every frame of every page of every work form, matching by the id of its top-left cell.
    // With no match it throws, because a reference must be returned.
    CTableFrame& Table(const CellKey& cell)
    {
        formulas_.Engine();
        for (const auto& form : doc_.WorkForms())
            for (const auto& page : form->Pages())
                for (const auto& object : page->Objects())
                    if (auto* table = dynamic_cast<CTableFrame*>(object.get()))
                        if (formulas_.KeyOf(*table->CellAt(0, 0))->table == cell.table)
                            return *table;
        throw std::logic_error("no such table");
    }

    CTamselData doc_;
    DocumentFormulas formulas_;
    test::TableTestView view_;
    // How many tables have been made, the source of the next table number.
    int made_ = 0;
};

class CaseRunner {
public:
    CaseRunner(std::string file, std::unique_ptr<CaseBackend> backend)
        : file_(std::move(file)), backend_(std::move(backend)), grid_(backend_->Cells()), engine_(backend_->Engine())
    {
        // Messages are queued in UTF-8 for "message" lines to consume, and their icon is dropped.
        // The clock reads today_, so a "today" line changes the date every later evaluation sees.
        engine_.SetMessageSink([this](const GbkString& text, PromptIcon) { messages_.push_back(text.ToUtf8()); });
        engine_.SetClock([this] { return today_; });
        engine_.SetFieldSource(&fields_);
    }

    void Run()
    {
        std::ifstream in(CaseFolder() / (file_ + ".txt"));
        ASSERT_TRUE(in) << file_;
        std::string line;
        while (std::getline(in, line)) {
            // Every line is counted, blank and "#" lines included, so a failure names the true
            // line of the file.
            ++lineNumber_;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::string trimmed = Trim(line);
            if (trimmed.empty() || trimmed[0] == '#')
                continue;
            SCOPED_TRACE(file_ + ".txt:" + std::to_string(lineNumber_) + ": " + trimmed);
            Execute(trimmed);
            // A fatal failure (ASSERT or FAIL) stops the file, since later lines build on the
            // setup that failed. EXPECT failures let it go on.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        SCOPED_TRACE(file_ + ".txt: at the end");
        // Any message still queued when the file ends is a failure.
        ExpectNoMessages();
    }

private:
    CellKey Cell(const std::string& name)
    {
        // The name is upper-cased before it is split at its last "@", so "tab2@b3" looks up table
        // "TAB2" and cell "B3", starting from the current table. When the reference does not
        // parse, a failure is recorded and an empty CellKey is returned.
        const std::string upper = GbkAsciiUpper(Gbk(name).bytes());
        const auto [prefix, ref] = SplitAtLastAt(upper);
        const auto parsed = ParseCellRef(ref);
        EXPECT_TRUE(parsed.has_value()) << "not a cell: " << name;
        const TableLookupResult table = FindTableByPrefix(grid_, current_, prefix);
        EXPECT_EQ(table.status, TableLookup::Found) << "no table for " << name;
        return parsed ? CellKey{table.table, parsed->row, parsed->column} : CellKey{};
    }

    // "FORMULA => EXPECTED"
    static std::pair<std::string, std::string> SplitArrow(const std::string& s)
    {
        // A line ends in " =>" when nothing is expected (the line is trimmed).
        if (s.size() >= 3 && s.compare(s.size() - 3, 3, " =>") == 0)
            return {Trim(s.substr(0, s.size() - 3)), {}};
        // "1+2 => 3" gives "1+2" and "3". The expected text keeps its inner spaces. With no arrow,
        // a failure is recorded and the expectation is empty.
        const auto arrow = s.find(" => ");
        if (arrow == std::string::npos) {
            ADD_FAILURE() << "missing \" => \"";
            return {s, {}};
        }
        return {Trim(s.substr(0, arrow)), s.substr(arrow + 4)};
    }

    void ExpectNoMessages()
    {
        // Each message is reported once, because the queue is cleared afterwards.
        for (const std::string& m : messages_)
            ADD_FAILURE() << "message not expected by the case: " << m;
        messages_.clear();
    }

    void Execute(const std::string& line)
    {
        const auto [command, rest] = SplitWord(line);
        // "message" consumes the oldest queued message. Every other command first requires the
        // queue to be empty, so a message must be matched by lines straight after the command that
        // showed it.
        if (command == "message") {
            if (messages_.empty()) {
                ADD_FAILURE() << "expected the message " << rest << ", none shown";
                return;
            }
            EXPECT_EQ(messages_.front(), rest);
            messages_.pop_front();
            return;
        }
        ExpectNoMessages();
        if (command == "today") {
            int y = 0, m = 0, d = 0;
            // "today 2024-3-5" sets year, month and day; anything not giving three numbers stops
            // the file.
            ASSERT_EQ(std::sscanf(rest.c_str(), "%d-%d-%d", &y, &m, &d), 3);
            today_ = FormulaDate{y, m, d};
        } else if (command == "limit") {
            engine_.SetIterationLimit(std::stoi(rest));
        } else if (command == "table") {
            std::istringstream words(rest);
            std::string name, size, sheet;
            words >> name >> size >> sheet;
            int rows = 0, columns = 0;
            // "table TAB1 3x4 S2" makes a table of 3 rows and 4 columns on sheet S2. The sheet is
            // sticky: a later table with no sheet goes to the last one named. The new table
            // becomes current, and the engine is rebuilt to see it.
            ASSERT_EQ(std::sscanf(size.c_str(), "%dx%d", &rows, &columns), 2) << "size as ROWSxCOLUMNS";
            if (!sheet.empty())
                sheet_ = sheet;
            current_ = backend_->AddTable(name, sheet_, rows, columns);
            engine_.Rebuild();
        } else if (command == "sheet") {
            backend_->AddSheet(rest);
        } else if (command == "use") {
            // The table is looked up relative to the current one, in the same way as a qualified
            // cell name.
            const TableLookupResult found = FindTableByPrefix(grid_, current_, GbkAsciiUpper(Gbk(rest).bytes()));
            ASSERT_EQ(found.status, TableLookup::Found) << "no table " << rest;
            current_ = found.table;
        } else if (command == "merge") {
            const auto colon = rest.find(':');
            ASSERT_NE(colon, std::string::npos);
            const CellKey a = Cell(rest.substr(0, colon));
            const CellKey b = Cell(rest.substr(colon + 1));
            ASSERT_TRUE(backend_->Merge(a, b));
            engine_.Rebuild();
        } else if (command == "hidezero") {
            backend_->SetHideZero(Cell(rest));
        } else if (command == "textformat") {
            backend_->SetTextFormat(Cell(rest));
        } else if (command == "page") {
            std::istringstream words(rest);
            FormulaPageInfo page;
            std::string flag;
            // "page 1 3 5 unnumbered" puts the current table on page 1 of 3, first page numbered
            // 5. Any other fourth word, or none, leaves the first page numbered.
            words >> page.pageIndex >> page.pageCount >> page.firstPageNumber >> flag;
            page.hasPage = true;
            page.firstPageUnnumbered = flag == "unnumbered";
            backend_->SetPageInfo(current_, page);
        } else if (command == "set") {
            const auto [name, text] = SplitWord(rest);
            // "set" goes through the engine as typed text, so a leading "=" makes a formula.
            engine_.CommitCellText(Cell(name), Gbk(text));
        } else if (command == "value") {
            const auto [name, text] = SplitWord(rest);
            const CellKey cell = Cell(name);
            // "value" writes the text straight into the cell without parsing it, then tells the
            // engine the value changed so dependents recalculate.
            grid_.SetText(cell, Gbk(text));
            engine_.ValueChanged(cell);
        } else if (command == "chain") {
            // chain A1:A500 — A1 is 1, every next cell of the column is the one above plus 1.
            const auto colon = rest.find(':');
            ASSERT_NE(colon, std::string::npos);
            const CellKey first = Cell(rest.substr(0, colon));
            const CellKey last = Cell(rest.substr(colon + 1));
            engine_.CommitCellText(first, Gbk("1"));
            // For A1:A3 this commits A1 as 1, A2 as "=A1+1" and A3 as "=A2+1". Only the first
            // cell's table and column and the last cell's row are used. A last row above the first
            // commits the first cell alone.
            for (int r = first.row + 1; r <= last.row; ++r) {
                const GbkString formula = GbkString("=") + CellRefText(r - 1, first.column) + GbkString("+1");
                engine_.CommitCellText(CellKey{first.table, r, first.column}, formula);
            }
        } else if (command == "fill") {
            std::istringstream words(rest);
            std::vector<CellKey> selected;
            std::string name;
            while (words >> name)
                selected.push_back(Cell(name));
            engine_.FillFormula(selected);
        } else if (command == "recalc") {
            engine_.RecalculateAll();
        } else if (command == "calc") {
            // Only "on" enables calculation; any other word disables it.
            engine_.SetCalculationEnabled(rest == "on");
        } else if (command == "show") {
            const auto [name, text] = SplitWord(rest);
            // The text is read through the backend, so on a document it is the frame cell's own
            // text.
            EXPECT_EQ(backend_->Text(Cell(name)).ToUtf8(), text) << "cell " << name;
        } else if (command == "formula") {
            const auto [name, text] = SplitWord(rest);
            EXPECT_EQ(grid_.Formula(Cell(name)).ToUtf8(), text) << "formula of " << name;
        } else if (command == "eval") {
            const auto [formula, expected] = SplitArrow(rest);
            EXPECT_EQ(engine_.EvaluateText(current_, Gbk(formula)).shown.ToUtf8(), expected) << formula;
        } else if (command == "code") {
            const auto [formula, expected] = SplitArrow(rest);
            // "eval" compares the shown text, while "code" compares the integer error code.
            EXPECT_EQ(engine_.EvaluateText(current_, Gbk(formula)).errorCode, std::stoi(expected)) << formula;
        } else if (command == "parse") {
            const auto [formula, expected] = SplitArrow(rest);
            FormulaServices services;
            services.cells = &grid_;
            CExpression expression(services, current_);
            // A position of -1 means the formula parsed, and the actual text is "-1". Otherwise it
            // is the position, a blank and the error text, such as "3 ..." followed by the
            // message.
            const int position = expression.ParseFormula(Gbk(formula).bytes());
            std::string actual = std::to_string(position);
            if (position >= 0)
                actual += " " + expression.errorText().ToUtf8();
            EXPECT_EQ(actual, expected) << formula;
        } else if (command == "refname") {
            const auto [left, expected] = SplitArrow(rest);
            const auto [name, level] = SplitWord(left);
            // "refname A1 2 => text" names cell A1 at level 2.
            EXPECT_EQ(RefName(grid_, Cell(name), std::stoi(level)).ToUtf8(), expected);
        } else if (command == "depends") {
            std::istringstream words(rest);
            std::string formulaCell, cell, answer;
            words >> formulaCell >> cell >> answer;
            // "depends C3 A1 yes" expects C3's formula to depend on A1. Any answer other than
            // "yes" expects that it does not.
            EXPECT_EQ(engine_.DependsOn(Cell(formulaCell), Cell(cell)), answer == "yes");
        } else if (command == "count") {
            EXPECT_EQ(engine_.evaluationCount(), std::stoi(rest));
        } else if (command == "condition") {
            fields_.condition = Gbk(rest);
        } else if (command == "answer") {
            fields_.answer = Gbk(rest);
        } else if (command == "request") {
            // Only the latest request is compared, or "none" when there was none. Clearing the
            // list means each check sees only requests made since the previous one.
            EXPECT_EQ(fields_.requests.empty() ? std::string("none") : fields_.requests.back(), rest);
            fields_.requests.clear();
        } else {
            // An unknown command is fatal, so the rest of the file does not run.
            FAIL() << "unknown command " << command;
        }
    }

    std::string file_;
    std::unique_ptr<CaseBackend> backend_;
    FormulaCells& grid_;
    FormulaEngine& engine_;
    ScriptFields fields_;
    // No table is current until the first "table" line.
    FormulaTableId current_ = -1;
    std::string sheet_ = "SHEET1";
    // The default date, used until a "today" line sets another.
    FormulaDate today_{2024, 3, 5};
    // A deque because messages are consumed from the front.
    std::deque<std::string> messages_;
    int lineNumber_ = 0;
};

class FormulaCase : public ::testing::TestWithParam<std::string> {};

TEST_P(FormulaCase, Runs)
{
    CaseRunner(GetParam(), std::make_unique<GridBackend>()).Run();
}

// A table of a document always stands on a page, so the case of a table on
// no page (pages.txt) runs on the grid only.
TEST_P(FormulaCase, RunsOnTablesOfADocument)
{
    // This file places a table on no page, which a document cannot do, so it runs only on the
    // grid.
    if (GetParam() == "pages")
        GTEST_SKIP() << "a document's table is always on a page";
    CaseRunner(GetParam(), std::make_unique<DocumentBackend>()).Run();
}

INSTANTIATE_TEST_SUITE_P(Files, FormulaCase, ::testing::ValuesIn(CaseFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             // Characters other than letters and digits become "_", since test
                             // names allow only those: "if-else" runs as "if_else".
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

TEST(FormulaCases, FolderHasCases)
{
    // If the folder were empty or wrong, ValuesIn would make no tests and nothing would fail; this
    // count catches that.
    EXPECT_GE(CaseFiles().size(), 10u);
}

} // namespace
} // namespace lanmo
