/*
 * Holds a picture as enhanced-metafile bytes plus a 24-byte header copied from a placeable Windows
 * metafile. The From*Data factories check file bytes and build a picture. A Windows metafile is
 * converted through ConvertWmfToEmf, with the stored placeable box as its frame. Serialize writes
 * and reads the header and then the bytes with a length prefix. Box and NaturalSize read the
 * stored header, and Play hands the bytes to PlayEnhancedMetafile.
 */
#include "component/draw/meta_file.h"

#include "component/model/archive.h"

#include <algorithm>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CMetaFile, CSerializable, 2000)

namespace {

// Size of the standard metafile header that follows any placeable header.
constexpr size_t kWmfHeaderSize = 18;

// Little-endian reads; the caller must already have checked that the bytes are there.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(U16(p)) | (uint32_t(U16(p + 2)) << 16); }

} // namespace

void CMetaFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteBytes(header_.data(), header_.size());
        ar.WriteUInt32(uint32_t(emf_.size()));
        ar.WriteBytes(emf_.constData(), size_t(emf_.size()));
    } else {
        ar.ReadBytes(header_.data(), header_.size());
        // n comes from the file, and RequireBytes(n) runs before a buffer of that size is
        // allocated.
        const uint32_t n = ar.ReadUInt32();
        ar.RequireBytes(n);
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        ar.ReadBytes(bytes.data(), n);
        emf_ = std::move(bytes);
    }
}

std::optional<CMetaFile> CMetaFile::FromWmfData(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
    const auto size = size_t(data.size());
    CMetaFile picture;
    size_t start = 0;
    // With the placeable key, the first 22 bytes go into the header (its last two bytes stay
    // zero), and the metafile proper starts after them.
    if (size >= 4 && U32(p) == kPlaceableKey) {
        if (size < kPlaceableSize)
            return std::nullopt;
        std::copy(p, p + kPlaceableSize, picture.header_.begin());
        start = kPlaceableSize;
    }
    // size - start cannot wrap here, because start is 0 or kPlaceableSize and size was already
    // checked to be at least that.
    if (size - start < kWmfHeaderSize)
        return std::nullopt;
    const uint16_t type = U16(p + start);
    if (type != 1 && type != 2)
        return std::nullopt;
    // The header's size counts 16-bit words of the whole metafile.
    const uint64_t bytes = uint64_t(U32(p + start + 6)) * 2;
    // For example, a size field of 50 words gives 100 bytes. That must cover the 18-byte header
    // and fit after start. Only those bytes are passed on, so trailing data is ignored.
    if (bytes < kWmfHeaderSize || bytes > size - start)
        return std::nullopt;
    // picture.Box() reads the header just filled, so a placeable header supplies the frame.
    // Without one the box is zero and the converter looks for it in the records.
    picture.emf_ = ConvertWmfToEmf(data.mid(qsizetype(start), qsizetype(bytes)), picture.Box());
    // The converter returns empty bytes for any bad record, and that gives no picture here.
    if (picture.emf_.isEmpty())
        return std::nullopt;
    return picture;
}

std::optional<CMetaFile> CMetaFile::FromEmfData(const QByteArray& data)
{
    if (!IsEnhancedMetafile(data))
        return std::nullopt;
    CMetaFile picture;
    picture.emf_ = data;
    return picture;
}

std::optional<CMetaFile> CMetaFile::FromFileData(const QByteArray& data)
{
    // The enhanced form is tried first; anything it rejects is then tried as a Windows metafile.
    if (auto emf = FromEmfData(data))
        return emf;
    return FromWmfData(data);
}

MetafileBox CMetaFile::Box() const
{
    const uint8_t* h = header_.data();
    // Without the key at the start of the header every field is zero, as for pictures made from
    // enhanced files.
    if (U32(h) != kPlaceableKey)
        return {};
    // Left, top, right and bottom are signed 16-bit values at offsets 6 to 12, and units per inch
    // is unsigned at 14.
    return {int16_t(U16(h + 6)), int16_t(U16(h + 8)), int16_t(U16(h + 10)), int16_t(U16(h + 12)), U16(h + 14)};
}

Size CMetaFile::NaturalSize() const
{
    const MetafileBox box = Box();
    if (box.unitsPerInch == 0)
        return {};
    // The values are widened to 32 bits before subtracting, so right 32000 minus left -32000
    // cannot overflow. At 1440 units per inch, a box 1440 wide gives 254 units.
    return {int32_t((int32_t(box.right) - box.left) * 254 / box.unitsPerInch),
            int32_t((int32_t(box.bottom) - box.top) * 254 / box.unitsPerInch)};
}

bool CMetaFile::Play(DrawContext& dc, const Rect& deviceRect) const
{
    // An empty picture reports false without calling the player.
    return !emf_.isEmpty() && PlayEnhancedMetafile(emf_, dc, deviceRect);
}

} // namespace lanmo
