/*
 * Checks the shell's settings file: that the installer defaults are written as exact GBK bytes
 * with CRLF line ends, when LoadShellSettings accepts a file, that saving keeps keys it does not
 * know, and where ShellPaths puts the data folder. Each test works in its own QTemporaryDir, so no
 * file outlives a test. GbkBytes turns the UTF-8 source literals into the GBK bytes the file
 * holds, and ReadAll gives the raw bytes to compare them with.
 */
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "shell/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file never equals a nonempty
// expectation.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The literals are UTF-8 in the source but the file on disk is GBK, so every expected byte string
// goes through Gbk first.
QByteArray GbkBytes(const char* utf8)
{
    return QByteArray::fromStdString(Gbk(utf8).bytes());
}

TEST(ShellSettingsFile, InstallerDefaultsAreExactly190BytesOfGbkWithCrlfInTableOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("peizhi.ini"));
    ASSERT_TRUE(SaveShellSettings(path, ShellSettings::InstallerDefaults()));
    const QByteArray expected = GbkBytes("[界面初始化]\r\n工具条1状态=1\r\n工具条2状态=1\r\n工具条3状态=1\r\n"
                                         "工具条4状态=1\r\n水平标尺=1\r\n垂直标尺=1\r\n启动窗口左边=43\r\n"
                                         "启动窗口顶边=85\r\n启动窗口宽度=1064\r\n启动窗口高度=680\r\n"
                                         "树形框2现行选中项=0\r\n");
    // The byte count pins the encoding and the line ends: the same text as UTF-8 or with LF alone
    // would have another size.
    EXPECT_EQ(expected.size(), 190);
    EXPECT_EQ(ReadAll(path), expected);
    // Reading back what was saved must give the defaults again, so the writer and the reader agree
    // on every key.
    EXPECT_EQ(LoadShellSettings(path), ShellSettings::InstallerDefaults());
}

TEST(ShellSettingsFile, WhenTheFileIsUsed)
{
    // One row per file shape: whether LoadShellSettings returns a value, and two fields read back
    // when it does.
    struct Case {
        const char* name;
        const char* content;   // nullptr: no file
        bool used;
        int width;
        int toolbar2;
    };
    // The file counts as used only when the first toolbar key is present and nonempty; once it is
    // used, a missing or non-numeric key reads as 0, and LF line ends read like CRLF.
    const Case cases[] = {
        {"missing file", nullptr, false, 0, 0},
        {"empty first key", "[界面初始化]\r\n工具条1状态=\r\n启动窗口宽度=800\r\n", false, 0, 0},
        {"first key absent", "[界面初始化]\r\n工具条2状态=1\r\n", false, 0, 0},
        {"other keys missing read 0", "[界面初始化]\r\n工具条1状态=1\r\n", true, 0, 0},
        {"LF line ends", "[界面初始化]\n工具条1状态=1\n工具条2状态=0\n启动窗口宽度=640\n", true, 640, 0},
        {"not a number reads 0", "[界面初始化]\r\n工具条1状态=1\r\n启动窗口宽度=abc\r\n", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("peizhi.ini"));
        if (c.content != nullptr) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(GbkBytes(c.content));
        }
        const auto s = LoadShellSettings(path);
        // ASSERT stops the whole test before s is dereferenced when the row's expectation fails.
        ASSERT_EQ(s.has_value(), c.used);
        if (s) {
            EXPECT_EQ(s->width, c.width);
            // toolbars is zero-based: index 1 holds the second toolbar key.
            EXPECT_EQ(s->toolbars[1], c.toolbar2);
        }
    }
}

TEST(ShellSettingsFile, RewriteKeepsForeignKeysAndReplacesValuesInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("peizhi.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One key the settings know and one they do not; the foreign key must survive the save.
        f.write(GbkBytes("[界面初始化]\r\n工具条1状态=0\r\n用户键=甲\r\n"));
    }
    ShellSettings s;
    s.toolbars = {1, 0, 1, 0};
    s.width = 500;
    ASSERT_TRUE(SaveShellSettings(path, s));
    IniFile ini;
    // IniFile takes a native byte path, hence encodeName.
    ASSERT_TRUE(ini.Load(QFile::encodeName(path).toStdString()));
    EXPECT_EQ(ini.String(Gbk("界面初始化"), Gbk("用户键")), Gbk("甲"));
    // Twelve keys: the eleven the settings write plus the foreign one, so the known key was
    // replaced in place rather than added twice.
    EXPECT_EQ(ini.Keys(Gbk("界面初始化")).size(), 12u);
    EXPECT_EQ(LoadShellSettings(path), s);
}

TEST(ShellPathsResolve, ProgramFolderWhenWritableElseConfigFolder)
{
    QTemporaryDir dir;
    const ShellPaths writable = ShellPaths::Resolve(dir.path(), dir.filePath(QStringLiteral("cfg")));
    // A writable program folder is used itself, with a trailing slash, and the config folder is
    // not used.
    EXPECT_EQ(writable.dataFolder, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(writable.SettingsPath(), dir.path() + QStringLiteral("/peizhi.ini"));

    // A program folder that cannot take a file (here: not a folder at all).
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // A plain file where a folder is expected cannot take a settings file, which forces the
    // fallback.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ShellPaths fallback = ShellPaths::Resolve(dir.filePath(QStringLiteral("blocker")),
                                                    dir.filePath(QStringLiteral("cfg")));
    // The fallback is a lanmo subfolder of the config folder, and Resolve creates it on disk.
    EXPECT_EQ(fallback.dataFolder, dir.filePath(QStringLiteral("cfg/lanmo/")));
    EXPECT_TRUE(QFileInfo(fallback.dataFolder).isDir());
    EXPECT_EQ(fallback.TemplateCachePath(), dir.filePath(QStringLiteral("cfg/lanmo/树形框项目.ini")));
}

} // namespace
} // namespace lanmo
