#pragma once
// CTableFrame: a table on a page. Its content is a set of cells whose
// rectangles (relative to the table's top-left) tile the table; there is no
// row-by-column matrix. Two indexes are derived from the cells' edges: a row
// line per distinct cell top and a column line per distinct cell left, each
// a CTableRC. They are rebuilt from the cells after reading and after every
// structural edit; row and column numbers elsewhere are indexes into them.
//
// The grid queries are in table_grid.cpp, the structural edits in
// table_edit.cpp, edges and table formats in table_format.cpp, drawing in
// table_draw.cpp.

#include "component/draw/filled_obj.h"
#include "component/table/table_cell.h"
#include "component/table/table_rc.h"

#include <functional>
#include <unordered_set>
#include <memory>
#include <optional>
#include <vector>

namespace lanmo {

// What one structural or formatting edit changed, enough to undo it: the
// rectangles the changed cells had before, the cells it made and the cells
// it took out of the table (kept alive here, with their contents). An edit
// that was refused returns an empty change.
struct TableChange {
    struct CellRect {
        CTableCell* cell;
        Rect before;
    };
    Rect tableBefore;
    std::vector<CellRect> resized;
    std::vector<CTableCell*> added;
    std::vector<std::unique_ptr<CTableCell>> removed;
    bool formatted = false;   // edges, fills or the border changed

    bool Empty() const { return resized.empty() && added.empty() && removed.empty() && !formatted; }
    // Remembers the cell's rectangle the first time the edit touches it.
    void Touch(CTableCell& cell);
    // Takes in what a later step changed (rectangles before the first step).
    void Absorb(TableChange&& later);
    void Add(CTableCell& cell)
    {
        added.push_back(&cell);
        touched_.insert(&cell);
    }

private:
    std::unordered_set<const CTableCell*> touched_;
};

// Sides for SetSelectionEdges.
enum class EdgeSide { Left, Top, Right, Bottom, Inside };

// Fetches an "Image:" picture address (http or https) into memory. The view
// installs the real fetcher; without one, remote pictures are refused.
// Returns false with `error` set to a text for the user.
using PictureFetcher = std::function<bool(const QString& url, QByteArray& bytes, QString& error)>;
void SetPictureFetcher(PictureFetcher fetcher);
// The file extension of a picture address: the text after the last "." of
// the path's last segment (query and fragment left out); none when that
// segment has no ".".
std::optional<QString> PictureAddressExtension(const QString& address);

// The cell property sheet ("表元属性", its "数字" page) on the table's
// selected cells; the view installs it. Returns whether the cells changed.
class CTableFrame;
using CellPropertiesRunner = std::function<bool(ObjectView& view, CTableFrame& table)>;
void SetCellPropertiesRunner(CellPropertiesRunner runner);

class CTableFrame : public CFilledObj {
    LANMO_DECLARE_CLASS(CTableFrame)
public:
    static constexpr int kFormatCount = 36;
    // Cell rectangles beyond this distance from the table's corner only come
    // from damaged files; such cells are dropped when read.
    static constexpr int32_t kMaxExtent = 1000000;

    CTableFrame();
    ~CTableFrame() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    GbkString GetName() const override;
    int GetTableRowCount() const override { return RowCount(); }

    // A rows x columns table of cells `cellWidth` x `cellHeight` at (left, top).
    static std::unique_ptr<CTableFrame> MakeGrid(int rows, int columns, int cellWidth, int cellHeight,
                                                 int left = 0, int top = 0);

    // --- Cells and indexes ------------------------------------------------
    int CellCount() const { return static_cast<int>(cells_.size()); }
    // Every cell, row line by row line.
    const std::vector<std::unique_ptr<CTableCell>>& Cells() const { return cells_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    CTableRC* RowLine(int i) const;
    CTableRC* ColumnLine(int i) const;
    // Takes the cell (its rectangle relative to the table) without indexing it.
    CTableCell* AddCell(std::unique_ptr<CTableCell> cell);
    // Rebuilds both indexes from the cells, then the table's size.
    void RebuildIndexes();
    // The table's right and bottom follow the largest cell right and bottom.
    void RecomputeSize();
    int32_t Width() const { return bounds_.Width(); }
    int32_t Height() const { return bounds_.Height(); }

    // --- Grid queries (coordinates relative to the table) ----------------
    int RowIndexAt(int32_t y) const;
    int ColumnIndexAt(int32_t x) const;
    CTableCell* CellAt(int row, int column) const;
    // (row index, column index) of the cell's lines; (-1, -1) for none.
    std::pair<int, int> CellPosition(const CTableCell* cell) const;
    int32_t RowLineHeight(int row) const;
    int32_t ColumnLineWidth(int column) const;
    int32_t RowTop(int row) const;
    int32_t ColumnLeft(int column) const;
    std::vector<CTableCell*> CellsOnVerticalLine(int32_t x, int32_t y1, int32_t y2) const;
    std::vector<CTableCell*> CellsOnHorizontalLine(int32_t y, int32_t x1, int32_t x2) const;
    CTableCell* CellAtPoint(int32_t x, int32_t y) const;
    // The cell whose name equals `name` without regard to letter case.
    CTableCell* FindCell(const GbkString& name) const;

    // --- Selection ----------------------------------------------------------
    const std::vector<CTableCell*>& Selection() const { return selection_; }
    void SetSelection(std::vector<CTableCell*> cells) { selection_ = std::move(cells); }
    // The cells whose rectangles lie inside the block from (row1, col1) to
    // (row2, col2), as a selection; the first becomes current.
    void SelectBlock(int row1, int column1, int row2, int column2);
    CTableCell* CurrentCell() const { return current_; }
    void SetCurrent(CTableCell* cell) { current_ = cell; }
    Rect SelectionRect() const;

    // --- Cell mode (table_interact.cpp): the table takes the keyboard -------
    // A click at `point` (page coordinates) in a cell makes it current and
    // edits it, the cell left ending its editing first (it formats its text);
    // with Shift the selection spans from the current cell to the one clicked.
    // A click on a check box or radio control toggles it.
    void OnButtonDown(ObjectView& view, uint32_t flags, Point point) override;
    // Typing goes to the current cell (edited from its end when it was not).
    void InsertText(ObjectView& view, const GbkString& text) override;
    void InsertParagraph(ObjectView& view) override;
    // Leaving edit mode ends the current cell's editing.
    void SetEditMode(ObjectView& view, int32_t on) override;
    // In cell mode the cell property sheet of the selected cells; a table
    // selected as an object shows the object's properties.
    void ShowProperties(ObjectView& view) override;
    // The cell being edited, or null.
    CTableCell* EditingCell() const;
    // "保护表元": the selected cells (the current one without a selection)
    // become protected, or free when all of them already are. False with no
    // cell to act on.
    bool ToggleCellProtection(ObjectView& view);

    // --- Structural edits: each one undo step, ends with the indexes rebuilt.
    TableChange DrawVerticalLine(ObjectView& view, int32_t x, int32_t y1, int32_t y2);
    TableChange DrawHorizontalLine(ObjectView& view, int32_t y, int32_t x1, int32_t x2);
    TableChange InsertRowAfter(ObjectView& view, int row);
    TableChange InsertColumnAfter(ObjectView& view, int column);
    TableChange DeleteRow(ObjectView& view, int row);
    TableChange DeleteColumn(ObjectView& view, int column);
    TableChange ResizeRow(ObjectView& view, int row, int32_t delta);
    TableChange ResizeColumn(ObjectView& view, int column, int32_t delta);
    TableChange MoveColumnLine(ObjectView& view, int32_t x, int32_t y1, int32_t y2, int32_t delta);
    TableChange MoveRowLine(ObjectView& view, int32_t y, int32_t x1, int32_t x2, int32_t delta);
    TableChange MergeCells(ObjectView& view);
    TableChange SplitCell(ObjectView& view, int rows, int columns);
    // False (with the message shown) for an irregular table.
    TableChange EqualRowHeights(ObjectView& view);
    TableChange EqualColumnWidths(ObjectView& view);
    // Applied to every row (column) of the selection; refused below the
    // limits with the dialogs' messages.
    TableChange SetRowHeight(ObjectView& view, int32_t height);
    TableChange SetColumnWidth(ObjectView& view, int32_t width);

    // --- Splitting and joining tables (table_split.cpp) ---------------------
    // Whether the table can be cut along row line `index` (a column line when
    // not `rows`): a line inside the table that no cell crosses.
    bool CanSplitAt(int index, bool rows) const;
    // Cuts the table along that line: the cells below (right of) it leave
    // for the returned table, which keeps their place on the page and this
    // table's look but no name; this table keeps the rest. Null, with
    // nothing changed, when the cut is refused.
    std::unique_ptr<CTableFrame> SplitTable(ObjectView& view, int index, bool rows);
    // Whether `second` lies right below `first` with the same left and right
    // (`stacked`), or right of it with the same top and bottom.
    static bool SharesEdge(const CTableFrame& first, const CTableFrame& second, bool stacked);
    // This table takes copies of the cells of `second` (which SharesEdge
    // with it, else nothing changes and false), placed where they were on
    // the page; `second` itself is left as it was, for the caller to remove.
    bool JoinTable(ObjectView& view, const CTableFrame& second, bool stacked);

    // --- Edges, border and formats ------------------------------------------
    TableChange SetSelectionEdges(ObjectView& view, EdgeSide side, int style, uint32_t colour);
    TableChange ApplyTableFormat(ObjectView& view, int type);
    int32_t TableFormat() const { return tableFormat_; }
    bool SideVisible(unsigned side) const;   // kSideLeft ... kSideBottom
    void SetSideVisible(unsigned side, bool on);
    int32_t BorderStyle() const { return borderStyle_; }
    uint32_t BorderColor() const { return borderColor_; }
    int32_t BorderWidth() const { return borderWidth_; }
    void SetBorder(int32_t style, uint32_t colour, int32_t width)
    {
        borderStyle_ = style;
        borderColor_ = colour;
        borderWidth_ = width;
    }
    // The table's pen slots address the outer border.
    void SetPenStyle(ObjectView& view, int style) override;
    int GetPenStyle() const override { return borderStyle_; }
    void SetPenColor(ObjectView& view, uint32_t colour) override;
    uint32_t GetPenColor() const override { return borderColor_; }
    void SetPenWidth(ObjectView& view, int width) override;
    int GetPenWidth() const override { return borderWidth_; }

    // --- Values by name and controls -----------------------------------------
    // "NoCellVar" clears every cell name; otherwise sets the text (or an
    // "Image:" picture) of every cell so named. Returns the cells set.
    int SetCellValueByName(ObjectView& view, const GbkString& name, const GbkString& value);
    // A check box or radio cell answers "1" or "0"; other cells their text.
    std::optional<GbkString> GetValueByName(const GbkString& name) const;
    // A click at (x, y), relative to the table, on the control of a check-box
    // or radio cell toggles it; false when the click is not on a control.
    bool ClickControl(ObjectView& view, int32_t x, int32_t y);

    // --- Fields -------------------------------------------------------------
    uint16_t TableNumber() const { return tableNumber_; }
    void SetTableNumber(uint16_t n) { tableNumber_ = n; }
    const GbkString& TableName() const { return name_; }
    void SetTableName(const GbkString& name) { name_ = name; }
    int32_t DefaultCellWidth() const { return defaultCellWidth_; }
    int32_t DefaultCellHeight() const { return defaultCellHeight_; }
    int32_t DefaultCellAlignment() const { return defaultCellAlignment_; }
    int32_t VisibleAllCellLine() const { return visibleAllCellLine_; }
    void SetDefaultCellSize(int32_t w, int32_t h) { defaultCellWidth_ = w; defaultCellHeight_ = h; }
    void SetDefaultCellAlignment(int32_t v) { defaultCellAlignment_ = v; }
    void SetVisibleAllCellLine(int32_t v) { visibleAllCellLine_ = v; }
    // Fill of the table background: 0xFFFFFF counts as transparent.
    void SetFillColour(uint32_t colour);

private:
    friend struct TableEditor;
    // Takes the cell out of the table and the indexes.
    std::unique_ptr<CTableCell> TakeCell(CTableCell* cell);
    // The ordinary end of an edit: rebuild, mark modified, redraw.
    void FinishEdit(ObjectView& view, TableChange& change);
    // Splits one cell at x (vertical) or y; the new cell or null.
    CTableCell* SplitAt(CTableCell& cell, int32_t at, bool vertical, TableChange& change);
    TableChange DrawLine(ObjectView& view, int32_t at, int32_t from, int32_t to, bool vertical);
    TableChange ResizeLine(ObjectView& view, int index, int32_t delta, bool rows, bool finish = true);
    TableChange InsertLineAfter(ObjectView& view, int index, bool rows);
    TableChange DeleteLine(ObjectView& view, int index, bool rows);
    TableChange MoveLine(ObjectView& view, int32_t at, int32_t from, int32_t to, int32_t delta, bool vertical);
    TableChange EqualSizes(ObjectView& view, bool rows);
    TableChange SetLineSize(ObjectView& view, int32_t size, bool rows);
    bool SetPictureValue(ObjectView& view, CTableCell& cell, const GbkString& value);

    std::vector<std::unique_ptr<CTableRC>> rows_;
    std::vector<std::unique_ptr<CTableRC>> columns_;
    std::vector<std::unique_ptr<CTableCell>> cells_;
    std::vector<CTableCell*> selection_;
    CTableCell* current_ = nullptr;
    GbkString name_;
    int32_t visible_[4] = {1, 1, 1, 1};   // left, top, right, bottom
    int32_t tableFormat_ = -1;
    int32_t borderStyle_ = kPenTwoUnit;
    uint32_t borderColor_ = 0;
    int32_t borderWidth_ = 2;
    int32_t defaultCellWidth_ = 200;
    int32_t defaultCellHeight_ = 80;
    int32_t defaultCellAlignment_ = 1;
    int32_t visibleAllCellLine_ = 1;
    uint16_t tableNumber_ = 0;
};

// The names of the 36 table formats, as the format list shows them.
const std::vector<GbkString>& TableFormatNames();

// Table numbers are unique in a work form: the largest number of its tables,
// and the table with a number (or null).
class CWorkForm;
int MaxTableNumber(const CWorkForm& workForm);
CTableFrame* FindTable(const CWorkForm& workForm, int number);
// What CTablePage::AddObject does with an object that joins a work form: a
// table gets the work form's largest number + 1 unless `keepNumber`.
// RegisterTableClasses installs it as the page's join hook.
void NumberJoiningTable(CBasicObj& obj, const CWorkForm& workForm, bool keepNumber);
// Adds the table to the page (CTablePage::AddObject, which numbers it).
CTableFrame* AddTableToPage(ObjectView& view, CTablePage& page, std::unique_ptr<CTableFrame> table,
                            bool keepNumber = false);

} // namespace lanmo
