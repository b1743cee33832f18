#pragma once
// The tab bar of the component frame: one trapezoid tab per work form, at the
// bottom left of the frame beside the horizontal scroll bar. A scroll control
// at its left end moves the tabs 16 pixels a step, a grip at its right end
// resizes the bar; a left click shows a work form, a right click shows it and
// opens the tab menu.

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace lanmo {

class CTamselData;

class WorkFormTabs : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrollStep = 16;
    static constexpr int kGripWidth = 5;
    static constexpr int kFirstTextStart = 6;
    static constexpr int kTabSpacing = 14;
    static constexpr int kGripMinMove = 6;

    WorkFormTabs(const CTamselData& data, QWidget* parent = nullptr);

    // The texts of the tabs: the names, with "*" in front of a work form
    // that has a password.
    QStringList TabTexts() const;
    // The tab index at a point of the bar, or -1 (the scroll control, the
    // grip and the space past the last tab hit nothing).
    int TabAt(QPoint point) const;
    // Where tab `index` begins and ends on the bar, as drawn (left of its
    // trapezoid's top edge, right of it).
    std::pair<int, int> TabExtent(int index) const;
    int TotalTabWidth() const;
    // The tabs' scroll offset (0 or negative).
    int Offset() const { return offset_; }
    void ScrollTabs(int steps);   // positive: towards later tabs
    // Draws the tabs again (names, the shown work form).
    void Refresh();

    // The frame decides; the bar reports.
    std::function<int()> shownIndex;
    std::function<void(int index)> tabClicked;
    std::function<void(int index, QPoint global)> tabRightClicked;
    std::function<void(int width)> widthRequested;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int TabAreaStart() const { return 2 * height(); }
    int TextWidth(const QString& text) const;
    void Render();
    bool OverGrip(QPoint point) const { return point.x() >= width() - kGripWidth; }

    const CTamselData& data_;
    QPixmap buffer_;
    int offset_ = 0;
    bool dragging_ = false;
    int lastGripX_ = 0;
};

} // namespace lanmo
