#pragma once
// One input for the metafile readers: the bytes as a metafile file (.wmf
// with or without its placeable header, or .emf), as enhanced-metafile data
// stored in a document (played without the load-time check), as an
// embedded object's presentation stream and storage, and as a stored
// metafile record. Whatever the bytes, loading ends in a picture or none,
// playing stops at a bad record, and a record that was read writes back the
// same bytes. Shared by the fuzz target and the corpus replay test.

#include "component/draw/meta_file.h"
#include "component/draw/metafile_play.h"
#include "component/draw/ole_item.h"
#include "fuzz/picture_fuzz_body.h"
#include "platform/draw/draw_context.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace lanmo::fuzz {

inline void FuzzMetafile(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage canvas(48, 32, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    DrawContext dc(canvas, DeviceKind::Image, 96, 100);
    const Rect box{2, 3, 45, 30};

    if (const auto picture = CMetaFile::FromFileData(bytes)) {
        // What was accepted is kept as a well-formed enhanced metafile.
        if (!IsEnhancedMetafile(picture->EmfBytes()))
            std::abort();
        picture->Play(dc, box);
    }
    PlayEnhancedMetafile(bytes, dc, box);

    QImage bitmap;
    if (const auto presentation = PresentationMetafile(bytes, &bitmap))
        presentation->Play(dc, box);
    COleItem item(bytes);
    item.DrawPresentation(dc, box);

    CheckStoredRecord<CMetaFile>(data, size, [&](const CMetaFile& record) { record.Play(dc, box); });
}

} // namespace lanmo::fuzz
