/*
 * Reads and writes the shell's eleven integer settings in an INI file through IniFile, and chooses
 * the folder where the shell's data files live. Section and key names are converted to GBK, and
 * paths to the local 8-bit file-name encoding, before they reach IniFile. Loading reads each key
 * in the order SettingsKeys gives and copies the values into the struct by that same index. Saving
 * first loads the existing file and then overwrites only the eleven keys. ShellPaths::Resolve uses
 * the program folder when a probe file can be created there, and a "lanmo" subfolder of the
 * configuration home otherwise.
 */
#include "shell/settings.h"

#include "platform/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace lanmo {

namespace {

GbkString ToGbk(const QString& text) { return GbkString::FromQString(text); }

// IniFile takes a std::string path, so the name is encoded the way the file system expects rather
// than as UTF-16.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Path getters append file names directly, so "a" becomes "a/" while "a/" stays as it is.
QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A folder is writable when a file can really be created in it; permission
// bits alone say nothing about read-only mounts.
bool FolderIsWritable(const QString& folder)
{
    // A missing folder, or a path that names a file, counts as not writable before any probe is
    // tried.
    if (!QFileInfo(folder).isDir())
        return false;
    // QTemporaryFile replaces XXXXXX with unique characters and removes the probe when it goes out
    // of scope.
    QTemporaryFile probe(folder + QStringLiteral("lanmo-probe-XXXXXX"));
    return probe.open();
}

} // namespace

ShellSettings ShellSettings::InstallerDefaults()
{
    ShellSettings s;
    s.left = 43;
    s.top = 85;
    s.width = 1064;
    s.height = 680;
    return s;
}

QString SettingsSection()
{
    return QStringLiteral("界面初始化");
}

std::array<QString, 11> SettingsKeys()
{
    return {QStringLiteral("工具条1状态"), QStringLiteral("工具条2状态"), QStringLiteral("工具条3状态"),
            QStringLiteral("工具条4状态"), QStringLiteral("水平标尺"),    QStringLiteral("垂直标尺"),
            QStringLiteral("启动窗口左边"), QStringLiteral("启动窗口顶边"), QStringLiteral("启动窗口宽度"),
            QStringLiteral("启动窗口高度"), QStringLiteral("树形框2现行选中项")};
}

std::optional<ShellSettings> LoadShellSettings(const QString& path)
{
    IniFile ini;
    if (!QFileInfo::exists(path) || !ini.Load(LocalPath(path)))
        return std::nullopt;
    const GbkString section = ToGbk(SettingsSection());
    const auto keys = SettingsKeys();
    // The first key marks a usable file: an existing file without the section, or with that key
    // empty, yields nullopt.
    if (ini.String(section, ToGbk(keys[0])).empty())
        return std::nullopt;

    // v uses the same index as keys: 0–3 toolbars, 4–5 rulers, 6–9 window geometry, 10 template
    // item.
    std::array<int, 11> v{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        v[i] = ini.Int(section, ToGbk(keys[i]), 0);
    ShellSettings s;
    for (std::size_t i = 0; i < 4; ++i)
        s.toolbars[i] = v[i];
    s.horizontalRuler = v[4];
    s.verticalRuler = v[5];
    s.left = v[6];
    s.top = v[7];
    s.width = v[8];
    s.height = v[9];
    s.templateItem = v[10];
    return s;
}

bool SaveShellSettings(const QString& path, const ShellSettings& s)
{
    IniFile ini;
    // Keys of other sections (or unknown keys) the user keeps in the file
    // survive the rewrite.
    if (QFileInfo::exists(path))
        ini.Load(LocalPath(path));
    const GbkString section = ToGbk(SettingsSection());
    const auto keys = SettingsKeys();
    // This order must match SettingsKeys exactly, or values would be written under the wrong keys.
    const std::array<int, 11> v = {s.toolbars[0], s.toolbars[1], s.toolbars[2], s.toolbars[3],
                                   s.horizontalRuler, s.verticalRuler, s.left, s.top,
                                   s.width, s.height, s.templateItem};
    for (std::size_t i = 0; i < keys.size(); ++i)
        ini.SetInt(section, ToGbk(keys[i]), v[i]);
    return ini.Save(LocalPath(path));
}

ShellPaths ShellPaths::Resolve(const QString& programFolder, const QString& configHome)
{
    ShellPaths paths;
    // cleanPath drops a trailing slash and WithSlash adds one back, so "/opt/lanmo/" and
    // "/opt/lanmo" both give "/opt/lanmo/".
    paths.programFolder = WithSlash(QDir::cleanPath(programFolder));
    if (FolderIsWritable(paths.programFolder)) {
        paths.dataFolder = paths.programFolder;
    } else {
        // For example, a config home of "/home/u/.config" gives "/home/u/.config/lanmo/".
        paths.dataFolder = WithSlash(QDir::cleanPath(configHome) + QStringLiteral("/lanmo"));
        // mkpath also creates any missing parent folders, including the config home itself.
        QDir().mkpath(paths.dataFolder);
    }
    return paths;
}

ShellPaths ShellPaths::ForRunningProgram()
{
    return Resolve(QCoreApplication::applicationDirPath(),
                   QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace lanmo
