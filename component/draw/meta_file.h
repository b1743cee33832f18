#pragma once
// CMetaFile: a picture held as enhanced-metafile data, with the 24-byte
// header of the Windows metafile it was loaded from (its 22-byte placeable
// header padded with two zero bytes, or 24 zero bytes). The bytes are kept
// exactly as read so that a document saves them back unchanged; they are
// checked record by record when the picture is played.

#include "component/draw/metafile_play.h"
#include "component/model/runtime_class.h"
#include "platform/geometry.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace lanmo {

class DrawContext;

class CMetaFile : public CSerializable {
    LANMO_DECLARE_CLASS(CMetaFile)

public:
    static constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
    static constexpr size_t kHeaderSize = 24;
    static constexpr size_t kPlaceableSize = 22;

    CMetaFile() = default;

    // The 24 header bytes, the 32-bit byte count of the enhanced-metafile
    // data (0 when empty), then the data.
    void Serialize(CArchive& ar) override;

    // A Windows metafile file's bytes: with the placeable key the 22-byte
    // header is kept and the metafile starts after it, otherwise at byte 0.
    // The metafile header's type must be 1 or 2 and its size (in 16-bit
    // words) must cover the header and lie within the bytes left. Nothing
    // when any check fails or a record is malformed.
    static std::optional<CMetaFile> FromWmfData(const QByteArray& data);
    // An enhanced metafile file's bytes, kept as they are with a zero header.
    static std::optional<CMetaFile> FromEmfData(const QByteArray& data);
    // Either kind, by the file's first bytes.
    static std::optional<CMetaFile> FromFileData(const QByteArray& data);

    bool IsEmpty() const { return emf_.isEmpty(); }
    const std::array<uint8_t, kHeaderSize>& HeaderBytes() const { return header_; }
    const QByteArray& EmfBytes() const { return emf_; }
    // The placeable header's box and units per inch (zero without one).
    MetafileBox Box() const;
    // (right - left) x 254 / inch by (bottom - top) x 254 / inch document
    // units; zero without units per inch.
    Size NaturalSize() const;

    // Plays the picture into the rectangle (device pixels relative to the
    // context's origin). False when there is no picture or a record was bad.
    bool Play(DrawContext& dc, const Rect& deviceRect) const;

private:
    std::array<uint8_t, kHeaderSize> header_{};
    QByteArray emf_;
};

} // namespace lanmo
