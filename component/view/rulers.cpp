/*
 * Lays out and paints one ruler. ChooseRulerTicks picks the tick spacing and the label interval
 * for a unit by comparing the pixels the unit's reference step covers at the current zoom with the
 * room a label needs. paintEvent walks those ticks across the widget, counting from the printable
 * area's start. Place, SetUnit, SetMode and SetTable store the state that painting reads and
 * schedule a repaint; Place and SetTable skip the repaint when nothing changed. In a table mode
 * with the table flag set, PaintTable draws the boxes instead, and mousePressEvent reports presses
 * through tablePressed.
 */
#include "component/view/rulers.h"

#include "platform/muldiv.h"

#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lanmo {

int RulerReferenceStep(RulerUnit unit)
{
    // In 0.1 mm units: an inch is 254; points use 50 points (12700 / 72 = 176 by integer
    // division); the metric units use 10 mm.
    switch (unit) {
    case RulerUnit::Inches: return 254;
    case RulerUnit::Points: return 254 * 50 / 72;
    default: return 100;
    }
}

namespace {

// The ladder the metric units and points share: tenths, halves, labels every
// other step, or (with no room at all) a doubled step with its own label.
void ChooseDecimalTicks(RulerTicks& ticks, int t, int p, int coarseBase, int coarseLabelFactor)
{
    // With t = 24 and a 10 mm step of p = 38 pixels, 120 is not below 38 but 24 is, so d = 2: a
    // tick every 5 mm, with a label on every second tick.
    if (t * 5 < p)
        ticks.d = 10;
    else if (t < p)
        ticks.d = 2;
    else if (t < 2 * p)
        ticks.m = 2;
    else {
        // The label room exceeds two reference steps, so ticks double to 200 units (or 100
        // points), with every second tick labelled. For millimetres, tick 2 reads 2 × 20 = 40.
        ticks.base = coarseBase;
        ticks.m = 2;
        ticks.labelFactor = coarseLabelFactor;
    }
}

} // namespace

RulerTicks ChooseRulerTicks(RulerUnit unit, int t, int p)
{
    RulerTicks ticks;
    ticks.base = RulerReferenceStep(unit);
    switch (unit) {
    case RulerUnit::Millimetres:
    case RulerUnit::Centimetres: {
        // Millimetre labels count in tens per reference step, so tick 2 with d = 2 reads 2 × 10 /
        // 2 = 10, and the same tick in centimetres reads 1.
        const int factor = unit == RulerUnit::Millimetres ? 10 : 1;
        ticks.labelFactor = factor;
        ChooseDecimalTicks(ticks, t, p, 200, factor * 2);
        break;
    }
    case RulerUnit::Inches:
        ticks.labelFactor = 1;
        // Inch ladder: eighths labelled each inch, quarters, half inches labelled every 2 inches
        // (tick 4 reads 4 × 1 / 2 = 2), or whole inches labelled every second.
        if (t * 4 < p)
            ticks.d = 8;
        else if (t * 2 < p)
            ticks.d = 4;
        else if (t < p)
            ticks.d = 2, ticks.m = 2;
        else
            ticks.m = 2;
        break;
    case RulerUnit::Points:
        ticks.labelFactor = 50;
        // At d = 20 a tick falls every 2.5 points, and tick 20 reads 20 × 50 / 20 = 50.
        if (t * 10 < p)
            ticks.d = 20;
        else
            ChooseDecimalTicks(ticks, t, p, 254 * 100 / 72, 100);
        break;
    }
    return ticks;
}

Ruler::Ruler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation)
{
    // Both paint paths fill the whole rect first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int Ruler::Thickness() const
{
    // The font's em height is its height without the internal leading.
    return 2 * QFontInfo(font()).pixelSize() + 2;
}

bool Ruler::Place(const RulerPlacement& placement)
{
    // Relies on the defaulted member-wise ==, so any changed field, zoom and dpi included,
    // triggers a repaint.
    if (placement == placement_)
        return false;
    placement_ = placement;
    update();
    return true;
}

void Ruler::SetUnit(RulerUnit unit)
{
    unit_ = unit;
    update();
}

void Ruler::SetMode(RulerMode mode)
{
    mode_ = mode;
    update();
}

RulerTicks Ruler::Ticks() const
{
    const int t = QFontMetrics(font()).height() * 3 / 2;
    const int p = DocToDevice(RulerReferenceStep(unit_), placement_.zoom, placement_.dpi);
    return ChooseRulerTicks(unit_, t, p);
}

bool Ruler::SetTable(bool table, std::vector<RulerBox> boxes)
{
    if (table == table_ && boxes == boxes_)
        return false;
    table_ = table;
    boxes_ = std::move(boxes);
    // Without a table, a pressed corner is dropped so that a later table does not start with its
    // square drawn sunken.
    if (!table_)
        cornerDown_ = false;
    update();
    return true;
}

void Ruler::mousePressEvent(QMouseEvent* event)
{
    // Presses outside the table modes, with another button, or with no callback set go to the
    // default handling.
    if (!ShowsTable() || event->button() != Qt::LeftButton || !tablePressed)
        return QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    const int thickness = orientation_ == Qt::Horizontal ? height() : width();
    const int along = orientation_ == Qt::Horizontal ? p.x() : p.y();
    // The small square at the ruler's start selects the whole table.
    cornerDown_ = p.x() >= 3 && p.y() >= 3 && p.x() <= thickness - 3 && p.y() <= thickness - 3;
    update();
    tablePressed(cornerDown_, along, event->modifiers() & Qt::ControlModifier);
}

void Ruler::PaintTable(QPainter& painter)
{
    const bool horizontal = orientation_ == Qt::Horizontal;
    const int across = horizontal ? height() : width();
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    auto edge = [&](const QRect& r, bool sunken) {
        const QColor light = colours.color(QPalette::Light), dark = colours.color(QPalette::Dark);
        painter.setPen(sunken ? dark : light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(sunken ? light : dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    for (const RulerBox& box : boxes_) {
        // Boxes with no positive length and boxes outside the widget are skipped.
        const int length = box.end - box.start;
        if (length <= 0)
            continue;
        const QRect r = horizontal ? QRect(box.start, 0, length, across) : QRect(0, box.start, across, length);
        if (!r.intersects(rect()))
            continue;
        painter.fillRect(r, colours.color(QPalette::Button));
        painter.setFont(box.selected ? QApplication::font() : font());
        painter.setPen(colours.color(QPalette::ButtonText));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, box.label);
        // Shrinking by one pixel keeps the right and bottom edge lines inside the box; selected
        // boxes are drawn sunken.
        edge(r.adjusted(0, 0, -1, -1), box.selected);
    }
    // The corner square that selects the whole table.
    const QRect corner(3, 3, across - 6, across - 6);
    // The square is drawn only when the ruler is thicker than 6 pixels.
    if (corner.width() > 0)
        edge(corner, cornerDown_);
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (ShowsTable()) {
        PaintTable(painter);
        return;
    }
    const bool horizontal = orientation_ == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int across = horizontal ? height() : width();
    auto band = [&](int from, int to) {
        return horizontal ? QRect(from, 0, to - from, across) : QRect(0, from, across, to - from);
    };
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    painter.fillRect(band(placement_.printStart, placement_.printEnd), palette().color(QPalette::Base));

    const RulerTicks ticks = Ticks();
    // The pixels per tick are taken from a conversion of 100000 units so that rounding at a small
    // step does not build up over many ticks.
    const double step = DocToDevice(100000, placement_.zoom, placement_.dpi) / 100000.0 * ticks.TickUnits();
    // Ticks less than a pixel apart are not drawn at all, which also keeps the loop below finite.
    if (step < 1.0)
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int middle = across / 2;
    const int origin = placement_.printStart;
    // Ticks run from the widget's start to its end, so those before the printable area get
    // negative numbers; their labels are shown with std::abs.
    const int first = int(std::floor((0 - origin) / step));
    const int last = int(std::ceil((length - origin) / step));
    for (int tick = first; tick <= last; ++tick) {
        const int at = origin + int(std::lround(tick * step));
        // A labelled tick draws only its label; the other ticks draw a two-pixel mark at the
        // middle.
        if (ticks.Labelled(tick)) {
            const QString label = QString::number(std::abs(ticks.LabelAt(tick)));
            const int w = metrics.horizontalAdvance(label);
            if (horizontal) {
                painter.drawText(QRect(at - w / 2 - 1, 0, w + 2, across), Qt::AlignCenter, label);
            } else {
                painter.save();
                painter.translate(0, at);
                // The vertical ruler's labels are rotated so they read along the ruler, centred on
                // the tick.
                painter.rotate(-90);
                painter.drawText(QRect(-w / 2 - 1, 0, w + 2, across), Qt::AlignCenter, label);
                painter.restore();
            }
        } else if (horizontal) {
            painter.drawLine(at, middle - 1, at, middle);
        } else {
            painter.drawLine(middle - 1, at, middle, at);
        }
    }
    painter.setPen(palette().color(QPalette::Shadow));
    if (horizontal)
        painter.drawLine(0, across - 1, length, across - 1);
    else
        painter.drawLine(across - 1, 0, across - 1, length);
}

} // namespace lanmo
