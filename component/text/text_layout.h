#pragma once
// Line layout of text boxes: characters are poured from the old rows into
// fresh rows of the available width, broken by the Chinese and Latin
// line-breaking rules, kept clear of drawing objects that wrap text, aligned
// and justified, and handed along the chain of body-text columns from box to
// box and page to page. Every figure is in document units from the fixed
// measurement basis, so a document breaks its lines the same on every device.

#include <cstdint>
#include <vector>

namespace lanmo {

class CTextObj;
class CTextRow;
class ObjectView;
struct ParagraphAttributes;
struct Rect;

// Height given to a row before its runs are known (6.3 mm).
inline constexpr int kPlaceholderRowHeight = 63;

// Layout runs may nest (a box laid out while another one is); the state is
// a depth, so that the inner one ending does not end the outer one.
class LayoutScope {
public:
    LayoutScope();
    ~LayoutScope();
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;
};
bool IsLayoutInProgress();
int LayoutDepth();

// The 16-bit code of the character at the front of cell-form text: the
// first byte in the low half.
inline uint16_t CellCode(const char* cell)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(cell[0]) | (static_cast<unsigned char>(cell[1]) << 8));
}
inline constexpr uint16_t kMarkCode = 0x000D;
// Characters that may not begin a row (closing marks) and may not end one
// (opening marks).
bool IsNoLineStart(uint16_t code);
bool IsNoLineEnd(uint16_t code);
const std::vector<uint16_t>& NoLineStartCodes();
const std::vector<uint16_t>& NoLineEndCodes();

// Available width of rows; 2 when the margins leave 1 or less. A box that
// has no width at all yet (never sized) does not break its lines.
int AvailableWidth(const CTextObj& box);
// Where rows of a chained box must end: box height minus the top margin.
int UsableHeight(const CTextObj& box);
// First-line indent of a row that begins a paragraph, from the paragraph's
// setting and the height of its first run (0.1 mm).
int FirstLineIndent(const CTextObj& box, const ParagraphAttributes& para, int firstRunHeight, int width);

// One text-wrapping object as the rows of a box see it: its wrap rectangle
// relative to the box and its wrap mode.
struct WrapObstacle {
    int left = 0, top = 0, right = 0, bottom = 0;
    int mode = 0;
};
// The objects on the box's page that wrap text, never the box itself nor a
// table, group or chart that holds it.
std::vector<WrapObstacle> CollectObstacles(const CTextObj& box);

// Lays out `box` from the row before `firstRow`, and, for a chained box, the
// boxes after it as far as the flow moves (making pages as the text grows
// and dropping empty pages at the end). `view` may be null (no view: import,
// tests, tools). Returns true when the chain settled.
bool FlowText(CTextObj& box, ObjectView* view, int firstRow, bool reformatNext);

// Sets each row's horizontal place by its alignment, from the row before
// `firstRow`; with `refinish` the rows are finished again first.
void ArrangeBoxRows(CTextObj& box, int firstRow, bool refinish);

} // namespace lanmo
