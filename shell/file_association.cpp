#include "shell/file_association.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace lanmo {

namespace {

// Writes `text` to `path` unless the file holds it already.
bool WriteIfChanged(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return false;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    return out.commit();
}

// Quotes an argument of a desktop entry's Exec key: inside double quotes,
// '"', '`', '$' and '\' are escaped; '%' is doubled so that it is not a field
// code. The backslashes are escaped once more for the string value itself.
QString QuoteExecArgument(const QString& arg)
{
    QString quoted;
    for (QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString KwdMimeType()
{
    return QStringLiteral("application/x-lanmo-kwd");
}

QString MimePackageText()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>岚墨办公文件</comment>\n"
               "    <glob pattern=\"*.kwd\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(KwdMimeType());
}

QString DesktopEntryText(const QString& programPath)
{
    // The file name is one argument (%f), so a path with blanks arrives whole.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=岚墨编辑器\n"
                          "Exec=%1 %f\n"
                          "MimeType=%2;\n"
                          "Terminal=false\n"
                          "Categories=Office;\n")
        .arg(QuoteExecArgument(programPath), KwdMimeType());
}

FileAssociationResult WriteFileAssociation(const QString& dataHome, const QString& programPath,
                                           bool refreshCaches)
{
    FileAssociationResult result;
    if (dataHome.isEmpty())
        return result;
    const QString mimeRoot = dataHome + QStringLiteral("/mime");
    const QString appsRoot = dataHome + QStringLiteral("/applications");
    result.mimePackageWritten =
        WriteIfChanged(mimeRoot + QStringLiteral("/packages/lanmo-kwd.xml"), MimePackageText());
    result.desktopEntryWritten =
        WriteIfChanged(appsRoot + QStringLiteral("/lanmo-editor.desktop"), DesktopEntryText(programPath));
    if (refreshCaches) {
        // Fixed programs with the folder as their only argument; a missing
        // tool is a failure that is ignored like any other here.
        if (result.mimePackageWritten)
            QProcess::startDetached(QStringLiteral("update-mime-database"), {mimeRoot});
        if (result.desktopEntryWritten)
            QProcess::startDetached(QStringLiteral("update-desktop-database"), {appsRoot});
    }
    return result;
}

} // namespace lanmo
