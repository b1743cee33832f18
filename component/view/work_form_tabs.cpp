/*
 * Draws the work-form tab bar into an off-screen pixmap and turns mouse events into calls of
 * callbacks the frame sets. Tab positions are worked out anew from TabTexts and the text widths
 * each time, starting at TabAreaStart plus the scroll offset, so drawing, hit tests and extents
 * agree only while TextWidth and Render use the same font. The buffer must be rendered again after
 * names, size or offset change; Refresh does that and asks for a paint.
 */
#include "component/view/work_form_tabs.h"

#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace lanmo {

WorkFormTabs::WorkFormTabs(const CTamselData& data, QWidget* parent) : QWidget(parent), data_(data)
{
    // Tracking lets mouseMoveEvent switch to the resize cursor over the grip with no button held.
    setMouseTracking(true);
    // The buffer, filled at the full widget size, covers every pixel in paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QStringList WorkFormTabs::TabTexts() const
{
    QStringList texts;
    for (const auto& wf : data_.WorkForms())
        texts << (wf->m_password.empty() ? QString() : QStringLiteral("*")) + wf->m_name.ToQString();
    return texts;
}

int WorkFormTabs::TextWidth(const QString& text) const
{
    // The same font as Render: a bar 20 pixels high uses 16-pixel Arial, so measured widths match
    // the drawn tabs.
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPixelSize(std::max(1, height() * 8 / 10));
    tabFont.setWeight(QFont::Light);
    return QFontMetrics(tabFont).horizontalAdvance(text);
}

std::pair<int, int> WorkFormTabs::TabExtent(int index) const
{
    const QStringList texts = TabTexts();
    int c = TabAreaStart() + offset_ + kFirstTextStart;
    for (int i = 0; i < texts.size(); ++i) {
        const int w = TextWidth(texts[i]);
        // Ten pixels past the text on each side are the outer top corners of the trapezoid Render
        // draws; an index out of range gives {0, 0}.
        if (i == index)
            return {c - 10, c + w + 10};
        c += w + kTabSpacing;
    }
    return {0, 0};
}

int WorkFormTabs::TotalTabWidth() const
{
    // For texts 30 and 40 wide: 6 + 44 + 54 = 104, the x at which the last tab's hit zone ends.
    int total = kFirstTextStart;
    for (const QString& text : TabTexts())
        total += TextWidth(text) + kTabSpacing;
    return total;
}

int WorkFormTabs::TabAt(QPoint point) const
{
    if (point.x() < TabAreaStart() || OverGrip(point))
        return -1;
    const int x = point.x() - TabAreaStart() - offset_;
    const QStringList texts = TabTexts();
    int c = kFirstTextStart;
    for (int i = 0; i < texts.size(); ++i) {
        const int w = TextWidth(texts[i]);
        // Tab i's zone runs from kFirstTextStart before its text to kTabSpacing past it, so
        // neighbouring zones overlap by 6 pixels and the earlier tab wins: with a first text 30
        // wide, x 44 to 50 still hit tab 0.
        if (c - kFirstTextStart < x && x <= c + w + kTabSpacing)
            return i;
        c += w + kTabSpacing;
    }
    return -1;
}

void WorkFormTabs::ScrollTabs(int steps)
{
    // The offset never becomes positive and stays below the tabs' width.
    const int total = TotalTabWidth();
    // With total 104 at offset 0, ten steps give -160; the loop walks back to -96, so part of the
    // last tab always stays in reach.
    int offset = offset_ - steps * kScrollStep;
    offset = std::min(offset, 0);
    while (-offset >= total && offset < 0)
        offset += kScrollStep;
    // Clamping can leave the offset unchanged, as when scrolling back at offset 0; then nothing is
    // redrawn.
    if (offset != offset_) {
        offset_ = offset;
        Refresh();
    }
}

void WorkFormTabs::Refresh()
{
    Render();
    update();
}

void WorkFormTabs::resizeEvent(QResizeEvent*)
{
    Render();
}

void WorkFormTabs::Render()
{
    const int h = height();
    if (width() <= 0 || h <= 0)
        return;
    // A new pixmap at the widget size, the size paintEvent checks against.
    buffer_ = QPixmap(size());
    const QColor face = palette().color(QPalette::Button);
    buffer_.fill(face);
    QPainter p(&buffer_);
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPixelSize(std::max(1, h * 8 / 10));
    tabFont.setWeight(QFont::Light);
    p.setFont(tabFont);
    const QFontMetrics metrics(tabFont);

    // The tabs, clipped to the area between the scroll control and the grip.
    const int areaStart = TabAreaStart();
    p.save();
    // Tabs scrolled past either end are cut off before the arrows and the grip.
    p.setClipRect(QRect(areaStart, 0, width() - areaStart - kGripWidth, h));
    const QStringList texts = TabTexts();
    // Without a shownIndex callback no tab is highlighted.
    const int shown = shownIndex ? shownIndex() : -1;
    int c = areaStart + offset_ + kFirstTextStart;
    QPolygon shownTab;
    QRect shownText;
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < texts.size(); ++i) {
        const int w = metrics.horizontalAdvance(texts[i]);
        QPolygon tab;
        tab << QPoint(c - 10, 0) << QPoint(c - 4, h - 1) << QPoint(c + w + 4, h - 1) << QPoint(c + w + 10, 0);
        const QRect text(c, 0, w, h);
        p.setPen(Qt::black);
        p.setBrush(face);
        p.drawPolygon(tab);
        p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, texts[i]);
        // The shown tab is drawn again after the loop so that its white face covers the corners of
        // its neighbours.
        if (i == shown) {
            shownTab = tab;
            shownText = text;
        }
        c += w + kTabSpacing;
    }
    if (!shownTab.isEmpty()) {
        // The shown work form's tab lies on top and joins the view above it.
        p.setBrush(Qt::white);
        p.drawPolygon(shownTab);
        p.drawText(shownText, Qt::AlignCenter | Qt::TextSingleLine, texts[shown]);
        p.setPen(Qt::white);
        // The white line, one pixel in from each top corner, erases the top border so the tab
        // opens into the view.
        p.drawLine(shownTab.point(0) + QPoint(1, 0), shownTab.point(3) - QPoint(1, 0));
    }
    p.restore();

    // The scroll control: two arrows, each h wide.
    for (int half = 0; half < 2; ++half) {
        // The arrows fill x 0 to 2h, which is why TabAreaStart is twice the height.
        const QRect box(half * h, 0, h, h);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(palette().color(QPalette::Shadow));
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
        const int cx = box.center().x(), cy = box.center().y(), a = std::max(2, h / 4);
        QPolygon arrow;
        if (half == 0)
            arrow << QPoint(cx - a / 2, cy) << QPoint(cx + a / 2, cy - a) << QPoint(cx + a / 2, cy + a);
        else
            arrow << QPoint(cx + a / 2, cy) << QPoint(cx - a / 2, cy - a) << QPoint(cx - a / 2, cy + a);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::ButtonText));
        p.drawPolygon(arrow);
    }
    // The grip.
    const QRect grip(width() - kGripWidth, 0, kGripWidth, h);
    p.fillRect(grip, face);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(grip.left(), 0, grip.left(), h - 1);
    p.setPen(palette().color(QPalette::Shadow));
    p.drawLine(grip.right(), 0, grip.right(), h - 1);
}

void WorkFormTabs::paintEvent(QPaintEvent*)
{
    // Covers a paint with no buffer at the current size, such as a Render that returned early at
    // zero size.
    if (buffer_.size() != size())
        Render();
    QPainter(this).drawPixmap(0, 0, buffer_);
}

void WorkFormTabs::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (OverGrip(at)) {
        if (event->button() == Qt::LeftButton) {
            dragging_ = true;
            lastGripX_ = at.x();
        }
        return;
    }
    if (at.x() < TabAreaStart()) {
        if (event->button() == Qt::LeftButton)
            ScrollTabs(at.x() < height() ? -1 : 1);
        return;
    }
    const int index = TabAt(at);
    if (event->button() == Qt::LeftButton) {
        if (index >= 0 && tabClicked)
            tabClicked(index);
    } else if (event->button() == Qt::RightButton) {
        // The tab is shown before the menu request, which may carry -1 when TabAt finds no tab.
        if (index >= 0 && tabClicked)
            tabClicked(index);
        // The menu opens for any click over the tabs, also between them.
        const int x = at.x() - TabAreaStart() - offset_;
        if (x <= TotalTabWidth() && tabRightClicked)
            tabRightClicked(index, event->globalPosition().toPoint());
    }
}

void WorkFormTabs::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    setCursor(dragging_ || OverGrip(at) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    // The bar follows the pointer only past a few pixels of movement, and
    // only between the scroll control and most of the frame.
    if (std::abs(at.x() - lastGripX_) < kGripMinMove)
        return;
    const int frameWidth = parentWidget() ? parentWidget()->width() : width();
    const int h = height();
    // With h 20 and a frame 600 wide, only x from 45 to 540 moves the bar, keeping the arrows, the
    // grip and 60 pixels of the frame.
    if (at.x() < 2 * h + kGripWidth || at.x() > frameWidth - 3 * h)
        return;
    lastGripX_ = at.x();
    if (widthRequested)
        widthRequested(at.x());
}

void WorkFormTabs::mouseReleaseEvent(QMouseEvent*)
{
    // Releasing any button ends a grip drag.
    dragging_ = false;
}

} // namespace lanmo
