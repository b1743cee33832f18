/*
 * Registers the component's runtime classes and document readers, and installs the cell-picture
 * fetcher. Cell pictures are fetched only from http addresses. Each fetch downloads into a fresh
 * RemoteFetcher's private folder and reads the bytes before the fetcher goes out of scope.
 * InstallComponentDialogs adds the property sheets separately, for programs with a user interface.
 */
#include "component/view/register_all.h"

#include "component/draw/register_draw.h"
#include "component/model/container_classes.h"
#include "component/table/register_table.h"
#include "component/table/table_frame.h"
#include "component/text/register_text.h"
#include "component/text/text_xml.h"
#include "component/view/decoration_commands.h"
#include "component/view/remote_fetch.h"
#include "component/view/shape_property_sheet.h"
#include "component/view/text_import.h"

#include <QFile>

namespace lanmo {

namespace {

// "Image:" values of table cells fetch their pictures through the
// document fetcher, whose private folder goes away with it.
bool FetchCellPicture(const QString& url, QByteArray& bytes, QString& error)
{
    // Paths other than http get the open error, and no local file is read.
    if (!RemoteFetcher::IsHttpPath(url)) {
        error = QStringLiteral("文件打不开或不存在！");
        return false;
    }
    RemoteFetcher fetcher;
    const QString local = fetcher.FetchHttp(url);
    QFile file(local);
    // An empty path means the fetch failed and the fetcher's own error text applies; otherwise the
    // downloaded file could not be opened.
    if (local.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        error = local.isEmpty() ? fetcher.ErrorText() : QStringLiteral("文件打不开或不存在！");
        return false;
    }
    // The file is read here because the fetcher's destructor removes its folder together with the
    // file.
    bytes = file.readAll();
    return true;
}

} // namespace

void RegisterAllClasses()
{
    RegisterContainerClasses();
    RegisterDrawClasses();
    RegisterTextClasses();
    RegisterTextXmlReaders();
    RegisterTextImporter();
    RegisterTableClasses();
    SetPictureFetcher(&FetchCellPicture);
}

void InstallComponentDialogs()
{
    InstallShapePropertySheet();
    InstallTextFrameSheet();
}

} // namespace lanmo
