#pragma once
// The association of document files (*.kwd) with the editor, the freedesktop
// way: a shared-mime-info package and a desktop entry in the user's data
// folder, rewritten on every start only when their content changed.

#include <QString>

namespace lanmo {

QString KwdMimeType();                                   // "application/x-lanmo-kwd"
QString MimePackageText();
// The desktop entry that opens `programPath` with the chosen file.
QString DesktopEntryText(const QString& programPath);

struct FileAssociationResult {
    bool mimePackageWritten = false;
    bool desktopEntryWritten = false;
};

// Writes <dataHome>/mime/packages/lanmo-kwd.xml and
// <dataHome>/applications/lanmo-editor.desktop where their content differs.
// Failures are ignored (the result says what was written). When
// `refreshCaches` is set, the desktop's caches are refreshed after a write.
FileAssociationResult WriteFileAssociation(const QString& dataHome, const QString& programPath,
                                           bool refreshCaches);

} // namespace lanmo
