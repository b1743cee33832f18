#pragma once
// The mouse tools of the page view. The view converts every mouse event to
// 0.1 mm on its current page and hands it to the current tool: the selection
// tool selects, moves and resizes objects; the rectangle tool creates
// box-like objects by dragging; the polyline tool collects the points of
// polylines, polygons and curves; typing and clicks on the body text stay
// with the view's text tool.
//
// Tools exist once per process and are found by their type; one mouse
// gesture runs at a time, so the drag state is shared by all of them.

#include "platform/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lanmo {

class CBasicObj;
class CPolyLine;
class CTableView;

// Tool types: what each creation tool makes.
enum ToolType : int {
    kSelectToolType = 0,
    kLineTool = 1,            // CArrowLine
    kRectangleTool = 2,       // CRectangle
    kRoundRectTool = 3,       // CDrawRect kind 1
    kEllipseTool = 4,         // CDrawRect kind 2
    kTextBoxTool = 8,         // CTextFrame, empty (MakeTextBox)
    kTextCircleTool = 12,     // CTextFrame holding "1", circular (MakeTextCircle)
    kCircleTool = 11,         // CCircle
    kPolyLineTool = 13,       // open CPolyLine
    kPolygonTool = 14,        // closed CPolyLine
    kCurveTool = 15,          // curved CPolyLine
    kRegularPolygonTool = 16, // COutCirPoly
    kCrossTool = 17,          // CDrawRect kinds 4 to 10 for types 17 to 23
    kPyramidTool = 23,
};

// The gesture states of the shared drag state.
enum GestureState : int { kGestureNone = 0, kGestureRubberBand = 1, kGestureMove = 2, kGestureResize = 3 };

// One mouse gesture, shared by every tool.
struct DragState {
    Point down;            // where the button went down
    Point previous;
    Point current;
    Point outline;         // the point the drawn outline stands for
    bool buttonDown = false;
    int state = kGestureNone;
    int handle = 0;        // the grabbed handle in state 3
    int pendingType = -1;  // the tool chosen for the next gesture
    bool outlineShown = false;
    bool focusShown = false;
    // A Ctrl-click duplicated the selection: the copies, and what was
    // selected before (a click without movement takes the copies back).
    std::vector<CBasicObj*> copies;
    std::vector<CBasicObj*> originals;
    bool modifiedBefore = false;   // the document's flag before the copies
};

class CDrawTool {
public:
    explicit CDrawTool(int type) : type_(type) {}
    virtual ~CDrawTool() = default;
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    int Type() const { return type_; }
    bool AutoScroll() const { return autoScroll_; }

    // The process-wide drag state, and clearing it.
    static DragState& Drag();
    static void Reset();
    // The tool registered under `type`, or null.
    static CDrawTool* Find(int type);
    // The tool type a tool command selects, or -1.
    static int TypeForCommand(int command);

    virtual void OnLButtonDown(CTableView& view, uint32_t flags, Point p);
    virtual void OnLButtonDblClk(CTableView& view, uint32_t flags, Point p);
    virtual void OnRButtonDown(CTableView& view, uint32_t flags, Point p);
    virtual void OnLButtonUp(CTableView& view, uint32_t flags, Point p);
    virtual void OnMouseMove(CTableView& view, uint32_t flags, Point p);
    // Whether the tool can be chosen now (creation tools: not in a
    // protected document).
    virtual bool IsEnabled(const CTableView& view) const;
    // Whether a gesture of this tool is under way (it then receives every
    // mouse event, also moves without a button).
    virtual bool InGesture() const { return Drag().buttonDown || Drag().state != kGestureNone; }
    void ClearPending() { Drag().pendingType = -1; }
    // The dotted outlines the view draws while a gesture goes on, in page
    // units of the current page.
    virtual std::vector<Rect> DragOutlines(const CTableView& view) const;

protected:
    int type_;
    bool autoScroll_ = true;
};

class CSelectTool : public CDrawTool {
public:
    CSelectTool() : CDrawTool(kSelectToolType) {}
    void OnLButtonDown(CTableView& view, uint32_t flags, Point p) override;
    void OnRButtonDown(CTableView& view, uint32_t flags, Point p) override;
    void OnLButtonUp(CTableView& view, uint32_t flags, Point p) override;
    void OnMouseMove(CTableView& view, uint32_t flags, Point p) override;
    bool IsEnabled(const CTableView&) const override { return true; }
    std::vector<Rect> DragOutlines(const CTableView& view) const override;

private:
    void FinishMove(CTableView& view, Point p);
    void DropCopies(CTableView& view);
};

class CRectTool : public CDrawTool {
public:
    explicit CRectTool(int type) : CDrawTool(type) {}
    void OnLButtonDown(CTableView& view, uint32_t flags, Point p) override;
    void OnLButtonUp(CTableView& view, uint32_t flags, Point p) override;
    void OnMouseMove(CTableView& view, uint32_t flags, Point p) override;
    // The object this tool makes, with both corners at `p`.
    std::unique_ptr<CBasicObj> Create(Point p) const;

private:
    void SpanCreated(CTableView& view, CBasicObj& obj, Point down, Point p) const;

    CBasicObj* created_ = nullptr;
    bool wasModified_ = false;   // the document's flag before the button went down
};

class CPolyLineTool : public CDrawTool {
public:
    explicit CPolyLineTool(int type) : CDrawTool(type) {}
    void OnLButtonDown(CTableView& view, uint32_t flags, Point p) override;
    void OnLButtonDblClk(CTableView& view, uint32_t flags, Point p) override;
    void OnRButtonDown(CTableView& view, uint32_t flags, Point p) override;
    void OnLButtonUp(CTableView& view, uint32_t flags, Point p) override;
    void OnMouseMove(CTableView& view, uint32_t flags, Point p) override;
    bool InGesture() const override { return figure_ != nullptr; }
    // The figure being drawn, or null.
    CPolyLine* Figure() const { return figure_; }

private:
    // Ends the figure: without the moving point; fewer than two points
    // leave nothing.
    void Finish(CTableView& view);

    CPolyLine* figure_ = nullptr;
    std::vector<Point> fixed_;   // the points clicked so far
};

} // namespace lanmo
