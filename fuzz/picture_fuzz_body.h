#pragma once
// One input for the picture decoders: the bytes as a BMP file held in
// memory, as any picture file (BMP, JPEG, PNG decoded in memory) and as a
// stored bitmap record. Whatever the bytes, decoding ends in a picture or
// none; a picture is drawn centred, tiled and stretched, and a bitmap record
// that was read writes back the same bytes. Shared by the fuzz target and
// the corpus replay test.

#include "component/draw/dibmap.h"
#include "component/draw/image.h"
#include "component/model/archive.h"
#include "component/model/archive_error.h"
#include "platform/draw/draw_context.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace lanmo::fuzz {

// Reads one stored record of type Record from the bytes, lets `use` work on
// it, and checks that it writes back exactly the bytes it was read from. A
// read that stops at bad bytes ends quietly.
template <class Record, class Use>
void CheckStoredRecord(const uint8_t* data, std::size_t size, Use use)
{
    try {
        CArchive in(data, size);
        Record record;
        record.Serialize(in);
        use(record);
        QByteArray saved;
        {
            CArchive out(CArchive::Mode::Store, saved);
            record.Serialize(out);
            out.Flush();
        }
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        if (saved != bytes.left(saved.size()))
            std::abort();
    } catch (const ArchiveError&) {
    }
}

inline void DrawEveryMode(const CDibmap& bitmap)
{
    CImage image;
    image.SetBitmap(nullptr, bitmap);
    QImage canvas(48, 32, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    DrawContext dc(canvas, DeviceKind::Image, 96, 100);
    for (int mode : {CImage::kCentred, CImage::kTiled, CImage::kStretched}) {
        image.SetDisplayMode(mode);
        image.DrawPicture(dc, {2, 3, 45, 30});
    }
}

inline void FuzzPicture(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QImage decoded = DecodeBmp(bytes);
    if (!decoded.isNull() && int64_t(decoded.width()) * decoded.height() > CDibmap::kMaxPixels)
        std::abort();

    if (const auto bitmap = CDibmap::FromFileData(bytes)) {
        // Whatever was accepted must decode as the bitmap it is kept as.
        if (bitmap->Image().isNull())
            std::abort();
        DrawEveryMode(*bitmap);
    }

    CheckStoredRecord<CDibmap>(data, size, [](const CDibmap& record) { (void)record.Image(); });
}

} // namespace lanmo::fuzz
