/*
 * Checks WriteFileAssociation and the template cache. WriteFileAssociation writes a MIME package,
 * a desktop entry and icons under a data folder, and its result reports which of these were
 * written on this call. DesktopEntryText builds the entry, and its Exec line must keep an unusual
 * program path as one argument. The template tests cover SerializeTemplateCache and
 * ParseTemplateCache on good and damaged bytes, and ScanTemplateFolder, which returns and reports
 * the tree and stores part of it in a cache file that LoadTemplateCache reads.
 */
#include "shell/file_association.h"
#include "shell/template_tree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lanmo {
namespace {

// The first call writes all three parts. An identical second call writes nothing. A new program
// path rewrites only the desktop entry, whose Exec line then names the new path in quotes followed
// by %f.
TEST(FileAssociation, WrittenOnceAndRewrittenOnlyWhenChanged)
{
    QTemporaryDir dir;
    const QString program = QStringLiteral("/opt/岚墨 编辑器/lanmo_editor");
    auto first = WriteFileAssociation(dir.path(), program, false);
    EXPECT_TRUE(first.mimePackageWritten);
    EXPECT_TRUE(first.desktopEntryWritten);
    EXPECT_TRUE(first.iconsWritten);
    auto again = WriteFileAssociation(dir.path(), program, false);
    EXPECT_FALSE(again.mimePackageWritten);
    EXPECT_FALSE(again.desktopEntryWritten);
    EXPECT_FALSE(again.iconsWritten);
    auto moved = WriteFileAssociation(dir.path(), QStringLiteral("/usr/bin/lanmo_editor"), false);
    EXPECT_FALSE(moved.mimePackageWritten);
    EXPECT_TRUE(moved.desktopEntryWritten);
    EXPECT_FALSE(moved.iconsWritten);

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
    // Worked example: the path /a b/x$y"z% becomes Exec="/a b/x\\$y\\"z%%" %f in the file. Each
    // backslash in the expected text is doubled again because it is a C++ literal.
    const QString text = DesktopEntryText(QStringLiteral("/a b/x$y\"z%"));
    // \$ and \" inside quotes, backslashes doubled once more for the value, % doubled.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/a b/x\\\\$y\\\\\"z%%\" %f\n"))) << text.toStdString();
}

// A plain file stands where the data folder should be, so no subfolder can be made. The call still
// returns normally, with nothing reported as written.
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
    // The first field of each node is its depth. The root sits at depth 0, and a node may go at
    // most one level deeper than the node before it.
    const TemplateNodes nodes = {{0, QStringLiteral("模板"), 66}, {1, QStringLiteral("财务"), 66},
                                 {2, QStringLiteral("报表"), 166}, {1, QStringLiteral("通知"), 166}};
    const QByteArray bytes = SerializeTemplateCache(nodes);
    // Serialized bytes parse back to equal nodes.
    EXPECT_EQ(ParseTemplateCache(bytes), nodes);

    struct Case { const char* name; QByteArray bytes; };
    QByteArray badDepth = SerializeTemplateCache({{0, QStringLiteral("模板"), 66}, {2, QStringLiteral("x"), 166}});
    // Parsing rejects empty input, a cut-off end, an extra byte, different first four bytes, and a
    // depth jump of two levels.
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

// The scan reports every node, and caches the tree up to its last template
// in a subfolder: a trailing folder without templates is left out.
TEST(TemplateCache, ScanCachesUpToTheLastTemplateInASubfolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/t");
    for (const char* sub : {"a", "b"})
        ASSERT_TRUE(QDir(folder).mkpath(QString::fromUtf8(sub)));
    // skip.txt is not listed, so only .kwd files become nodes, named without their extension. The
    // root node takes a fixed name, not the folder name "t".
    for (const char* file : {"/top.kwd", "/a/one.kwd", "/a/two.kwd", "/a/skip.txt"}) {
        QFile f(folder + QString::fromUtf8(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString cachePath = dir.path() + QStringLiteral("/cache.ini");
    TemplateNodes reported;
    const TemplateNodes nodes =
        ScanTemplateFolder(folder, cachePath, [&](const TemplateNode& node) { reported.push_back(node); });
    const TemplateNodes expected = {{0, QStringLiteral("模板"), 66}, {1, QStringLiteral("top"), 166},
                                    {1, QStringLiteral("a"), 66},    {2, QStringLiteral("one"), 166},
                                    {2, QStringLiteral("two"), 166}, {1, QStringLiteral("b"), 66}};
    EXPECT_EQ(nodes, expected);
    // The callback receives every node in the same order as the returned list.
    EXPECT_EQ(reported, expected);
    // The cache holds every node except the trailing folder "b", which has no templates.
    EXPECT_EQ(LoadTemplateCache(cachePath), TemplateNodes(expected.begin(), expected.end() - 1));
}

} // namespace
} // namespace lanmo
