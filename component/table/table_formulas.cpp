/*
 * Connects the formula engine to the document's tables. DocumentFormulas walks every work form,
 * page and object to list the tables, and each table's id is its index in that list. The engine's
 * cell queries and writes then go through this object by id, row and column. A hash over table
 * identities, names, shapes and formulas tells Refresh when the list is stale and the engine must
 * rebuild. Each user-level change runs inside a Change, which refreshes first, collects the cells
 * that get written, and on leaving hands each changed cell to every document object.
 */
#include "component/table/table_formulas.h"

#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/formula_refs.h"
#include "component/table/table_frame.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace lanmo {

namespace {

// FNV-1a over the pieces of the fingerprint.
struct Hasher {
    // Each piece is mixed in one byte at a time, by xor and then multiply.
    std::uint64_t value = 1469598103934665603ull;

    void Bytes(std::string_view bytes)
    {
        for (const char c : bytes) {
            value ^= static_cast<unsigned char>(c);
            value *= 1099511628211ull;
        }
        // The length goes in after the bytes, so splitting the same bytes differently, "ab" then
        // "c" against "a" then "bc", gives different hashes.
        Number(bytes.size());
    }
    void Number(std::uint64_t n)
    {
        // All eight bytes go in, lowest first, even for small values, so every number adds a piece
        // of fixed length.
        for (int i = 0; i < 8; ++i) {
            value ^= (n >> (8 * i)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
};

// Only ASCII letters are folded, so GBK multibyte characters must match byte for byte.
bool SameNoCase(std::string_view a, std::string_view b) { return GbkAsciiUpper(a) == GbkAsciiUpper(b); }

} // namespace

bool MentionsDateFunction(const GbkString& formula)
{
    static constexpr std::array<std::string_view, 7> kDateFunctions = {"CHNDAY", "CHNMONTH", "CHNYEAR", "CURDATE",
                                                                       "DAY",    "MONTH",    "YEAR"};
    // A plain substring test on the upper-cased text: a formula containing any of these names
    // anywhere, in any letter case, counts.
    const std::string upper = GbkAsciiUpper(formula.bytes());
    return std::any_of(kDateFunctions.begin(), kDateFunctions.end(),
                       [&](std::string_view name) { return upper.find(name) != std::string::npos; });
}

// Holds the view for the engine's writes while one change runs, and hands
// the cells it changed over to the document's objects when it ends.
class DocumentFormulas::Change {
public:
    // Refresh runs first so that keys taken during the change match the current table list.
    // Changes must not nest: an inner one would clear changed_, and on leaving it would set view_
    // back to null under the outer one.
    Change(DocumentFormulas& owner, ObjectView& view) : owner_(owner), view_(view)
    {
        owner_.Refresh();
        owner_.view_ = &view;
        owner_.changed_.clear();
    }
    ~Change()
    {
        // view_ goes null before the hand-over, so any SetText reached from CellChanged writes
        // through quietView_ and is not recorded.
        owner_.view_ = nullptr;
        // Each changed cell once, in the order of its first change (a cell
        // in a cycle changes many times).
        std::vector<CTableCell*> changed;
        std::unordered_set<const CTableCell*> seen;
        for (CTableCell* cell : owner_.changed_)
            if (seen.insert(cell).second)
                changed.push_back(cell);
        owner_.changed_.clear();
        owner_.HandOver(view_, changed);
        // The engine's own formula writes are in its index already.
        owner_.fingerprint_ = owner_.Fingerprint(owner_.tables_);
    }
    // Copying is removed so that only one object clears view_ and hands over.
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // A cell whose text the user changed counts as changed even when the
    // engine does not write it again.
    void Touch(CTableCell& cell) { owner_.changed_.push_back(&cell); }

private:
    DocumentFormulas& owner_;
    ObjectView& view_;
};

// The engine gets this object, and it reads and writes cells through the FormulaCells methods
// below.
DocumentFormulas::DocumentFormulas(CTamselData& document) : document_(document), engine_(*this) {}

DocumentFormulas::~DocumentFormulas() = default;

// Lists tables in work form, page and object order. An id is an index into this list, so adding or
// removing a table shifts the ids of the tables after it.
std::vector<DocumentFormulas::TableSlot> DocumentFormulas::CollectTables() const
{
    std::vector<TableSlot> tables;
    for (const auto& workForm : document_.WorkForms()) {
        const auto& pages = workForm->Pages();
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (const auto& object : pages[p]->Objects()) {
                // Only objects that are CTableFrame instances become slots, and each slot keeps
                // the page's position within its work form.
                if (auto* table = dynamic_cast<CTableFrame*>(object.get()))
                    tables.push_back({table, workForm.get(), static_cast<int>(p)});
            }
        }
    }
    return tables;
}

// Covers each table and work form by address, the page position, the names, the size and, per
// cell, its address, row, left edge and formula. Cell values are left out, so editing a plain
// value never forces a rebuild.
std::uint64_t DocumentFormulas::Fingerprint(const std::vector<TableSlot>& tables) const
{
    Hasher h;
    h.Number(tables.size());
    for (const TableSlot& slot : tables) {
        const CTableFrame& table = *slot.table;
        h.Number(reinterpret_cast<std::uintptr_t>(slot.table));
        h.Number(reinterpret_cast<std::uintptr_t>(slot.workForm));
        h.Number(static_cast<std::uint64_t>(slot.pageIndex));
        h.Bytes(slot.workForm->m_name.bytes());
        h.Bytes(table.GetName().bytes());
        h.Number(static_cast<std::uint64_t>(table.RowCount()));
        h.Number(static_cast<std::uint64_t>(table.ColumnCount()));
        for (int r = 0; r < table.RowCount(); ++r) {
            for (const CTableCell* cell : table.RowLine(r)->Cells()) {
                h.Number(reinterpret_cast<std::uintptr_t>(cell));
                h.Number(static_cast<std::uint64_t>(r));
                // The left edge goes through uint32_t first, so a negative value is hashed as its
                // 32-bit pattern: -1 becomes 0xFFFFFFFF, not a 64-bit all-ones value.
                h.Number(static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell->GetLeft())));
                h.Bytes(cell->Formula().bytes());
            }
        }
    }
    return h.value;
}

void DocumentFormulas::Refresh()
{
    std::vector<TableSlot> tables = CollectTables();
    const std::uint64_t fingerprint = Fingerprint(tables);
    // The first call always rebuilds because indexed_ starts false. After that the walk and the
    // hash still run on every call, but the engine rebuilds only when the hash differs.
    if (indexed_ && fingerprint == fingerprint_)
        return;
    tables_ = std::move(tables);
    fingerprint_ = fingerprint;
    indexed_ = true;
    engine_.Rebuild();
}

// Every object on every page is told about every changed cell. Objects are the outer loop, and the
// cells go inside it in the order of their first change.
void DocumentFormulas::HandOver(ObjectView& view, const std::vector<CTableCell*>& changed)
{
    if (changed.empty())
        return;
    for (const auto& workForm : document_.WorkForms()) {
        for (const auto& page : workForm->Pages()) {
            for (const auto& object : page->Objects()) {
                for (CTableCell* cell : changed)
                    object->CellChanged(view, *cell);
            }
        }
    }
}

// Gives null for a negative or too-large id. The pointer points into tables_ and lasts only until
// a Refresh replaces the list.
const DocumentFormulas::TableSlot* DocumentFormulas::Slot(FormulaTableId table) const
{
    if (table < 0 || static_cast<std::size_t>(table) >= tables_.size())
        return nullptr;
    return &tables_[static_cast<std::size_t>(table)];
}

// Returns the first table, in collection order, where CellPosition gives a non-negative row and
// column. A cell in no collected table gives nullopt.
std::optional<CellKey> DocumentFormulas::KeyOf(const CTableCell& cell)
{
    Refresh();
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        const auto [row, column] = tables_[i].table->CellPosition(&cell);
        if (row >= 0 && column >= 0)
            return CellKey{static_cast<FormulaTableId>(i), row, column};
    }
    return std::nullopt;
}

// Does not refresh, so the key must come from the current table list.
CTableCell* DocumentFormulas::CellOf(const CellKey& cell) const
{
    const TableSlot* slot = Slot(cell.table);
    return slot ? slot->table->CellAt(cell.row, cell.column) : nullptr;
}

CTableFrame* DocumentFormulas::FindTable(const GbkString& qualifiedName)
{
    Refresh();
    // Names compare ignoring ASCII case. An empty sheet part matches a table on any work form, and
    // the first match in collection order wins.
    const auto [sheet, name] = SplitAtLastAt(qualifiedName.bytes());
    for (const TableSlot& slot : tables_) {
        if (SameNoCase(slot.table->GetName().bytes(), name)
            && (sheet.empty() || SameNoCase(slot.workForm->m_name.bytes(), sheet)))
            return slot.table;
    }
    return nullptr;
}

// --- User-level changes -------------------------------------------------------

bool DocumentFormulas::CommitCellText(ObjectView& view, CTableCell& cell, const GbkString& typed)
{
    // The Change lives to the end of the function, so the hand-over runs after the engine call
    // returns.
    Change change(*this, view);
    const std::optional<CellKey> key = KeyOf(cell);
    // A cell outside every collected table gets the typed text directly, with no formula handling,
    // and the call still reports success.
    if (!key) {
        cell.SetText(view, typed);
        return true;
    }
    // The cell is touched before the engine call so it is handed over even when the engine never
    // writes it.
    change.Touch(cell);
    return engine_.CommitCellText(*key, typed);
}

// Keyed by the cell's address; a second start before the end replaces the saved text.
void DocumentFormulas::EditStarted(const CTableCell& cell) { editStart_[&cell] = cell.GetText(); }

// Returns false when no start was saved or the text did not change. Otherwise it commits the
// current text and returns true, whatever the commit returns. A saved entry, once found, is always
// dropped.
bool DocumentFormulas::EditEnded(ObjectView& view, CTableCell& cell)
{
    const auto it = editStart_.find(&cell);
    if (it == editStart_.end())
        return false;
    const GbkString before = std::move(it->second);
    editStart_.erase(it);
    const GbkString typed = cell.GetText();
    if (typed == before)
        return false;
    CommitCellText(view, cell, typed);
    return true;
}

void DocumentFormulas::ValueChanged(ObjectView& view, CTableCell& cell)
{
    Change change(*this, view);
    // The cell is touched before the lookup, so even a cell outside every table is handed over to
    // the document's objects.
    change.Touch(cell);
    if (const std::optional<CellKey> key = KeyOf(cell))
        engine_.ValueChanged(*key);
}

bool DocumentFormulas::FillFormula(ObjectView& view, CTableFrame& table)
{
    Change change(*this, view);
    // Selected cells outside every collected table are skipped. With fewer than two found, or an
    // empty first formula, no undo is recorded here.
    std::vector<CellKey> selected;
    for (const CTableCell* cell : table.Selection()) {
        if (const std::optional<CellKey> key = KeyOf(*cell))
            selected.push_back(*key);
    }
    // The whole fill is one step: the table's cells as they were.
    if (selected.size() >= 2 && !Formula(selected.front()).empty())
        view.RecordUndo(table);
    return engine_.FillFormula(selected);
}

bool DocumentFormulas::ReevaluateDates(ObjectView& view, CTableCell& cell)
{
    // Runs only while the view is protected for filling in and the formula names a date function;
    // otherwise nothing is refreshed.
    if (view.Protection() != DocProtection::FillForm || !MentionsDateFunction(cell.Formula()))
        return false;
    Change change(*this, view);
    const std::optional<CellKey> key = KeyOf(cell);
    // The Change still ends normally on this path and rehashes, with nothing handed over.
    if (!key)
        return false;
    // Committing the formula again evaluates it and passes the result on.
    engine_.CommitCellText(*key, Gbk("=") + cell.Formula());
    return true;
}

void DocumentFormulas::RecalculateAll(ObjectView& view)
{
    Change change(*this, view);
    engine_.RecalculateAll();
}

void DocumentFormulas::RecalculateAfterUndo(ObjectView& view)
{
    // The sink is taken out for the recalculation and put back afterwards, so recalculating after
    // an undo shows no messages.
    FormulaMessageSink shown = engine_.messageSink();
    engine_.SetMessageSink({});
    RecalculateAll(view);
    engine_.SetMessageSink(std::move(shown));
}

// --- Queries ----------------------------------------------------------------------

GbkString DocumentFormulas::RefName(const CTableCell& cell, int level)
{
    const std::optional<CellKey> key = KeyOf(cell);
    // The lanmo:: qualifier reaches the free function rather than this member. A cell outside
    // every table gives an empty name.
    return key ? lanmo::RefName(*this, *key, level) : GbkString();
}

bool DocumentFormulas::DependsOn(const CTableCell& formulaCell, const CTableCell& cell)
{
    const std::optional<CellKey> from = KeyOf(formulaCell);
    const std::optional<CellKey> to = KeyOf(cell);
    // False when either cell lies outside every collected table.
    return from && to && engine_.DependsOn(*from, *to);
}

// --- FormulaCells ---------------------------------------------------------------------

std::vector<FormulaTableId> DocumentFormulas::Tables() const
{
    // The ids are just 0 to n-1 over the current list; nothing is refreshed here.
    std::vector<FormulaTableId> ids(tables_.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<FormulaTableId>(i);
    return ids;
}

GbkString DocumentFormulas::TableName(FormulaTableId table) const
{
    const TableSlot* slot = Slot(table);
    return slot ? slot->table->GetName() : GbkString();
}

GbkString DocumentFormulas::SheetName(FormulaTableId table) const
{
    const TableSlot* slot = Slot(table);
    return slot ? slot->workForm->m_name : GbkString();
}

bool DocumentFormulas::SheetExists(const GbkString& sheet) const
{
    const auto& forms = document_.WorkForms();
    // Matches any work form by name, ignoring ASCII case, whether or not that form holds a table.
    return std::any_of(forms.begin(), forms.end(),
                       [&](const auto& form) { return SameNoCase(form->m_name.bytes(), sheet.bytes()); });
}

int DocumentFormulas::RowCount(FormulaTableId table) const
{
    const TableSlot* slot = Slot(table);
    return slot ? slot->table->RowCount() : 0;
}

int DocumentFormulas::ColumnCount(FormulaTableId table) const
{
    const TableSlot* slot = Slot(table);
    return slot ? slot->table->ColumnCount() : 0;
}

bool DocumentFormulas::HasCell(const CellKey& cell) const { return CellOf(cell) != nullptr; }

GbkString DocumentFormulas::ValueText(const CellKey& cell) const
{
    const CTableCell* c = CellOf(cell);
    return c ? c->ValueText() : GbkString();
}

GbkString DocumentFormulas::Formula(const CellKey& cell) const
{
    const CTableCell* c = CellOf(cell);
    return c ? c->Formula() : GbkString();
}

bool DocumentFormulas::HideZero(const CellKey& cell) const
{
    const CTableCell* c = CellOf(cell);
    // Only the exact value 1 counts as hiding zero.
    return c && c->HideZero() == 1;
}

bool DocumentFormulas::IsTextFormat(const CellKey& cell) const
{
    const CTableCell* c = CellOf(cell);
    // A cell with no value format is not text.
    return c && c->ValueFormat() && c->ValueFormat()->m_type == CCell_Attrib::kText;
}

// Gives the formula cells of one table in row order, each with its column index; an unknown id
// gives an empty list.
std::vector<CellKey> DocumentFormulas::FormulaCellKeys(FormulaTableId table) const
{
    std::vector<CellKey> keys;
    const TableSlot* slot = Slot(table);
    if (!slot)
        return keys;
    const CTableFrame& frame = *slot->table;
    // Cells name their column by line pointer, so this map turns that pointer into an index. A
    // cell whose column line is not among the table's columns is left out.
    std::unordered_map<const CTableRC*, int> columnOf;
    for (int c = 0; c < frame.ColumnCount(); ++c)
        columnOf.emplace(frame.ColumnLine(c), c);
    for (int r = 0; r < frame.RowCount(); ++r) {
        for (const CTableCell* cell : frame.RowLine(r)->Cells()) {
            if (cell->Formula().empty())
                continue;
            const auto it = columnOf.find(cell->ColumnLine());
            if (it != columnOf.end())
                keys.push_back(CellKey{table, r, it->second});
        }
    }
    return keys;
}

void DocumentFormulas::SetFormula(const CellKey& cell, const GbkString& formula)
{
    // Written straight into the properties, with no view involved and without adding the cell to
    // changed_.
    if (CTableCell* c = CellOf(cell))
        c->MutableProperties().formula = formula;
}

void DocumentFormulas::SetText(const CellKey& cell, const GbkString& text)
{
    CTableCell* c = CellOf(cell);
    if (!c)
        return;
    // Outside a Change, view_ is null and writes go through quietView_.
    ObjectView& view = view_ ? *view_ : quietView_;
    // Compared before the write so that only a real change of value text gets recorded.
    const bool differs = c->ValueText() != text;
    c->SetText(view, text);
    // The value format keeps the value as its raw text and shows it formatted.
    if (CCell_Attrib* format = c->MutableValueFormat()) {
        format->m_formatted = 0;
        format->m_rawText = text;
        format->Format(view, *c);
    }
    // Recorded only inside a Change, and only when the value text differed.
    if (differs && view_)
        changed_.push_back(c);
}

// An unknown id gives the info as default-constructed. Otherwise pageIndex is the zero-based
// position of the page within its work form.
FormulaPageInfo DocumentFormulas::PageInfo(FormulaTableId table) const
{
    FormulaPageInfo info;
    const TableSlot* slot = Slot(table);
    if (!slot)
        return info;
    info.hasPage = true;
    info.pageIndex = slot->pageIndex;
    info.pageCount = slot->workForm->GetPageCount();
    info.firstPageNumber = slot->workForm->m_firstPageNumber;
    info.firstPageUnnumbered = slot->workForm->m_firstPageUnnumbered != 0;
    return info;
}

} // namespace lanmo
