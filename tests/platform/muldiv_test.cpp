/*
 * Checks MulDiv, which computes a*b/c rounded half away from zero with a wide intermediate and
 * returns -1 on a zero divisor or an out-of-range result. It also checks DocToDevice and
 * DeviceToDoc, which convert between document units and pixels for a zoom percent and dpi.
 */
#include "platform/muldiv.h"

#include <gtest/gtest.h>

#include <climits>

namespace lanmo {
namespace {

// Examples: 10*3/4 = 7.5 gives 8, 5/3 ≈ 1.67 gives 2, and 4/3 ≈ 1.33 gives 1. Signs follow
// ordinary sign rules. INT_MIN*-1 does not fit an int and gives -1, so a failure cannot be told
// apart from a true result of -1.
TEST(MulDiv, RoundsHalfAwayFromZeroAndReportsFailureAsMinusOne)
{
    struct Case { int a, b, c, expected; };
    const Case cases[] = {
        {10, 3, 4, 8},          // 7.5
        {-10, 3, 4, -8},
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, -4, -8},
        {-10, -3, 4, 8},
        {7, 1, 2, 4},
        {5, 1, 3, 2},
        {4, 1, 3, 1},
        {-4, 1, 3, -1},
        {0, 123, 7, 0},
        {1, 1, 0, -1},                          // zero divisor
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // product needs 64 bits
        {INT_MAX, 2, 1, -1},                    // result too large
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

// 254 units equal 96 pixels at 96 dpi and 100%, so 254 units are one inch. A4 width: 2100*96/254 =
// 793.70 rounds to 794, and 794*254/96 = 2100.79 rounds to 2101, so a round trip can drift. At 10%
// zoom, 10 px reads back as 265. A zero zoom, a zero dpi or an overflow gives -1.
TEST(MulDiv, DocumentUnitsAndPixels)
{
    struct Case { int doc, zoom, dpi, pixels, back; };
    const Case cases[] = {
        {2100, 100, 96, 794, 2101},     // A4 width: 793.70 px, 2100.79 units
        {2970, 100, 96, 1123, 2971},
        {254, 100, 96, 96, 254},
        {254, 200, 96, 192, 254},
        {254, 10, 96, 10, 265},
        {-254, 100, 96, -96, -254},
        {2100, 100, 600, 4961, 2100},
        {10'000'000, 400, 600, 94'488'189, 10'000'000},   // zoom * v exceeds 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DocToDevice(c.doc, c.zoom, c.dpi), c.pixels) << c.doc << " at " << c.zoom << "%";
        EXPECT_EQ(DeviceToDoc(c.pixels, c.zoom, c.dpi), c.back) << c.pixels << " at " << c.zoom << "%";
    }
    EXPECT_EQ(DeviceToDoc(100, 0, 96), -1);
    EXPECT_EQ(DeviceToDoc(100, 100, 0), -1);
    EXPECT_EQ(DocToDevice(INT_MAX, 400, INT_MAX), -1);
}

} // namespace
} // namespace lanmo
