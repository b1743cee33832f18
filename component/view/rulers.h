#pragma once
// The frame's two rulers: the horizontal one along the top of the page view
// and the vertical one along its left side. In the scale mode a ruler shows
// the current page's printable area in the window colour and the rest in the
// shadow colour, with ticks and labels in the ruler's unit counted from the
// printable area's start. The table modes (column letters or the header row,
// row numbers) need a selected table and are offered only then; without one
// a ruler in a table mode paints the scale.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace lanmo {

// The ruler units.
enum class RulerUnit { Millimetres = 0, Centimetres = 1, Inches = 2, Points = 3 };
// The ruler modes: the scale, the row and column labels, the table header.
enum class RulerMode { Scale = 0, Labels = 1, TableHeader = 2 };

// How the ticks of a unit are spaced at a zoom: a tick every base ÷ d
// document units, a label on every (d × m)-th tick, whose value is the tick
// number × labelFactor ÷ d.
struct RulerTicks {
    int base = 100;
    int d = 1;
    int m = 1;
    int labelFactor = 10;

    double TickUnits() const { return double(base) / d; }
    int LabelAt(int tick) const { return tick * labelFactor / d; }
    bool Labelled(int tick) const { return tick % (d * m) == 0; }
};
// `t`: the room a label needs (1.5 × the font height, pixels); `stepPixels`:
// the unit's reference step at the current zoom, in pixels.
RulerTicks ChooseRulerTicks(RulerUnit unit, int t, int stepPixels);
// The reference step of a unit in document units (0.1 mm).
int RulerReferenceStep(RulerUnit unit);

// Where the page lies under a ruler, in the ruler's pixels along its length.
struct RulerPlacement {
    int pageStart = 0;     // the page's edge
    int printStart = 0;    // the printable area (page minus margins)
    int printEnd = 0;
    int zoom = 100;
    int dpi = 96;
    bool operator==(const RulerPlacement&) const = default;
};

// One box of the table modes: a column line of the current table (on the
// horizontal ruler) or a row line (on the vertical one), in the ruler's
// pixels along its length, with its label.
struct RulerBox {
    int start = 0;
    int end = 0;
    QString label;          // column letters, the header cell's text, or the row number
    bool selected = false;  // the current cell selection spans this line
    bool operator==(const RulerBox&) const = default;
};

class Ruler : public QWidget {
    Q_OBJECT
public:
    Ruler(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation Orientation() const { return orientation_; }
    // 2 × (font height − internal leading) + 2 pixels.
    int Thickness() const;
    // Repaints only when the placement changed; true when it did.
    bool Place(const RulerPlacement& placement);
    const RulerPlacement& Placement() const { return placement_; }
    void SetUnit(RulerUnit unit);
    RulerUnit Unit() const { return unit_; }
    // Without a selected table every mode paints the scale.
    void SetMode(RulerMode mode);
    RulerMode Mode() const { return mode_; }
    // The ticks chosen for the current placement.
    RulerTicks Ticks() const;
    // The table flag (a table with rows is the selected object) and the
    // boxes of the table modes; repaints only when something changed.
    bool SetTable(bool table, std::vector<RulerBox> boxes);
    bool HasTable() const { return table_; }
    const std::vector<RulerBox>& Boxes() const { return boxes_; }
    // Whether the table modes paint now (a table mode with the table flag).
    bool ShowsTable() const { return table_ && mode_ != RulerMode::Scale; }
    // A press in the table modes: on the start corner's square, or at a
    // position along the ruler (pixels), with Ctrl held or not.
    std::function<void(bool corner, int position, bool ctrl)> tablePressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PaintTable(QPainter& painter);

    Qt::Orientation orientation_;
    RulerPlacement placement_;
    RulerUnit unit_ = RulerUnit::Millimetres;
    RulerMode mode_ = RulerMode::Scale;
    bool table_ = false;
    std::vector<RulerBox> boxes_;
    bool cornerDown_ = false;
};

} // namespace lanmo
