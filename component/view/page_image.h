#pragma once
// A page of a work form as a picture: rendered off screen at a scale of the
// page's size at 96 dots per inch, with its background and watermark,
// optionally mirrored left to right, and written to an image file.

#include <QImage>
#include <QString>

#include <cstdint>

namespace lanmo {

class CWorkForm;

// Resolution of page images: A4 at 100 % is 794 x 1123 pixels.
constexpr int kPageImageDpi = 96;
// Larger page images are refused rather than allocated (a hostile page size).
constexpr int64_t kMaxPageImagePixels = int64_t(1) << 26;

// The page at `pageIndex` (from 0) at `scalePercent` (clamped to 10..400),
// mirrored when asked. A null image when the page does not exist or the
// picture would be too large.
QImage RenderPageImage(const CWorkForm& workForm, int pageIndex, int scalePercent, bool mirror,
                       int dpi = kPageImageDpi);

// The image file format for a path, by its extension (png, bmp, jpg, jpeg;
// any case); empty for anything else.
QByteArray PageImageFormat(const QString& path);

// Renders page `page` (from 1) and writes it to `path` in the format its
// extension names; the file is replaced as a whole or not at all. False,
// with `error` set, whenever no file was written: empty path, no such page,
// an unknown extension, a picture too large, or a failed write.
bool ExportPageImage(const CWorkForm& workForm, const QString& path, int page, int scalePercent, bool mirror,
                     QString* error = nullptr);

} // namespace lanmo
