#pragma once
// The shell's settings file "peizhi.ini": section "界面初始化", eleven
// integer keys written in a fixed order, GBK text with CRLF line ends.

#include <QString>

#include <array>
#include <optional>

namespace lanmo {

struct ShellSettings {
    std::array<int, 4> toolbars{1, 1, 1, 1};   // "工具条1状态" .. "工具条4状态"
    int horizontalRuler = 1;                   // "水平标尺"
    int verticalRuler = 1;                     // "垂直标尺"
    int left = 0;                              // "启动窗口左边"
    int top = 0;                               // "启动窗口顶边"
    int width = 0;                             // "启动窗口宽度"
    int height = 0;                            // "启动窗口高度"
    int templateItem = 0;                      // "树形框2现行选中项"

    friend bool operator==(const ShellSettings&, const ShellSettings&) = default;

    // The copy the installer ships.
    static ShellSettings InstallerDefaults();
};

// The section name and the keys, in the order they are written.
QString SettingsSection();
std::array<QString, 11> SettingsKeys();

// Reads the file. Empty when the file is missing or its first key is empty
// or absent: then no setting of the file is used. A missing other key reads
// as 0, as does a value that is not a number.
std::optional<ShellSettings> LoadShellSettings(const QString& path);
// Writes all eleven keys, replacing their values and keeping anything else
// the file holds. The write is atomic; false when it failed.
bool SaveShellSettings(const QString& path, const ShellSettings& settings);

// Where the shell keeps its files. The settings and the template cache live
// in the program folder; when that folder cannot be written they go to the
// user's configuration folder instead, so that settings are never lost.
struct ShellPaths {
    QString programFolder;   // always ends in "/"
    QString dataFolder;      // where settings and the template cache live, ends in "/"
    QString SettingsPath() const { return dataFolder + QStringLiteral("peizhi.ini"); }
    QString TemplateCachePath() const { return dataFolder + QStringLiteral("树形框项目.ini"); }
    QString TemplateFolder() const { return programFolder + QStringLiteral("模板/"); }
    QString TemporaryFolder() const { return dataFolder + QStringLiteral("临时文件/"); }

    // configHome: the XDG configuration folder ($XDG_CONFIG_HOME or
    // ~/.config); the fallback is its subfolder "lanmo".
    static ShellPaths Resolve(const QString& programFolder, const QString& configHome);
    // Resolve() with the running program's folder and the user's XDG folder.
    static ShellPaths ForRunningProgram();
};

} // namespace lanmo
