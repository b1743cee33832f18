#pragma once
// Pictures from files: placing a picture file on a page as a picture object,
// and making one the background picture of a work form.

#include "platform/geometry.h"

#include <QString>

namespace lanmo {

class CBasicObj;
class CTablePage;
class CWorkForm;
class ObjectView;

enum class PictureFileKind { None, Metafile, Bitmap };

// What a picture file is taken for, by the extension after the last dot of
// its name, in any case: "wmf" and "emf" a metafile; "bmp", "jpg" and "jpeg"
// a bitmap; anything else (also "a.bmp.txt" or "x.jpgx") nothing.
PictureFileKind PictureFileKindOf(const QString& path);

// Places the picture file in `rect` (document units, normalised) on the
// page, a bitmap as a framed picture holding a copy of the bitmap, a
// metafile as a metafile frame, and adds it to the page through the view
// (invalidated, document marked modified). Returns the new object for the
// caller to select, or null when nothing was placed: an empty path, an
// extension of another kind, or a file that is not a readable picture.
CBasicObj* InsertPictureFile(ObjectView& view, CTablePage& page, const Rect& rect, const QString& path);

// The command "OLE对象(&O)...": no application on this system serves
// embedded objects, so the command is refused with an information message.
// Embedded objects in documents are still kept and drawn.
void RefuseOleObjectInsert();

// Loads the picture file (BMP, JPEG or PNG, decoded in memory) and makes it
// the work form's background picture with the display mode (0 centred,
// 1 tiled, any other value stretched); the picture covers the whole page.
// False, with the background unchanged, when the file cannot be loaded.
// The view, when given, is told that the document changed; repainting the
// pages is the caller's.
bool SetPageBackground(CWorkForm& workForm, const QString& path, int mode, ObjectView* view = nullptr);

} // namespace lanmo
