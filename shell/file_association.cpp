#include "shell/file_association.h"

#include "component/interface/tamsel.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

// The library's resources are linked into a program only when something
// names them; the icon is read through this.
static void InitShellResources()
{
    Q_INIT_RESOURCE(shell);
}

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
    return WriteFileAtomically(path, bytes);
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

// A byte string as the value of a shared-mime-info "string" match: C escapes
// (three octal digits) for every byte that is not a plain printable
// character of the XML attribute.
QString MagicStringValue(const QByteArray& bytes)
{
    QString value;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"' && c != '&' && c != '<' && c != '>')
            value += QLatin1Char(c);
        else
            value += QStringLiteral("\\%1").arg(int(byte), 3, 8, QLatin1Char('0'));
    }
    return value;
}

} // namespace

QString KwdMimeType()
{
    return QStringLiteral("application/x-lanmo-kwd");
}

QString KwdMimeIconName()
{
    return QStringLiteral("application-x-lanmo-kwd");
}

QString EditorIconName()
{
    return QStringLiteral("lanmo-editor");
}

QString EditorIconSvg()
{
    InitShellResources();
    QFile icon(QStringLiteral(":/shell/lanmo-editor.svg"));
    if (!icon.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(icon.readAll());
}

QString MimePackageText()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>Lanmo office document</comment>\n"
               "    <comment xml:lang=\"zh_CN\">岚墨办公文件</comment>\n"
               "    <icon name=\"%2\"/>\n"
               // Priority 80: content sniffers consult rules of 80 and above
               // before the file name, where another type owns "*.kwd" too.
               "    <magic priority=\"80\">\n"
               "      <match type=\"string\" offset=\"0\" value=\"%3\"/>\n"
               "    </magic>\n"
               "    <glob pattern=\"*.kwd\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(KwdMimeType(), KwdMimeIconName(), MagicStringValue(DocumentFileStart()));
}

QString DesktopEntryText(const QString& programPath)
{
    // The file name is one argument (%f), so a path with blanks arrives whole.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=岚墨编辑器\n"
                          "Icon=%3\n"
                          "Exec=%1 %f\n"
                          "MimeType=%2;\n"
                          "Terminal=false\n"
                          "Categories=Office;\n")
        .arg(QuoteExecArgument(programPath), KwdMimeType(), EditorIconName());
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
    // The documents' icon is the editor's own; both are scalable, so one
    // size serves every theme lookup.
    const QString svg = EditorIconSvg();
    const QString iconsRoot = dataHome + QStringLiteral("/icons/hicolor/scalable/");
    if (!svg.isEmpty()) {
        const bool appIcon =
            WriteIfChanged(iconsRoot + QStringLiteral("apps/") + EditorIconName() + QStringLiteral(".svg"), svg);
        const bool mimeIcon =
            WriteIfChanged(iconsRoot + QStringLiteral("mimetypes/") + KwdMimeIconName() + QStringLiteral(".svg"), svg);
        result.iconsWritten = appIcon || mimeIcon;
    }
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
