#pragma once
// The frame's two rulers: the horizontal one along the top of the page view
// and the vertical one along its left side. In the scale mode a ruler shows
// the current page's printable area in the window colour and the rest in the
// shadow colour, with ticks and labels in the ruler's unit counted from the
// printable area's start. The table modes (column letters or the header row,
// row numbers) need a selected table and are offered only then.

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    RulerPlacement placement_;
    RulerUnit unit_ = RulerUnit::Millimetres;
    RulerMode mode_ = RulerMode::Scale;
};

} // namespace lanmo
