#include "platform/profile.h"

#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lanmo {

namespace {

const GbkString& SettingsSection()
{
    static const GbkString name("Settings");
    return name;
}

std::string DefaultPath()
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QFile::encodeName(base + QStringLiteral("/lanmo/lanmo.ini")).toStdString();
}

QString NativePath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

Profile& Profile::Instance()
{
    static Profile profile;
    return profile;
}

Profile::Profile() : path_(DefaultPath()) {}

void Profile::SetPath(const std::string& path) { path_ = path; }

const std::string& Profile::Path() const { return path_; }

// Every read goes to the file, so a value written by another window or by
// hand is seen at once, the way the platform's profile calls behave.
int Profile::GetInt(const GbkString& section, const GbkString& key, int fallback) const
{
    IniFile ini;
    ini.Load(path_);
    return ini.Int(section, key, fallback);
}

GbkString Profile::GetString(const GbkString& section, const GbkString& key, const GbkString& fallback) const
{
    IniFile ini;
    ini.Load(path_);
    return ini.String(section, key, fallback);
}

namespace {

template <typename Set>
bool WriteValue(const std::string& path, Set set)
{
    IniFile ini;
    // A file that is there but cannot be read must not be replaced by one
    // that holds only the new value.
    if (!ini.Load(path) && QFileInfo::exists(NativePath(path)))
        return false;
    set(ini);
    const QString dir = QFileInfo(NativePath(path)).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    return ini.Save(path);
}

} // namespace

bool Profile::WriteInt(const GbkString& section, const GbkString& key, int value)
{
    return WriteValue(path_, [&](IniFile& ini) { ini.SetInt(section, key, value); });
}

bool Profile::WriteString(const GbkString& section, const GbkString& key, const GbkString& value)
{
    return WriteValue(path_, [&](IniFile& ini) { ini.SetString(section, key, value); });
}

int Profile::SettingInt(std::string_view key, int fallback) const
{
    return GetInt(SettingsSection(), GbkString(std::string(key)), fallback);
}

GbkString Profile::SettingString(std::string_view key) const
{
    return GetString(SettingsSection(), GbkString(std::string(key)));
}

bool Profile::AltSel() const { return SettingInt("AltSel", 1) != 0; }
GbkString Profile::Owner() const { return SettingString("Owner"); }
GbkString Profile::CompanyName() const { return SettingString("CompanyName"); }
int Profile::MirrorFactor() const { return SettingInt("MirrorFactor", 15); }
int Profile::MaxUndoTimes() const { return SettingInt("MaxUndoTimes", 30); }
int Profile::MoveStep() const { return SettingInt("MoveStep", 2); }
int Profile::MaxIterriveCount() const { return SettingInt("MaxIterriveCount", 200); }

} // namespace lanmo
