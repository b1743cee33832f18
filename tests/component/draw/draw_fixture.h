#pragma once
// A stand-in view and helpers shared by the drawing tests. The view's
// resolution of 254 dpi makes one document unit one pixel at 100 %, so that
// pixel positions in the tests read as document coordinates.

#include "component/draw/register_draw.h"
#include "component/model/archive.h"
#include "component/model/basic_obj.h"
#include "fuzz/fuzz_objects.h"
#include "platform/draw/draw_context.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace lanmo::test {

class TestView : public ObjectView {
public:
    int Zoom() const override { return zoom; }
    int Dpi() const override { return dpi; }
    void InvalidateDeviceRect(const Rect&) override { ++invalidations; }
    bool ShowsSelection() const override { return false; }
    bool IsSelected(const CBasicObj&) const override { return false; }
    DocProtection Protection() const override { return protection; }
    void MarkModified() override { ++modified; }
    void ReflowPageText(CTablePage&) override {}
    void RecordUndo(CBasicObj&) override { ++undoSteps; }

    int zoom = 100;
    int dpi = 254;
    DocProtection protection = DocProtection::None;
    int modified = 0;
    int invalidations = 0;
    int undoSteps = 0;
};

inline QByteArray Store(const CBasicObj& obj)
{
    return fuzz::StoreObject(obj);
}

template <class T = CBasicObj>
std::unique_ptr<T> Load(const QByteArray& bytes)
{
    CArchive ar(bytes.constData(), size_t(bytes.size()));
    return ar.ReadOwned<T>();
}

// Renders objects on a white image, one unit one pixel.
inline QImage Render(std::initializer_list<CBasicObj*> objs, int w = 200, int h = 200)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    TestView view;
    DrawContext dc(img, DeviceKind::Image, view.dpi, view.zoom);
    for (CBasicObj* o : objs)
        o->Draw(view, dc);
    return img;
}

inline ColorRef Pixel(const QImage& img, int x, int y)
{
    return FromQColor(img.pixelColor(x, y));
}

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;

struct Probe {
    int x, y;
    ColorRef expected;
};

} // namespace lanmo::test
