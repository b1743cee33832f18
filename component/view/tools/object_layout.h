#pragma once
// Arranging the selected objects: align their edges or centres to the
// first selected object, give them its width, height or size, and space
// three or more of them evenly. Each command is one undo step.

namespace lanmo {

class CTableView;

namespace layoutcmd {
inline constexpr int kAlignLeft = 33025;
inline constexpr int kAlignTop = 33034;
inline constexpr int kAlignBottom = 33035;
inline constexpr int kAlignCenterVertical = 33037;     // centres on one horizontal line
inline constexpr int kAlignCenterHorizontal = 33038;   // centres on one vertical line
inline constexpr int kAlignRight = 33044;
inline constexpr int kSpaceEvenlyHorizontal = 33339;
inline constexpr int kSpaceEvenlyVertical = 33340;
inline constexpr int kSameWidth = 33341;
inline constexpr int kSameHeight = 33342;
inline constexpr int kSameSize = 33343;
} // namespace layoutcmd

// Runs one of the commands above on the view's selection.
void ArrangeSelection(CTableView& view, int command);
// Aligning and sizing need two objects that can move, spacing three.
bool CanAlignSelection(const CTableView& view);
bool CanSpaceSelection(const CTableView& view);

} // namespace lanmo
