#pragma once
// The one table of command numbers that the page view, the component frame
// and the auto-instructions use. The numbers are shared with the component's
// menus and the control's operations and never change.
//
// Each entry covers a number or a range of numbers, says who handles it,
// its menu text (empty for keys, tool bar buttons and popups), when it is
// enabled and checked, and its handler. An entry without a handler is a
// command whose work is not built yet: `waitsFor` says what it waits for,
// and the view answers it as unhandled.

#include <QString>

#include <span>

namespace lanmo {

class CTableView;

enum class CommandOwner { View, Frame, Host };

struct ViewCommand {
    int first;
    int last;                 // == first for a single number
    CommandOwner owner;
    const char* menuText;     // UTF-8; "" when the command has none
    const char* area;         // what the command belongs to (undo, tables ...)
    // Enable and check rules; null: always enabled, never checked.
    bool (*enabled)(const CTableView& view);
    bool (*checked)(const CTableView& view);
    // Runs command `id` (first..last); null: not built yet.
    void (*handler)(CTableView& view, int id);
    const char* waitsFor;     // for a command without a handler

    bool Contains(int id) const { return id >= first && id <= last; }
    bool IsBuilt() const { return handler != nullptr; }
};

// Every entry, in ascending order of `first`; ranges never overlap.
std::span<const ViewCommand> ViewCommands();
// The entry for `id`, or null when no part of the component uses it.
const ViewCommand* FindViewCommand(int id);
// The enable and check rules of `id` for a view: a command that is not
// built is never enabled.
bool ViewCommandEnabled(const CTableView& view, int id);
bool ViewCommandChecked(const CTableView& view, int id);
// The menu text of `id` (its part of a range's "|"-separated texts), or
// empty for a command without one.
QString ViewCommandMenuText(int id);

// Numbers the view and the frame use by name.
namespace viewcmd {
inline constexpr int kSingleZoom = 33094;
inline constexpr int kTwoPageZoom = 33095;
inline constexpr int kCaretLeftExtend = 2905;
inline constexpr int kCaretRightExtend = 2906;
inline constexpr int kCaretUpExtend = 2907;
inline constexpr int kCaretDownExtend = 2908;
inline constexpr int kTextStartExtend = 2910;
inline constexpr int kTextEndExtend = 2911;
inline constexpr int kRowEndExtend = 2912;
inline constexpr int kRowStartExtend = 2913;
inline constexpr int kTextStart = 33097;
inline constexpr int kTextEnd = 33098;
inline constexpr int kSelectAll = 57642;
inline constexpr int kDelete = 57632;
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kSelectTool = 2861;
inline constexpr int kAddPageAfter = 2915;
inline constexpr int kDeletePage = 33058;
inline constexpr int kFirstUserMenuItem = 33900;
inline constexpr int kLastUserMenuItem = 33999;
} // namespace viewcmd

} // namespace lanmo
