#include "platform/muldiv.h"

#include <limits>

namespace lanmo {

namespace {

// 128 bits hold the product of any three ints exactly.
using Wide = __int128;

// n / d rounded half away from zero, -1 for d == 0 or a result outside int.
int RoundedDivide(Wide n, Wide d)
{
    if (d == 0)
        return -1;
    const bool negative = (n < 0) != (d < 0);
    const Wide an = n < 0 ? -n : n;
    const Wide ad = d < 0 ? -d : d;
    Wide q = (an + ad / 2) / ad;
    if (negative)
        q = -q;
    if (q < std::numeric_limits<int>::min() || q > std::numeric_limits<int>::max())
        return -1;
    return int(q);
}

} // namespace

int MulDiv(int a, int b, int c)
{
    return RoundedDivide(Wide(a) * b, c);
}

// The zoom product is taken wide: in 32 bits a long length at a high zoom
// would wrap before the division brings it back into range.
int DocToDevice(int v, int zoomPercent, int dpi)
{
    return RoundedDivide(Wide(zoomPercent) * v * dpi, 25400);
}

int DeviceToDoc(int p, int zoomPercent, int dpi)
{
    return RoundedDivide(Wide(p) * 25400, Wide(dpi) * zoomPercent);
}

} // namespace lanmo
