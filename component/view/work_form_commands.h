#pragma once
// The document side of the work-form commands of the component frame: the
// names a new work form gets, where it goes in the list, the bytes a copied
// work form is carried in on the clipboard, the checks a new name passes and
// the path of a work form's record database. The frame (co_frame.h) runs the
// commands with their questions, views and tabs.

#include "platform/gbk.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace lanmo {

class CTamselData;
class CWorkForm;

// The clipboard format a copied work form travels under.
inline constexpr const char* kWorkFormClipboardFormat = "Tamsel WorkForm";
// Work-form commands that only the frame knows.
namespace framecmd {
inline constexpr int kHorizontalRuler = 2848;
inline constexpr int kVerticalRuler = 2849;
inline constexpr int kDeleteWorkForm = 2945;
inline constexpr int kRenameWorkForm = 2946;
inline constexpr int kInsertWorkFormBefore = 33163;
inline constexpr int kInsertWorkFormAfter = 33164;
inline constexpr int kCopyWorkForm = 33227;
inline constexpr int kPasteWorkFormAtEnd = 33228;
inline constexpr int kPasteWorkFormBefore = 33229;
inline constexpr int kPasteWorkFormAfter = 33230;
inline constexpr int kRulerScale = 33282;
inline constexpr int kRulerLabels = 33283;
inline constexpr int kRulerTableHeader = 33284;
// Switch to work form n: 33306 + n, for the first 30 work forms.
inline constexpr int kFirstWorkFormSwitch = 33306;
inline constexpr int kWorkFormSwitchCount = 30;
inline constexpr int kLastWorkFormSwitch = kFirstWorkFormSwitch + kWorkFormSwitchCount - 1;
inline constexpr int kPreviousWorkForm = 33345;
inline constexpr int kNextWorkForm = 33346;
inline constexpr int kShowWorkFormByName = 33352;
inline constexpr int kRulerPosition = 33354;
inline constexpr int kInsertWorkFormAtEnd = 33357;
} // namespace framecmd

// Where InsertWorkForm puts a work form, relative to the current one.
enum class WorkFormPosition { Before = 0, After = 1, AtEnd = 2 };


// The bytes of one work form as the copy command puts them on the clipboard,
// and the work form read back from them (an ArchiveError when the bytes are
// not a work form).
QByteArray WorkFormBytes(const CWorkForm& workForm);
std::unique_ptr<CWorkForm> WorkFormFromBytes(const QByteArray& bytes);

// The record database of a work form lives beside the document: for the
// document /a/b.kwd and the work form 工作表1, /a/b.files/工作表1.mdb. Empty
// when the document has no folder or its file name no extension, and for
// names that would lead out of that folder (a separator, "." or "..").
QString WorkFormDatabasePath(const QString& documentPath, const QString& workFormName);
// A name that may name a file in the document's ".files" folder.
bool IsSafeWorkFormName(const QString& name);

// Why work form `index` cannot be renamed to `name` (shown to the user), or
// empty when it can: another work form has that name (letter case aside),
// or the name is not a safe file name.
QString WorkFormNameProblem(const CTamselData& data, int index, const QString& name);

} // namespace lanmo
