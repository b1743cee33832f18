#pragma once
// Font size codes of runs: a positive code is a size in points, 0 and -1 to
// -14 name the Chinese type sizes 初号 .. 小七号. Heights are in 0.01 mm.

#include <array>
#include <cstdint>
#include <string_view>

namespace lanmo {

inline constexpr int kDefaultSizeCode = -9;   // 五号
inline constexpr int kNamedSizeCount = 15;

// The code as the layout uses it: codes below -14 count as -9.
int NormalizeSizeCode(int code);
// Character height in 0.01 mm of a size code.
int SizeCodeHeight(int code);
// "初号" .. "小七号" (UTF-8) for 0..14, empty otherwise.
std::string_view ChineseSizeName(int index);
// The point sizes offered after the named sizes, as their texts.
const std::array<std::string_view, 26>& PointSizeList();
// Files of an older form stored heights in 0.01 mm in the size code; codes
// above 184 are such heights. Known heights become points; unknown ones stay
// as they are; a conversion that would give 0 gives -9.
int SizeCodeFromStored(int stored);

} // namespace lanmo
