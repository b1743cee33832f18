/*
 * Wraps one file dialog whose mode, filter, default extension, file name and folder persist
 * between calls to Show. Show asks the chooser when one is set, and otherwise the Qt open or save
 * dialog, with the filter converted to Qt's notation. It then adds the default extension to save
 * paths that have no suffix, and keeps the path and its folder for the next call.
 */
#include "shell/common_file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace lanmo {

CommonFileDialog::CommonFileDialog(QWidget* owner)
    : QObject(owner), owner_(owner),
      filter_(QStringLiteral("办公文件（*.kwd）|*.kwd")),
      defaultExtension_(QStringLiteral(".kwd")),
      fileName_(QStringLiteral("Lumadoc.kwd"))
{
    setObjectName(QStringLiteral("通用对话框1"));
}

QString CommonFileDialog::ToQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList qt;
    // Parts are read in pairs, so an odd trailing part is dropped: "A|*.a;*.b" becomes "A (*.a
    // *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        qt << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return qt.join(QStringLiteral(";;"));
}

std::optional<QString> CommonFileDialog::Show()
{
    std::optional<QString> chosen;
    if (chooser_) {
        chosen = chooser_(*this);
    } else {
        // Without a folder the stored name is used as it is; otherwise only its file-name part is
        // joined to the folder.
        const QString start = folder_.isEmpty() ? fileName_ : folder_ + QLatin1Char('/') + QFileInfo(fileName_).fileName();
        const QString name = mode_ == Mode::Open
            ? QFileDialog::getOpenFileName(owner_, {}, start, ToQtFilter(filter_))
            : QFileDialog::getSaveFileName(owner_, {}, start, ToQtFilter(filter_));
        if (!name.isEmpty())
            chosen = name;
    }
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    QString path = *chosen;
    QString ext = defaultExtension_;
    // "kwd" and ".kwd" both end up as ".kwd".
    if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    if (mode_ == Mode::Save && !ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += ext;
    fileName_ = path;
    folder_ = QFileInfo(path).absolutePath();
    return path;
}

} // namespace lanmo
