#include "platform/ini_file.h"

#include "platform/atomic_file.h"

#include <QFile>

#include <algorithm>
#include <utility>
#include <climits>

namespace lanmo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Cutting blanks byte by byte is safe in GBK: a trail byte is never below
// 0x40, so it cannot be a blank, '=' or ';'.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ']' (0x5D), unlike '=', is a possible trail byte, so the closing bracket of
// a section header is looked for by whole characters: "[岚墨]" must not end
// inside a character.
std::size_t LastClosingBracket(std::string_view s)
{
    std::size_t found = std::string_view::npos;
    GbkCharIterator it(s);
    GbkChar ch;
    while (it.Next(ch))
        if (ch.length == 1 && s[ch.offset] == ']')
            found = ch.offset;
    return found;
}

// A line break inside a name or value would start a new line in the file,
// so that a value could plant keys or sections of its own; each becomes a
// blank instead. Names and values are otherwise written as they are.
void AppendLineSafe(std::string& out, const std::string& text)
{
    for (char c : text)
        out += (c == '\r' || c == '\n') ? ' ' : c;
}

} // namespace

bool IniFile::Load(const std::string& path)
{
    sections_.clear();
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    Parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return true;
}

bool IniFile::Save(const std::string& path) const
{
    const std::string bytes = Serialize();
    return WriteFileAtomically(QFile::decodeName(QByteArray::fromStdString(path)),
                               QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

void IniFile::Parse(std::string_view bytes)
{
    sections_.clear();
    Section* current = nullptr;
    while (!bytes.empty()) {
        const std::size_t eol = bytes.find('\n');
        std::string_view line = Trim(bytes.substr(0, eol));
        bytes.remove_prefix(eol == std::string_view::npos ? bytes.size() : eol + 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = LastClosingBracket(line);
            if (close == std::string_view::npos) {
                // Not a header: its keys must not land in the section before.
                current = nullptr;
                continue;
            }
            const GbkString name(std::string(Trim(line.substr(1, close - 1))));
            // A repeated section continues the first one of that name.
            current = &SectionFor(name);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue;
        GbkString key(std::string(Trim(line.substr(0, eq))));
        if (key.empty())
            continue;
        // The first of repeated keys is the one that is read.
        const bool known = std::any_of(current->entries.begin(), current->entries.end(),
                                       [&](const Entry& e) { return e.key == key; });
        if (!known)
            current->entries.push_back(Entry{std::move(key), GbkString(std::string(Trim(line.substr(eq + 1))))});
    }
}

const IniFile::Section* IniFile::FindSection(const GbkString& name) const
{
    for (const Section& s : sections_)
        if (s.name == name)
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::FindSection(const GbkString& name)
{
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

IniFile::Section& IniFile::SectionFor(const GbkString& name)
{
    if (Section* s = FindSection(name))
        return *s;
    return sections_.emplace_back(Section{name, {}});
}

std::string IniFile::Serialize() const
{
    std::string out;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += '[';
        AppendLineSafe(out, sections_[i].name.bytes());
        out += "]\r\n";
        for (const Entry& e : sections_[i].entries) {
            AppendLineSafe(out, e.key.bytes());
            out += '=';
            AppendLineSafe(out, e.value.bytes());
            out += "\r\n";
        }
    }
    return out;
}

std::optional<GbkString> IniFile::Value(const GbkString& section, const GbkString& key) const
{
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->entries)
            if (e.key == key)
                return e.value;
    return std::nullopt;
}

GbkString IniFile::String(const GbkString& section, const GbkString& key, const GbkString& fallback) const
{
    return Value(section, key).value_or(fallback);
}

int IniFile::Int(const GbkString& section, const GbkString& key, int fallback) const
{
    const std::optional<GbkString> value = Value(section, key);
    if (!value)
        return fallback;
    std::string_view s = Trim(value->bytes());
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Digits beyond the range of int hold at its limit rather than wrap.
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        n = std::min(n * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (negative)
        return int(-n);
    return int(std::min(n, static_cast<long long>(INT_MAX)));
}

void IniFile::SetString(const GbkString& section, const GbkString& key, const GbkString& value)
{
    Section& s = SectionFor(section);
    auto eit = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.key == key; });
    if (eit != s.entries.end())
        eit->value = value;
    else
        s.entries.push_back(Entry{key, value});
}

void IniFile::SetInt(const GbkString& section, const GbkString& key, int value)
{
    SetString(section, key, GbkString(std::to_string(value)));
}

void IniFile::RemoveKey(const GbkString& section, const GbkString& key)
{
    if (Section* s = FindSection(section))
        std::erase_if(s->entries, [&](const Entry& e) { return e.key == key; });
}

std::vector<GbkString> IniFile::Sections() const
{
    std::vector<GbkString> names;
    names.reserve(sections_.size());
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}

std::vector<GbkString> IniFile::Keys(const GbkString& section) const
{
    std::vector<GbkString> keys;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->entries)
            keys.push_back(e.key);
    return keys;
}

} // namespace lanmo
