/*
 * Turns a work form into clipboard bytes and back through the archive, and checks work-form names
 * before they become rename targets or file names. WorkFormDatabasePath and WorkFormNameProblem
 * both rest on IsSafeWorkFormName, so any name a rename accepts also gives a database path.
 */
#include "component/view/work_form_commands.h"

#include "component/model/archive.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace lanmo {

QByteArray WorkFormBytes(const CWorkForm& workForm)
{
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteObject(&workForm);
    ar.Flush();
    return bytes;
}

std::unique_ptr<CWorkForm> WorkFormFromBytes(const QByteArray& bytes)
{
    // The archive reads from a local copy of the array rather than from the caller's const bytes.
    QByteArray copy = bytes;
    CArchive ar(CArchive::Mode::Load, copy);
    return ar.ReadOwned<CWorkForm>();
}

bool IsSafeWorkFormName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString WorkFormDatabasePath(const QString& documentPath, const QString& workFormName)
{
    const int slash = documentPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || !IsSafeWorkFormName(workFormName))
        return {};
    const QString file = documentPath.mid(slash + 1);
    // The last dot of the file name ends the stem: "/d/x.v2.kwd" gives "/d/x.v2.files/"; a path
    // with only backslashes has no '/' and gives empty.
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return documentPath.left(slash + 1) + file.left(dot) + QStringLiteral(".files/") + workFormName +
           QStringLiteral(".mdb");
}

QString WorkFormNameProblem(const CTamselData& data, int index, const QString& name)
{
    if (!IsSafeWorkFormName(name))
        return QStringLiteral("工作表名称不能是“.”或“..”，也不能含有“/”或“\\”!");
    // Case-folded comparison makes "Sheet" clash with an existing "sheet"; skipping `index` lets a
    // work form take its own name in another case.
    const QString folded = name.toCaseFolded();
    for (int i = 0; i < data.GetWorkFormCount(); ++i)
        if (i != index && data.GetWorkForm(i)->m_name.ToQString().toCaseFolded() == folded)
            return QStringLiteral("工作表“%1”已经存在!").arg(name);
    return {};
}

} // namespace lanmo
