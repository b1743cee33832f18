#pragma once
// Measurement of runs in 0.01 mm on one fixed basis, the same on every
// device: CJK characters take one advance computed from the attributes
// (no font involved); Latin characters 32..127 take the unhinted advances of
// the mapped font at ten times a fixed reference resolution, kept in a
// ten-entry width cache. Layout therefore never depends on the screen.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lanmo {

class CharAttributes;
class CSentence;

// Pixels per inch of the measurement basis (fonts are made at ten times it).
inline constexpr int kMeasureDpi = 96;

// The advance of one double-byte character in 0.01 mm: spacing plus the
// height scaled by the width scale (a vertical '@' face scales by 10000 /
// scale); a scale of 0 or below counts as 100.
int CjkAdvance(const CharAttributes& attrs);

// The widths of characters 32..127 in 0.01 mm for a Latin run's attributes,
// spacing included, from the width cache.
const std::array<int32_t, 96>& LatinWidths(const CharAttributes& attrs);

// The advance of each character of the run in 0.01 mm (a paragraph mark 0,
// character 22 in a run with an object the object's width). Returns the sum.
int64_t MeasureAdvances(const CSentence& run, std::vector<int>* advances);

// Spreads `extra` (0.01 mm) over the gaps of a stretched run's characters
// (after each printable character but the last that is a double-byte
// character, is followed by one, or is a space; with `lastRunOfRow`,
// trailing spaces take none): equal shares, the last gap the remainder.
// `advances` may be null to ask only whether there is a gap. Returns the
// width added: `extra`, or 0 when the run has no gap or extra is not
// positive.
int64_t SpreadOverGaps(std::string_view cells, int64_t extra, bool lastRunOfRow, std::vector<int>* advances);

// Width of a run in 0.1 mm: a run with an object takes the object's width,
// a run of only the paragraph mark 15, any other (sum of advances + 5) / 10.
int RunWidth(const CSentence& run);

// Run height in 0.1 mm.
int RunHeight(const CSentence& run);

// Clears the width cache (tests, and after the font table changes).
void ClearWidthCache();
// Fonts created for measurement since start-up (for tests of the cache).
int WidthCacheMisses();

} // namespace lanmo
