#pragma once
// Integer scaling and the document-unit <-> device-pixel conversions.
//
// Document lengths are integers in tenths of a millimetre; a view shows them
// at a zoom in percent on a device with a given number of pixels per inch.

#include <cstdint>

namespace lanmo {

// a * b / c with a 64-bit intermediate, rounded half away from zero.
// A zero divisor, or a result that does not fit in 32 bits, gives -1.
int MulDiv(int a, int b, int c);

// Document units (0.1 mm) to device pixels: MulDiv(zoom * v, dpi, 25400),
// with zoom * v (and dpi * zoom below) formed wide enough that they never
// wrap; -1 as for MulDiv when the result does not fit.
int DocToDevice(int v, int zoomPercent, int dpi);
// Device pixels to document units: MulDiv(p, 25400, dpi * zoom).
int DeviceToDoc(int p, int zoomPercent, int dpi);

} // namespace lanmo
