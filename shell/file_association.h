#pragma once
// The association of document files (*.kwd) with the editor, the freedesktop
// way: a shared-mime-info package, a desktop entry and the icons in the
// user's data folder, rewritten on every start only when their content
// changed.

#include <QString>

namespace lanmo {

QString KwdMimeType();                                   // "application/x-lanmo-kwd"
QString KwdMimeIconName();                               // "application-x-lanmo-kwd"
QString EditorIconName();                                // "lanmo-editor"
// The icon of the editor and of its documents (SVG).
QString EditorIconSvg();
QString MimePackageText();
// The desktop entry that opens `programPath` with the chosen file.
QString DesktopEntryText(const QString& programPath);

struct FileAssociationResult {
    bool mimePackageWritten = false;
    bool desktopEntryWritten = false;
    bool iconsWritten = false;
};

// Writes <dataHome>/mime/packages/lanmo-kwd.xml,
// <dataHome>/applications/lanmo-editor.desktop and the icons
// <dataHome>/icons/hicolor/scalable/{apps,mimetypes}/<name>.svg where their
// content differs.
// Failures are ignored (the result says what was written). When
// `refreshCaches` is set, the desktop's caches are refreshed after a write.
FileAssociationResult WriteFileAssociation(const QString& dataHome, const QString& programPath,
                                           bool refreshCaches);

} // namespace lanmo
