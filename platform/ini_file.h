#pragma once
// INI files in GBK with CRLF line ends, keeping sections and keys in the
// order in which they were first written. QSettings cannot read GBK, so every
// INI file of the system (the shell's settings, the template cache, the
// application profile, menu data) goes through this class.

#include "platform/gbk.h"

#include <optional>
#include <string>
#include <vector>

namespace lanmo {

class IniFile {
public:
    IniFile() = default;

    // Reads a file; a missing or unreadable file gives an empty IniFile and
    // false. Lines may end in CRLF or LF; section and key names compare
    // exactly (byte for byte, as GBK), whitespace around names and values is
    // trimmed. Lines starting with ';', lines without '=' and keys outside
    // any section are skipped; a repeated section continues the first one,
    // and of repeated keys the first is kept. Comments are not kept.
    bool Load(const std::string& path);
    // Writes atomically (temporary file, then rename), CRLF line ends, a
    // blank line between sections. False when the file could not be written.
    // A CR or LF inside a name or value is written as a blank, so that no
    // value can add lines of its own to the file.
    bool Save(const std::string& path) const;

    void Parse(std::string_view bytes);
    std::string Serialize() const;

    std::optional<GbkString> Value(const GbkString& section, const GbkString& key) const;
    GbkString String(const GbkString& section, const GbkString& key, const GbkString& fallback = {}) const;
    // The value read as a decimal integer (leading sign and digits, as the
    // platform's profile reader does; no digits reads as 0, too many digits
    // as the nearest int limit); `fallback` when the key is absent.
    int Int(const GbkString& section, const GbkString& key, int fallback) const;

    // Replaces the value, or appends the key at the end of its section
    // (creating the section at the end of the file when needed).
    void SetString(const GbkString& section, const GbkString& key, const GbkString& value);
    void SetInt(const GbkString& section, const GbkString& key, int value);
    void RemoveKey(const GbkString& section, const GbkString& key);

    std::vector<GbkString> Sections() const;
    std::vector<GbkString> Keys(const GbkString& section) const;

private:
    struct Entry { GbkString key; GbkString value; };
    struct Section { GbkString name; std::vector<Entry> entries; };
    std::vector<Section> sections_;
    const Section* FindSection(const GbkString& name) const;
    Section* FindSection(const GbkString& name);
    // The section of that name, appended when there is none.
    Section& SectionFor(const GbkString& name);
};

} // namespace lanmo
