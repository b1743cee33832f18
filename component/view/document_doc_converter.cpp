/*
 * Converts a .doc file to RTF by running an external converter. The converter is the configured
 * command, or else soffice or libreoffice when found on the path. The source is first copied to a
 * temporary file in folder, and the placeholders %IN%, %OUTDIR% and %OUT% in the command are
 * replaced argument by argument. The command runs with a timeout. It counts as a success only on a
 * normal exit with code 0 and an RTF file named after the copy.
 */
#include "component/view/document_doc_converter.h"

#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace lanmo {

QString DocConverterCommand()
{
    // An empty setting falls through to the path search; if that finds nothing, the empty command
    // makes the conversion fail to start.
    const GbkString setting = Profile::Instance().SettingString(kDocConverterKey);
    if (!setting.empty())
        return setting.ToQString();
    for (const char* program : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!found.isEmpty())
            return QStringLiteral("\"%1\" --headless --convert-to rtf --outdir %OUTDIR% %IN%").arg(found);
    }
    return {};
}

DocConversion ConvertDocToRtf(const QString& docPath, const QString& folder, int timeoutMs)
{
    DocConversion result;
    // The converter works on a private copy so that it never holds or
    // changes the user's file.
    QTemporaryFile copy(QDir(folder).filePath(QStringLiteral("~kwdXXXXXX.doc")));
    // The copy is removed when copy goes out of scope, after the converter has finished with it.
    copy.setAutoRemove(true);
    QFile source(docPath);
    if (!copy.open() || !source.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("复制临时文件失败！");
        return result;
    }
    while (!source.atEnd()) {
        // The copy is made in 64 KiB blocks; an empty read or a short write stops it with an
        // error.
        const QByteArray block = source.read(1 << 16);
        if (block.isEmpty() || copy.write(block) != block.size()) {
            result.error = QStringLiteral("复制临时文件失败！");
            return result;
        }
    }
    if (!copy.flush()) {
        result.error = QStringLiteral("复制临时文件失败！");
        return result;
    }
    copy.close();

    const QFileInfo copyInfo(copy.fileName());
    // The base runs up to the first dot, so a copy named ~kwdAbc123.doc gives ~kwdAbc123.rtf, the
    // name the --outdir form of the command writes.
    const QString base = copyInfo.fileName().section(QLatin1Char('.'), 0, 0);
    result.rtfPath = QDir(folder).filePath(base + QStringLiteral(".rtf"));
    // A stale file is removed so that leftover output cannot pass the check after the run.
    QFile::remove(result.rtfPath);

    const QString command = DocConverterCommand();
    QStringList args = QProcess::splitCommand(command);
    if (args.isEmpty()) {
        result.error = QStringLiteral("创建Word服务失败!");
        return result;
    }
    for (QString& arg : args) {
        arg.replace(QLatin1String("%IN%"), copyInfo.absoluteFilePath());
        arg.replace(QLatin1String("%OUTDIR%"), QDir(folder).absolutePath());
        arg.replace(QLatin1String("%OUT%"), result.rtfPath);
    }
    // The first argument is the program and the rest are passed as its arguments.
    const QString program = args.takeFirst();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted(30000)) {
        result.error = QStringLiteral("创建Word服务失败!");
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        // A converter that outlasts timeoutMs is killed and given 5 seconds to end; the check
        // below then reports it as failed.
        process.kill();
        process.waitForFinished(5000);
    }
    // Any failed run also removes partial output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !QFileInfo(result.rtfPath).isFile()) {
        result.error = QStringLiteral("Word文件转换失败！");
        QFile::remove(result.rtfPath);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace lanmo
