#pragma once
// The table line tools: "绘制表格" draws row and column lines into a table by
// dragging across it (every crossed cell is split in two), "擦表格线" hides
// the cell edges a drag runs along. Each drag that changes the table is one
// undo step; the tool stays chosen until another tool is.

#include "component/view/tools/draw_tool.h"

namespace lanmo {

class CTableFrame;

// The tool types, after the creation tools.
inline constexpr int kDrawTableLinesTool = 24;
inline constexpr int kEraseTableLinesTool = 25;

class CTableLineTool : public CDrawTool {
public:
    explicit CTableLineTool(int type) : CDrawTool(type) { autoScroll_ = false; }
    void OnLButtonDown(CTableView& view, uint32_t flags, Point p) override;
    void OnLButtonUp(CTableView& view, uint32_t flags, Point p) override;
    void OnMouseMove(CTableView& view, uint32_t flags, Point p) override;
    // A right click puts the selection tool back.
    void OnRButtonDown(CTableView& view, uint32_t flags, Point p) override;
    // The tool receives every move, to show its cursor over tables.
    bool InGesture() const override { return true; }
    std::vector<Rect> DragOutlines(const CTableView& view) const override;

    // The drawing tool (types 24 and 25), or null for another type.
    static CDrawTool* Find(int type);

    // A point of the table (relative to its top-left) clamped into the
    // table and snapped to a cell corner or edge within 6 units.
    static Point Snap(const CTableFrame& table, Point p);
    // What a drag from `from` to `to` (table points) does: true when the
    // table changed. Refused edits change nothing.
    static bool DrawLine(CTableView& view, CTableFrame& table, Point from, Point to);
    static bool EraseLine(CTableView& view, CTableFrame& table, Point from, Point to);

private:
    CTableFrame* table_ = nullptr;   // the table the button went down on
};

} // namespace lanmo
