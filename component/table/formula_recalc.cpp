/*
 * Keeps every parsed formula as an entry, together with a reverse index from each cell to the
 * entries that read it. Per table, that index is a dense array of list heads over the table's rows
 * × columns (a map for positions beyond it) chaining Link nodes, plus a plain list of block
 * references. CommitCellText, ValueChanged, FillFormula and RecalculateAll start with BeginChange,
 * which resets the iteration count, the stop flag and the shown messages, and then call
 * Recalculate. Recalculate gathers the affected entries and groups them into strongly connected
 * components. It evaluates acyclic ones once in dependency order and walks cycles until the
 * iteration limit, writing each result through cells_.SetText.
 */
#include "component/table/formula_recalc.h"

#include "component/table/formula_refs.h"
#include "component/table/number_text.h"

#include <algorithm>
#include <span>
#include <string>

namespace lanmo {

namespace {

// The corners may be in either order, since blocks are stored as written in the formula.
bool BlockContains(int row1, int column1, int row2, int column2, const CellKey& cell)
{
    return cell.row >= std::min(row1, row2) && cell.row <= std::max(row1, row2)
           && cell.column >= std::min(column1, column2) && cell.column <= std::max(column1, column2);
}

} // namespace

FormulaEngine::FormulaEngine(FormulaCells& cells) : cells_(cells), sink_(ShowFormulaMessage)
{
    // Every CExpression built here gets services_, so formulas read cells through cells_ and their
    // messages pass through Message and its once-per-change filter.
    services_.cells = &cells_;
    services_.messages = [this](const GbkString& text, PromptIcon icon) { Message(text, icon); };
}

FormulaEngine::~FormulaEngine() = default;

void FormulaEngine::SetMessageSink(FormulaMessageSink sink) { sink_ = std::move(sink); }
void FormulaEngine::SetClock(FormulaClock clock) { services_.clock = std::move(clock); }
void FormulaEngine::SetFieldSource(FieldValueSource* fields) { services_.fields = fields; }
// A negative limit is treated as 0. In that case the first counted evaluation inside a cycle
// already exceeds it and stops the change.
void FormulaEngine::SetIterationLimit(int limit) { limit_ = std::max(limit, 0); }
void FormulaEngine::SetCalculationEnabled(bool enabled) { enabled_ = enabled; }

void FormulaEngine::BeginChange()
{
    // count_ is shared by all cycles of one change, so the limit bounds the change's total cyclic
    // evaluations, not each cycle's.
    count_ = 0;
    stopped_ = false;
    shownMessages_.clear();
}

void FormulaEngine::Message(const GbkString& text, PromptIcon icon)
{
    // An empty text, such as the parse error of an entry that parsed, shows nothing.
    if (text.empty())
        return;
    // One change shows each message once, however many cells meet it.
    if (std::find(shownMessages_.begin(), shownMessages_.end(), text) != shownMessages_.end())
        return;
    shownMessages_.push_back(text);
    if (sink_)
        sink_(text, icon);
}

// Rebuilds every index from the cells' stored formulas, reassigning entry ids in table order and
// row-major order. An entry whose formula does not parse is still kept, with its error text, so
// that evaluating it reports the error and empties the cell.
void FormulaEngine::Rebuild()
{
    entries_.clear();
    freeEntries_.clear();
    index_.clear();
    links_.clear();
    freeLinks_.clear();
    localOf_.clear();
    for (FormulaTableId table : cells_.Tables()) {
        for (const CellKey& cell : cells_.FormulaCellKeys(table)) {
            const GbkString formula = cells_.Formula(cell);
            CExpression expression(services_, cell.table);
            // ParseFormula returns -1 on success, as relied on throughout this file.
            const bool parsed = expression.ParseFormula(formula.bytes()) == -1;
            SetEntry(cell, formula, expression.TakeTree(), parsed ? GbkString() : expression.errorText());
        }
    }
}

// Walks the tree with an explicit stack. Plain cell references belong to the entry's own table.
// Bracketed names are split into a table prefix and a cell reference and resolved with
// FindTableByPrefix; a name that does not parse or resolve adds nothing. Reference and range nodes
// are leaves here, and their children are not visited.
FormulaEngine::Precedents FormulaEngine::CollectPrecedents(const Entry& entry) const
{
    Precedents result;
    if (!entry.tree)
        return result;
    const FormulaTableId own = entry.cell.table;
    const auto tableOf = [&](std::string_view prefix) -> std::optional<FormulaTableId> {
        const TableLookupResult found = FindTableByPrefix(cells_, own, prefix);
        if (found.status != TableLookup::Found)
            return std::nullopt;
        return found.table;
    };
    std::vector<const FormulaNode*> stack{entry.tree.get()};
    while (!stack.empty()) {
        const FormulaNode* node = stack.back();
        stack.pop_back();
        switch (node->kind) {
        case NodeKind::CellRef:
            result.cells.push_back(CellKey{own, node->row, node->column});
            break;
        case NodeKind::BracketName: {
            const auto [prefix, refText] = SplitAtLastAt(node->text.bytes());
            const auto ref = ParseCellRef(refText);
            const auto table = ref ? tableOf(prefix) : std::nullopt;
            if (table)
                result.cells.push_back(CellKey{*table, ref->row, ref->column});
            break;
        }
        case NodeKind::Range:
            // A two-argument range counts only when both ends parse and carry the same prefix. Any
            // other range node uses the coordinates stored on the node itself, in the entry's own
            // table.
            if (node->arguments.size() == 2) {
                const auto [prefix1, ref1] = SplitAtLastAt(node->arguments[0]->text.bytes());
                const auto [prefix2, ref2] = SplitAtLastAt(node->arguments[1]->text.bytes());
                const auto from = ParseCellRef(ref1);
                const auto to = ParseCellRef(ref2);
                const auto table = (from && to && prefix1 == prefix2) ? tableOf(prefix1) : std::nullopt;
                if (table)
                    result.blocks.push_back({*table, from->row, from->column, to->row, to->column});
            } else {
                result.blocks.push_back({own, node->row, node->column, node->row2, node->column2});
            }
            break;
        default:
            if (node->left)
                stack.push_back(node->left.get());
            if (node->right)
                stack.push_back(node->right.get());
            for (const auto& argument : node->arguments)
                stack.push_back(argument.get());
            break;
        }
    }
    // Sorting and removing duplicates lets DependsOn binary-search the cells and gives each
    // distinct cell one link in Index. Blocks are left as found.
    std::sort(result.cells.begin(), result.cells.end());
    result.cells.erase(std::unique(result.cells.begin(), result.cells.end()), result.cells.end());
    return result;
}

FormulaEngine::TableIndex& FormulaEngine::IndexOf(FormulaTableId table)
{
    // A table's index is made on first use and sized to the table's dimensions at that moment.
    // Positions outside those dimensions go to the entryBeyond and firstLinkBeyond maps.
    const auto [it, fresh] = index_.try_emplace(table);
    TableIndex& index = it->second;
    if (fresh) {
        index.rows = std::max(cells_.RowCount(table), 0);
        index.columns = std::max(cells_.ColumnCount(table), 0);
        const std::size_t size = static_cast<std::size_t>(index.rows) * static_cast<std::size_t>(index.columns);
        // -1 marks both "no entry at this position" and an empty link list.
        index.entryAt.assign(size, -1);
        index.firstLink.assign(size, -1);
    }
    return index;
}

const FormulaEngine::TableIndex* FormulaEngine::FindIndex(FormulaTableId table) const
{
    const auto it = index_.find(table);
    return it == index_.end() ? nullptr : &it->second;
}

namespace {

// The dense slot of a position, or -1 when it lies beyond the index.
long long DenseSlot(int rows, int columns, const CellKey& cell)
{
    if (cell.row < 0 || cell.column < 0 || cell.row >= rows || cell.column >= columns)
        return -1;
    // Example: with 3 rows and 4 columns, cell (2, 1) has slot 2 * 4 + 1 = 9.
    return static_cast<long long>(cell.row) * columns + cell.column;
}

} // namespace

// Unlike EntrySlot, this never creates a table index or a map slot, so a lookup has no side
// effects.
int FormulaEngine::FindEntry(const CellKey& cell) const
{
    const TableIndex* index = FindIndex(cell.table);
    if (!index)
        return -1;
    const long long slot = DenseSlot(index->rows, index->columns, cell);
    if (slot >= 0)
        return index->entryAt[static_cast<std::size_t>(slot)];
    const auto it = index->entryBeyond.find(cell);
    return it == index->entryBeyond.end() ? -1 : it->second;
}

namespace {

// The cell's slot in a dense per-position array, or in the map beyond it.
int& SlotOf(int rows, int columns, std::vector<int>& dense,
            std::unordered_map<CellKey, int, CellKeyHash>& beyond, const CellKey& cell)
{
    const long long slot = DenseSlot(rows, columns, cell);
    if (slot >= 0)
        return dense[static_cast<std::size_t>(slot)];
    // A position first seen beyond the dense array gets a map slot holding -1, the same empty
    // value the dense array uses.
    return beyond.try_emplace(cell, -1).first->second;
}

} // namespace

int& FormulaEngine::EntrySlot(const CellKey& cell)
{
    TableIndex& index = IndexOf(cell.table);
    return SlotOf(index.rows, index.columns, index.entryAt, index.entryBeyond, cell);
}

int& FormulaEngine::FirstLinkSlot(const CellKey& cell)
{
    TableIndex& index = IndexOf(cell.table);
    return SlotOf(index.rows, index.columns, index.firstLink, index.firstLinkBeyond, cell);
}

// Adds or removes this entry's reverse links using its current precedents. Removal finds links by
// entry id, so the precedents must not change between the add and the remove. Freed link slots are
// kept in freeLinks_ for reuse.
void FormulaEngine::Index(int id, bool add)
{
    const Entry& entry = entries_[static_cast<std::size_t>(id)];
    for (const CellKey& cell : entry.precedents.cells) {
        int& first = FirstLinkSlot(cell);
        if (add) {
            int link;
            if (!freeLinks_.empty()) {
                link = freeLinks_.back();
                freeLinks_.pop_back();
            } else {
                link = static_cast<int>(links_.size());
                links_.emplace_back();
            }
            // The new link goes at the front of the cell's list, so lists run from the newest
            // dependant to the oldest.
            links_[static_cast<std::size_t>(link)] = Link{id, first};
            first = link;
            continue;
        }
        // at points either at the list head or at the previous link's next, so unlinking the first
        // match works the same at the head and in the middle.
        for (int* at = &first; *at >= 0; at = &links_[static_cast<std::size_t>(*at)].next) {
            if (links_[static_cast<std::size_t>(*at)].entry == id) {
                const int dead = *at;
                *at = links_[static_cast<std::size_t>(dead)].next;
                freeLinks_.push_back(dead);
                break;
            }
        }
    }
    for (const Precedents::Block& block : entry.precedents.blocks) {
        std::vector<RangeDependant>& list = IndexOf(block.table).ranges;
        if (add) {
            list.push_back({block.row1, block.column1, block.row2, block.column2, id});
        } else {
            const auto it = std::find_if(list.begin(), list.end(), [&](const RangeDependant& r) {
                return r.entry == id && r.row1 == block.row1 && r.column1 == block.column1 && r.row2 == block.row2
                       && r.column2 == block.column2;
            });
            if (it != list.end())
                list.erase(it);
        }
    }
}

int FormulaEngine::SetEntry(const CellKey& cell, const GbkString& formula, std::unique_ptr<FormulaNode> tree,
                            const GbkString& parseError)
{
    // A cell that already has an entry keeps its id. Its old links are removed before the new
    // precedents are collected, because Index finds them through the old ones.
    int& slot = EntrySlot(cell);
    int id = slot;
    if (id >= 0) {
        Index(id, false);
    } else if (!freeEntries_.empty()) {
        id = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        id = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    slot = id;
    Entry& entry = entries_[static_cast<std::size_t>(id)];
    entry.cell = cell;
    entry.formula = formula;
    entry.tree = std::move(tree);
    entry.parseError = parseError;
    entry.alive = true;
    entry.precedents = CollectPrecedents(entry);
    Index(id, true);
    return id;
}

// Unlinks the cell's entry, clears it and frees its id for the next SetEntry. A cell with no entry
// is left alone.
void FormulaEngine::RemoveEntry(const CellKey& cell)
{
    const int id = FindEntry(cell);
    if (id < 0)
        return;
    Index(id, false);
    entries_[static_cast<std::size_t>(id)] = Entry{};
    freeEntries_.push_back(id);
    EntrySlot(cell) = -1;
}

// Appends the entries that read the cell directly and those whose block covers it. The same entry
// can appear more than once, for a direct reference plus a block or for two blocks. The block
// check scans every block of the cell's table.
void FormulaEngine::DependantsOf(const CellKey& cell, std::vector<int>& out) const
{
    const TableIndex* index = FindIndex(cell.table);
    if (!index)
        return;
    const long long slot = DenseSlot(index->rows, index->columns, cell);
    int link = -1;
    if (slot >= 0) {
        link = index->firstLink[static_cast<std::size_t>(slot)];
    } else if (const auto it = index->firstLinkBeyond.find(cell); it != index->firstLinkBeyond.end()) {
        link = it->second;
    }
    for (; link >= 0; link = links_[static_cast<std::size_t>(link)].next)
        out.push_back(links_[static_cast<std::size_t>(link)].entry);
    for (const RangeDependant& range : index->ranges) {
        if (BlockContains(range.row1, range.column1, range.row2, range.column2, cell))
            out.push_back(range.entry);
    }
}

bool FormulaEngine::DependsOn(const CellKey& formulaCell, const CellKey& cell) const
{
    const int id = FindEntry(formulaCell);
    if (id < 0)
        return false;
    const Precedents& precedents = entries_[static_cast<std::size_t>(id)].precedents;
    // precedents.cells was sorted in CollectPrecedents, which this binary search relies on.
    if (std::binary_search(precedents.cells.begin(), precedents.cells.end(), cell))
        return true;
    return std::any_of(precedents.blocks.begin(), precedents.blocks.end(), [&](const Precedents::Block& b) {
        return b.table == cell.table && BlockContains(b.row1, b.column1, b.row2, b.column2, cell);
    });
}

GbkString FormulaEngine::ResultText(const CExpression& expression, bool ok, const FormulaValue& value,
                                    bool hideZero) const
{
    // A failed evaluation (division by zero) and a domain error leave the
    // cell empty.
    if (!ok || expression.errorCode() == kFormulaDomainError)
        return {};
    GbkString text = CExpression::TextOf(value);
    // Only a result whose text is exactly "0" is hidden.
    if (hideZero && text.bytes() == "0")
        text.clear();
    return text;
}

void FormulaEngine::EvaluateEntry(int id)
{
    const Entry& entry = entries_[static_cast<std::size_t>(id)];
    // An entry without a tree failed to parse, so its stored error is reported and the cell is
    // emptied instead of evaluated.
    if (!entry.tree) {
        Message(entry.parseError, PromptIcon::Error);
        cells_.SetText(entry.cell, {});
        return;
    }
    CExpression expression(services_, entry.cell.table);
    FormulaValue value;
    // Evaluate returns 1 on success; any other result makes ResultText empty the cell.
    const bool ok = expression.Evaluate(*entry.tree, value) == 1;
    if (expression.dividedByZero())
        Message(Gbk("不能除以零!"), PromptIcon::Error);
    cells_.SetText(entry.cell, ResultText(expression, ok, value, cells_.HideZero(entry.cell)));
}

void FormulaEngine::Recalculate(const std::vector<int>& seeds, const std::vector<CellKey>& changed)
{
    // With calculation disabled only the seeds are evaluated. No dependant is followed, so changed
    // cells alone cause no evaluation.
    if (!enabled_) {
        for (int id : seeds)
            EvaluateEntry(id);
        return;
    }

    // The affected formulas, found breadth first through the reverse index;
    // `edges` keeps each one's dependants (entry ids) for the ordering below.
    // The work lists live on between changes, so that a large change does
    // not pay for fresh memory every time.
    RecalcScratch& w = scratch_;
    std::vector<int>& nodes = w.nodes;
    std::vector<char>& entered = w.entered;
    std::vector<std::size_t>& edgeStart = w.edgeStart;
    std::vector<int>& edges = w.edges;
    nodes.clear();
    entered.clear();
    edgeStart.clear();
    edges.clear();
    // localOf_ maps an entry id to its position in nodes for this call. It is reset to -1 for
    // every visited id below, so it is all -1 between calls.
    if (localOf_.size() < entries_.size())
        localOf_.resize(entries_.size(), -1);
    // visit gives an entry a local index on first sight. entered marks where a cycle walk may
    // start: at the seeds and the direct dependants of changed cells, and later at the dependants
    // of evaluated components.
    const auto visit = [&](int id, bool isEntry) {
        int& local = localOf_[static_cast<std::size_t>(id)];
        if (local < 0) {
            local = static_cast<int>(nodes.size());
            nodes.push_back(id);
            entered.push_back(0);
        }
        if (isEntry)
            entered[static_cast<std::size_t>(local)] = 1;
    };
    for (int id : seeds)
        visit(id, true);
    std::vector<int>& scratch = w.dependants;
    for (const CellKey& cell : changed) {
        scratch.clear();
        DependantsOf(cell, scratch);
        for (int id : scratch)
            visit(id, true);
    }
    // nodes grows while this loop runs, so the loop reaches every transitive dependant once. Node
    // i's dependants occupy edges[edgeStart[i], edgeStart[i + 1]).
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        edgeStart.push_back(edges.size());
        scratch.clear();
        DependantsOf(entries_[static_cast<std::size_t>(nodes[i])].cell, scratch);
        for (int id : scratch) {
            visit(id, false);
            edges.push_back(id);
        }
    }
    edgeStart.push_back(edges.size());
    // Every id in edges was visited, so each one has a local index to translate to.
    for (int& id : edges)
        id = localOf_[static_cast<std::size_t>(id)];
    for (int id : nodes)
        localOf_[static_cast<std::size_t>(id)] = -1;

    // Strongly connected components (Tarjan, with an explicit stack). They
    // come out dependants first; evaluating them in reverse order puts every
    // formula after the formulas it reads.
    const std::size_t n = nodes.size();
    std::vector<int>& order = w.order;
    std::vector<int>& low = w.low;
    std::vector<int>& component = w.component;
    std::vector<char>& onStack = w.onStack;
    order.assign(n, -1);
    low.assign(n, 0);
    component.assign(n, -1);
    onStack.assign(n, 0);
    std::vector<int>& tarjanStack = w.tarjanStack;
    std::vector<std::pair<int, std::size_t>>& callStack = w.callStack;
    std::vector<int>& componentMembers = w.componentMembers;   // the components one after another
    std::vector<std::size_t>& componentStart = w.componentStart;
    tarjanStack.clear();
    callStack.clear();
    componentMembers.clear();
    componentStart.assign(1, 0);
    int counter = 0;
    // Each callStack frame holds a node and the position of its next unexplored edge. This
    // replaces recursion, so long dependency chains do not deepen the native call stack.
    for (std::size_t root = 0; root < n; ++root) {
        if (order[root] >= 0)
            continue;
        callStack.emplace_back(static_cast<int>(root), edgeStart[root]);
        order[root] = low[root] = counter++;
        tarjanStack.push_back(static_cast<int>(root));
        onStack[root] = 1;
        while (!callStack.empty()) {
            auto& [v, next] = callStack.back();
            const auto uv = static_cast<std::size_t>(v);
            if (next < edgeStart[uv + 1]) {
                const auto to = static_cast<std::size_t>(edges[next++]);
                if (order[to] < 0) {
                    order[to] = low[to] = counter++;
                    tarjanStack.push_back(static_cast<int>(to));
                    onStack[to] = 1;
                    callStack.emplace_back(static_cast<int>(to), edgeStart[to]);
                } else if (onStack[to]) {
                    low[uv] = std::min(low[uv], order[to]);
                }
                continue;
            }
            // This node is the root of its component, so members are popped down to it and
            // recorded as one run in componentMembers.
            if (low[uv] == order[uv]) {
                int member;
                do {
                    member = tarjanStack.back();
                    tarjanStack.pop_back();
                    onStack[static_cast<std::size_t>(member)] = 0;
                    component[static_cast<std::size_t>(member)] = static_cast<int>(componentStart.size()) - 1;
                    componentMembers.push_back(member);
                } while (member != v);
                componentStart.push_back(componentMembers.size());
            }
            const int finished = v;
            callStack.pop_back();
            if (!callStack.empty()) {
                const auto parent = static_cast<std::size_t>(callStack.back().first);
                // Once a child finishes, its low link flows to its parent, as in the recursive
                // form.
                low[parent] = std::min(low[parent], low[static_cast<std::size_t>(finished)]);
            }
        }
    }

    const auto cellOf = [&](int local) -> const CellKey& {
        return entries_[static_cast<std::size_t>(nodes[static_cast<std::size_t>(local)])].cell;
    };
    // Components are taken from the last found to the first, so formulas are evaluated before
    // their dependants; once the limit stops the change, no further component is evaluated.
    // Example: if B1 reads A1, A1's component is found after B1's, so A1 is evaluated first.
    for (std::size_t c = componentStart.size() - 1; c-- > 0 && !stopped_;) {
        const std::span<const int> members(componentMembers.data() + componentStart[c],
                                           componentStart[c + 1] - componentStart[c]);
        const int componentId = component[static_cast<std::size_t>(members.front())];
        // A single member is a cycle only when it has an edge to itself, as when a formula reads
        // its own cell.
        bool cyclic = members.size() > 1;
        if (!cyclic) {
            const auto v = static_cast<std::size_t>(members.front());
            cyclic = std::find(edges.begin() + static_cast<std::ptrdiff_t>(edgeStart[v]),
                               edges.begin() + static_cast<std::ptrdiff_t>(edgeStart[v + 1]), members.front())
                     != edges.begin() + static_cast<std::ptrdiff_t>(edgeStart[v + 1]);
        }
        if (!cyclic) {
            EvaluateEntry(nodes[static_cast<std::size_t>(members.front())]);
        } else {
            // A true cycle: the change passes from cell to dependant depth
            // first, dependants taken row by row (the cell's own table
            // first), every evaluation counted, until the limit ends it.
            int start = -1;
            // The walk starts at the lowest cell key among the members already entered, falling
            // back to the first member when none is.
            for (int m : members) {
                if (entered[static_cast<std::size_t>(m)] && (start < 0 || cellOf(m) < cellOf(start)))
                    start = m;
            }
            if (start < 0)
                start = members.front();
            // inside[i] lists member i's dependants within this component. Sorting and then unique
            // drops the duplicates DependantsOf can produce.
            std::vector<std::vector<int>> inside(members.size());
            std::unordered_map<int, std::size_t> slot;
            for (std::size_t i = 0; i < members.size(); ++i)
                slot.emplace(members[i], i);
            for (std::size_t i = 0; i < members.size(); ++i) {
                const auto v = static_cast<std::size_t>(members[i]);
                std::vector<int>& list = inside[i];
                for (std::size_t e = edgeStart[v]; e < edgeStart[v + 1]; ++e) {
                    if (component[static_cast<std::size_t>(edges[e])] == componentId)
                        list.push_back(edges[e]);
                }
                const FormulaTableId own = cellOf(members[i]).table;
                // Dependants in the member's own table come first, then those in other tables,
                // each group in CellKey order.
                std::sort(list.begin(), list.end(), [&](int a, int b) {
                    const CellKey& ka = cellOf(a);
                    const CellKey& kb = cellOf(b);
                    const bool otherA = ka.table != own, otherB = kb.table != own;
                    if (otherA != otherB)
                        return otherB;
                    return ka < kb;
                });
                list.erase(std::unique(list.begin(), list.end()), list.end());
            }
            // Each evaluation in a cycle counts against limit_. The one that would exceed it is
            // not evaluated; it shows the warning once and sets stopped_. Example: with a limit of
            // 3, the fourth counted evaluation of the change stops it.
            const auto evaluateCounted = [&](int local) {
                if (++count_ > limit_) {
                    Message(Gbk("警告:表格计算产生了循环引用,超过了最大迭代次数(") + GbkString(std::to_string(limit_))
                                + Gbk(")!"),
                            PromptIcon::Information);
                    stopped_ = true;
                    return false;
                }
                EvaluateEntry(nodes[static_cast<std::size_t>(local)]);
                return true;
            };
            // A depth-first walk with no visited set, so members are evaluated again each time a
            // path returns to them. Every member has an edge inside the component, so the walk
            // never runs out of steps and ends only when the limit stops it.
            std::vector<std::pair<int, std::size_t>> walk;
            if (evaluateCounted(start))
                walk.emplace_back(start, 0);
            while (!walk.empty() && !stopped_) {
                auto& [v, next] = walk.back();
                const std::vector<int>& list = inside[slot[v]];
                if (next >= list.size()) {
                    walk.pop_back();
                    continue;
                }
                const int to = list[next++];
                if (evaluateCounted(to))
                    walk.emplace_back(to, 0);
            }
        }
        // The components this one feeds are entered from it.
        for (int m : members) {
            const auto v = static_cast<std::size_t>(m);
            for (std::size_t e = edgeStart[v]; e < edgeStart[v + 1]; ++e)
                entered[static_cast<std::size_t>(edges[e])] = 1;
        }
    }
}

bool FormulaEngine::CommitCellText(const CellKey& cell, const GbkString& typed)
{
    BeginChange();
    const std::string& bytes = typed.bytes();
    bool parsed = true;
    // A leading '=' makes the text a formula unless the cell's format is text; the formula is
    // stored without the '='.
    if (!bytes.empty() && bytes[0] == '=' && !cells_.IsTextFormat(cell)) {
        const GbkString formula(bytes.substr(1));
        CExpression expression(services_, cell.table);
        if (expression.ParseFormula(formula.bytes()) == -1) {
            cells_.SetFormula(cell, formula);
            const int id = SetEntry(cell, formula, expression.TakeTree(), {});
            // Seeding with the new entry recalculates it and everything that reads this cell.
            Recalculate({id}, {});
            return true;
        }
        // A formula that does not parse is reported, and the typed text, '=' included, is stored
        // as plain text; the call then returns false.
        Message(expression.errorText(), PromptIcon::Error);
        parsed = false;
    }
    // Plain text removes any entry for the cell before its dependants are recalculated from the
    // new text.
    RemoveEntry(cell);
    cells_.SetFormula(cell, {});
    cells_.SetText(cell, typed);
    Recalculate({}, {cell});
    return parsed;
}

void FormulaEngine::ValueChanged(const CellKey& cell)
{
    BeginChange();
    Recalculate({}, {cell});
}

bool FormulaEngine::FillFormula(const std::vector<CellKey>& selected)
{
    BeginChange();
    if (selected.size() < 2)
        return false;
    // The first cell is the source. Every other cell must share its row, or else its column, in
    // the same table; the second cell decides which.
    const CellKey source = selected.front();
    const GbkString formula = cells_.Formula(source);
    if (formula.empty()) {
        Message(Gbk("第一个选中表元没有公式!"), PromptIcon::Information);
        return false;
    }
    FillShift shift;
    const auto sameRow = [&](const CellKey& c) { return c.table == source.table && c.row == source.row; };
    const auto sameColumn = [&](const CellKey& c) { return c.table == source.table && c.column == source.column; };
    if (sameRow(selected[1])) {
        shift.horizontal = true;
        if (!std::all_of(selected.begin(), selected.end(), sameRow)) {
            Message(Gbk("不能对不规则的表格进行公式填充!"), PromptIcon::Information);
            return false;
        }
    } else if (sameColumn(selected[1])) {
        shift.horizontal = false;
        if (!std::all_of(selected.begin(), selected.end(), sameColumn)) {
            Message(Gbk("不能对不规则的表格进行公式填充!"), PromptIcon::Information);
            return false;
        }
    } else {
        Message(Gbk("选中的表元不在同一行或同一列"), PromptIcon::Information);
        return false;
    }
    shift.sourceRow = source.row;
    shift.sourceColumn = source.column;
    shift.rowCount = cells_.RowCount(source.table);
    shift.columnCount = cells_.ColumnCount(source.table);
    for (std::size_t i = 1; i < selected.size(); ++i) {
        const CellKey& target = selected[i];
        // Example: filling from row 2, column 1 across to column 4 gives a delta of 3, the shift
        // ShiftFormulaReferences applies to the formula's references.
        shift.delta = shift.horizontal ? target.column - source.column : target.row - source.row;
        const GbkString text = ShiftFormulaReferences(formula.bytes(), shift);
        // Each target starts its own change, so the iteration count and the shown messages are
        // fresh per target.
        BeginChange();
        CExpression expression(services_, target.table);
        const bool parsed = expression.ParseFormula(text.bytes()) == -1;
        cells_.SetFormula(target, text);
        // A shifted formula that does not parse is still stored. Its entry keeps the error text,
        // which evaluating it will report.
        const int id = SetEntry(target, text, expression.TakeTree(), parsed ? GbkString() : expression.errorText());
        Recalculate({id}, {});
    }
    return true;
}

void FormulaEngine::RecalculateAll()
{
    BeginChange();
    std::vector<int> seeds;
    // Every entry marked alive becomes a seed; other slots are skipped.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].alive)
            seeds.push_back(static_cast<int>(i));
    }
    Recalculate(seeds, {});
}

// Evaluates a formula text for the table without storing it or touching the reverse index. The
// outcome holds success, the error code and the text a cell would show.
FormulaEngine::Outcome FormulaEngine::EvaluateText(FormulaTableId table, const GbkString& formula, bool hideZero)
{
    BeginChange();
    CExpression expression(services_, table);
    FormulaValue value;
    Outcome outcome;
    outcome.ok = expression.EvaluateFormula(formula.bytes(), value) == 1;
    if (!expression.errorText().empty())
        Message(expression.errorText(), PromptIcon::Error);
    if (expression.dividedByZero())
        Message(Gbk("不能除以零!"), PromptIcon::Error);
    outcome.errorCode = expression.errorCode();
    outcome.shown = ResultText(expression, outcome.ok, value, hideZero);
    return outcome;
}

} // namespace lanmo
