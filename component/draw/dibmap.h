#pragma once
// CDibmap: one bitmap held as the bytes of a complete BMP file, as documents
// store it. The bytes are kept exactly as read so that a document saves
// them back unchanged; the pixels are decoded on demand, and only after
// every size and offset in the headers has been checked against the data.

#include "component/model/runtime_class.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>

namespace lanmo {

class CDibmap : public CSerializable {
    LANMO_DECLARE_CLASS(CDibmap)

public:
    // Pictures beyond this many pixels are refused as "Allocate DIB memory
    // error!" rather than allocated.
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;

    CDibmap() = default;
    explicit CDibmap(QByteArray bmpFile) { SetBytes(std::move(bmpFile)); }

    // 32-bit byte count, then the bytes; 0 for no bitmap.
    void Serialize(CArchive& ar) override;

    // Takes the bytes of a BMP file as they are (checked when decoded).
    void SetBytes(QByteArray bmpFile);
    const QByteArray& Bytes() const { return bytes_; }

    // A bitmap from the bytes of a BMP, JPEG or PNG file, decoded in memory.
    // JPEG and PNG pictures are kept as 32-bit BMP files. Nothing when the
    // data is not a picture; `tooLarge`, when given, tells whether that was
    // because the picture has more pixels than memory for it is given.
    static std::optional<CDibmap> FromFileData(const QByteArray& data, bool* tooLarge = nullptr);
    // A 32-bit BMP file holding the image.
    static QByteArray EncodeBmp(const QImage& image);

    // Width and height in pixels from the header; 0 when the data is not a
    // usable bitmap.
    int PixelWidth() const;
    int PixelHeight() const;
    // The decoded pixels; a null image when any check fails.
    const QImage& Image() const;

private:
    void Decode() const;

    QByteArray bytes_;
    mutable bool decoded_ = false;
    mutable QImage image_;
};

// Decodes a BMP file held in memory, checking every header field, colour
// table and row against the data first; run-length coded pictures (4 and 8
// bits) are expanded with every run checked against the data and the
// picture. Returns a null image for anything it cannot vouch for.
// `tooLarge`, when given, is set when the picture was refused for its size.
QImage DecodeBmp(const QByteArray& data, bool* tooLarge = nullptr);

// Device-independent bitmaps (a bitmap without its file header, as
// metafiles and embedded objects hold them): the bytes before the pixels
// (header, masks, colour table), nothing when the header cannot say; and
// the BMP file of such a bitmap whose pixels start at `infoSize`.
std::optional<uint64_t> DibInfoSize(const QByteArray& dib);
QByteArray BmpFromDib(const QByteArray& dib, uint64_t infoSize);

} // namespace lanmo
