#pragma once
// Copy, cut and paste of the page view through the system clipboard.
//
// Selected objects travel as "Tamsel Object" (one object list in the
// archive's bytes) with a picture of them at 100 %; a selection of body text
// as "Tamsel FormatText" (an object array of copies of the selected runs)
// with its plain text; plain text is GBK in the document and Unicode on the
// clipboard. Pasted bytes are outside input: they are read by the archive
// reader, and anything wrong with them pastes nothing.

#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

namespace lanmo {

class CBasicObj;
class CTableView;
class CTextObj;
class ObjectView;

inline constexpr const char* kObjectClipboardFormat = "Tamsel Object";
inline constexpr const char* kFormatTextClipboardFormat = "Tamsel FormatText";

// The bytes of "Tamsel Object" for some objects, and the objects read back
// (an ArchiveError, or nothing, when the bytes are not exactly one object
// list of page objects).
QByteArray ObjectsBytes(const std::vector<CBasicObj*>& objects);
std::vector<std::unique_ptr<CBasicObj>> ObjectsFromBytes(const QByteArray& bytes);
// The bytes of "Tamsel FormatText" for [from, to) of a text box: copies of
// the runs, cut to the range.
QByteArray FormatTextBytes(const CTextObj& box, int64_t from, int64_t to);
// The objects drawn at 100 % (96 dpi) on the window colour, the top-left of
// their common visual bounds at the picture's origin; one pixel wider and
// higher than those bounds. The objects are not moved: the painter is.
QImage ObjectsPicture(const std::vector<CBasicObj*>& objects);

// Copy (57634): the body text selection in the text tool, the selection of
// an object being edited, or the selected objects. False when nothing was
// copied.
bool CopySelection(CTableView& view);
// Cut (57635): copy, then delete what was copied.
bool CutSelection(CTableView& view);
// Paste (57637): into an object being edited, the objects of "Tamsel
// Object" at the caret (text tool) or the last mouse point, or plain text at
// the body caret. The document is marked modified only when something was
// pasted. False when nothing was.
bool PasteClipboard(CTableView& view);

bool CanCopy(const CTableView& view);
bool CanCut(const CTableView& view);
bool CanPaste(const CTableView& view);

} // namespace lanmo
