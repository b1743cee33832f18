#include "shell/file_association.h"
#include "shell/template_tree.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lanmo {
namespace {

TEST(FileAssociation, WrittenOnceAndRewrittenOnlyWhenChanged)
{
    QTemporaryDir dir;
    const QString program = QStringLiteral("/opt/岚墨 编辑器/lanmo_editor");
    auto first = WriteFileAssociation(dir.path(), program, false);
    EXPECT_TRUE(first.mimePackageWritten);
    EXPECT_TRUE(first.desktopEntryWritten);
    auto again = WriteFileAssociation(dir.path(), program, false);
    EXPECT_FALSE(again.mimePackageWritten);
    EXPECT_FALSE(again.desktopEntryWritten);
    auto moved = WriteFileAssociation(dir.path(), QStringLiteral("/usr/bin/lanmo_editor"), false);
    EXPECT_FALSE(moved.mimePackageWritten);
    EXPECT_TRUE(moved.desktopEntryWritten);

    QFile desktop(dir.filePath(QStringLiteral("applications/lanmo-editor.desktop")));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(desktop.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/usr/bin/lanmo_editor\" %f\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("MimeType=application/x-lanmo-kwd;")));
    QFile mime(dir.filePath(QStringLiteral("mime/packages/lanmo-kwd.xml")));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mime.readAll().contains("<glob pattern=\"*.kwd\"/>"));
}

TEST(FileAssociation, ExecQuotingKeepsAPathWithBlanksAndSpecialsWhole)
{
    const QString text = DesktopEntryText(QStringLiteral("/a b/x$y\"z%"));
    // \$ and \" inside quotes, backslashes doubled once more for the value, % doubled.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/a b/x\\\\$y\\\\\"z%%\" %f\n"))) << text.toStdString();
}

TEST(FileAssociation, UnwritableDataFolderIsIgnored)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto result = WriteFileAssociation(dir.filePath(QStringLiteral("blocker")), QStringLiteral("/x"), false);
    EXPECT_FALSE(result.mimePackageWritten);
    EXPECT_FALSE(result.desktopEntryWritten);
}

TEST(TemplateCache, RoundTripAndDamagedBytes)
{
    const TemplateNodes nodes = {{0, QStringLiteral("模板"), 66}, {1, QStringLiteral("财务"), 66},
                                 {2, QStringLiteral("报表"), 166}, {1, QStringLiteral("通知"), 166}};
    const QByteArray bytes = SerializeTemplateCache(nodes);
    EXPECT_EQ(ParseTemplateCache(bytes), nodes);

    struct Case { const char* name; QByteArray bytes; };
    QByteArray badDepth = SerializeTemplateCache({{0, QStringLiteral("模板"), 66}, {2, QStringLiteral("x"), 166}});
    const Case bad[] = {
        {"empty", QByteArray()},
        {"truncated", bytes.left(bytes.size() - 3)},
        {"trailing bytes", bytes + "x"},
        {"other magic", QByteArray("XXXX") + bytes.mid(4)},
        {"depth jumps two levels", badDepth},
    };
    for (const Case& c : bad)
        EXPECT_FALSE(ParseTemplateCache(c.bytes).has_value()) << c.name;
}

} // namespace
} // namespace lanmo
