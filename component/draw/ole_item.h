#pragma once
// COleItem: the client item of an embedded or linked object. No application
// on this system serves such objects, so the item keeps the bytes of its
// storage (a compound file) exactly as read, to be saved back unchanged,
// and shows the presentation picture that the storage caches (a metafile,
// an enhanced metafile or a device-independent bitmap).

#include "component/draw/meta_file.h"
#include "component/model/runtime_class.h"
#include "platform/geometry.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace lanmo {

class DrawContext;

class COleItem : public CSerializable {
    LANMO_DECLARE_CLASS(COleItem)

public:
    // The storage's name of the cached presentation stream.
    static constexpr const char* kPresentationStream = "\x02OlePres000";

    COleItem() = default;
    explicit COleItem(QByteArray storage) { SetStorage(std::move(storage)); }

    // 32-bit byte count, then the storage's bytes.
    void Serialize(CArchive& ar) override;

    void SetStorage(QByteArray storage);
    const QByteArray& Storage() const { return storage_; }

    // Draws the cached presentation stretched to the rectangle (device
    // pixels relative to the context's origin). False when the storage
    // holds no presentation this system can show.
    bool DrawPresentation(DrawContext& dc, const Rect& deviceRect) const;
    // Whether the storage holds a presentation that can be shown.
    bool HasPresentation() const;

private:
    struct Presentation {
        std::optional<CMetaFile> metafile;
        QImage bitmap;
    };
    const Presentation& Cached() const;

    QByteArray storage_;
    mutable bool read_ = false;
    mutable Presentation presentation_;
};

// The presentation picture of a presentation stream's bytes: its clipboard
// format (3 metafile, 8 device-independent bitmap, 14 enhanced metafile),
// then its data, every length checked against the stream.
std::optional<CMetaFile> PresentationMetafile(const QByteArray& stream, QImage* bitmap);

// A compound file's stream by its name at the top level; nothing when the
// bytes are not a compound file or the stream is missing.
std::optional<QByteArray> ReadCompoundStream(const QByteArray& storage, const char* name);

} // namespace lanmo
