/*
 * Converts Windows metafiles to enhanced-metafile bytes and plays enhanced metafiles through a
 * DrawContext's QPainter, reading every byte through a bounds-checked view. WmfConverter walks the
 * Windows records and tracks object slots, regions, the selected palette and the window mapping.
 * It writes each supported record with EmfWriter, which fills in the header at the end. An
 * out-of-range read or a record that libuemf refuses throws BadRecord, which ends the conversion
 * or the playback. EmfPlayer frames each record, keeps a GDI-like state of mapping, objects, clip
 * and saved states, and maps logical coordinates onto the target rectangle.
 */
#include "component/draw/metafile_play.h"

#include "component/draw/dibmap.h"
#include "platform/draw/draw_context.h"
#include "platform/gbk.h"

#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lanmo {
namespace {

// Thrown by any read outside the record in hand: the record is bad and the
// conversion or playback stops there.
struct BadRecord {};

// A bounded view of bytes: every read is checked against its size.
class Bytes {
public:
    Bytes(const uchar* p, size_t n) : p_(p), n_(n) {}
    size_t size() const { return n_; }
    const uchar* data() const { return p_; }
    // Written as n <= n_ - at after checking at <= n_, so a huge at or n cannot wrap around and
    // pass. For example, with n_ = 10, at = 8 and n = 4, the check fails because 4 > 2.
    bool Has(size_t at, size_t n) const { return at <= n_ && n <= n_ - at; }
    uint8_t U8(size_t at) const { Need(at, 1); return p_[at]; }
    // Little-endian, and every read goes through Need, so a short record throws instead of reading
    // past its end.
    uint16_t U16(size_t at) const { Need(at, 2); return uint16_t(p_[at] | (p_[at + 1] << 8)); }
    int16_t I16(size_t at) const { return int16_t(U16(at)); }
    uint32_t U32(size_t at) const
    {
        Need(at, 4);
        return uint32_t(p_[at]) | (uint32_t(p_[at + 1]) << 8) | (uint32_t(p_[at + 2]) << 16) |
               (uint32_t(p_[at + 3]) << 24);
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    // The sub-view is checked as a whole, and reads through it are then bounded by the sub-view,
    // not by the parent.
    Bytes Sub(size_t at, size_t n) const { Need(at, n); return {p_ + at, n}; }
    QByteArray Copy(size_t at, size_t n) const
    {
        Need(at, n);
        return QByteArray(reinterpret_cast<const char*>(p_ + at), qsizetype(n));
    }

private:
    void Need(size_t at, size_t n) const
    {
        if (!Has(at, n))
            throw BadRecord{};
    }
    const uchar* p_;
    size_t n_;
};

// The view borrows the array's bytes, so the QByteArray must outlive it.
Bytes BytesOf(const QByteArray& a) { return {reinterpret_cast<const uchar*>(a.constData()), size_t(a.size())}; }

// Enhanced-metafile record types used here.
enum EmrType : uint32_t {
    // The values are record type numbers as stored in the file, listed only for the types this
    // code writes or reads.
    kEmrHeader = 1, kEmrPolygon = 3, kEmrPolyline = 4, kEmrSetWindowExtEx = 9, kEmrSetWindowOrgEx = 10,
    kEmrSetViewportExtEx = 11, kEmrSetViewportOrgEx = 12, kEmrEof = 14, kEmrSetMapMode = 17,
    kEmrSetBkMode = 18, kEmrSetPolyFillMode = 19, kEmrSetTextAlign = 22, kEmrSetTextColor = 24,
    kEmrSetBkColor = 25, kEmrMoveToEx = 27, kEmrSaveDc = 33, kEmrRestoreDc = 34, kEmrSelectObject = 37,
    kEmrCreatePen = 38, kEmrCreateBrushIndirect = 39, kEmrDeleteObject = 40, kEmrEllipse = 42,
    kEmrRectangle = 43, kEmrRoundRect = 44, kEmrArc = 45, kEmrChord = 46, kEmrPie = 47, kEmrLineTo = 54,
    kEmrStretchDiBits = 81, kEmrExtCreateFontIndirectW = 82, kEmrExtTextOutA = 83, kEmrExtTextOutW = 84,
    kEmrPolygon16 = 86, kEmrPolyline16 = 87, kEmrPolyPolygon16 = 91, kEmrExtCreatePen = 95,
    kEmrOffsetClipRgn = 26, kEmrExcludeClipRect = 29, kEmrIntersectClipRect = 30, kEmrSelectPalette = 48,
    kEmrCreatePalette = 49, kEmrSetPaletteEntries = 50, kEmrRealizePalette = 52, kEmrFillRgn = 71,
    kEmrFrameRgn = 72, kEmrPaintRgn = 74, kEmrExtSelectClipRgn = 75,
};

// Regions and palettes are bounded: a region of more rectangles, or a
// palette of more entries, is a bad record.
constexpr uint32_t kMaxRegionRects = 16384;
constexpr uint32_t kMaxPaletteEntries = 1024;
// A region's 32-byte header holds the header size, a type, the rectangle count and the rectangle
// bytes as 32-bit values, then a 16-byte bound. Each rectangle after it takes 16 bytes.
constexpr size_t kRegionHeaderSize = 32;

constexpr uint32_t kEmfSignature = 0x464D4520;   // " EMF"
// 108 bytes is the header this writer makes, and 88 is the shortest header the reader accepts,
// enough for every field it reads, up to offset 87.
constexpr size_t kEmfHeaderSize = 108;
constexpr size_t kEmfHeaderMinSize = 88;
constexpr size_t kWmfHeaderSize = 18;
// LogicalToDevice handles modes 2 to 6 as fixed scales and treats every mode above 6 by the window
// and viewport extents.
constexpr int kMapText = 1, kMapIsotropic = 7, kMapAnisotropic = 8;
constexpr int kBkOpaque = 2;
// Only this value fills by winding; any other fill mode plays as odd-even.
constexpr int kFillWinding = 2;

// libuemf's record checker knows the record types up to this one; the few
// later types (colour-management records) are framed only, and never played.
constexpr uint32_t kLastCheckedEmr = 104;

// A record's size and type framed against the bytes left, then checked by
// libuemf's record checker for the counts and offsets inside it.
bool EmfRecordFits(Bytes all, size_t at, uint32_t& type, uint32_t& size)
{
    // At least the 8 bytes of type and size must be present.
    if (!all.Has(at, 8))
        return false;
    type = all.U32(at);
    size = all.U32(at + 4);
    // A record fails if its size is under 8, is not a multiple of 4, or runs past the bytes left.
    // Types outside libuemf's known range fail too. For example, size 12 with only 8 bytes left
    // fails.
    if (size < 8 || size % 4 != 0 || !all.Has(at, size) || type < U_EMR_MIN || type > U_EMR_MAX)
        return false;
    // Types past kLastCheckedEmr pass on framing alone.
    return type > kLastCheckedEmr || U_emf_record_safe(reinterpret_cast<const char*>(all.data() + at)) != 0;
}

// ---- Writing enhanced-metafile records ---------------------------------

class EmfWriter {
public:
    // Space for the header is reserved up front and filled by Finish once the record count and
    // total size are known.
    EmfWriter() : out_(qsizetype(kEmfHeaderSize), '\0') {}

    // Each record starts with its type and a size placeholder that End fills in. start_ lets
    // Offset and End address the current record.
    void Begin(uint32_t type)
    {
        start_ = out_.size();
        Put32(type);
        Put32(0);
    }
    // Closes the record; one that libuemf's checker refuses (a bitmap whose
    // header does not fit its pixels) makes the source record bad.
    void End()
    {
        // Padding to four bytes keeps every size a multiple of 4, which EmfRecordFits demands when
        // the picture is played.
        while (out_.size() % 4)
            out_.append('\0');
        Set32(start_ + 4, uint32_t(out_.size() - start_));
        if (!U_emf_record_safe(out_.constData() + start_))
            throw BadRecord{};
        // Counted for the header's record total.
        ++records_;
    }
    // A fixed record holding the type, the size and then each value as 32 bits. For example,
    // Ints(kEmrSetMapMode, {8}) gives a 12-byte record.
    void Ints(uint32_t type, std::initializer_list<int32_t> values)
    {
        Begin(type);
        for (int32_t v : values)
            Put32(uint32_t(v));
        End();
    }
    void Put16(uint16_t v) { out_.append(char(v & 0xFF)).append(char(v >> 8)); }
    void Put32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out_.append(char((v >> (8 * i)) & 0xFF));
    }
    void PutBytes(const QByteArray& b) { out_.append(b); }
    // Bytes since the current record's start, used to align data inside the record.
    qsizetype Offset() const { return out_.size() - start_; }
    void Set32(qsizetype at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out_[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    qsizetype Start() const { return start_; }

    // The header in 0.01 mm on a reference device of 100 pixels per
    // millimetre, so that the frame and the bounds are the same numbers.
    QByteArray Finish(int32_t frameWidth, int32_t frameHeight, uint16_t handles)
    {
        // The end record is written before the header is filled, so the total size below includes
        // it and records_ counts it. The header adds one for itself.
        Ints(kEmrEof, {0, 16, 20});
        start_ = 0;
        Set32(0, kEmrHeader);
        Set32(4, uint32_t(kEmfHeaderSize));
        // Bounds are inclusive, hence the width minus 1, while the frame is exclusive. For
        // example, a 5000 by 3000 frame gives bounds 0,0,4999,2999.
        const int32_t header[] = {0, 0, std::max(0, frameWidth - 1), std::max(0, frameHeight - 1),
                                  0, 0, frameWidth, frameHeight};
        for (int i = 0; i < 8; ++i)
            Set32(8 + 4 * i, uint32_t(header[i]));
        Set32(40, kEmfSignature);
        Set32(44, 0x10000);
        // Total bytes, header included.
        Set32(48, uint32_t(out_.size()));
        Set32(52, records_ + 1);
        // The handle count is written as 16 bits at offset 56, where ReadHeader reads it.
        out_[56] = char(handles & 0xFF);
        out_[57] = char(handles >> 8);
        // 21000 by 29700 pixels over 210 by 297 millimetres is 100 pixels per millimetre.
        // ReadHeader scales the frame by that divided by 100, so one frame unit becomes one
        // reference pixel.
        Set32(72, 21000);
        Set32(76, 29700);
        Set32(80, 210);
        Set32(84, 297);
        Set32(100, 210000);
        Set32(104, 297000);
        return out_;
    }

private:
    QByteArray out_;
    qsizetype start_ = 0;
    uint32_t records_ = 0;
};

// ---- Windows metafile to enhanced metafile --------------------------------

// WMF record functions converted here.
enum WmrFunction : uint16_t {
    kWmrEof = 0x0000, kWmrSaveDc = 0x001E, kWmrCreatePalette = 0x00F7, kWmrSetBkMode = 0x0102,
    kWmrSetPolyFillMode = 0x0106, kWmrRestoreDc = 0x0127, kWmrSelectObject = 0x012D, kWmrSetTextAlign = 0x012E,
    kWmrDibCreatePatternBrush = 0x0142, kWmrDeleteObject = 0x01F0, kWmrCreatePatternBrush = 0x01F9,
    kWmrSetBkColor = 0x0201, kWmrSetTextColor = 0x0209, kWmrSetWindowOrg = 0x020B, kWmrSetWindowExt = 0x020C,
    kWmrOffsetWindowOrg = 0x020F, kWmrLineTo = 0x0213, kWmrMoveTo = 0x0214, kWmrCreatePenIndirect = 0x02FA,
    kWmrCreateFontIndirect = 0x02FB, kWmrCreateBrushIndirect = 0x02FC, kWmrPolygon = 0x0324,
    kWmrPolyline = 0x0325, kWmrScaleWindowExt = 0x0410, kWmrEllipse = 0x0418, kWmrRectangle = 0x041B,
    kWmrTextOut = 0x0521, kWmrPolyPolygon = 0x0538, kWmrRoundRect = 0x061C, kWmrCreateRegion = 0x06FF,
    kWmrArc = 0x0817, kWmrPie = 0x081A, kWmrChord = 0x0830, kWmrDibBitBlt = 0x0940,
    kWmrExtTextOut = 0x0A32, kWmrDibStretchBlt = 0x0B41, kWmrStretchDib = 0x0F43,
    kWmrRealizePalette = 0x0035, kWmrSetPalEntries = 0x0037, kWmrPaintRegion = 0x012B,
    kWmrSelectClipRegion = 0x012C, kWmrOffsetClipRgn = 0x0220, kWmrFillRegion = 0x0228,
    kWmrSelectPalette = 0x0234, kWmrExcludeClipRect = 0x0415, kWmrIntersectClipRect = 0x0416,
    kWmrFrameRegion = 0x0429,
};

class WmfConverter {
public:
    WmfConverter(Bytes wmf, const MetafileBox& box) : wmf_(wmf), box_(box) {}

    // Any bad record, or a record libuemf refuses, gives no picture.
    QByteArray Run()
    {
        // A BadRecord thrown anywhere in the walk is caught here and gives an empty result, the
        // same as the early returns in Records.
        try {
            return Records();
        } catch (const BadRecord&) {
            return {};
        }
    }

private:
    // A slot's kind; regions live in the converter (enhanced metafiles
    // carry them inside the records that use them).
    enum class Slot { Free, Object, Ignored, Region, Palette };

    QByteArray Records()
    {
        // The object count at byte 10 of the header sets the number of slots, so creating more
        // live objects than that is a bad record.
        const uint16_t objects = wmf_.U16(6 + 4);
        slots_.assign(objects, Slot::Free);
        regions_.assign(objects, {});
        if (!FindBox())
            return {};
        // Without units per inch, 1440 is assumed.
        const int32_t inch = box_.unitsPerInch ? box_.unitsPerInch : 1440;
        // The frame is in 0.01 mm: a box 1440 wide at 1440 per inch gives 2540. The 64-bit
        // products keep large boxes from overflowing.
        const int32_t frameW = int32_t(int64_t(box_.right - box_.left) * 2540 / inch);
        const int32_t frameH = int32_t(int64_t(box_.bottom - box_.top) * 2540 / inch);
        // A box with zero or inverted extent gives no picture.
        if (frameW <= 0 || frameH <= 0)
            return {};
        frame_ = {frameW, frameH};
        // The anisotropic mapping sends the box onto the frame, so converted drawing coordinates
        // stay in the source's logical units.
        out_.Ints(kEmrSetMapMode, {kMapAnisotropic});
        out_.Ints(kEmrSetViewportOrgEx, {0, 0});
        out_.Ints(kEmrSetViewportExtEx, {frameW, frameH});
        out_.Ints(kEmrSetWindowOrgEx, {box_.left, box_.top});
        out_.Ints(kEmrSetWindowExtEx, {box_.right - box_.left, box_.bottom - box_.top});
        // winOrg_ and winExt_ mirror the mapping just written, so ToDevice can convert clip-region
        // rectangles, which the output holds in device units.
        winOrg_ = {box_.left, box_.top};
        winExt_ = {box_.right - box_.left, box_.bottom - box_.top};
        // Records start after the 18-byte header. A malformed record ends with no picture, while
        // the end record or running out of bytes finishes normally.
        for (size_t at = kWmfHeaderSize; at < wmf_.size();) {
            const Bytes rec = RecordAt(at);
            if (rec.size() == 0)
                return {};
            const uint16_t function = rec.U16(4);
            if (function == kWmrEof)
                break;
            Convert(function, rec);
            at += rec.size();
        }
        // One handle more than the slots, because each output object index is slot + 1 and the
        // player's ObjectAt refuses index 0. The count is capped to fit 16 bits.
        return out_.Finish(frameW, frameH, uint16_t(std::min<int>(0xFFFF, objects + 1)));
    }

    // The record at `at`, framed by its size in words against the bytes
    // left and checked by libuemf; an empty view for a malformed record.
    Bytes RecordAt(size_t at) const
    {
        // At least the size and the function word must be present.
        if (!wmf_.Has(at, 6))
            return {nullptr, 0};
        // The size counts 16-bit words, so 3 words is the 6-byte minimum of size plus function.
        const uint64_t bytes = uint64_t(wmf_.U32(at)) * 2;
        if (bytes < 6 || bytes > wmf_.size() - at)
            return {nullptr, 0};
        const char* p = reinterpret_cast<const char*>(wmf_.data() + at);
        // The end record skips libuemf's check; every other record must pass it.
        if (wmf_.U16(at + 4) != kWmrEof && U_WMRRECSAFE_get(p, p + bytes) == 0)
            return {nullptr, 0};
        return wmf_.Sub(at, size_t(bytes));
    }

    // Without a placeable box the picture's own window gives it.
    bool FindBox()
    {
        // A placeable box with nonzero width and height is used as it is.
        if (box_.right != box_.left && box_.bottom != box_.top)
            return true;
        bool org = false, ext = false;
        MetafileBox found;
        // Only the first window origin and the first window extent count, and the scan stops once
        // both are found.
        for (size_t at = kWmfHeaderSize; at < wmf_.size() && !(org && ext);) {
            const Bytes rec = RecordAt(at);
            if (rec.size() == 0 || rec.U16(4) == kWmrEof)
                break;
            if (rec.U16(4) == kWmrSetWindowOrg && rec.Has(6, 4) && !org) {
                // Window records store y before x, so byte 6 gives the top and byte 8 the left.
                found.top = rec.I16(6);
                found.left = rec.I16(8);
                org = true;
            } else if (rec.U16(4) == kWmrSetWindowExt && rec.Has(6, 4) && !ext) {
                found.bottom = rec.I16(6);
                found.right = rec.I16(8);
                ext = true;
            }
            at += rec.size();
        }
        // Without an extent there is no box. A missing origin leaves the box's left and top at
        // zero.
        if (!ext)
            return false;
        const int32_t right = int32_t(found.left) + found.right, bottom = int32_t(found.top) + found.bottom;
        // The right and bottom edges must fit the 16-bit box; for example, origin 30000 plus
        // extent 5000 fails.
        if (right < INT16_MIN || right > INT16_MAX || bottom < INT16_MIN || bottom > INT16_MAX)
            return false;
        box_.left = found.left;
        box_.top = found.top;
        box_.right = int16_t(right);
        box_.bottom = int16_t(bottom);
        return true;
    }

    // The lowest free slot is taken, so a deleted object's index goes to the next object created.
    // No free slot is a bad record.
    int NewSlot(Slot kind)
    {
        const auto it = std::find(slots_.begin(), slots_.end(), Slot::Free);
        if (it == slots_.end())
            throw BadRecord{};
        *it = kind;
        return int(it - slots_.begin());
    }
    size_t ExistingSlot(const Bytes& rec) const
    {
        const uint16_t index = rec.U16(6);
        // Using an out-of-range or empty slot is a bad record.
        if (index >= slots_.size() || slots_[index] == Slot::Free)
            throw BadRecord{};
        return index;
    }

    // Points of a polygon or polyline record as int16 pairs, with their box.
    void PolyRecord(uint32_t type, const Bytes& rec)
    {
        // The count is a signed 16-bit value; a negative count is refused, and its points, 4 bytes
        // each, must fit the record.
        const int16_t count = rec.I16(6);
        if (count < 0)
            throw BadRecord{};
        const Bytes pts = rec.Sub(8, size_t(count) * 4);
        out_.Begin(type);
        // The bounds, the count and then the points are copied unchanged, because the output's
        // 16-bit forms store them as 16-bit pairs too, as Points reads them.
        PutBounds(pts, size_t(count));
        out_.Put32(uint32_t(count));
        out_.PutBytes(pts.Copy(0, pts.size()));
        out_.End();
    }
    void PutBounds(const Bytes& pts, size_t count)
    {
        int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
        for (size_t i = 0; i < count; ++i) {
            l = std::min<int32_t>(l, pts.I16(4 * i));
            r = std::max<int32_t>(r, pts.I16(4 * i));
            t = std::min<int32_t>(t, pts.I16(4 * i + 2));
            b = std::max<int32_t>(b, pts.I16(4 * i + 2));
        }
        // No points gives a zero box instead of the starting extremes.
        if (count == 0)
            l = t = r = b = 0;
        for (int32_t v : {l, t, r, b})
            out_.Put32(uint32_t(v));
    }

    // A DIB inside a record: its header and colour table, and its pixels.
    static void SplitDib(const Bytes& dib, QByteArray& info, QByteArray& bits)
    {
        // DibInfoSize tells where the header and colour table end; the rest of the bytes are the
        // pixels.
        const QByteArray all = dib.Copy(0, dib.size());
        const std::optional<uint64_t> infoSize = DibInfoSize(all);
        if (!infoSize)
            throw BadRecord{};
        info = all.left(qsizetype(*infoSize));
        bits = all.mid(qsizetype(*infoSize));
    }
    void StretchDib(int32_t xd, int32_t yd, int32_t wd, int32_t hd, int32_t xs, int32_t ys, int32_t ws,
                    int32_t hs, uint32_t rop, const Bytes& dib)
    {
        QByteArray info, bits;
        SplitDib(dib, info, bits);
        out_.Begin(kEmrStretchDiBits);
        // The destination bounds come first, then the destination origin, the source origin and
        // the source size. For example, xd = 10 and wd = 20 give a right bound of 30.
        for (int32_t v : {xd, yd, xd + wd, yd + hd, xd, yd, xs, ys, ws, hs})
            out_.Put32(uint32_t(v));
        // The DIB header starts after the 80 fixed bytes, and the pixels start at the next 4-byte
        // boundary after it. A 40-byte header gives offBits 120, and a 42-byte one gives 124.
        const uint32_t offInfo = 80, offBits = offInfo + uint32_t((info.size() + 3) & ~3);
        // Usage 0 marks real colours, the only kind Picture draws.
        for (uint32_t v : {offInfo, uint32_t(info.size()), offBits, uint32_t(bits.size()), 0u, rop})
            out_.Put32(v);
        out_.Put32(uint32_t(wd));
        out_.Put32(uint32_t(hd));
        out_.PutBytes(info);
        while (out_.Offset() % 4)
            out_.PutBytes(QByteArray(1, '\0'));
        out_.PutBytes(bits);
        out_.End();
    }

    void Text(int32_t x, int32_t y, const QByteArray& gbk)
    {
        // The source text is GBK, and it is written as UTF-16.
        const std::u16string text = GbkString(gbk.constData(), size_t(gbk.size())).ToUtf16();
        out_.Begin(kEmrExtTextOutW);
        for (int32_t v : {0, 0, -1, -1, 1})
            out_.Put32(uint32_t(v));
        out_.Put32(0);   // x and y scale, unused in the advanced mode
        out_.Put32(0);
        const uint32_t n = uint32_t(text.size());
        // The string starts 76 bytes into the record, and the spacing array follows it padded to 4
        // bytes. For example, 3 characters take 6 bytes, so offDx is 84.
        const uint32_t offString = 76, offDx = offString + ((n * 2 + 3) & ~3u);
        for (uint32_t v : {uint32_t(x), uint32_t(y), n, offString, 0u, 0u, 0u, 0u, 0u, offDx})
            out_.Put32(v);
        for (char16_t c : text)
            out_.Put16(uint16_t(c));
        while (out_.Offset() % 4)
            out_.PutBytes(QByteArray(1, '\0'));
        // One zero advance per character; the player's Text never reads this array.
        for (uint32_t i = 0; i < n; ++i)
            out_.Put32(0);
        out_.End();
    }

    void Font(const Bytes& rec)
    {
        // The output index is slot + 1, as for every converted object.
        const int slot = NewSlot(Slot::Object);
        out_.Begin(kEmrExtCreateFontIndirectW);
        out_.Put32(uint32_t(slot + 1));
        // Five 16-bit fields, widened to 32 bits; the player reads the first, third and fifth as
        // height, escapement and weight.
        for (int i = 0; i < 5; ++i)
            out_.Put32(uint32_t(int32_t(rec.I16(6 + 2 * i))));
        // Eight single-byte fields follow unchanged; the player reads the first three as italic,
        // underline and strike-out.
        for (int i = 0; i < 8; ++i)
            out_.PutBytes(QByteArray(1, char(rec.U8(16 + i))));
        std::string face;
        // The face name is GBK and ends at a zero byte, at the record's end or after 32 bytes.
        for (size_t i = 24; i < rec.size() && face.size() < 32 && rec.U8(i) != 0; ++i)
            face.push_back(char(rec.U8(i)));
        std::u16string wide = GbkString(face).ToUtf16();
        // Cut or padded to 31 characters plus a terminator, so the face always takes 32 UTF-16
        // units and the record has a fixed size.
        wide.resize(31);
        wide.push_back(u'\0');
        for (char16_t c : wide)
            out_.Put16(uint16_t(c));
        out_.End();
    }

    size_t SlotOf(const Bytes& rec, size_t at, Slot kind) const
    {
        // Unlike ExistingSlot, the slot must also hold the expected kind; a brush slot passed as a
        // region, for example, is a bad record.
        const uint16_t index = rec.U16(at);
        if (index >= slots_.size() || slots_[index] != kind)
            throw BadRecord{};
        return index;
    }

    // A region record: its scans of rectangles, every count checked against
    // the record.
    void Region(const Bytes& rec)
    {
        // The scan count is at byte 16 and the scans start at byte 28. Each scan holds a count, a
        // top and a bottom, then that many values as left/right pairs, then the count again.
        const uint16_t scans = rec.U16(16);
        std::vector<Rect> rects;
        size_t at = 28;
        for (uint16_t i = 0; i < scans; ++i) {
            const uint16_t count = rec.U16(at);
            const int16_t top = rec.I16(at + 2), bottom = rec.I16(at + 4);
            // An odd count, or a trailing count that differs from the leading one, is a bad
            // record. Reading the trailing count also checks that the scan fits.
            if (count % 2 != 0 || rec.U16(at + 6 + size_t(count) * 2) != count)
                throw BadRecord{};
            for (uint16_t k = 0; k < count; k += 2) {
                // The limit counts rectangles across all scans together.
                if (rects.size() >= kMaxRegionRects)
                    throw BadRecord{};
                const int16_t left = rec.I16(at + 6 + size_t(k) * 2), right = rec.I16(at + 8 + size_t(k) * 2);
                rects.push_back(Rect{left, top, right, bottom}.Normalized());
            }
            at += 8 + size_t(count) * 2;
        }
        const int slot = NewSlot(Slot::Region);
        regions_[size_t(slot)] = std::move(rects);
    }
    // RGNDATA: the header with the bounding box, then the rectangles.
    static Rect Bound(const std::vector<Rect>& rects)
    {
        // An empty region gets an all-zero bound.
        if (rects.empty())
            return {0, 0, 0, 0};
        Rect b = rects.front();
        for (const Rect& r : rects)
            b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                 std::max(b.bottom, r.bottom)};
        return b;
    }
    void PutRegion(const std::vector<Rect>& rects)
    {
        const Rect bound = Bound(rects);
        // The header size, type 1, the rectangle count and the rectangle bytes, then the bound: 32
        // bytes, as RegionAt checks when playing.
        for (uint32_t v : {uint32_t(kRegionHeaderSize), 1u, uint32_t(rects.size()), uint32_t(rects.size() * 16)})
            out_.Put32(v);
        for (int32_t v : {bound.left, bound.top, bound.right, bound.bottom})
            out_.Put32(uint32_t(v));
        for (const Rect& r : rects)
            for (int32_t v : {r.left, r.top, r.right, r.bottom})
                out_.Put32(uint32_t(v));
    }
    static uint32_t RegionBytes(const std::vector<Rect>& rects)
    {
        return uint32_t(kRegionHeaderSize + rects.size() * 16);
    }
    void PutBoundsOf(const std::vector<Rect>& rects)
    {
        const Rect bound = Bound(rects);
        for (int32_t v : {bound.left, bound.top, bound.right, bound.bottom})
            out_.Put32(uint32_t(v));
    }
    // Logical to the enhanced metafile's device units (the frame in 0.01 mm).
    Rect ToDevice(const Rect& r) const
    {
        // A zero window extent would divide by zero below.
        if (winExt_.x == 0 || winExt_.y == 0)
            throw BadRecord{};
        // For example, with origin 0, extent 1000 and frame 2540, logical 500 maps to 1270.
        auto x = [&](int32_t v) { return int32_t(int64_t(v - winOrg_.x) * frame_.x / winExt_.x); };
        auto y = [&](int32_t v) { return int32_t(int64_t(v - winOrg_.y) * frame_.y / winExt_.y); };
        return Rect{x(r.left), y(r.top), x(r.right), y(r.bottom)}.Normalized();
    }
    void Palette(uint32_t type, int32_t slot, uint16_t start, uint16_t count, const Bytes& entries)
    {
        // Counts over the limit are refused before 4 bytes per entry are copied.
        if (count > kMaxPaletteEntries)
            throw BadRecord{};
        const QByteArray colours = entries.Copy(0, size_t(count) * 4);
        out_.Begin(type);
        out_.Put32(uint32_t(slot + 1));
        // A created palette writes version 0x0300 and a 16-bit count, and the player reads that
        // count at byte 14. A set-entries record writes a 32-bit start and count instead.
        if (type == kEmrCreatePalette) {
            out_.Put16(0x0300);
            out_.Put16(count);
        } else {
            out_.Put32(start);
            out_.Put32(count);
        }
        out_.PutBytes(colours);
        out_.End();
    }

    void Convert(uint16_t function, const Bytes& rec)
    {
        switch (function) {
        // Colours are copied whole, high byte included, so palette-index colours reach Resolve in
        // the player.
        case kWmrSetBkColor: out_.Ints(kEmrSetBkColor, {rec.I32(6)}); break;
        case kWmrSetTextColor: out_.Ints(kEmrSetTextColor, {rec.I32(6)}); break;
        case kWmrSetBkMode: out_.Ints(kEmrSetBkMode, {rec.U16(6)}); break;
        case kWmrSetPolyFillMode: out_.Ints(kEmrSetPolyFillMode, {rec.U16(6)}); break;
        case kWmrSetTextAlign: out_.Ints(kEmrSetTextAlign, {rec.U16(6)}); break;
        case kWmrSetWindowOrg:
            // Windows records store y first, so x is read from byte 8.
            winOrg_ = {rec.I16(8), rec.I16(6)};
            out_.Ints(kEmrSetWindowOrgEx, {winOrg_.x, winOrg_.y});
            break;
        case kWmrSetWindowExt:
            winExt_ = {rec.I16(8), rec.I16(6)};
            out_.Ints(kEmrSetWindowExtEx, {winExt_.x, winExt_.y});
            break;
        case kWmrOffsetWindowOrg:
            // An offset is added to the tracked origin and written as an absolute origin.
            winOrg_ = {winOrg_.x + rec.I16(8), winOrg_.y + rec.I16(6)};
            out_.Ints(kEmrSetWindowOrgEx, {winOrg_.x, winOrg_.y});
            break;
        case kWmrScaleWindowExt: {
            const int16_t yDen = rec.I16(6), yNum = rec.I16(8), xDen = rec.I16(10), xNum = rec.I16(12);
            if (xDen == 0 || yDen == 0)
                throw BadRecord{};
            // For example, extent 1000 scaled by 3/2 becomes 1500; zero denominators were refused
            // above.
            winExt_ = {int32_t(int64_t(winExt_.x) * xNum / xDen), int32_t(int64_t(winExt_.y) * yNum / yDen)};
            out_.Ints(kEmrSetWindowExtEx, {winExt_.x, winExt_.y});
            break;
        }
        case kWmrMoveTo: out_.Ints(kEmrMoveToEx, {rec.I16(8), rec.I16(6)}); break;
        case kWmrLineTo: out_.Ints(kEmrLineTo, {rec.I16(8), rec.I16(6)}); break;
        case kWmrRectangle:
        case kWmrEllipse:
            // The corners are stored as bottom, right, top, left and are reversed here into left,
            // top, right, bottom.
            out_.Ints(function == kWmrRectangle ? kEmrRectangle : kEmrEllipse,
                      {rec.I16(12), rec.I16(10), rec.I16(8), rec.I16(6)});
            break;
        case kWmrRoundRect:
            out_.Ints(kEmrRoundRect, {rec.I16(16), rec.I16(14), rec.I16(12), rec.I16(10), rec.I16(8), rec.I16(6)});
            break;
        case kWmrArc:
        case kWmrPie:
        case kWmrChord:
            out_.Ints(function == kWmrArc ? kEmrArc : function == kWmrPie ? kEmrPie : kEmrChord,
                      {rec.I16(20), rec.I16(18), rec.I16(16), rec.I16(14), rec.I16(12), rec.I16(10), rec.I16(8),
                       rec.I16(6)});
            break;
        case kWmrPolygon: PolyRecord(kEmrPolygon16, rec); break;
        case kWmrPolyline: PolyRecord(kEmrPolyline16, rec); break;
        case kWmrPolyPolygon: {
            // Each polygon's 16-bit count comes first, then all the points. The total is summed in
            // 64 bits, and the points must fit the record.
            const uint16_t polys = rec.U16(6);
            uint64_t total = 0;
            for (uint16_t i = 0; i < polys; ++i)
                total += rec.U16(8 + 2 * size_t(i));
            const Bytes pts = rec.Sub(8 + 2 * size_t(polys), size_t(total) * 4);
            out_.Begin(kEmrPolyPolygon16);
            PutBounds(pts, size_t(total));
            out_.Put32(polys);
            out_.Put32(uint32_t(total));
            for (uint16_t i = 0; i < polys; ++i)
                out_.Put32(rec.U16(8 + 2 * size_t(i)));
            out_.PutBytes(pts.Copy(0, pts.size()));
            out_.End();
            break;
        }
        case kWmrSaveDc: out_.Ints(kEmrSaveDc, {}); break;
        case kWmrRestoreDc: out_.Ints(kEmrRestoreDc, {rec.I16(6)}); break;
        case kWmrSelectObject: {
            // Only pens, brushes and fonts are selected in the output; a region or palette slot
            // writes nothing here.
            const size_t slot = ExistingSlot(rec);
            if (slots_[slot] == Slot::Object)
                out_.Ints(kEmrSelectObject, {int32_t(slot + 1)});
            break;
        }
        case kWmrDeleteObject: {
            const size_t slot = ExistingSlot(rec);
            // Regions have no output object, so deleting one only frees the slot and drops its
            // rectangles.
            if (slots_[slot] == Slot::Object || slots_[slot] == Slot::Palette)
                out_.Ints(kEmrDeleteObject, {int32_t(slot + 1)});
            // Deleting the selected palette clears the selection, so later set-entries records are
            // skipped.
            if (int(slot) == selectedPalette_)
                selectedPalette_ = -1;
            slots_[slot] = Slot::Free;
            regions_[slot].clear();
            break;
        }
        case kWmrCreatePenIndirect: {
            const uint16_t style = rec.U16(6);
            const int16_t width = rec.I16(8);
            const int32_t colour = rec.I32(12);
            // The width is the 16-bit word at byte 8, and the word at byte 10 is skipped. The
            // output's second width field is 0, and the colour follows it, where the player reads
            // it at byte 24.
            out_.Ints(kEmrCreatePen, {NewSlot(Slot::Object) + 1, style, width, 0, colour});
            break;
        }
        case kWmrCreateBrushIndirect: {
            const uint16_t style = rec.U16(6);
            const int32_t colour = rec.I32(8);
            const uint16_t hatch = rec.U16(12);
            // Brush styles above 2 become 0, which the player fills solid.
            out_.Ints(kEmrCreateBrushIndirect, {NewSlot(Slot::Object) + 1, style <= 2 ? style : 0, colour, hatch});
            break;
        }
        case kWmrCreatePatternBrush:
        case kWmrDibCreatePatternBrush:
            // Pattern brushes paint as a middle grey.
            out_.Ints(kEmrCreateBrushIndirect, {NewSlot(Slot::Object) + 1, 0, 0x808080, 0});
            break;
        case kWmrCreateFontIndirect: Font(rec); break;
        case kWmrCreatePalette: {
            const int slot = NewSlot(Slot::Palette);
            // A 16-bit start word precedes the count, and the entries follow at byte 10, 4 bytes
            // each.
            const uint16_t count = rec.U16(8);
            Palette(kEmrCreatePalette, slot, 0, count, rec.Sub(10, size_t(count) * 4));
            break;
        }
        case kWmrSelectPalette: {
            const size_t slot = SlotOf(rec, 6, Slot::Palette);
            selectedPalette_ = int(slot);
            out_.Ints(kEmrSelectPalette, {int32_t(slot + 1)});
            break;
        }
        case kWmrRealizePalette: out_.Ints(kEmrRealizePalette, {}); break;
        case kWmrSetPalEntries:
            // The entries of the palette selected now.
            if (selectedPalette_ >= 0 && slots_[size_t(selectedPalette_)] == Slot::Palette) {
                const uint16_t count = rec.U16(8);
                Palette(kEmrSetPaletteEntries, selectedPalette_, rec.U16(6), count, rec.Sub(10, size_t(count) * 4));
            }
            break;
        case kWmrCreateRegion: Region(rec); break;
        case kWmrIntersectClipRect:
        case kWmrExcludeClipRect:
            out_.Ints(function == kWmrIntersectClipRect ? kEmrIntersectClipRect : kEmrExcludeClipRect,
                      {rec.I16(12), rec.I16(10), rec.I16(8), rec.I16(6)});
            break;
        case kWmrOffsetClipRgn: out_.Ints(kEmrOffsetClipRgn, {rec.I16(8), rec.I16(6)}); break;
        case kWmrSelectClipRegion: {
            // Anything but a region resets the clipping.
            const uint16_t index = rec.U16(6);
            std::vector<Rect> rects;
            // A region's rectangles are kept in logical units, but the output clip is in device
            // units, so each one is mapped through the current window by ToDevice.
            const bool region = index < slots_.size() && slots_[index] == Slot::Region;
            if (region)
                for (const Rect& r : regions_[index])
                    rects.push_back(ToDevice(r));
            out_.Begin(kEmrExtSelectClipRgn);
            // A reset writes size 0 with mode 5, which the player takes as clearing the clip.
            out_.Put32(region ? RegionBytes(rects) : 0);
            out_.Put32(5);   // RGN_COPY
            if (region)
                PutRegion(rects);
            out_.End();
            break;
        }
        case kWmrFillRegion:
        case kWmrFrameRegion: {
            // Fill and frame keep the region in logical units, unlike clip selection, because the
            // player draws them through the current mapping.
            const std::vector<Rect>& rects = regions_[SlotOf(rec, 6, Slot::Region)];
            const size_t brush = SlotOf(rec, 8, Slot::Object);
            out_.Begin(function == kWmrFillRegion ? kEmrFillRgn : kEmrFrameRgn);
            PutBoundsOf(rects);
            out_.Put32(RegionBytes(rects));
            out_.Put32(uint32_t(brush + 1));
            if (function == kWmrFrameRegion) {
                // The frame's width and height follow as 32 bits each; the player uses only the
                // first.
                out_.Put32(uint32_t(int32_t(rec.I16(12))));
                out_.Put32(uint32_t(int32_t(rec.I16(10))));
            }
            PutRegion(rects);
            out_.End();
            break;
        }
        case kWmrPaintRegion: {
            const std::vector<Rect>& rects = regions_[SlotOf(rec, 6, Slot::Region)];
            out_.Begin(kEmrPaintRgn);
            PutBoundsOf(rects);
            out_.Put32(RegionBytes(rects));
            PutRegion(rects);
            out_.End();
            break;
        }
        case kWmrTextOut: {
            const int16_t length = rec.I16(6);
            if (length < 0)
                throw BadRecord{};
            // The string is padded to an even length, and y then x follow it. For example, length
            // 5 puts y at byte 14 and x at byte 16.
            const size_t after = 8 + ((size_t(length) + 1) & ~size_t(1));
            Text(rec.I16(after + 2), rec.I16(after), rec.Copy(8, size_t(length)));
            break;
        }
        case kWmrExtTextOut: {
            const int16_t length = rec.I16(10);
            if (length < 0)
                throw BadRecord{};
            // When either option bit in 0x6 is set, an 8-byte rectangle comes before the string.
            const size_t at = 14 + ((rec.U16(12) & 0x6) ? 8 : 0);
            Text(rec.I16(8), rec.I16(6), rec.Copy(at, size_t(length)));
            break;
        }
        case kWmrStretchDib:
            // The DIB header and pixels run from byte 28 to the record's end.
            StretchDib(rec.I16(26), rec.I16(24), rec.I16(22), rec.I16(20), rec.I16(18), rec.I16(16), rec.I16(14),
                       rec.I16(12), rec.U32(6), rec.Sub(28, rec.size() - std::min<size_t>(rec.size(), 28)));
            break;
        case kWmrDibStretchBlt:
            // The function's high byte gives the parameter words. A record no longer than those
            // plus 3 words carries no bitmap and is skipped; for the stretch record that is 11 + 3
            // = 14 words.
            if (rec.size() / 2 > size_t(function >> 8) + 3)
                StretchDib(rec.I16(24), rec.I16(22), rec.I16(20), rec.I16(18), rec.I16(16), rec.I16(14),
                           rec.I16(12), rec.I16(10), rec.U32(6), rec.Sub(26, rec.size() - std::min<size_t>(rec.size(), 26)));
            break;
        case kWmrDibBitBlt:
            // The source width and height repeat the destination's, so the bitmap is drawn
            // unscaled.
            if (rec.size() / 2 > size_t(function >> 8) + 3)
                StretchDib(rec.I16(20), rec.I16(18), rec.I16(16), rec.I16(14), rec.I16(12), rec.I16(10),
                           rec.I16(16), rec.I16(14), rec.U32(6), rec.Sub(22, rec.size() - std::min<size_t>(rec.size(), 22)));
            break;
        default: break;   // state the pictures here do not need (escapes, raster operations)
        }
    }

    Bytes wmf_;
    MetafileBox box_;
    EmfWriter out_;
    // The kind of each slot, indexed by output object index minus 1.
    std::vector<Slot> slots_;
    // The rectangles of each region slot, in logical units; empty for every other kind.
    std::vector<std::vector<Rect>> regions_;
    // The slot of the selected palette, or -1 when none is selected.
    int selectedPalette_ = -1;
    Point winOrg_;
    Point winExt_;
    // The frame size in 0.01 mm, set by Records.
    Point frame_;
};

// ---- Playing enhanced metafiles ------------------------------------------

struct GdiPen {
    int style = 0;
    int width = 0;
    ColorRef color = 0;
};
struct GdiBrush {
    int style = 0;   // 0 solid, 1 none, 2 hatched
    ColorRef color = 0xFFFFFF;
    int hatch = 0;
};
struct GdiFont {
    int height = 0;
    // Text also falls back to 400 when a font record stores weight 0.
    int weight = 400;
    int escapement = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
};
// Entries as stored: red, green, blue, flags.
struct GdiPalette {
    std::vector<uint32_t> entries;
};
using GdiObject = std::variant<std::monostate, GdiPen, GdiBrush, GdiFont, GdiPalette>;

struct PlayState {
    // Starts in text mode, where logical units are reference-device units.
    int mapMode = kMapText;
    // The extents start at 1, and Play keeps only nonzero extents, so the extent-based scale never
    // divides by zero.
    QPointF winOrg{0, 0}, winExt{1, 1}, vpOrg{0, 0}, vpExt{1, 1};
    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
    ColorRef textColor = 0;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = kBkOpaque;
    // 1 plays as odd-even fill.
    int fillMode = 1;
    uint32_t textAlign = 0;
    QPointF position;
    // The clipping in reference-device units; none: the whole picture.
    std::optional<QRegion> clip;
    uint32_t palette = 0;   // object index of the selected palette, 0: none
};

class EmfPlayer {
public:
    // target is in device pixels; PlayEnhancedMetafile passes it normalised.
    EmfPlayer(Bytes emf, DrawContext& dc, const Rect& target) : emf_(emf), dc_(dc), target_(target) {}

    bool Run()
    {
        if (!ReadHeader())
            return false;
        // Created before the clip is narrowed, so its scope covers every change made while
        // playing.
        DrawContext::Saver keep(dc_);
        dc_.IntersectClip(target_);
        QPainter& p = dc_.painter();
        // The painter's transform and clip on entry. Each record's transform is built on base_,
        // and ApplyClip restores the entry clip before adding the picture's.
        base_ = p.worldTransform();
        startClipped_ = p.hasClipping();
        if (startClipped_)
            startClip_ = p.clipPath();
        for (size_t at = 0; at < emf_.size();) {
            uint32_t type = 0, size = 0;
            // A record that does not frame ends playback with false, after the earlier records
            // have been drawn.
            if (!EmfRecordFits(emf_, at, type, size))
                return false;
            // The end record stops playback even if more bytes follow.
            if (type == kEmrEof)
                return true;
            try {
                Play(type, emf_.Sub(at, size));
            } catch (const BadRecord&) {
                return false;
            }
            at += size;
        }
        return true;
    }

private:
    bool ReadHeader()
    {
        if (emf_.size() < kEmfHeaderMinSize || emf_.U32(0) != kEmrHeader || emf_.U32(40) != kEmfSignature)
            return false;
        // At least one slot is made, so objects_ is never empty; index 0 is still refused by
        // ObjectAt.
        const uint32_t nHandles = emf_.U16(56);
        objects_.assign(std::max<uint32_t>(nHandles, 1), GdiObject{});
        const int32_t devX = emf_.I32(72), devY = emf_.I32(76), mmX = emf_.I32(80), mmY = emf_.I32(84);
        // With a valid reference device, the frame (0.01 mm) is scaled to its pixels; at 100
        // pixels per mm, sx is 1 and a 2540 frame spans 2540 pixels. Otherwise the inclusive
        // bounds are used, widened by one.
        if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0) {
            pxPerMmX_ = double(devX) / mmX;
            pxPerMmY_ = double(devY) / mmY;
            const double sx = pxPerMmX_ / 100.0, sy = pxPerMmY_ / 100.0;
            picture_ = QRectF(QPointF(emf_.I32(24) * sx, emf_.I32(28) * sy),
                              QPointF(emf_.I32(32) * sx, emf_.I32(36) * sy));
        } else {
            picture_ = QRectF(QPointF(emf_.I32(8), emf_.I32(12)), QPointF(emf_.I32(16) + 1.0, emf_.I32(20) + 1.0));
        }
        picture_ = picture_.normalized();
        // NaN sizes fail these negated tests as well as zero ones.
        if (!(picture_.width() > 0) || !(picture_.height() > 0) || target_.IsEmpty())
            return false;
        // toTarget_ maps the picture rectangle onto the target; a picture 2540 wide on a 254-pixel
        // target, for example, gives kx = 0.1.
        const double kx = target_.Width() / picture_.width(), ky = target_.Height() / picture_.height();
        toTarget_ = QTransform(kx, 0, 0, ky, target_.left - picture_.left() * kx, target_.top - picture_.top() * ky);
        return true;
    }

    // Logical coordinates to the reference device, by the mapping mode.
    QTransform LogicalToDevice() const
    {
        double sx = 1, sy = 1;
        switch (s_.mapMode) {
        // Text mode is the identity: logical units are reference pixels.
        case kMapText: return {};
        case 2: sx = pxPerMmX_ / 10; sy = -pxPerMmY_ / 10; break;          // 0.1 mm
        case 3: sx = pxPerMmX_ / 100; sy = -pxPerMmY_ / 100; break;        // 0.01 mm
        case 4: sx = pxPerMmX_ * 0.254; sy = -pxPerMmY_ * 0.254; break;    // 0.01 inch
        case 5: sx = pxPerMmX_ * 0.0254; sy = -pxPerMmY_ * 0.0254; break;  // 0.001 inch
        // Scaled at 1440 units per inch. Like the other fixed modes, it negates y so that y grows
        // upward.
        case 6: sx = pxPerMmX_ * 25.4 / 1440; sy = -pxPerMmY_ * 25.4 / 1440; break;
        default:
            // Isotropic, anisotropic and any mode above 6 scale the viewport extent over the
            // window extent. Isotropic uses the smaller magnitude on both axes and keeps each
            // axis's sign.
            sx = s_.vpExt.x() / s_.winExt.x();
            sy = s_.vpExt.y() / s_.winExt.y();
            if (s_.mapMode == kMapIsotropic) {
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
            break;
        }
        // The window origin lands on the viewport origin: device = vpOrg + (logical - winOrg) *
        // scale.
        return QTransform(sx, 0, 0, sy, s_.vpOrg.x() - s_.winOrg.x() * sx, s_.vpOrg.y() - s_.winOrg.y() * sy);
    }

    QPainter& Painter()
    {
        QPainter& p = dc_.painter();
        // Set again on every drawing call because the mapping can change between records. The
        // order is logical to reference device, then to the target, then the painter's own
        // transform.
        p.setWorldTransform(LogicalToDevice() * toTarget_ * base_);
        QPen pen(Qt::NoPen);
        if (s_.pen.style != kPenNull) {
            // Monochrome contexts draw pens with colour value 0; brushes keep their colour.
            pen = QPen(ToQColor(dc_.IsMonochrome() ? 0 : Resolve(s_.pen.color)));
            const bool dashed = s_.pen.style >= kPenDash && s_.pen.style <= kPenDashDotDot;
            // Thin and dashed pens become cosmetic one-pixel pens that stay one pixel at any
            // scale. Wider solid pens scale with the picture.
            if (s_.pen.width <= 1 || dashed) {
                pen.setCosmetic(true);
                pen.setWidth(1);
            } else {
                pen.setWidthF(s_.pen.width);
            }
            static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                   Qt::DashDotDotLine};
            pen.setStyle(dashed ? kStyles[s_.pen.style] : Qt::SolidLine);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        p.setPen(pen);
        if (s_.brush.style == 1) {
            p.setBrush(Qt::NoBrush);
        } else if (s_.brush.style == 2) {
            static const Qt::BrushStyle kHatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                      Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            // The hatch index is clamped to the six patterns, so an out-of-range hatch uses the
            // nearest end.
            p.setBrush(QBrush(ToQColor(Resolve(s_.brush.color)), kHatches[std::clamp(s_.brush.hatch, 0, 5)]));
        } else {
            // Any brush style other than 1 and 2 fills solid.
            p.setBrush(QBrush(ToQColor(Resolve(s_.brush.color))));
        }
        return p;
    }

    // A colour as recorded: an index into the selected palette (0x01 in
    // the high byte) is looked up there, and an index the palette does not
    // have makes the record bad; otherwise the low three bytes.
    ColorRef Resolve(uint32_t colour)
    {
        if ((colour >> 24) != 0x01)
            return colour & 0xFFFFFF;
        const auto* palette = s_.palette ? std::get_if<GdiPalette>(&ObjectAt(s_.palette)) : nullptr;
        const uint32_t index = colour & 0xFFFF;
        if (!palette || index >= palette->entries.size())
            throw BadRecord{};
        const uint32_t e = palette->entries[index];
        // Masking drops the flags byte and leaves red in the low byte, the same layout as a direct
        // colour.
        return (e & 0xFF) | (e & 0xFF00) | (e & 0xFF0000);
    }

    // The clipping on the painter: the context's own, then the picture's.
    void ApplyClip()
    {
        QPainter& p = dc_.painter();
        // The entry clip is restored in the painter's entry transform. The picture's clip, kept in
        // reference-device units, is then mapped through toTarget_ and intersected with it.
        p.setWorldTransform(base_);
        if (startClipped_)
            p.setClipPath(startClip_, Qt::ReplaceClip);
        else
            p.setClipping(false);
        if (s_.clip) {
            p.setWorldTransform(toTarget_ * base_);
            p.setClipRegion(*s_.clip, startClipped_ ? Qt::IntersectClip : Qt::ReplaceClip);
        }
    }
    // The whole picture plus a one-unit margin, the starting point when a clip record finds no
    // clip yet.
    QRegion Whole() const { return QRegion(picture_.toAlignedRect().adjusted(-1, -1, 1, 1)); }
    // A rectangle in logical units on the reference device.
    QRect DeviceBox(const Bytes& r, size_t at) const { return LogicalToDevice().mapRect(Box(r, at)).toAlignedRect(); }

    // RGNDATA at `at`, `size` bytes: the header's counts checked against the
    // bytes, the rectangles as a region.
    static QRegion RegionAt(const Bytes& r, size_t at, uint32_t size)
    {
        const Bytes rgn = r.Sub(at, size);
        const uint32_t header = rgn.U32(0), count = rgn.U32(8);
        // The count is checked against the declared size in 64 bits, so a huge count cannot wrap
        // around.
        if (header != kRegionHeaderSize || count > kMaxRegionRects ||
            uint64_t(kRegionHeaderSize) + uint64_t(count) * 16 > size)
            throw BadRecord{};
        QRegion region;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t o = kRegionHeaderSize + size_t(i) * 16;
            // Stored rectangles have exclusive right and bottom edges, hence the -1 for QRect's
            // inclusive corners.
            region += QRect(QPoint(rgn.I32(o), rgn.I32(o + 4)), QPoint(rgn.I32(o + 8) - 1, rgn.I32(o + 12) - 1));
        }
        return region;
    }
    // A region in logical units painted with a brush and no pen, or
    // framed with a pen of the brush's colour.
    void PaintRegion(const QRegion& region, const GdiBrush& brush, int frameWidth)
    {
        // The state is saved and restored around the drawing so that the region's brush and null
        // pen do not carry over to later records.
        const PlayState keep = s_;
        s_.brush = brush;
        s_.pen = {kPenNull, 0, 0};
        QPainter& p = Painter();
        QPainterPath path;
        path.addRegion(region);
        // Framing replaces the fill with an outline in the brush colour, with a width in logical
        // units.
        if (frameWidth > 0) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ToQColor(Resolve(brush.color)), frameWidth));
        }
        // simplified merges the region's rectangles into one outline before drawing.
        p.drawPath(path.simplified());
        s_ = keep;
    }
    const GdiBrush& BrushAt(uint32_t index)
    {
        const auto* brush = std::get_if<GdiBrush>(&ObjectAt(index));
        if (!brush)
            throw BadRecord{};
        return *brush;
    }

    GdiObject& ObjectAt(uint32_t index)
    {
        // Index 0, and any index past the header's handle count, is a bad record.
        if (index == 0 || index >= objects_.size())
            throw BadRecord{};
        return objects_[index];
    }

    void SelectStock(uint32_t stock)
    {
        // Stock 0 to 4 are solid brushes from white to black, 5 is the empty brush, 6 and 7 are
        // white and black pens, and 8 is the null pen. 10 to 17 reset the font, and any other
        // stock changes nothing.
        static const ColorRef kBrushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        if (stock <= 4)
            s_.brush = {0, kBrushes[stock], 0};
        else if (stock == 5)
            s_.brush = {1, 0, 0};
        else if (stock == 6 || stock == 7)
            s_.pen = {kPenSolid, 0, stock == 6 ? 0xFFFFFFu : 0u};
        else if (stock == 8)
            s_.pen = {kPenNull, 0, 0};
        else if (stock >= 10 && stock <= 17)
            s_.font = GdiFont{};
    }

    static QRectF Box(const Bytes& r, size_t at)
    {
        // Normalised, so a box given right to left draws the same.
        return QRectF(QPointF(r.I32(at), r.I32(at + 4)), QPointF(r.I32(at + 8), r.I32(at + 12))).normalized();
    }

    QPolygonF Points(const Bytes& r, size_t at, uint32_t count, bool wide)
    {
        // Points are 32-bit pairs in the wide records and 16-bit pairs otherwise. Their bytes must
        // fit, and that is checked before reserving.
        const size_t each = wide ? 8 : 4;
        const Bytes pts = r.Sub(at, size_t(count) * each);
        QPolygonF poly;
        poly.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            if (wide)
                poly.append(QPointF(pts.I32(i * 8), pts.I32(i * 8 + 4)));
            else
                poly.append(QPointF(pts.I16(i * 4), pts.I16(i * 4 + 2)));
        }
        return poly;
    }

    // Start and sweep, in degrees counter-clockwise as seen, of the arc of
    // the ellipse in `box` from the ray through a to the ray through b.
    static void ArcAngles(const QRectF& box, QPointF a, QPointF b, double& start, double& sweep)
    {
        const QPointF c = box.center();
        auto angle = [&](QPointF p) {
            // Each coordinate is scaled by the other axis's size, so a point gets its angle on the
            // unstretched circle. y is negated because it grows downward on screen.
            return std::atan2(-(p.y() - c.y()) * box.width(), (p.x() - c.x()) * box.height()) * 180 / M_PI;
        };
        start = angle(a);
        sweep = angle(b) - start;
        // Sweep is brought into (0, 360], so equal rays draw the whole ellipse; start 90 with end
        // 0, for example, gives a sweep of 270.
        while (sweep <= 0)
            sweep += 360;
    }

    void Text(const Bytes& r, bool wide)
    {
        const uint32_t chars = r.U32(44), offString = r.U32(48);
        // chars is at most the record size, so chars * 2 cannot overflow before Sub checks it.
        if (chars > r.size())
            throw BadRecord{};
        QString text;
        if (wide) {
            const Bytes s = r.Sub(offString, size_t(chars) * 2);
            for (uint32_t i = 0; i < chars; ++i)
                text.append(QChar(s.U16(2 * i)));
        } else {
            const QByteArray s = r.Copy(offString, chars);
            // Narrow text is GBK.
            text = GbkString(s.constData(), size_t(s.size())).ToQString();
        }
        if (text.isEmpty())
            return;
        const QTransform toDevice = LogicalToDevice() * toTarget_;
        // The reference point is mapped to target pixels. The text is then drawn in the painter's
        // entry transform, so the font size is worked out in pixels here.
        QPointF at = toDevice.map(QPointF(r.I32(36), r.I32(40)));
        // The vertical scale of the mapping; a y scale of -0.1, for example, turns a 120-unit font
        // into 12 pixels.
        const double scale = std::hypot(toDevice.m21(), toDevice.m22());
        FontSpec font;
        font.face = s_.font.face.isEmpty() ? QStringLiteral("宋体") : s_.font.face;
        // A character taller than twice the picture shows no more than part
        // of one glyph; the cap keeps hostile sizes from rasterising glyphs
        // of thousands of pixels.
        const double cap = 2.0 * std::max(target_.Width(), target_.Height());
        // A height of 0 uses 12 units, and a negative height counts by its magnitude. The result
        // stays between 1 and the cap.
        font.height = int(std::clamp(std::abs(s_.font.height ? s_.font.height : 12) * scale, 1.0, std::max(1.0, cap)));
        font.weight = s_.font.weight ? s_.font.weight : 400;
        font.italic = s_.font.italic;
        font.underline = s_.font.underline;
        font.strikeOut = s_.font.strikeOut;
        font.escapement = s_.font.escapement;
        dc_.painter().setWorldTransform(base_);
        dc_.SetFont(font);
        dc_.SetTextColor(Resolve(s_.textColor));
        dc_.SetBackground(s_.bkMode == kBkOpaque, Resolve(s_.bkColor));
        const Size extent = dc_.TextExtent(text);
        // Horizontal value 6 centres the text and 2 right-aligns it; vertical value 24 aligns to
        // the ascent and 8 to the bottom. Any other value leaves the point at the left or top.
        const uint32_t horizontal = s_.textAlign & 6, vertical = s_.textAlign & 24;
        if (horizontal == 6)
            at.rx() -= extent.cx / 2.0;
        else if (horizontal == 2)
            at.rx() -= extent.cx;
        if (vertical == 24)
            at.ry() -= dc_.FontAscent();
        else if (vertical == 8)
            at.ry() -= extent.cy;
        dc_.TextOut({int(std::lround(at.x())), int(std::lround(at.y()))}, text);
    }

    void Picture(const Bytes& r)
    {
        if (r.U32(64) != 0)   // palette indices instead of colours
            return;
        const uint32_t offInfo = r.U32(48), infoSize = r.U32(52), offBits = r.U32(56), bitsSize = r.U32(60);
        const QByteArray info = r.Copy(offInfo, infoSize), bits = r.Copy(offBits, bitsSize);
        // An image that does not decode is skipped, and playback goes on.
        const QImage img = DecodeBmp(BmpFromDib(info + bits, uint64_t(info.size())));
        if (img.isNull())
            return;
        // The destination origin is at bytes 24 and 28, and its size at 72 and 76.
        const QRectF dest = QRectF(r.I32(8 + 16), r.I32(12 + 16), r.I32(72), r.I32(76)).normalized();
        QRectF src(r.I32(32), r.I32(36), r.I32(40), r.I32(44));
        src = src.normalized();
        // Rows of a bottom-up picture count from its last row.
        src.moveTop(img.height() - src.bottom());
        QPainter& p = Painter();
        p.drawImage(dest, img, src);
    }

    void Play(uint32_t type, const Bytes& r)
    {
        switch (type) {
        case kEmrHeader: break;
        case kEmrSetMapMode: s_.mapMode = int(r.U32(8)); break;
        case kEmrSetWindowOrgEx: s_.winOrg = QPointF(r.I32(8), r.I32(12)); break;
        case kEmrSetViewportOrgEx: s_.vpOrg = QPointF(r.I32(8), r.I32(12)); break;
        case kEmrSetWindowExtEx:
            // A zero extent is ignored, so LogicalToDevice never divides by zero.
            if (r.I32(8) != 0 && r.I32(12) != 0)
                s_.winExt = QPointF(r.I32(8), r.I32(12));
            break;
        case kEmrSetViewportExtEx:
            if (r.I32(8) != 0 && r.I32(12) != 0)
                s_.vpExt = QPointF(r.I32(8), r.I32(12));
            break;
        case kEmrSetBkMode: s_.bkMode = int(r.U32(8)); break;
        case kEmrSetPolyFillMode: s_.fillMode = int(r.U32(8)); break;
        case kEmrSetTextAlign: s_.textAlign = r.U32(8); break;
        case kEmrSetTextColor: s_.textColor = r.U32(8); break;
        case kEmrSetBkColor: s_.bkColor = r.U32(8); break;
        case kEmrMoveToEx: s_.position = QPointF(r.I32(8), r.I32(12)); break;
        case kEmrLineTo: {
            const QPointF to(r.I32(8), r.I32(12));
            // The line runs from the current position, which then moves to the end point.
            Painter().drawLine(s_.position, to);
            s_.position = to;
            break;
        }
        case kEmrSaveDc:
            // Saves past 1024 are dropped, which bounds the saved states.
            if (saved_.size() < 1024)
                saved_.push_back(s_);
            break;
        case kEmrRestoreDc: {
            const int32_t n = r.I32(8);
            // Only relative restores (negative n) within the saved depth count. For example, n =
            // -2 with 3 saved states restores the second saved state and leaves one.
            if (n < 0 && size_t(-int64_t(n)) <= saved_.size()) {
                saved_.resize(saved_.size() - size_t(-int64_t(n)) + 1);
                s_ = saved_.back();
                saved_.pop_back();
                // The restored state may carry a different clip, so the painter's clip is rebuilt.
                ApplyClip();
            }
            break;
        }
        case kEmrSelectObject: {
            const uint32_t index = r.U32(8);
            // The high bit marks a stock object, which is handled without the object table.
            if (index & 0x80000000u) {
                SelectStock(index & 0x7FFFFFFFu);
                break;
            }
            const GdiObject& obj = ObjectAt(index);
            // Selecting a palette or an empty slot leaves the state unchanged here.
            if (const auto* pen = std::get_if<GdiPen>(&obj))
                s_.pen = *pen;
            else if (const auto* brush = std::get_if<GdiBrush>(&obj))
                s_.brush = *brush;
            else if (const auto* font = std::get_if<GdiFont>(&obj))
                s_.font = *font;
            break;
        }
        // The slot is emptied, but a state that already holds a copy of the object keeps drawing
        // with it.
        case kEmrDeleteObject: ObjectAt(r.U32(8)) = std::monostate{}; break;
        case kEmrCreatePen:
            // Only the low 4 bits of the style are kept.
            ObjectAt(r.U32(8)) = GdiPen{int(r.U32(12) & 0xF), r.I32(16), r.U32(24)};
            break;
        case kEmrExtCreatePen:
            // The extended pen's style, width and colour are read from bytes 28, 32 and 40.
            ObjectAt(r.U32(8)) = GdiPen{int(r.U32(28) & 0xF), r.I32(32), r.U32(40)};
            break;
        case kEmrCreateBrushIndirect: {
            const uint32_t style = r.U32(12);
            ObjectAt(r.U32(8)) = GdiBrush{style <= 2 ? int(style) : 0, r.U32(16), int(r.U32(20))};
            break;
        }
        case kEmrCreatePalette: {
            // The count is a 16-bit value at byte 14, and the entries start at byte 16; each read
            // is bounds-checked.
            const uint32_t count = r.U16(14);
            if (count > kMaxPaletteEntries)
                throw BadRecord{};
            GdiPalette palette;
            for (uint32_t i = 0; i < count; ++i)
                palette.entries.push_back(r.U32(16 + size_t(i) * 4));
            ObjectAt(r.U32(8)) = std::move(palette);
            break;
        }
        case kEmrSelectPalette: {
            const uint32_t index = r.U32(8);
            if (index == 0x8000000Fu) {   // the default palette
                s_.palette = 0;
            } else {
                // Selecting anything but a palette is a bad record.
                if (!std::holds_alternative<GdiPalette>(ObjectAt(index)))
                    throw BadRecord{};
                s_.palette = index;
            }
            break;
        }
        case kEmrSetPaletteEntries: {
            auto* palette = std::get_if<GdiPalette>(&ObjectAt(r.U32(8)));
            const uint32_t start = r.U32(12), count = r.U32(16);
            // start and count must lie inside the palette, and the subtraction form avoids
            // wrap-around.
            if (!palette || start > palette->entries.size() || count > palette->entries.size() - start)
                throw BadRecord{};
            for (uint32_t i = 0; i < count; ++i)
                palette->entries[start + i] = r.U32(20 + size_t(i) * 4);
            break;
        }
        case kEmrRealizePalette: break;
        case kEmrIntersectClipRect:
            // The rectangle is in logical units and is mapped with the current mapping. The first
            // clip starts from the whole picture.
            s_.clip = (s_.clip ? *s_.clip : Whole()).intersected(DeviceBox(r, 8));
            ApplyClip();
            break;
        case kEmrExcludeClipRect:
            s_.clip = (s_.clip ? *s_.clip : Whole()).subtracted(DeviceBox(r, 8));
            ApplyClip();
            break;
        case kEmrOffsetClipRgn:
            if (s_.clip) {
                const QTransform m = LogicalToDevice();
                // The offset is scaled by the mapping's x and y scales and rounded to whole units.
                s_.clip->translate(int(std::lround(r.I32(8) * m.m11())), int(std::lround(r.I32(12) * m.m22())));
                ApplyClip();
            }
            break;
        case kEmrExtSelectClipRgn: {
            const uint32_t size = r.U32(8), mode = r.U32(12);
            // Mode 5 with no data clears the clip, which is what the converter writes when a clip
            // is selected without a region.
            if (mode == 5 && size == 0) {
                s_.clip.reset();
            } else {
                // The region data is already in reference-device units, so it is combined without
                // mapping.
                const QRegion region = RegionAt(r, 16, size);
                const QRegion now = s_.clip ? *s_.clip : Whole();
                // Modes 1 to 5 combine the region with the current clip, or with the whole picture
                // when there is none; any other mode is a bad record.
                switch (mode) {
                case 1: s_.clip = now.intersected(region); break;
                case 2: s_.clip = now.united(region); break;
                case 3: s_.clip = now.xored(region); break;
                case 4: s_.clip = now.subtracted(region); break;
                case 5: s_.clip = region; break;
                default: throw BadRecord{};
                }
            }
            ApplyClip();
            break;
        }
        // The region data starts at byte 32, after the bounds, size and brush, and the brush index
        // must name a brush object.
        case kEmrFillRgn: PaintRegion(RegionAt(r, 32, r.U32(24)), BrushAt(r.U32(28)), 0); break;
        case kEmrFrameRgn:
            // The frame width comes from the first stroke value, kept between 1 and 10000.
            PaintRegion(RegionAt(r, 40, r.U32(24)), BrushAt(r.U32(28)), std::max(1, std::min(r.I32(32), 10000)));
            break;
        // Painted with the current brush.
        case kEmrPaintRgn: PaintRegion(RegionAt(r, 28, r.U32(24)), s_.brush, 0); break;
        case kEmrExtCreateFontIndirectW: {
            GdiFont font;
            // The height is at byte 12, escapement at 20 and weight at 28, then come the italic,
            // underline and strike-out bytes. The face is at most 32 UTF-16 units and ends at a
            // zero.
            font.height = r.I32(12);
            font.escapement = r.I32(20);
            font.weight = r.I32(28);
            font.italic = r.U8(32) != 0;
            font.underline = r.U8(33) != 0;
            font.strikeOut = r.U8(34) != 0;
            for (size_t i = 0; i < 32 && r.U16(40 + 2 * i) != 0; ++i)
                font.face.append(QChar(r.U16(40 + 2 * i)));
            ObjectAt(r.U32(8)) = font;
            break;
        }
        case kEmrRectangle: Painter().drawRect(Box(r, 8)); break;
        case kEmrEllipse: Painter().drawEllipse(Box(r, 8)); break;
        case kEmrRoundRect: {
            const QRectF box = Box(r, 8);
            // The corner width and height are full sizes, halved into Qt's radii.
            Painter().drawRoundedRect(box, std::abs(r.I32(24)) / 2.0, std::abs(r.I32(28)) / 2.0);
            break;
        }
        case kEmrArc:
        case kEmrChord:
        case kEmrPie: {
            const QRectF box = Box(r, 8);
            double start = 0, sweep = 0;
            // The start point is at byte 24 and the end point at byte 32; Qt takes angles in
            // sixteenths of a degree.
            ArcAngles(box, QPointF(r.I32(24), r.I32(28)), QPointF(r.I32(32), r.I32(36)), start, sweep);
            QPainter& p = Painter();
            const int a = int(std::lround(start * 16)), s = int(std::lround(sweep * 16));
            if (type == kEmrArc)
                p.drawArc(box, a, s);
            else if (type == kEmrChord)
                p.drawChord(box, a, s);
            else
                p.drawPie(box, a, s);
            break;
        }
        case kEmrPolygon:
        case kEmrPolygon16:
        case kEmrPolyline:
        case kEmrPolyline16: {
            // The 32-bit point forms are the wide ones. The count is at byte 24, and the points
            // start at 28, after the bounds.
            const bool wide = type == kEmrPolygon || type == kEmrPolyline;
            const QPolygonF poly = Points(r, 28, r.U32(24), wide);
            QPainter& p = Painter();
            if (type == kEmrPolyline || type == kEmrPolyline16)
                p.drawPolyline(poly);
            else
                p.drawPolygon(poly, s_.fillMode == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
            break;
        }
        case kEmrPolyPolygon16: {
            const uint32_t polys = r.U32(24), total = r.U32(28);
            // The per-polygon 32-bit counts come first, then all the points. Each count must fit
            // in the points left, so the counts never add up to more than total.
            const Bytes counts = r.Sub(32, size_t(polys) * 4);
            const QPolygonF all = Points(r, 32 + size_t(polys) * 4, total, false);
            QPainterPath path;
            path.setFillRule(s_.fillMode == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
            qsizetype next = 0;
            for (uint32_t i = 0; i < polys; ++i) {
                const uint32_t n = counts.U32(size_t(i) * 4);
                if (n > uint32_t(all.size() - next))
                    throw BadRecord{};
                path.addPolygon(all.mid(next, qsizetype(n)));
                // Each sub-polygon is closed, so the path fills and outlines them as separate
                // shapes.
                path.closeSubpath();
                next += qsizetype(n);
            }
            Painter().drawPath(path);
            break;
        }
        case kEmrExtTextOutA: Text(r, false); break;
        case kEmrExtTextOutW: Text(r, true); break;
        case kEmrStretchDiBits: Picture(r); break;
        default: break;   // records these pictures can do without
        }
    }

    Bytes emf_;
    DrawContext& dc_;
    Rect target_;
    QTransform base_;
    QTransform toTarget_;
    QRectF picture_;
    // 96 pixels per inch until a header gives its own reference device.
    double pxPerMmX_ = 96 / 25.4;
    double pxPerMmY_ = 96 / 25.4;
    std::vector<GdiObject> objects_;
    bool startClipped_ = false;
    // The entry clip, in the painter's entry coordinates.
    QPainterPath startClip_;
    PlayState s_;
    // The saved states, capped at 1024 by the save record.
    std::vector<PlayState> saved_;
};

} // namespace

QByteArray ConvertWmfToEmf(const QByteArray& wmf, const MetafileBox& box)
{
    const Bytes data = BytesOf(wmf);
    // Bytes too short for the header, or of a type other than 1 or 2, give no picture.
    if (data.size() < kWmfHeaderSize)
        return {};
    const uint16_t type = data.U16(0);
    if (type != 1 && type != 2)
        return {};
    return WmfConverter(data, box).Run();
}

bool IsEnhancedMetafile(const QByteArray& emf)
{
    const Bytes data = BytesOf(emf);
    // The header record must come first, with the signature at byte 40.
    if (data.size() < kEmfHeaderMinSize || data.U32(0) != kEmrHeader || data.U32(40) != kEmfSignature)
        return false;
    for (size_t at = 0; at < data.size();) {
        uint32_t type = 0, size = 0;
        if (!EmfRecordFits(data, at, type, size))
            return false;
        // A second header record makes the data invalid.
        if (type == kEmrHeader && at != 0)
            return false;
        at += size;
        // Valid only once an end record is reached; running out of bytes before one fails.
        if (type == kEmrEof)
            return true;
    }
    return false;
}

bool PlayEnhancedMetafile(const QByteArray& emf, DrawContext& dc, const Rect& deviceRect)
{
    // Normalised, so a target with swapped corners still has a positive size in ReadHeader.
    return EmfPlayer(BytesOf(emf), dc, deviceRect.Normalized()).Run();
}

} // namespace lanmo
