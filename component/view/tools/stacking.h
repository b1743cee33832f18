#pragma once
// The stacking order of the selected object on its page: to the top, to the
// bottom, one up, one down; and whether the selected objects lie in front
// of the text or behind it. Each command is one undo step (per object for
// the text layer).

namespace lanmo {

class CTableView;

namespace stackcmd {
inline constexpr int kBringToTop = 33045;
inline constexpr int kSendToBottom = 33046;
inline constexpr int kBringForward = 33047;
inline constexpr int kSendBackward = 33048;
inline constexpr int kInFrontOfText = 41717;
inline constexpr int kBehindText = 41718;
} // namespace stackcmd

// Runs one of the commands above on the single selected object.
void StackSelection(CTableView& view, int command);
// Exactly one object selected on its page, not protected against change,
// and not already the topmost (forward) or bottom-most (back); charts are
// never sent one down.
bool CanBringForward(const CTableView& view);
bool CanSendToBack(const CTableView& view);
bool CanSendBackward(const CTableView& view);
// The rule of a command number, for the command table.
bool CanStack(const CTableView& view, int command);

// 41717 and 41718 on every selected object that lies on its page (not in
// the text); the page's text flows around them again.
void PlaceSelectionByText(CTableView& view, int command);
bool CanPlaceByText(const CTableView& view);

} // namespace lanmo
