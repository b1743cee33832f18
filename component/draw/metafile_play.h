#pragma once
// Metafile pictures: Windows metafiles converted to enhanced metafiles when
// they are loaded, and enhanced metafiles played into a rectangle of the
// drawing context.
//
// Metafiles come from files and documents that anyone may have written.
// Every record is framed by libuemf's record checks and by our own: a size
// that runs past the data, a count that does not fit its record or an object
// index outside the table stops the conversion (no picture) or the playback
// (what was drawn so far stays), never the program.

#include "platform/geometry.h"

#include <QByteArray>

#include <cstdint>

namespace lanmo {

class DrawContext;

// The picture's box in the metafile's own units and how many of them make
// an inch (from the placeable header; 0 when the file had none).
struct MetafileBox {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    uint16_t unitsPerInch = 0;
};

// The Windows metafile `wmf` (starting with its 18-byte header, exactly the
// header's size in words times two bytes) as an enhanced metafile. Without
// a usable box the picture's window records give it. Empty when the header's
// type is not 1 or 2 or any record is malformed.
QByteArray ConvertWmfToEmf(const QByteArray& wmf, const MetafileBox& box);

// Whether the bytes are an enhanced metafile: a header record of its own size
// with the signature, and record sizes that add up to the data.
bool IsEnhancedMetafile(const QByteArray& emf);

// Plays the enhanced metafile so that its frame fills `deviceRect` (device
// pixels relative to the context's origin; drawing is clipped to it). The
// context's state is kept. False when playback stopped at a bad record.
bool PlayEnhancedMetafile(const QByteArray& emf, DrawContext& dc, const Rect& deviceRect);

} // namespace lanmo
