/*
 * Maps component font-size codes to points through a fifteen-entry table of named sizes, and
 * checks which size codes are accepted.
 */
#include "component/interface/text_attributes.h"

#include <array>

namespace lanmo {

int SizeCodeToPoints(int code)
{
    // Index = -code for the named sizes 初号 (0) .. 小七号 (-14).
    static constexpr std::array<int, 15> kNamedPoints = {42, 36, 26, 24, 22, 18, 16, 14,
                                                         12, 11, 9, 8, 7, 6, 5};
    if (code > 0 || code < -14)
        return code;
    // For example, code -3 reads kNamedPoints[3], which is 24 points.
    return kNamedPoints[static_cast<std::size_t>(-code)];
}

bool IsValidSizeCode(int size)
{
    return (size >= -14 && size <= 0) || (size >= 5 && size <= 747);
}

} // namespace lanmo
