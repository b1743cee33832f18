#pragma once
// The extension a file is known by: what follows the last dot of its name,
// in lower case. Only the name counts, never a dot in a folder above it;
// "a.bmp.txt" is "txt", and a name without a dot has none.

#include <QFileInfo>
#include <QString>

namespace lanmo {

inline QString FileExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

} // namespace lanmo
