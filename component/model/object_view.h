#pragma once
// What a page object needs to know about the view that shows it: the scale,
// the conversions between document units and device pixels, invalidation,
// the selection, the document's protection and modified flag, and text
// re-flow of a page. The page view implements it; tests use a stand-in.

#include "platform/gbk.h"
#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lanmo {

class CBasicObj;
class CTablePage;
class DrawContext;

enum class DocProtection { None = 0, ReadOnly = 1, FillForm = 2 };

class ObjectView {
public:
    virtual ~ObjectView();

    // Zoom in percent (10 to 400; the print scale while printing).
    virtual int Zoom() const = 0;
    // Pixels per inch of the device shown on (the printer's while printing).
    virtual int Dpi() const = 0;

    // Lengths: MulDiv(zoom * v, dpi, 25400) and back MulDiv(p, 25400, dpi * zoom).
    virtual int DocToDevice(int v) const;
    virtual int DeviceToDoc(int p) const;
    // Page coordinates to device coordinates and back. The base scales both
    // numbers; a view that scrolls or shows several pages adds its origin.
    virtual Point DocToDevice(Point p) const;
    virtual Point DeviceToDoc(Point p) const;
    Rect DocToDevice(const Rect& r) const;
    Rect DeviceToDoc(const Rect& r) const;

    virtual void InvalidateDeviceRect(const Rect& deviceRect) = 0;
    // A drawing context on the view's window for immediate feedback (handles
    // drawn outside a paint, drag outlines); nullptr when there is none.
    virtual DrawContext* WindowContext() { return nullptr; }

    // Whether selection marks (handles) are shown at all.
    virtual bool ShowsSelection() const = 0;
    virtual bool IsSelected(const CBasicObj& obj) const = 0;

    virtual DocProtection Protection() const = 0;
    virtual void MarkModified() = 0;
    // Records one undo step for a change to `obj` that is about to happen.
    virtual void RecordUndo(CBasicObj& obj) { (void)obj; }
    // The base property sheet of an object ("对象属性" with the page "其它"):
    // shows the two boxes and returns false on Cancel.
    virtual bool AskBasicProperties(bool& protect, bool& noPrint)
    {
        (void)protect;
        (void)noPrint;
        return false;
    }

    // The page's body text flows around objects: re-flow it after an object
    // that wraps text moved or changed size.
    virtual void ReflowPageText(CTablePage& page) = 0;

    // A table cell starts and ends text editing. The page view remembers
    // what the cell held and, when it leaves with another text, hands that
    // text to the document's formulas (a formula or a value; dependants
    // follow). CellLeftEditing answers true when it did so.
    virtual void CellEntersEditing(CBasicObj& cell) { (void)cell; }
    virtual bool CellLeftEditing(CBasicObj& cell)
    {
        (void)cell;
        return false;
    }
    // A left click without Shift made `cell` the table's current cell (and
    // its only selected one). The page view tells its host, with the cell's
    // field name and text.
    virtual void CellClicked(CBasicObj& cell) { (void)cell; }

    // The colour in which a revision mark of `author` is drawn; `kind` is 1
    // for a deletion, 2 for an insertion. The view answers from its
    // document's revision style; red (255) without one.
    virtual uint32_t RevisionColor(const GbkString& author, int kind) const
    {
        (void)author;
        (void)kind;
        return 255;
    }

    // --- Clicks on text runs that act --------------------------------------
    // Pops up an input menu of `items` below `under` (device pixels) and
    // returns the index chosen, or nothing when the menu was dismissed.
    virtual std::optional<int> ChooseFromInputMenu(const std::vector<GbkString>& items, const Rect& under)
    {
        (void)items;
        (void)under;
        return std::nullopt;
    }
    // Runs one auto-instruction; false when it failed (the interpreter has
    // told the user why).
    virtual bool RunAutoInstruction(const GbkString& instruction)
    {
        (void)instruction;
        return false;
    }
    // Selects `obj` and hands it the left click at `point` (page
    // coordinates, 0.1 mm).
    virtual void SelectAndClick(CBasicObj& obj, uint32_t flags, Point point)
    {
        (void)obj;
        (void)flags;
        (void)point;
    }
};

// A view at a fixed scale that shows no selection, invalidates nothing,
// keeps no modified flag and re-flows nothing: drawing off screen, the
// command-line tool, benchmarks and fuzzing.
class FixedScaleView : public ObjectView {
public:
    FixedScaleView(int zoomPercent, int dpi) : zoom_(zoomPercent), dpi_(dpi) {}
    int Zoom() const override { return zoom_; }
    int Dpi() const override { return dpi_; }
    void InvalidateDeviceRect(const Rect&) override {}
    bool ShowsSelection() const override { return false; }
    bool IsSelected(const CBasicObj&) const override { return false; }
    DocProtection Protection() const override { return DocProtection::None; }
    void MarkModified() override {}
    void ReflowPageText(CTablePage&) override {}

private:
    int zoom_;
    int dpi_;
};

} // namespace lanmo
