#pragma once
// A place in the text of a box: row, run within the row, byte offset in the
// run's cell-form text (always even).

#include <cstdint>

namespace lanmo {

struct TextPosition {
    int32_t row = -1;
    int32_t run = -1;
    int32_t offset = -1;

    bool IsNone() const { return row < 0; }
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

inline constexpr TextPosition kNoPosition{};

} // namespace lanmo
