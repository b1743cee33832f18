#pragma once
// The application profile: the component's user settings in section
// "Settings" of an INI file in the user's configuration folder
// ($XDG_CONFIG_HOME/lanmo/lanmo.ini, or ~/.config/lanmo/lanmo.ini).
// Tests point it at a temporary folder with SetPath.

#include "platform/gbk.h"

#include <string>
#include <string_view>

namespace lanmo {

class Profile {
public:
    // The process-wide profile.
    static Profile& Instance();

    // Replaces the file behind the profile (tests, and the -profile option).
    void SetPath(const std::string& path);
    const std::string& Path() const;

    // Reads and writes one value in a section; every read goes to the file
    // and each write is saved at once (false when it could not be; a file
    // that exists but cannot be read is left alone).
    int GetInt(const GbkString& section, const GbkString& key, int fallback) const;
    GbkString GetString(const GbkString& section, const GbkString& key, const GbkString& fallback = {}) const;
    bool WriteInt(const GbkString& section, const GbkString& key, int value);
    bool WriteString(const GbkString& section, const GbkString& key, const GbkString& value);

    // A value of section "Settings".
    int SettingInt(std::string_view key, int fallback) const;
    GbkString SettingString(std::string_view key) const;

    // Section "Settings" with its defaults.
    bool AltSel() const;                 // "AltSel", default 1 (objects behind the text need Alt)
    GbkString Owner() const;             // "Owner": the reviser's name, default empty
    GbkString CompanyName() const;       // "CompanyName", default empty
    int MirrorFactor() const;            // "MirrorFactor", default 15
    int MaxUndoTimes() const;            // "MaxUndoTimes", default 30
    int MoveStep() const;                // "MoveStep", default 2
    int MaxIterriveCount() const;        // "MaxIterriveCount", default 200

private:
    Profile();
    std::string path_;
};

} // namespace lanmo
