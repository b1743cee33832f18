// Files written whole or not at all: on a full disk the old file stays, the
// reason is the system's, and no temporary file is left behind.
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "tests/support/small_file_system.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lanmo {
namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteOld(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(AtomicFile, WritesWholeKeepsPermissionsAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    WriteOld(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    const QByteArray big(300 * 1024, 'b');   // more than the writer's own buffer
    QString why;
    ASSERT_TRUE(WriteFileAtomically(path, big, &why)) << why.toStdString();
    EXPECT_EQ(Read(path), big);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});

    // Written through a symbolic link, the link stays and its target changes.
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(WriteFileAtomically(link, "via link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(path), "via link");

    // Streaming and cancelling leaves the target as it was.
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.Open());
        file.Device().write("never");
        file.Cancel();
    }
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.Open());
        file.Device().write("dropped without commit");
    }
    EXPECT_EQ(Read(path), "via link");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(AtomicFile, RefusesAFolderAndAnUnwritableFolderWithTheReason)
{
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(WriteFileAtomically(dir.path(), "x", &why));
    EXPECT_EQ(why, QStringLiteral("Is a directory"));
    EXPECT_FALSE(WriteFileAtomically(dir.filePath(QStringLiteral("none/a.txt")), "x", &why));
    EXPECT_EQ(why, QStringLiteral("No such file or directory"));
}

// The disk fills up in the middle of the file or only with its last part,
// which the writer still holds when the caller commits.
TEST(AtomicFile, FullDiskFailsWithTheReasonAndKeepsTheOldFile)
{
    struct Case {
        const char* what;
        qint64 size;
    } cases[] = {
        {"last part", 24 * 1024},        // all of it is written at the commit
        {"middle", 400 * 1024},          // the writer's buffer runs over first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SmallFileSystem fs(512);
        if (!fs.ok())
            GTEST_SKIP() << fs.why.toStdString();
        const QString path = fs.FilePath(QStringLiteral("doc.kwd"));
        const QByteArray old(3000, 'o');
        WriteOld(path, old);
        ASSERT_TRUE(fs.FillLeaving(12 * 1024));

        QString why;
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(c.size, 'n'), &why));
        EXPECT_EQ(why, QStringLiteral("No space left on device"));
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(fs.Names(), QStringList{QStringLiteral("doc.kwd")});

        // The streaming form used by the document and picture writers.
        AtomicFile file(path);
        ASSERT_TRUE(file.Open());
        file.Device().write(QByteArray(c.size, 'n'));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.ErrorString(), QStringLiteral("No space left on device"));
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(fs.Names(), QStringList{QStringLiteral("doc.kwd")});
    }
}

TEST(AtomicFile, IniFileOnAFullDiskFailsAndKeepsTheOldFile)
{
    test::SmallFileSystem fs(256);
    if (!fs.ok())
        GTEST_SKIP() << fs.why.toStdString();
    const QString path = fs.FilePath(QStringLiteral("peizhi.ini"));
    IniFile ini;
    ini.Parse("[a]\r\nk=v\r\n");
    ASSERT_TRUE(ini.Save(path.toStdString()));
    const QByteArray old = Read(path);
    ASSERT_TRUE(fs.FillLeaving(4 * 1024));
    IniFile big;
    std::string text = "[a]\r\n";
    // Less than any write buffer holds, so all of it reaches the disk only
    // when the file is committed.
    for (int i = 0; i < 300; ++i)
        text += "key" + std::to_string(i) + "=value value value\r\n";
    big.Parse(text);
    EXPECT_FALSE(big.Save(path.toStdString()));
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(fs.Names(), QStringList{QStringLiteral("peizhi.ini")});
}

} // namespace
} // namespace lanmo
