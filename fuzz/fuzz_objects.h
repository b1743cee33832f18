#pragma once
// What the object-stream fuzz bodies share: a view and a small canvas to
// draw in, writing one object to bytes, reading a stream of stored objects
// up to the first archive error, and checking that an object reads back from
// what it wrote and writes the same bytes again.

#include "component/model/archive.h"
#include "component/model/archive_error.h"
#include "component/model/basic_obj.h"
#include "component/model/object_view.h"
#include "platform/draw/draw_context.h"

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lanmo::fuzz {

// The application object of a target whose objects measure text or draw:
// they need the GUI library's fonts and painting, not a display. Call once,
// from LLVMFuzzerInitialize.
inline void StartOffscreenGui(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
}

// The view the objects are drawn in: 100 %, 96 dpi.
class FuzzView : public FixedScaleView {
public:
    FuzzView() : FixedScaleView(100, 96) {}
};

// A white 64 x 64 picture, the view and a context painting on the picture:
// small, so that drawing whatever an input holds stays quick.
struct FuzzCanvas {
    FuzzCanvas() : dc(image, DeviceKind::Image, view.Dpi(), view.Zoom()) {}

    QImage image = White(64, 64);
    FuzzView view;
    DrawContext dc;   // last: it paints on `image`

private:
    static QImage White(int w, int h)
    {
        QImage canvas(w, h, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        return canvas;
    }
};

inline QByteArray StoreObject(const CBasicObj& obj)
{
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteObject(&obj);
    ar.Flush();
    return bytes;
}

// At most `limit` objects the bytes hold, up to the first error; `complete`
// tells whether the whole input was read.
inline std::vector<std::unique_ptr<CBasicObj>> ReadObjects(const uint8_t* data, std::size_t size,
                                                            std::size_t limit, bool* complete)
{
    std::vector<std::unique_ptr<CBasicObj>> objects;
    if (complete)
        *complete = false;
    try {
        CArchive ar(data, size);
        while (ar.RemainingBytes() > 0 && objects.size() < limit)
            objects.push_back(ar.ReadOwned<CBasicObj>());
        if (complete)
            *complete = ar.RemainingBytes() == 0;
    } catch (const ArchiveError&) {
    }
    return objects;
}

// Aborts unless `obj` reads back from what it writes and the copy writes the
// same bytes.
inline void RequireStableRecord(const CBasicObj& obj)
{
    const QByteArray first = StoreObject(obj);
    std::unique_ptr<CBasicObj> again;
    try {
        CArchive ar(first.constData(), std::size_t(first.size()));
        again = ar.ReadOwned<CBasicObj>();
    } catch (const ArchiveError&) {
        std::abort();   // what was written must read back
    }
    if (!again || StoreObject(*again) != first)
        std::abort();
}

} // namespace lanmo::fuzz
