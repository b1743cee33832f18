/*
 * Holds the bytes of a BMP file and decodes them on demand into an RGB32 QImage. ParseBmp first
 * checks the headers against the data's length, then DecodeBmp expands palette, bit-field or
 * run-length pixels. Image() decodes once and caches the result until SetBytes replaces the bytes.
 * FromFileData keeps BMP input as given and re-encodes other formats through EncodeBmp.
 * DibInfoSize and BmpFromDib add the 14-byte file header to a bitmap that lacks one.
 */
#include "component/draw/dibmap.h"

#include "component/model/archive.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <bit>
#include <cstring>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CDibmap, CSerializable, 2000)

namespace {

// The header sizes are those of the BMP format: the 14-byte file header, the 12-byte core header
// and the 40-byte info header. Compression codes 0 to 3 follow.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// Little-endian reads. Callers check that the bytes are there first.
uint16_t U16(const uchar* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uchar* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// One colour channel of a bit-field pixel, widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Each mask is split into a shift and a width: 0x03E0 gives shift 5 and 5 bits.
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
        // Masks wider than 8 bits keep their top 8 bits, so a 10-bit 1023 becomes 255. Narrower
        // ones are scaled with rounding: a 5-bit 16 becomes (16·255 + 15) / 31 = 132, and 31
        // becomes 255.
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
    bool tooLarge = false;   // more pixels than a bitmap may take
};

// Reads and checks the headers; false for anything inconsistent with the
// data that holds them.
bool ParseBmp(const QByteArray& data, BmpInfo& info)
{
    const auto size = uint64_t(data.size());
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    // At least 26 bytes and the "BM" signature are needed before any header field is read.
    if (size < kFileHeaderSize + kCoreHeaderSize || p[0] != 'B' || p[1] != 'M')
        return false;
    info.pixelOffset = U32(p + 10);
    const uint32_t headerSize = U32(p + kFileHeaderSize);
    // The info header must fit inside the data after the file header.
    if (headerSize < kCoreHeaderSize || uint64_t(headerSize) > size - kFileHeaderSize)
        return false;
    const uchar* h = p + kFileHeaderSize;
    uint32_t paletteEntrySize = 4;
    uint64_t colours = 0;
    uint64_t afterHeader = kFileHeaderSize + uint64_t(headerSize);
    // The core header has 16-bit width and height, no compression field, and 3-byte palette
    // entries.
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
        // A negative height marks top-down rows. The height is stored as its absolute value.
        info.height = height < 0 ? -int64_t(height) : height;
        if (U16(h + 12) != 1)
            return false;
        info.bpp = U16(h + 14);
        info.compression = U32(h + 16);
        colours = U32(h + 32);
        if (info.compression == kBitFields) {
            // The masks sit inside headers of 52 bytes or more. A 40-byte header has them in the
            // 12 bytes after it, and afterHeader moves past them, so the palette and pixel offset
            // checks start after the masks.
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
        } else if (info.compression == kRle8 || info.compression == kRle4) {
            // Run-length pictures are stored bottom-up, 8 or 4 bits a pixel.
            if (info.topDown || info.bpp != (info.compression == kRle8 ? 8u : 4u))
                return false;
        } else if (info.compression != kRgb) {
            return false;   // embedded JPEG and PNG pictures are not decoded
        }
    }
    switch (info.bpp) {
    case 1: case 4: case 8: case 24: break;
    case 16: case 32: break;
    default: return false;
    }
    if (info.compression == kBitFields && info.bpp != 16 && info.bpp != 32)
        return false;
    if (info.width <= 0 || info.height <= 0)
        return false;
    // Both sides are positive and at most 32 bits wide, so the product fits in int64. Over
    // kMaxPixels sets tooLarge as well as failing.
    if (info.width * info.height > CDibmap::kMaxPixels) {
        info.tooLarge = true;
        return false;
    }
    if (info.bpp <= 8) {
        const uint64_t max = uint64_t(1) << info.bpp;
        // A colour count of 0 means the full 2^bpp entries. The palette always gets the full size,
        // with unused entries black, so any index in the pixel data is in range. For example, 8
        // bpp with 16 colours leaves entries 16 to 255 black.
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
    // Rows are padded to 4 bytes. Width 3 at 24 bpp needs 9 bytes and gets a stride of 12.
    info.stride = ((uint64_t(info.width) * info.bpp + 31) / 32) * 4;
    // The pixels must start after the headers, masks and palette, and inside the data.
    if (info.pixelOffset < afterHeader || info.pixelOffset > size)
        return false;
    if (info.compression == kRle8 || info.compression == kRle4) {
        // A few bytes of runs must not claim a picture of hundreds of
        // megabytes. A blank row takes its 2-byte line end, so up to 4096
        // pixels per byte of runs (beyond the first million pixels) keeps
        // every blank picture up to 8192 pixels wide.
        const uint64_t runs = size - std::min<uint64_t>(size, info.pixelOffset);
        // For example, 10 bytes of runs allow at most 10 × 4096 + 1,048,576 = 1,089,536 pixels.
        return runs > 0 && uint64_t(info.width * info.height) <= runs * 4096 + (uint64_t(1) << 20);
    }
    // Uncompressed pictures need a full stride for every row after the offset.
    if (info.stride * uint64_t(info.height) > size - info.pixelOffset)
        return false;
    return true;
}

// Expands run-length coded pixels (from the bottom row up) into the
// picture, which starts in the palette's first colour. Runs and literal
// groups past the right edge are cut; a move past the last row or the end
// of the data ends the picture.
void DecodeRle(const uchar* data, uint64_t size, const BmpInfo& info, QImage& img)
{
    const bool four = info.compression == kRle4;
    // RLE pictures are 4 or 8 bpp, so the palette has 16 or 256 entries and every nibble or byte
    // is a valid index.
    img.fill(info.palette[0]);
    int64_t x = 0, y = 0;
    // y counts from the bottom row, so it maps to image row height − 1 − y. Pixels past the right
    // edge or the top are dropped.
    auto put = [&](int64_t px, unsigned index) {
        if (px < info.width && y < info.height)
            reinterpret_cast<QRgb*>(img.scanLine(int(info.height - 1 - y)))[px] = info.palette[index];
    };
    uint64_t pos = 0;
    while (pos + 2 <= size && y < info.height) {
        const unsigned count = data[pos], code = data[pos + 1];
        pos += 2;
        // An encoded run repeats code count times. In RLE4 it alternates the high and low nibble:
        // count 5 with code 0x12 gives 1, 2, 1, 2, 1.
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i, ++x)
                put(x, four ? (i % 2 ? code & 0xF : code >> 4) : code);
            continue;
        }
        // Escapes: 0 ends the row, 1 ends the picture, and 2 moves right and up by the next two
        // bytes. Any other code starts a literal group of that many pixels.
        if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            if (pos + 2 > size)
                return;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {
            // A literal group of 3 pixels takes 2 bytes in RLE4 and 3 bytes in RLE8. The step then
            // rounds these up to 2 and 4.
            const uint64_t bytes = four ? (code + 1) / 2 : code;
            if (bytes > size - pos)
                return;
            for (unsigned i = 0; i < code; ++i, ++x)
                put(x, four ? (i % 2 ? data[pos + i / 2] & 0xF : data[pos + i / 2] >> 4) : data[pos + i]);
            pos += (bytes + 1) & ~uint64_t(1);   // groups keep 16-bit alignment
        }
    }
}

} // namespace

QImage DecodeBmp(const QByteArray& data, bool* tooLarge)
{
    BmpInfo info;
    const bool parsed = ParseBmp(data, info);
    // tooLarge is reported even when parsing fails.
    if (tooLarge)
        *tooLarge = info.tooLarge;
    if (!parsed)
        return {};
    QImage img(int(info.width), int(info.height), QImage::Format_RGB32);
    // A null image means the allocation failed, which is also reported as too large.
    if (img.isNull()) {
        if (tooLarge)
            *tooLarge = true;
        return {};
    }
    const auto* base = reinterpret_cast<const uchar*>(data.constData()) + info.pixelOffset;
    if (info.compression == kRle8 || info.compression == kRle4) {
        DecodeRle(base, uint64_t(data.size()) - info.pixelOffset, info, img);
        return img;
    }
    uint32_t masks[3] = {info.masks[0], info.masks[1], info.masks[2]};
    // Uncompressed 16-bit pixels are read as 5-5-5 and 32-bit pixels as 8-8-8. Bit-field files use
    // the masks stored with them.
    if (info.compression == kRgb && info.bpp == 16) {
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (info.compression == kRgb && info.bpp == 32) {
        masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
    }
    const Channel r(masks[0]), g(masks[1]), b(masks[2]);
    for (int64_t y = 0; y < info.height; ++y) {
        // Bottom-up files store image row y at position height − 1 − y.
        const uchar* row = base + uint64_t(info.topDown ? y : info.height - 1 - y) * info.stride;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        for (int64_t x = 0; x < info.width; ++x) {
            switch (info.bpp) {
            // The most significant bit is the leftmost pixel. Pixel 10 is bit 5 of byte 1.
            case 1: out[x] = info.palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: out[x] = info.palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
            case 8: out[x] = info.palette[row[x]]; break;
            // 24-bit pixels are stored as blue, green, red.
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

// Returns the size of the header, palette and masks at the start of a bare bitmap. It gives
// nothing for an unknown header, more than 256 used colours, or a size beyond the data. A 40-byte
// header at 8 bpp with 0 used colours gives 40 + 256 × 4 = 1064.
std::optional<uint64_t> DibInfoSize(const QByteArray& dib)
{
    const auto* p = reinterpret_cast<const uchar*>(dib.constData());
    const auto size = uint64_t(dib.size());
    if (size < 4)
        return std::nullopt;
    const uint32_t headerSize = U32(p);
    uint64_t colours = 0, entry = 4, masks = 0;
    if (headerSize == kCoreHeaderSize && size >= kCoreHeaderSize) {
        const uint16_t bpp = U16(p + 10);
        colours = bpp <= 8 ? (uint64_t(1) << bpp) : 0;
        entry = 3;
    } else if (headerSize >= kInfoHeaderSize && size >= kInfoHeaderSize) {
        const uint16_t bpp = U16(p + 14);
        const uint32_t used = U32(p + 32);
        if (used > 256)
            return std::nullopt;
        colours = used ? used : (bpp <= 8 ? (uint64_t(1) << bpp) : 0);
        if (U32(p + 16) == kBitFields && headerSize == kInfoHeaderSize)
            masks = 12;
    } else {
        return std::nullopt;
    }
    const uint64_t infoSize = headerSize + colours * entry + masks;
    if (infoSize > size)
        return std::nullopt;
    return infoSize;
}

QByteArray BmpFromDib(const QByteArray& dib, uint64_t infoSize)
{
    const uint64_t fileSize = kFileHeaderSize + uint64_t(dib.size());
    // The pixel offset is the file header plus infoSize, capped at the file size. An infoSize of
    // 1064 gives offset 1078.
    const uint64_t offset = std::min(kFileHeaderSize + infoSize, fileSize);
    QByteArray bmp("BM", 2);
    for (uint64_t v : {fileSize, uint64_t(0), offset})
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    return bmp + dib;
}

void CDibmap::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt32(uint32_t(bytes_.size()));
        ar.WriteBytes(bytes_.constData(), size_t(bytes_.size()));
    } else {
        // The count read is passed to RequireBytes before the buffer is allocated. SetBytes then
        // drops any cached image.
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
    // Clearing the cache makes the next Image() decode the new bytes.
    decoded_ = false;
    image_ = QImage();
}

void CDibmap::Decode() const
{
    if (decoded_)
        return;
    // decoded_ is set before decoding, so bytes that fail to decode leave a null image that is not
    // decoded again.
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
    // A null image has width and height 0, which is what undecodable bytes report.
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
    // Writes an uncompressed, bottom-up, 32-bit file with a 40-byte header. A 100 × 50 image has
    // 20,000 pixel bytes and a file of 20,054 bytes.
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
    // Rows are written from the last up, matching the positive height written above. Each pixel is
    // blue, green, red and a zero byte.
    for (uint32_t y = h; y-- > 0;) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(int(y)));
        for (uint32_t x = 0; x < w; ++x) {
            out.append(char(qBlue(row[x]))).append(char(qGreen(row[x]))).append(char(qRed(row[x]))).append('\0');
        }
    }
    return out;
}

std::optional<CDibmap> CDibmap::FromFileData(const QByteArray& data, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (data.startsWith("BM")) {
        // BMP input is kept byte for byte and its decoded image is cached at once. An undecodable
        // file gives nothing.
        CDibmap bmp(data);
        bmp.decoded_ = true;
        bmp.image_ = DecodeBmp(data, tooLarge);
        if (bmp.image_.isNull())
            return std::nullopt;
        return bmp;
    }
    // Other formats are decoded in memory and kept as 32-bit bitmaps.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size comes from the header before the full read. Pictures over kMaxPixels are refused
    // without decoding, and an unknown size goes on to the read.
    if (size.isValid() && int64_t(size.width()) * size.height() > kMaxPixels) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    QImage img;
    if (!reader.read(&img) || img.isNull())
        return std::nullopt;
    // The decoded picture is stored as a 32-bit BMP, so later loads use the BMP decoder.
    return CDibmap(EncodeBmp(img));
}

} // namespace lanmo
