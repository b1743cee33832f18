/*
 * Turns size codes into heights and names, and converts sizes from an older stored form. A named
 * code indexes the name table by its negation. A positive code is points, at 2540/72 hundredths of
 * a millimetre each. A stored value above 184 is looked up among the old heights.
 */
#include "component/text/font_size.h"

#include "platform/muldiv.h"

namespace lanmo {

namespace {

struct NamedSize {
    std::string_view name;
    int height;
};

constexpr std::array<NamedSize, kNamedSizeCount> kNamedSizes = {{
    {"初号", 1267}, {"小初号", 1110}, {"一号", 966}, {"小一号", 842}, {"二号", 740},
    {"小二号", 637}, {"三号", 555}, {"四号", 493}, {"小四号", 425}, {"五号", 370},
    {"小五号", 315}, {"六号", 281}, {"小六号", 247}, {"七号", 221}, {"小七号", 185},
}};

constexpr std::array<std::string_view, 26> kPointSizes = {
    "5", "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "21", "24",
    "27", "31", "36", "48", "72", "96", "128", "168", "272", "405", "524", "624", "748"};

struct OldHeight {
    int height;
    int points;
};

constexpr std::array<OldHeight, 26> kOldHeights = {{
    {185, 5},    {221, 6},     {247, 7},     {281, 8},     {315, 9},     {370, 10},
    {388, 11},   {425, 12},    {493, 14},    {555, 16},    {637, 18},    {740, 21},
    {842, 24},   {966, 27},    {1110, 31},   {1267, 36},   {1693, 48},   {2540, 72},
    {3386, 96},  {4515, 128},  {5926, 168},  {9600, 272},  {14300, 405}, {18500, 524},
    {22000, 624}, {26400, 748},
}};

} // namespace

int NormalizeSizeCode(int code)
{
    // Codes from -14 up pass through; any lower code becomes -9.
    return code < -14 ? kDefaultSizeCode : code;
}

int SizeCodeHeight(int code)
{
    code = NormalizeSizeCode(code);
    // Points to 0.01 mm via MulDiv: 12 points gives 12 * 2540 / 72 = 423.33, stored as 423.
    if (code > 0)
        return MulDiv(code, 2540, 72);
    // Code -9 indexes entry 9, "五号", height 370.
    return kNamedSizes[static_cast<std::size_t>(-code)].height;
}

std::string_view ChineseSizeName(int index)
{
    if (index < 0 || index >= kNamedSizeCount)
        return {};
    return kNamedSizes[static_cast<std::size_t>(index)].name;
}

const std::array<std::string_view, 26>& PointSizeList()
{
    return kPointSizes;
}

int SizeCodeFromStored(int stored)
{
    // Values up to 184 are taken as current codes, unchanged.
    if (stored <= 184)
        return stored;
    for (const OldHeight& h : kOldHeights)
        if (h.height == stored)
            return h.points == 0 ? kDefaultSizeCode : h.points;
    return stored;
}

} // namespace lanmo
