/*
 * Gives the editor its look: a QProxyStyle over Fusion that shrinks toolbar metrics and supplies a
 * blue-grey palette. ApplySkin installs the style and sets the application palette from the
 * style's own standardPalette.
 */
#include "shell/skin.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

namespace lanmo {

namespace {

class LanmoStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion base style it is given.
    LanmoStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Toolbars are 24 pixels high; small icons and no handle keep them so.
        switch (metric) {
        case PM_ToolBarIconSize: return 16;
        case PM_ToolBarItemMargin: return 1;
        case PM_ToolBarFrameWidth: return 1;
        case PM_ToolBarHandleExtent: return 0;
        // Every metric not listed here falls through to Fusion.
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QPalette standardPalette() const override
    {
        // Starting from the base palette keeps the roles not set below (text colours, for example)
        // as Fusion gives them.
        QPalette p = QProxyStyle::standardPalette();
        const QColor face(0xE6, 0xEC, 0xF3);
        // Window and Button share one face colour, so buttons blend into the window background.
        p.setColor(QPalette::Window, face);
        p.setColor(QPalette::Button, face);
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Highlight, QColor(0x3A, 0x6E, 0xA5));
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::Dark, QColor(0x8A, 0x9B, 0xB0));
        return p;
    }
};

} // namespace

void ApplySkin(QApplication& app)
{
    auto* style = new LanmoStyle; // the application takes ownership
    QApplication::setStyle(style);
    // The palette is set explicitly from the style, so widgets receive these colours.
    app.setPalette(style->standardPalette());
}

} // namespace lanmo
