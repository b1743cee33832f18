#include "component/draw/dibmap.h"

#include "component/model/archive.h"

#include <QBuffer>
#include <QImageReader>

#include <bit>
#include <cstring>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CDibmap, CSerializable, 2000)

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;

uint16_t U16(const uchar* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uchar* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// One colour channel of a bit-field pixel, widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(uint32_t m) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    int Get(uint32_t px) const
    {
        if (!mask)
            return 0;
        const uint32_t v = (px & mask) >> shift;
        if (bits >= 8)
            return int(v >> (bits - 8));
        return int((v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
    }
};

struct BmpInfo {
    int64_t width = 0;
    int64_t height = 0;     // positive: rows stored bottom-up
    bool topDown = false;
    uint32_t bpp = 0;
    uint32_t compression = kRgb;
    uint32_t masks[3] = {0, 0, 0};
    std::vector<QRgb> palette;
    uint64_t pixelOffset = 0;
    uint64_t stride = 0;
};

// Reads and checks the headers; false for anything inconsistent with the
// data that holds them.
bool ParseBmp(const QByteArray& data, BmpInfo& info)
{
    const auto size = uint64_t(data.size());
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    if (size < kFileHeaderSize + kCoreHeaderSize || p[0] != 'B' || p[1] != 'M')
        return false;
    info.pixelOffset = U32(p + 10);
    const uint32_t headerSize = U32(p + kFileHeaderSize);
    if (headerSize < kCoreHeaderSize || uint64_t(headerSize) > size - kFileHeaderSize)
        return false;
    const uchar* h = p + kFileHeaderSize;
    uint32_t paletteEntrySize = 4;
    uint64_t colours = 0;
    uint64_t afterHeader = kFileHeaderSize + uint64_t(headerSize);
    if (headerSize == kCoreHeaderSize) {
        info.width = U16(h + 4);
        info.height = U16(h + 6);
        if (U16(h + 8) != 1)
            return false;
        info.bpp = U16(h + 10);
        paletteEntrySize = 3;
    } else {
        if (headerSize < kInfoHeaderSize)
            return false;
        info.width = int32_t(U32(h + 4));
        const int32_t height = int32_t(U32(h + 8));
        if (height == INT32_MIN)
            return false;
        info.topDown = height < 0;
        info.height = height < 0 ? -int64_t(height) : height;
        if (U16(h + 12) != 1)
            return false;
        info.bpp = U16(h + 14);
        info.compression = U32(h + 16);
        colours = U32(h + 32);
        if (info.compression == kBitFields) {
            if (headerSize >= 52) {
                info.masks[0] = U32(h + 40);
                info.masks[1] = U32(h + 44);
                info.masks[2] = U32(h + 48);
            } else {
                if (afterHeader + 12 > size)
                    return false;
                info.masks[0] = U32(p + afterHeader);
                info.masks[1] = U32(p + afterHeader + 4);
                info.masks[2] = U32(p + afterHeader + 8);
                afterHeader += 12;
            }
        } else if (info.compression != kRgb) {
            return false;   // run-length and embedded formats are not decoded
        }
    }
    switch (info.bpp) {
    case 1: case 4: case 8: case 24: break;
    case 16: case 32: break;
    default: return false;
    }
    if (info.compression == kBitFields && info.bpp != 16 && info.bpp != 32)
        return false;
    if (info.width <= 0 || info.height <= 0 || info.width * info.height > CDibmap::kMaxPixels)
        return false;
    if (info.bpp <= 8) {
        const uint64_t max = uint64_t(1) << info.bpp;
        if (colours == 0)
            colours = max;
        if (colours > max)
            return false;
        if (afterHeader + colours * paletteEntrySize > size)
            return false;
        info.palette.resize(size_t(max), qRgb(0, 0, 0));
        for (uint64_t i = 0; i < colours; ++i) {
            const uchar* e = p + afterHeader + i * paletteEntrySize;
            info.palette[size_t(i)] = qRgb(e[2], e[1], e[0]);
        }
    }
    info.stride = ((uint64_t(info.width) * info.bpp + 31) / 32) * 4;
    if (info.pixelOffset < afterHeader || info.pixelOffset > size)
        return false;
    if (info.stride * uint64_t(info.height) > size - info.pixelOffset)
        return false;
    return true;
}

} // namespace

QImage DecodeBmp(const QByteArray& data)
{
    BmpInfo info;
    if (!ParseBmp(data, info))
        return {};
    QImage img(int(info.width), int(info.height), QImage::Format_RGB32);
    if (img.isNull())
        return {};
    const auto* base = reinterpret_cast<const uchar*>(data.constData()) + info.pixelOffset;
    uint32_t masks[3] = {info.masks[0], info.masks[1], info.masks[2]};
    if (info.compression == kRgb && info.bpp == 16) {
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (info.compression == kRgb && info.bpp == 32) {
        masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
    }
    const Channel r(masks[0]), g(masks[1]), b(masks[2]);
    for (int64_t y = 0; y < info.height; ++y) {
        const uchar* row = base + uint64_t(info.topDown ? y : info.height - 1 - y) * info.stride;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        for (int64_t x = 0; x < info.width; ++x) {
            switch (info.bpp) {
            case 1: out[x] = info.palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: out[x] = info.palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
            case 8: out[x] = info.palette[row[x]]; break;
            case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            case 16: {
                const uint32_t px = U16(row + 2 * x);
                out[x] = qRgb(r.Get(px), g.Get(px), b.Get(px));
                break;
            }
            case 32: {
                const uint32_t px = U32(row + 4 * x);
                out[x] = qRgb(r.Get(px), g.Get(px), b.Get(px));
                break;
            }
            }
        }
    }
    return img;
}

void CDibmap::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt32(uint32_t(bytes_.size()));
        ar.WriteBytes(bytes_.constData(), size_t(bytes_.size()));
    } else {
        const uint32_t n = ar.ReadUInt32();
        ar.RequireBytes(n);
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        ar.ReadBytes(bytes.data(), n);
        SetBytes(std::move(bytes));
    }
}

void CDibmap::SetBytes(QByteArray bmpFile)
{
    bytes_ = std::move(bmpFile);
    decoded_ = false;
    image_ = QImage();
}

void CDibmap::Decode() const
{
    if (decoded_)
        return;
    decoded_ = true;
    image_ = DecodeBmp(bytes_);
}

const QImage& CDibmap::Image() const
{
    Decode();
    return image_;
}

int CDibmap::PixelWidth() const
{
    return Image().width();
}

int CDibmap::PixelHeight() const
{
    return Image().height();
}

QByteArray CDibmap::EncodeBmp(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    const uint32_t w = uint32_t(img.width()), h = uint32_t(img.height());
    const uint32_t pixelBytes = w * h * 4;
    QByteArray out;
    out.reserve(qsizetype(kFileHeaderSize + kInfoHeaderSize + pixelBytes));
    auto put16 = [&out](uint16_t v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&out](uint32_t v) { for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF)); };
    out.append("BM", 2);
    put32(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
    put32(0);
    put32(kFileHeaderSize + kInfoHeaderSize);
    put32(kInfoHeaderSize);
    put32(w);
    put32(h);
    put16(1);
    put16(32);
    put32(kRgb);
    put32(pixelBytes);
    put32(3780);   // 96 dpi
    put32(3780);
    put32(0);
    put32(0);
    for (uint32_t y = h; y-- > 0;) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(int(y)));
        for (uint32_t x = 0; x < w; ++x) {
            out.append(char(qBlue(row[x]))).append(char(qGreen(row[x]))).append(char(qRed(row[x]))).append('\0');
        }
    }
    return out;
}

std::optional<CDibmap> CDibmap::FromFileData(const QByteArray& data)
{
    if (data.startsWith("BM")) {
        CDibmap bmp(data);
        if (bmp.Image().isNull())
            return std::nullopt;
        return bmp;
    }
    // Other formats are decoded in memory and kept as 32-bit bitmaps.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && int64_t(size.width()) * size.height() > kMaxPixels)
        return std::nullopt;
    QImage img;
    if (!reader.read(&img) || img.isNull())
        return std::nullopt;
    return CDibmap(EncodeBmp(img));
}

} // namespace lanmo
