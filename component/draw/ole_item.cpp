// libgsf (GLib) comes before any Qt header: Qt's keyword macros would
// otherwise rewrite GLib's declarations.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include "component/draw/ole_item.h"

#include "component/draw/dibmap.h"
#include "component/model/archive.h"
#include "platform/draw/draw_context.h"

namespace lanmo {

// The class number 2000 is the stored schema that COleObj::Serialize compares against 2001 when
// reading the item's owner.
LANMO_IMPLEMENT_CLASS(COleItem, CSerializable, 2000)

namespace {

// Clipboard format numbers that PresentationMetafile compares against the format word of the
// stream. Any other format gives no picture.
constexpr uint32_t kClipMetafilePict = 3;
constexpr uint32_t kClipDib = 8;
constexpr uint32_t kClipEnhMetafile = 14;
// Streams larger than this are not read for their picture.
constexpr gsf_off_t kMaxStream = gsf_off_t(1) << 28;

// Reads four bytes at `at` as a little-endian value, so 01 02 00 00 gives 513. It checks no
// bounds; each call in PresentationMetafile comes after `has` has confirmed that the four bytes
// exist.
uint32_t U32At(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// GObject references released at the end of the scope.
template <class T>
struct GRef {
    T* p = nullptr;
    ~GRef()
    {
        if (p)
            g_object_unref(p);
    }
};

} // namespace

std::optional<QByteArray> ReadCompoundStream(const QByteArray& storage, const char* name)
{
    // gsf_init runs exactly once, on the first call, through the initialisation of a
    // function-local static.
    static const bool started = [] {
        gsf_init();
        return true;
    }();
    (void)started;
    if (storage.isEmpty())
        return std::nullopt;
    // With FALSE the memory input does not take ownership of the bytes; `storage` outlives the
    // input because both end with this call.
    GRef<GsfInput> input{gsf_input_memory_new(reinterpret_cast<const guint8*>(storage.constData()),
                                              gsf_off_t(storage.size()), FALSE)};
    if (!input.p)
        return std::nullopt;
    GError* error = nullptr;
    GRef<GsfInfile> file{gsf_infile_msole_new(input.p, &error)};
    // The error's text is not used; only whether a file object came back decides the result.
    if (error)
        g_error_free(error);
    if (!file.p)
        return std::nullopt;
    GRef<GsfInput> stream{gsf_infile_child_by_name(file.p, name)};
    if (!stream.p)
        return std::nullopt;
    const gsf_off_t size = gsf_input_size(stream.p);
    // A negative size, or one above kMaxStream (2^28 bytes), gives nothing, so a stream's stated
    // size is bounded before it sizes the allocation.
    if (size < 0 || size > kMaxStream)
        return std::nullopt;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && !gsf_input_read(stream.p, size_t(size), reinterpret_cast<guint8*>(bytes.data())))
        return std::nullopt;
    return bytes;
}

std::optional<CMetaFile> PresentationMetafile(const QByteArray& stream, QImage* bitmap)
{
    const auto n = uint64_t(stream.size());
    uint64_t at = 0;
    // Whether `bytes` more bytes remain after `at`. It is written as at <= n - bytes so that a
    // large 32-bit length cannot overflow the sum.
    auto has = [&](uint64_t bytes) { return bytes <= n && at <= n - bytes; };
    // The clipboard format: a number after a marker, or a format name.
    if (!has(4))
        return std::nullopt;
    const uint32_t marker = U32At(stream, qsizetype(at));
    at += 4;
    if (marker != 0xFFFFFFFF && marker != 0xFFFFFFFE)
        return std::nullopt;   // named and absent formats carry no picture shown here
    if (!has(4))
        return std::nullopt;
    const uint32_t format = U32At(stream, qsizetype(at));
    at += 4;
    // The target device, then aspect, index, advise flags, a reserved word,
    // width and height, and the data's size.
    if (!has(4))
        return std::nullopt;
    // The device block's size includes its own size word, so 4 means there is no device data; `at`
    // still points at that word when the size is added.
    const uint32_t deviceSize = U32At(stream, qsizetype(at));
    if (deviceSize < 4 || !has(deviceSize))
        return std::nullopt;
    at += deviceSize;
    if (!has(28))
        return std::nullopt;
    // The data size is the last of the seven words that follow, at offset 24. Example: marker,
    // format, a device size of 4 and the 28 bytes put the data at offset 40.
    const uint32_t dataSize = U32At(stream, qsizetype(at + 24));
    at += 28;
    if (!has(dataSize))
        return std::nullopt;
    const QByteArray data = stream.mid(qsizetype(at), qsizetype(dataSize));
    if (format == kClipMetafilePict)
        return CMetaFile::FromWmfData(data);
    if (format == kClipEnhMetafile)
        return CMetaFile::FromEmfData(data);
    // A bitmap is stored only through *bitmap, so the return value is empty for a DIB even when it
    // decodes.
    if (format == kClipDib && bitmap) {
        if (const std::optional<uint64_t> infoSize = DibInfoSize(data))
            *bitmap = DecodeBmp(BmpFromDib(data, *infoSize));
    }
    return std::nullopt;
}

void COleItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt32(uint32_t(storage_.size()));
        ar.WriteBytes(storage_.constData(), size_t(storage_.size()));
    } else {
        const uint32_t n = ar.ReadUInt32();
        ar.RequireBytes(n);
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        ar.ReadBytes(bytes.data(), n);
        // Going through SetStorage drops any presentation cached from the earlier bytes.
        SetStorage(std::move(bytes));
    }
}

void COleItem::SetStorage(QByteArray storage)
{
    storage_ = std::move(storage);
    read_ = false;
    presentation_ = {};
}

const COleItem::Presentation& COleItem::Cached() const
{
    // read_ is set before parsing, so a storage without a presentation is parsed once rather than
    // on every draw; SetStorage clears it.
    if (!read_) {
        read_ = true;
        if (const auto stream = ReadCompoundStream(storage_, kPresentationStream))
            presentation_.metafile = PresentationMetafile(*stream, &presentation_.bitmap);
    }
    return presentation_;
}

bool COleItem::HasPresentation() const
{
    const Presentation& p = Cached();
    return p.metafile.has_value() || !p.bitmap.isNull();
}

bool COleItem::DrawPresentation(DrawContext& dc, const Rect& deviceRect) const
{
    const Presentation& p = Cached();
    // A metafile takes precedence; the bitmap is drawn only when no metafile was read, stretched
    // from its whole area to deviceRect.
    if (p.metafile)
        return p.metafile->Play(dc, deviceRect);
    if (p.bitmap.isNull())
        return false;
    dc.DrawImage(deviceRect, p.bitmap, {0, 0, p.bitmap.width(), p.bitmap.height()});
    return true;
}

} // namespace lanmo
