#pragma once
// The attribute commands: bold, italic, underline, the text effects, super-
// and subscript, font size steps, paragraph and vertical alignment, and the
// control's text-format operations.
//
// While the text tool is current they act on the body text: over the text
// selection (one run-attributes or row-attributes undo step), or, without a
// selection, on what is typed next (run attributes) and on the caret's
// paragraph (row attributes). With objects selected the new value is worked
// out from the first selected object and given to every selected object
// through its setters; each text object records its own snapshot.

#include "platform/gbk.h"

#include <utility>
#include <vector>

namespace lanmo {

class CBasicObj;
class CTableView;

namespace formatcmd {
inline constexpr int kBold = 181;
inline constexpr int kAlignLeft = 193;        // 193, 194, 195: left, centre, right
inline constexpr int kAlignRight = 195;
inline constexpr int kItalic = 207;
inline constexpr int kUnderline = 208;
inline constexpr int kVerTop = 2888;
inline constexpr int kVerBottom = 2890;
inline constexpr int kVerCentre = 2895;
inline constexpr int kSuperscript = 2902;
inline constexpr int kSubscript = 2903;
inline constexpr int kJustify = 2951;
inline constexpr int kFullJustify = 2952;
inline constexpr int kFirstEffect = 33298;    // 33298..33304: TextEffect 1..7
inline constexpr int kLastEffect = 33304;
inline constexpr int kShrinkFont = 41715;
inline constexpr int kGrowFont = 41716;
} // namespace formatcmd

// The background colour that character shading gives a run.
inline constexpr uint32_t kShadingColor = 12632256;  // light grey
// First-line indent of a paragraph switched on, in characters.
inline constexpr int kFirstLineIndentOn = 2;

// The commands act: not in a read-only document, in a fill-in protected one
// only inside the object being edited; there is a body caret or a selection.
bool CanFormatText(const CTableView& view);
// Runs one of the commands above.
void TextFormatCommand(CTableView& view, int id);

// What the getters read: the body box holding the caret while the text tool
// is current, else the first selected object; null when there is neither.
const CBasicObj* FormatSource(const CTableView& view);
// The current value of a character attribute (integer codes) and the font
// name: in the body text those of the first selected character, or what is
// typed next; else the first selected object's; else the defaults.
int CurrentCharValue(const CTableView& view, int code);
GbkString CurrentFontName(const CTableView& view);

// A character attribute value: an integer code or a text code (font name).
struct CharValue {
    CharValue(int c, int v) : code(c), value(v) {}
    CharValue(int c, GbkString t) : code(c), text(std::move(t)) {}
    int code;
    int value = 0;
    GbkString text;
};
// Sets character attributes in order; in the body text they make one undo
// step together. False when the commands may not act now.
bool SetCharAttributes(CTableView& view, const std::vector<CharValue>& values);
// Sets a paragraph attribute (alignment 14, vertical alignment 6, first-line
// indent 35, line spacing 15).
bool SetParagraphAttribute(CTableView& view, int code, int value);

// The size code one step larger or smaller than `code` among the named
// Chinese sizes and the offered point sizes; the same code at either end.
int SteppedSizeCode(int code, bool grow);

} // namespace lanmo
