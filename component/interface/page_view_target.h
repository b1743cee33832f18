#pragma once
// The control's way into the frame's active page view. The control only
// knows this seam: the page view plugs itself in when it becomes active and
// unplugs when it goes away. While nothing is plugged in, every operation
// that sends a command does nothing, as if the frame had no page view.

namespace lanmo {

class PageViewTarget {
public:
    virtual ~PageViewTarget() = default;
    // Handles command `id` exactly as if chosen in the component's own menu.
    virtual void Command(int id) = 0;
    virtual int Zoom() const = 0;
    virtual void SetZoom(int percent) = 0;
    virtual void Redraw() = 0;
    // The control's property: a print job first shows "打印参数设置".
    virtual void SetOwnPrintDialog(bool on) = 0;
};

} // namespace lanmo
