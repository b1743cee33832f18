/*
 * Implements the table object: reading and writing it, copying, building grids, deriving the row
 * and column line indexes from the cells' rectangles, selection, border and side settings, table
 * numbering within a work form, and setting or reading cell values by name, including pictures
 * fetched from http or https addresses. The cells own the content, and the lines are rebuilt from
 * their edges by RebuildIndexes. Serialize, CopyFrom, MakeGrid and FinishEdit call it after the
 * set of cells or their rectangles change, so that RowLine, ColumnLine, SelectBlock and the cell
 * order agree with the cells. The selection and the current cell are raw pointers into cells_, so
 * they are pruned or cleared whenever cells leave the table.
 */
#include "component/table/table_frame.h"

#include "component/model/archive.h"
#include "component/draw/image.h"
#include "component/model/protection.h"
#include "platform/prompt.h"

#include <QDir>
#include <QTemporaryFile>
#include "component/model/table_page.h"
#include "component/model/work_form.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CTableFrame, CBasicObj, 2003)

void TableChange::Touch(CTableCell& cell)
{
    // A cell touched twice in one edit keeps the rectangle from its first touch, which is the one
    // undo must restore.
    if (!touched_.insert(&cell).second)
        return;
    resized.push_back({&cell, cell.GetBounds()});
}

// Rectangles already recorded by this change win, and only cells the earlier steps never touched
// add theirs. Added cells go through Add, so a later Touch on them records nothing. `formatted` is
// true if either step formatted.
void TableChange::Absorb(TableChange&& later)
{
    for (const CellRect& r : later.resized)
        if (touched_.insert(r.cell).second)
            resized.push_back(r);
    for (CTableCell* c : later.added)
        Add(*c);
    for (auto& c : later.removed)
        removed.push_back(std::move(c));
    formatted = formatted || later.formatted;
}

CTableFrame::CTableFrame()
{
    // A new table starts with a white background.
    fillColor_ = 0xFFFFFF;
}

CTableFrame::~CTableFrame()
{
    // The lines point at the cells: they go first.
    columns_.clear();
    rows_.clear();
    // The selection and current cell point at cells owned by cells_; they are dropped before the
    // cells themselves go.
    selection_.clear();
    current_ = nullptr;
}

// Example: 2 rows by 3 columns of 200x80 at (10, 20) gives bounds (10, 20, 610, 180), with cells
// at (0,0)-(200,80) through (400,80)-(600,160), relative to the table. RebuildIndexes then builds
// the lines, and RecomputeSize arrives at the same right and bottom.
std::unique_ptr<CTableFrame> CTableFrame::MakeGrid(int rows, int columns, int cellWidth, int cellHeight, int left,
                                                   int top)
{
    auto table = std::make_unique<CTableFrame>();
    table->SetBounds(left, top, left + columns * cellWidth, top + rows * cellHeight);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto cell = std::make_unique<CTableCell>();
            cell->SetBounds(c * cellWidth, r * cellHeight, (c + 1) * cellWidth, (r + 1) * cellHeight);
            table->AddCell(std::move(cell));
        }
    table->RebuildIndexes();
    return table;
}

namespace {

// A rectangle no table of any page could hold: only a damaged file has one.
bool IsAbsurd(const Rect& r)
{
    // Each of the four coordinates is tested alone against ±1000000, so a single far edge is
    // enough to drop the cell.
    const auto far = [](int32_t v) { return v < -CTableFrame::kMaxExtent || v > CTableFrame::kMaxExtent; };
    return far(r.left) || far(r.top) || far(r.right) || far(r.bottom);
}

} // namespace

void CTableFrame::Serialize(CArchive& ar)
{
    CFilledObj::Serialize(ar);
    if (ar.IsStoring()) {
        // Only the row lines are written; the cells reach the file through them. The field order
        // that follows must match the reading branch below.
        ar.WriteObjectArray(rows_);
        for (int32_t v : visible_)
            ar.WriteInt32(v);
        ar.WriteInt32(borderStyle_);
        ar.WriteUInt32(borderColor_);
        ar.WriteInt32(borderWidth_);
        ar.WriteWord(tableNumber_);
        ar.WriteInt32(tableFormat_);
        SerializeWrap(ar);
        ar.WriteString(name_);
        return;
    }
    // Reading replaces everything the table held. Fields a file's schema predates take defaults:
    // no table format (-1) before 2001, no wrap data before 2002, and an empty name before 2003.
    const int schema = ar.StoredSchema();
    columns_.clear();
    rows_.clear();
    cells_.clear();
    selection_.clear();
    current_ = nullptr;
    // Null entries are skipped. Cells are taken out of the lines they were stored in, and fresh
    // lines are built by RebuildIndexes at the end.
    auto lines = ar.ReadOwnedArray<CTableRC>();
    for (auto& line : lines) {
        if (!line)
            continue;
        for (auto& cell : line->TakeLoadedCells()) {
            const Rect b = cell->GetBounds();
            cell->SetBounds(b.left, b.top, b.right, b.bottom);   // inverted rectangles are turned round
            if (!IsAbsurd(cell->GetBounds()))
                cells_.push_back(std::move(cell));
        }
    }
    // The lines read stay with the archive: a later record may refer back
    // to them.
    for (auto& line : lines)
        ar.KeepAlive(std::move(line));
    // Four side flags follow, in the order left, top, right, bottom.
    for (int32_t& v : visible_)
        v = ar.ReadInt32();
    borderStyle_ = ar.ReadInt32();
    borderColor_ = ar.ReadUInt32();
    borderWidth_ = ar.ReadInt32();
    tableNumber_ = ar.ReadWord();
    tableFormat_ = schema >= 2001 ? ar.ReadInt32() : -1;
    if (schema >= 2002)
        SerializeWrap(ar);
    name_ = schema >= 2003 ? ar.ReadString() : GbkString();
    RebuildIndexes();
}

void CTableFrame::CopyFrom(const CBasicObj& other)
{
    CFilledObj::CopyFrom(other);
    // From an object that is not a table, only the base fill and pen state are copied, and the
    // cells stay as they were.
    const auto* t = dynamic_cast<const CTableFrame*>(&other);
    if (!t)
        return;
    columns_.clear();
    rows_.clear();
    cells_.clear();
    selection_.clear();
    current_ = nullptr;
    // Each cell is a fresh copy owned by this table. The selection and current cell are not
    // carried over.
    for (const auto& cell : t->cells_) {
        auto copy = std::make_unique<CTableCell>();
        copy->SetRectRaw(cell->GetLeft(), cell->GetTop(), cell->GetRight(), cell->GetBottom());
        copy->CopyFrom(*cell);
        AddCell(std::move(copy));
    }
    std::copy(std::begin(t->visible_), std::end(t->visible_), std::begin(visible_));
    tableFormat_ = t->tableFormat_;
    borderStyle_ = t->borderStyle_;
    borderColor_ = t->borderColor_;
    borderWidth_ = t->borderWidth_;
    name_ = t->name_;
    tableNumber_ = t->tableNumber_;
    defaultCellWidth_ = t->defaultCellWidth_;
    defaultCellHeight_ = t->defaultCellHeight_;
    defaultCellAlignment_ = t->defaultCellAlignment_;
    visibleAllCellLine_ = t->visibleAllCellLine_;
    RebuildIndexes();
}

GbkString CTableFrame::GetName() const
{
    if (!name_.empty())
        return name_;
    // Unnamed tables answer "Tab" followed by their number, for example "Tab3" for number 3.
    return GbkString("Tab" + std::to_string(tableNumber_));
}

CTableRC* CTableFrame::RowLine(int i) const
{
    // Null for any index outside 0..RowCount()-1.
    return i >= 0 && i < RowCount() ? rows_[static_cast<std::size_t>(i)].get() : nullptr;
}

CTableRC* CTableFrame::ColumnLine(int i) const
{
    return i >= 0 && i < ColumnCount() ? columns_[static_cast<std::size_t>(i)].get() : nullptr;
}

CTableCell* CTableFrame::AddCell(std::unique_ptr<CTableCell> cell)
{
    // The cell joins cells_ but no line. RowLine, CellAt and similar queries ignore it until
    // RebuildIndexes runs.
    cell->SetParent(this);
    cells_.push_back(std::move(cell));
    return cells_.back().get();
}

void CTableFrame::RebuildIndexes()
{
    // The column lines ascend by left and hold their cells by top, the row
    // lines ascend by top and hold theirs by left. Cells that share a corner
    // (only a damaged file has them) keep their order: the sorts are stable.
    struct Key {
        int32_t major;
        int32_t minor;
        CTableCell* cell;
    };
    std::vector<Key> keys;
    keys.reserve(cells_.size());
    for (const auto& c : cells_)
        keys.push_back({0, 0, c.get()});
    // Example: A(0,0,100,50), B(100,0,200,50) and C(0,50,200,100). Columns sort by (left, top)
    // into A, C, B, giving lines {A,C} and {B}. Rows sort by (top, left) into A, B, C, giving
    // lines {A,B} and {C}. A new line starts each time the major key changes.
    const auto build = [&keys](std::vector<std::unique_ptr<CTableRC>>& lines, bool rowLines) {
        for (Key& k : keys) {
            const Rect r = k.cell->GetBounds();
            k.major = rowLines ? r.top : r.left;
            k.minor = rowLines ? r.left : r.top;
        }
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.major != b.major ? a.major < b.major : a.minor < b.minor;
        });
        lines.clear();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i == 0 || keys[i].major != keys[i - 1].major)
                lines.push_back(std::make_unique<CTableRC>());
            lines.back()->Append(keys[i].cell);
            if (rowLines)
                keys[i].cell->SetRowLine(lines.back().get());
            else
                keys[i].cell->SetColumnLine(lines.back().get());
        }
        for (const auto& line : lines)
            line->RecomputeBounds();
    };
    build(columns_, false);
    build(rows_, true);
    // The owner keeps the cells row line by row line, the order in which
    // they are written.
    for (auto& c : cells_)
        c.release();
    // After the row pass, keys holds exactly the pointers cells_ owned, now in row order, so
    // ownership passes back without any cell being lost or freed twice.
    for (std::size_t i = 0; i < keys.size(); ++i)
        cells_[i].reset(keys[i].cell);
    for (const auto& c : cells_)
        c->SetParent(this);
    // Cells taken out by an edit must not stay selected or current.
    if (!selection_.empty() || current_) {
        std::unordered_set<const CTableCell*> present;
        present.reserve(cells_.size());
        for (const auto& c : cells_)
            present.insert(c.get());
        std::erase_if(selection_, [&present](CTableCell* c) { return !present.contains(c); });
        if (current_ && !present.contains(current_))
            current_ = nullptr;
    }
    RecomputeSize();
}

void CTableFrame::RecomputeSize()
{
    // Every cell counts, however far down the table reaches.
    int64_t width = 0;
    int64_t height = 0;
    for (const auto& c : cells_) {
        width = std::max<int64_t>(width, c->GetRight());
        height = std::max<int64_t>(height, c->GetBottom());
    }
    // The table's left and top stay fixed, and its right and bottom become left plus the widest
    // cell right. For example, left 1000 and a largest cell right of 300 give 1300. With no cells,
    // right equals left. The sum is clamped to the int32 range.
    const int64_t right = std::clamp<int64_t>(int64_t(bounds_.left) + width, INT32_MIN, INT32_MAX);
    const int64_t bottom = std::clamp<int64_t>(int64_t(bounds_.top) + height, INT32_MIN, INT32_MAX);
    bounds_.right = static_cast<int32_t>(right);
    bounds_.bottom = static_cast<int32_t>(bottom);
}

std::unique_ptr<CTableCell> CTableFrame::TakeCell(CTableCell* cell)
{
    // Linear search. Null when the cell does not belong to this table; otherwise the caller
    // receives ownership.
    for (auto it = cells_.begin(); it != cells_.end(); ++it) {
        if (it->get() != cell)
            continue;
        std::unique_ptr<CTableCell> taken = std::move(*it);
        cells_.erase(it);
        if (CTableRC* r = cell->RowLine())
            r->Remove(cell);
        if (CTableRC* c = cell->ColumnLine())
            c->Remove(cell);
        cell->SetRowLine(nullptr);
        cell->SetColumnLine(nullptr);
        std::erase(selection_, cell);
        if (current_ == cell)
            current_ = nullptr;
        return taken;
    }
    return nullptr;
}

void CTableFrame::SelectBlock(int row1, int column1, int row2, int column2)
{
    selection_.clear();
    // Corners given in any order are normalised, so (2,3,0,1) selects the same block as (0,1,2,3).
    if (row1 > row2)
        std::swap(row1, row2);
    if (column1 > column2)
        std::swap(column1, column2);
    // The block runs from the first column's left to the last column's right edge, and from the
    // first row's top to the last row's bottom.
    const Rect block{ColumnLeft(column1), RowTop(row1), ColumnLeft(column2) + ColumnLineWidth(column2),
                     RowTop(row2) + RowLineHeight(row2)};
    // Only cells lying wholly inside the block are selected; a merged cell that crosses its edge
    // is left out. Walking row lines yields the selection in row order.
    for (const auto& line : rows_)
        for (CTableCell* c : line->Cells()) {
            const Rect r = c->GetBounds();
            if (r.left >= block.left && r.top >= block.top && r.right <= block.right && r.bottom <= block.bottom)
                selection_.push_back(c);
        }
    current_ = selection_.empty() ? nullptr : selection_.front();
}

Rect CTableFrame::SelectionRect() const
{
    // An empty selection gives an empty rectangle. Otherwise the result is the union of the
    // selected cells' rectangles.
    if (selection_.empty())
        return {};
    Rect u = selection_.front()->GetBounds();
    for (const CTableCell* c : selection_) {
        const Rect r = c->GetBounds();
        u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right), std::max(u.bottom, r.bottom)};
    }
    return u.Normalized();
}

bool CTableFrame::SideVisible(unsigned side) const
{
    switch (side) {
    // The kSide constants map to visible_ slots 0 to 3; any other value reads as hidden.
    case kSideLeft: return visible_[0] != 0;
    case kSideTop: return visible_[1] != 0;
    case kSideRight: return visible_[2] != 0;
    case kSideBottom: return visible_[3] != 0;
    default: return false;
    }
}

void CTableFrame::SetSideVisible(unsigned side, bool on)
{
    // Any other side value changes nothing.
    const int i = side == kSideLeft ? 0 : side == kSideTop ? 1 : side == kSideRight ? 2 : side == kSideBottom ? 3 : -1;
    if (i >= 0)
        visible_[i] = on ? 1 : 0;
}

void CTableFrame::SetPenStyle(ObjectView& view, int style)
{
    borderStyle_ = style;
    view.MarkModified();
    Invalidate(view, false);
}

void CTableFrame::SetPenColor(ObjectView& view, uint32_t colour)
{
    borderColor_ = colour;
    view.MarkModified();
    Invalidate(view, false);
}

void CTableFrame::SetPenWidth(ObjectView& view, int width)
{
    borderWidth_ = width;
    view.MarkModified();
    Invalidate(view, false);
}

void CTableFrame::SetFillColour(uint32_t colour)
{
    fillColor_ = colour;
    // White is the colour that counts as transparent, so a white fill turns transparency on and
    // any other fill turns it off.
    transparent_ = colour == 0xFFFFFF ? 1 : 0;
}

void CTableFrame::FinishEdit(ObjectView& view, TableChange& change)
{
    // A refused edit returns an empty change, and then nothing is rebuilt, marked modified or
    // redrawn.
    if (change.Empty())
        return;
    RebuildIndexes();
    view.MarkModified();
    Invalidate(view, false);
}

int MaxTableNumber(const CWorkForm& workForm)
{
    // Zero for a work form without tables.
    int most = 0;
    for (const auto& page : workForm.Pages())
        for (const auto& obj : page->Objects())
            if (const auto* t = dynamic_cast<const CTableFrame*>(obj.get()))
                most = std::max<int>(most, t->TableNumber());
    return most;
}

CTableFrame* FindTable(const CWorkForm& workForm, int number)
{
    // Page order, then object order; the first table with the number wins.
    for (const auto& page : workForm.Pages())
        for (const auto& obj : page->Objects())
            if (auto* t = dynamic_cast<CTableFrame*>(obj.get()); t && t->TableNumber() == number)
                return t;
    return nullptr;
}

void NumberJoiningTable(CBasicObj& obj, const CWorkForm& workForm, bool keepNumber)
{
    // The number is capped at 0xFFFF so that the cast to uint16_t cannot wrap to a small value.
    if (auto* table = dynamic_cast<CTableFrame*>(&obj); table && !keepNumber)
        table->SetTableNumber(static_cast<uint16_t>(std::min(MaxTableNumber(workForm) + 1, 0xFFFF)));
}

CTableFrame* AddTableToPage(ObjectView& view, CTablePage& page, std::unique_ptr<CTableFrame> table, bool keepNumber)
{
    // The cast holds because AddObject returns the object it was given; numbering happens inside,
    // through the page's join hook.
    return static_cast<CTableFrame*>(page.AddObject(view, std::move(table), keepNumber));
}


// ---------------------------------------------------------------- values by name

namespace {

PictureFetcher& Fetcher()
{
    // Starts out as an empty function. Until SetPictureFetcher installs one, SetPictureValue
    // refuses every remote address.
    static PictureFetcher fetcher;
    return fetcher;
}

// The largest picture a cell fetches.
constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

bool StartsWithNoCase(const GbkString& text, std::string_view prefix)
{
    // Compares only the first prefix.size() bytes, ASCII letters folded to upper case. For
    // example, "image:a.png" matches "Image:".
    return text.size() >= prefix.size() && GbkAsciiUpper(text.bytes().substr(0, prefix.size())) == GbkAsciiUpper(prefix);
}

} // namespace

void SetPictureFetcher(PictureFetcher fetcher)
{
    Fetcher() = std::move(fetcher);
}

std::optional<QString> PictureAddressExtension(const QString& address)
{
    // The path's last segment, without the query or fragment; the extension
    // is its text from the last ".".
    QString path = address;
    const int scheme = path.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        path = path.mid(scheme + 3);
        const int slash = path.indexOf(QLatin1Char('/'));
        path = slash < 0 ? QString() : path.mid(slash);
    }
    for (QChar stop : {QLatin1Char('?'), QLatin1Char('#')})
        if (const int at = path.indexOf(stop); at >= 0)
            path.truncate(at);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = segment.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    return segment.mid(dot + 1);
}

bool CTableFrame::SetPictureValue(ObjectView& view, CTableCell& cell, const GbkString& value)
{
    // The caller has checked the "Image:" prefix, so the address starts after its six bytes, with
    // surrounding spaces trimmed.
    const QString address = GbkString(value.bytes().substr(6)).ToQString().trimmed();
    QString local = address;
    QTemporaryFile download;
    const bool remote = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                        || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (remote) {
        const std::optional<QString> ext = PictureAddressExtension(address);
        // An address whose last segment has no "." is refused without a message; a trailing "."
        // with nothing after it gets "文件名称错误！".
        if (!ext)
            return false;
        if (ext->isEmpty()) {
            ShowMessage(QString::fromUtf8("文件名称错误！"), ComponentCaption(), PromptIcon::Error);
            return false;
        }
        QByteArray bytes;
        QString error;
        // Pictures larger than 32 MiB (33554432 bytes) are refused. The extension is cut to 8
        // characters in the file template.
        if (!Fetcher())
            error = QString::fromUtf8("文件打不开或不存在！");
        else if (Fetcher()(address, bytes, error) && bytes.size() > kMaxPictureBytes)
            error = QString::fromUtf8("图片文件太大！");
        if (!error.isEmpty()) {
            ShowMessage(error, ComponentCaption(), PromptIcon::Error);
            return false;
        }
        // A private file of our own (mode 0600, removed afterwards), never a
        // name made from the cell's name or the address.
        download.setFileTemplate(QDir::tempPath() + QStringLiteral("/lanmo_cell_XXXXXX.") + ext->left(8));
        if (!download.open() || download.write(bytes) != bytes.size() || !download.flush()) {
            ShowMessage(QString::fromUtf8("文件打不开或不存在！"), ComponentCaption(), PromptIcon::Error);
            return false;
        }
        local = download.fileName();
    }
    // `download` lives until the function returns, so the temporary file still exists while
    // LoadPicture reads it.
    std::unique_ptr<CImage> picture = LoadPicture(local);
    if (!picture)
        return false;
    cell.SetFillImage(view, std::move(picture));
    cell.Invalidate(view, false);
    return true;
}

int CTableFrame::SetCellValueByName(ObjectView& view, const GbkString& name, const GbkString& value)
{
    // Exact, case-sensitive match. Every cell loses its name, and 0 is returned.
    if (name.bytes() == "NoCellVar") {
        for (const auto& c : cells_)
            c->SetName({});
        return 0;
    }
    // Matching cells are collected first, in row order, before any of them is changed.
    const std::string wanted = GbkAsciiUpper(name.bytes());
    std::vector<CTableCell*> named;
    for (const auto& line : rows_)
        for (CTableCell* c : line->Cells())
            if (GbkAsciiUpper(c->GetName().bytes()) == wanted)
                named.push_back(c);
    int set = 0;
    for (CTableCell* c : named) {
        c->ClearFillImage();
        // Every matched cell loses its fill image first. A picture that fails to load ends the
        // loop, returning the count set so far and leaving later cells untouched.
        if (StartsWithNoCase(value, "Image:")) {
            if (!SetPictureValue(view, *c, value))
                return set;
        } else {
            view.RecordUndo(*c);
            c->SetText(view, value);
            view.MarkModified();
        }
        ++set;
    }
    return set;
}

std::optional<GbkString> CTableFrame::GetValueByName(const GbkString& name) const
{
    // Lookup is by name, ignoring letter case; nullopt when no cell has the name.
    const CTableCell* c = FindCell(name);
    if (!c)
        return std::nullopt;
    if (c->Kind() == CTableCell::kCheckBox || c->Kind() == CTableCell::kRadio)
        return GbkString(c->Checked() ? "1" : "0");
    return c->GetText();
}

bool CTableFrame::ClickControl(ObjectView& view, int32_t x, int32_t y)
{
    CTableCell* c = CellAtPoint(x, y);
    if (!c || (c->Kind() != CTableCell::kCheckBox && c->Kind() != CTableCell::kRadio))
        return false;
    if (!c->ControlRect().Contains({x - c->GetLeft(), y - c->GetTop()}))
        return false;
    // The click must fall in the control's rectangle, which is relative to the cell. For a radio,
    // every cell in the same group is unchecked first. So clicking an already checked radio leaves
    // its whole group unchecked, because `now` is 0.
    const int32_t now = c->Checked() ? 0 : 1;
    if (c->Kind() == CTableCell::kRadio)
        for (const auto& o : cells_)
            if (o->Kind() == CTableCell::kRadio && o->RadioGroup() == c->RadioGroup())
                o->SetChecked(0);
    c->SetChecked(now);
    view.MarkModified();
    Invalidate(view, false);
    return true;
}

} // namespace lanmo
