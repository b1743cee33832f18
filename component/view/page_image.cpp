/*
 * Turns a work-form page into a QImage and writes it to a file. RenderPageImage checks the page
 * and the scale, then sizes the image and draws the page with its background through DrawPage on
 * an off-screen view. ExportPageImage checks the path, the page number and the extension, renders
 * the page, and encodes it into memory. Only then does it replace the file in one step.
 */
#include "component/view/page_image.h"

#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/file_extension.h"
#include "component/view/page_painter.h"
#include "platform/atomic_file.h"
#include "platform/draw/draw_context.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <climits>

namespace lanmo {
namespace {

int64_t DevicePixels(int64_t units, int zoom, int dpi)
{
    // With page units of 0.1 mm, 25400 is 254 units per inch times 100 percent. For a 2100-unit
    // width at zoom 100 and 96 dpi, 2100*100*96/25400 truncates to 793.
    return units * zoom * dpi / 25400;
}

void SetError(QString* error, const QString& text)
{
    // A null `error` is allowed, so callers that only want the result can pass nothing.
    if (error)
        *error = text;
}

} // namespace

QImage RenderPageImage(const CWorkForm& workForm, int pageIndex, int scalePercent, bool mirror, int dpi)
{
    CTablePage* page = workForm.GetPage(pageIndex);
    if (!page || dpi <= 0)
        return {};
    // A scale of 5 is drawn at 10 and 1000 at 400; the size checks below use the clamped value.
    const int zoom = std::clamp(scalePercent, 10, 400);
    const Size size = workForm.GetPageSize();
    const int64_t w = DevicePixels(size.cx, zoom, dpi), h = DevicePixels(size.cy, zoom, dpi);
    // The sizes must also stay within the unit conversion's 32-bit product.
    const bool fits = int64_t(size.cx) * zoom <= INT32_MAX && int64_t(size.cy) * zoom <= INT32_MAX;
    // A zero dimension counts as 1 in the product, so only the other side is measured against
    // kMaxPageImagePixels.
    if (!fits || w < 0 || h < 0 || std::max<int64_t>(w, 1) * std::max<int64_t>(h, 1) > kMaxPageImagePixels)
        return {};
    QImage image = MakePageImage(size, zoom, dpi);
    if (image.isNull())
        return {};
    {
        // The braces end the view and the drawing context before the image is mirrored or
        // returned.
        OffscreenPageView view(zoom, dpi);
        DrawContext dc(image, DeviceKind::Image, dpi, zoom);
        PagePaintOptions options;
        options.background = true;
        DrawPage(view, workForm, *page, dc, options);
    }
    if (mirror)
        image = image.mirrored(true, false);
    return image;
}

QByteArray PageImageFormat(const QString& path)
{
    const QString ext = FileExtension(path);
    if (ext == QLatin1String("png"))
        return "png";
    if (ext == QLatin1String("bmp"))
        return "bmp";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "jpg";
    return {};
}

bool ExportPageImage(const CWorkForm& workForm, const QString& path, int page, int scalePercent, bool mirror,
                     QString* error)
{
    if (path.isEmpty()) {
        SetError(error, QStringLiteral("没有给出图像文件名。"));
        return false;
    }
    if (page < 1 || page > workForm.GetPageCount()) {
        SetError(error, QStringLiteral("当前无次页，不可输出"));
        return false;
    }
    const QByteArray format = PageImageFormat(path);
    if (format.isEmpty()) {
        SetError(error, QStringLiteral("%1: 只能输出 .png、.bmp、.jpg 或 .jpeg 图像。").arg(path));
        return false;
    }
    // Pages are counted from 1 here and from 0 in RenderPageImage.
    const QImage image = RenderPageImage(workForm, page - 1, scalePercent, mirror);
    if (image.isNull()) {
        SetError(error, QStringLiteral("页面图像太大，无法生成。"));
        return false;
    }
    // The picture is made in memory and written whole: a failed export
    // leaves no file (and an existing one unchanged), and a full disk is
    // reported once, by the writer, not by the image library too.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (format == "jpg")
        writer.setQuality(95);
    if (!writer.write(image)) {
        SetError(error, QStringLiteral("%1: %2").arg(path, writer.errorString()));
        return false;
    }
    QString why;
    if (!WriteFileAtomically(path, encoded.data(), &why)) {
        SetError(error, QStringLiteral("%1: %2").arg(path, why));
        return false;
    }
    return true;
}

} // namespace lanmo
