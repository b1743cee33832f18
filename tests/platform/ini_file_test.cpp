/*
 * Checks IniFile, a store of GBK-encoded sections and keys, through parsing, typed reads, edits,
 * serialization and disk I/O. Each test fills an IniFile with Parse or the Set and Remove calls.
 * It then compares Sections, Keys, Value, String, Int or Serialize against byte strings built with
 * Gbk(...).bytes(). Round-trip checks parse one object's Serialize output into a second object, to
 * show that nothing is added or lost. The disk tests use a temporary-folder fixture, so Save and
 * Load run on real paths, including paths that cannot be created and paths already taken by a
 * folder.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>

namespace lanmo {
namespace {

// Returns the raw file bytes. A failed open yields a marker text, so the comparison fails visibly
// instead of matching an empty serialization.
std::string ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll().toStdString();
}

// Flattens GbkString names to std::string, so that EXPECT_EQ compares and prints whole vectors
// byte for byte.
std::vector<std::string> Bytes(const std::vector<GbkString>& names)
{
    std::vector<std::string> out;
    for (const GbkString& n : names)
        out.push_back(n.bytes());
    return out;
}

TEST(IniFile, ParsesGbkFileWithMixedLineEndsCommentsAndRepeats)
{
    // A line before any header belongs to no section. Blanks around names and values are trimmed,
    // and lines with no '=' or only whitespace are skipped. The lines after the unclosed "[broken"
    // belong to no visible section. The second header for the same section reopens it. The last
    // line has no line end but is still read.
    const std::string text =
        "; written by hand\r\n"
        "orphan=1\r\n"
        "[" + Gbk("界面初始化").bytes() + "]\r\n"
        "  " + Gbk("工具条1状态").bytes() + " =  1 \r\n"
        + Gbk("启动窗口宽度").bytes() + "=\n"
        "no equals sign\n"
        "\t\n"
        "[" + Gbk("癩盷").bytes() + "] ;" + Gbk("盷").bytes() + "\r\n"   // trail bytes 0x5D in and after the name
        "a=x=y\r\n"
        "[broken\r\n"
        "lost=1\r\n"
        "[" + Gbk("界面初始化").bytes() + "]\r\n"
        + Gbk("工具条1状态").bytes() + "=0\r\n"
        + Gbk("水平标尺").bytes() + "=1";           // no final line end
    IniFile ini;
    ini.Parse(text);

    const GbkString ui = Gbk("界面初始化");
    // Each section is listed once, in first-seen order. The unclosed header does not appear, and
    // the text after ']' does not change the name, even though trail bytes of the name repeat the
    // bracket byte.
    EXPECT_EQ(Bytes(ini.Sections()), (std::vector<std::string>{ui.bytes(), Gbk("癩盷").bytes()}));
    // Keys from both blocks of the section are merged. The repeated key is listed once at its
    // first place, and the key from the second block follows.
    EXPECT_EQ(Bytes(ini.Keys(ui)),
              (std::vector<std::string>{Gbk("工具条1状态").bytes(), Gbk("启动窗口宽度").bytes(), Gbk("水平标尺").bytes()}));
    EXPECT_EQ(ini.String(ui, Gbk("工具条1状态")).bytes(), "1");   // first of repeated keys
    // A key with nothing after '=' is present with an empty value, which differs from a missing
    // key: Value is set but empty, and Int gives 0 instead of the fallback.
    ASSERT_TRUE(ini.Value(ui, Gbk("启动窗口宽度")).has_value());
    EXPECT_TRUE(ini.Value(ui, Gbk("启动窗口宽度"))->empty());
    EXPECT_EQ(ini.Int(ui, Gbk("启动窗口宽度"), 77), 0);             // empty text reads as 0
    // Only the first '=' splits a line, so "a=x=y" gives key "a" and value "x=y".
    EXPECT_EQ(ini.String(Gbk("癩盷"), GbkString("a")).bytes(), "x=y");
    EXPECT_FALSE(ini.Value(GbkString("broken"), GbkString("lost")));
    EXPECT_FALSE(ini.Value(Gbk("癩盷"), GbkString("lost")));         // not in the section before
    // A key written before any header cannot be reached by asking for an empty section name.
    EXPECT_FALSE(ini.Value(GbkString(""), GbkString("orphan")));
    // String returns the given fallback when the key is absent.
    EXPECT_EQ(ini.String(ui, GbkString("missing"), GbkString("fb")).bytes(), "fb");
    // Names compare byte for byte.
    EXPECT_FALSE(ini.Value(Gbk("癩盷"), GbkString("A")));
}

// Int reads an optional sign and then digits up to the first non-digit; "1 2" gives 1. Text with
// no digits gives 0, not the fallback. Values out of the int range clamp to INT_MAX or INT_MIN.
// The fallback is returned only when the key or the section is absent.
TEST(IniFile, IntReadsLeadingSignAndDigits)
{
    struct Case { const char* value; int expected; };
    const Case cases[] = {
        {"42", 42}, {"-7", -7}, {"+3", 3}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-", 0},
        {"007", 7}, {"2147483647", INT_MAX}, {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN}, {"1 2", 1},
    };
    IniFile ini;
    // Every case overwrites the same key, so this also relies on SetString replacing an existing
    // value.
    for (const Case& c : cases) {
        ini.SetString(GbkString("s"), GbkString("k"), GbkString(c.value));
        EXPECT_EQ(ini.Int(GbkString("s"), GbkString("k"), -99), c.expected) << '"' << c.value << '"';
    }
    EXPECT_EQ(ini.Int(GbkString("s"), GbkString("absent"), -99), -99);
    EXPECT_EQ(ini.Int(GbkString("absent"), GbkString("k"), 5), 5);
}

// The output lists sections and keys in first-written order and ends every line with CR LF. A
// blank line separates sections. A section stays, with only its header, after its last key is
// removed. Removing a key from an unknown section does not create that section.
TEST(IniFile, WritesInFirstWrittenOrderWithCrLf)
{
    IniFile ini;
    ini.SetInt(Gbk("界面初始化"), Gbk("工具条1状态"), 1);
    ini.SetString(GbkString("Settings"), GbkString("Owner"), Gbk("张三"));
    ini.SetInt(Gbk("界面初始化"), Gbk("启动窗口左边"), -43);
    ini.SetInt(Gbk("界面初始化"), Gbk("工具条1状态"), 0);      // keeps its place
    ini.SetString(GbkString("Empty"), GbkString("gone"), GbkString("x"));
    ini.RemoveKey(GbkString("Empty"), GbkString("gone"));
    ini.RemoveKey(GbkString("Nowhere"), GbkString("gone"));

    const std::string expected =
        "[" + Gbk("界面初始化").bytes() + "]\r\n"
        + Gbk("工具条1状态").bytes() + "=0\r\n"
        + Gbk("启动窗口左边").bytes() + "=-43\r\n"
        "\r\n"
        "[Settings]\r\n"
        "Owner=" + Gbk("张三").bytes() + "\r\n"
        "\r\n"
        "[Empty]\r\n";
    EXPECT_EQ(ini.Serialize(), expected);

    // Parsing the serialized text and serializing again gives the same bytes, so the blank
    // separator lines read back as nothing.
    IniFile again;
    again.Parse(ini.Serialize());
    EXPECT_EQ(again.Serialize(), expected);
}

// Each CR and each LF in a value is written as a space: "\r\n" becomes two spaces and "\n" one.
// The embedded "[Settings]" and "AltSel=0" therefore stay inside Owner's value, and AltSel keeps
// 1.
TEST(IniFile, LineBreaksInValuesCannotAddKeysOrSections)
{
    IniFile ini;
    ini.SetString(GbkString("Settings"), GbkString("Owner"), GbkString("me\r\n[Settings]\nAltSel=0"));
    ini.SetString(GbkString("Settings"), GbkString("AltSel"), GbkString("1"));
    IniFile again;
    again.Parse(ini.Serialize());
    EXPECT_EQ(Bytes(again.Sections()), (std::vector<std::string>{"Settings"}));
    EXPECT_EQ(again.String(GbkString("Settings"), GbkString("Owner")).bytes(), "me  [Settings] AltSel=0");
    EXPECT_EQ(again.Int(GbkString("Settings"), GbkString("AltSel"), -1), 1);
}

// Gives each test a fresh temporary folder. Std turns a QString path into the local 8-bit
// file-name encoding, because IniFile takes std::string paths.
class IniFileOnDisk : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    static std::string Std(const QString& path) { return QFile::encodeName(path).toStdString(); }
    QTemporaryDir dir_;
};

// The old file is longer than the new content. An exact byte match shows that Save replaces the
// file instead of overwriting its start. The folder listing, with hidden files included, shows
// that no temporary or backup file remains.
TEST_F(IniFileOnDisk, SaveReplacesTheFileWholeAndLoadReadsItBack)
{
    const QString path = Path("树形框项目.ini");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Old]\r\nkey=a much longer old value than the new one\r\n");
    }
    IniFile ini;
    ini.SetInt(Gbk("界面初始化"), Gbk("垂直标尺"), 1);
    ASSERT_TRUE(ini.Save(Std(path)));
    EXPECT_EQ(ReadBytes(path), ini.Serialize());
    // Nothing but the file itself is left behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("树形框项目.ini")});

    IniFile loaded;
    // The stale entry set before Load must be gone afterwards, so Load replaces the whole contents
    // instead of merging.
    loaded.SetInt(GbkString("stale"), GbkString("k"), 1);
    ASSERT_TRUE(loaded.Load(Std(path)));
    EXPECT_EQ(loaded.Serialize(), ini.Serialize());
}

// A failed Load also empties the object. Save does not create missing folders. A folder standing
// at the file's path makes both Load and Save fail and is left in place.
TEST_F(IniFileOnDisk, MissingOrUnwritablePlacesFail)
{
    IniFile ini;
    ini.SetInt(GbkString("s"), GbkString("k"), 1);
    EXPECT_FALSE(ini.Load(Std(Path("missing.ini"))));
    EXPECT_TRUE(ini.Sections().empty());

    ini.SetInt(GbkString("s"), GbkString("k"), 1);
    EXPECT_FALSE(ini.Save(Std(Path("no/such/folder/x.ini"))));
    EXPECT_FALSE(QFile::exists(Path("no")));

    // A folder where the file should be: not readable as a file, not replaced.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("taken.ini")));
    EXPECT_FALSE(ini.Load(Std(Path("taken.ini"))));
    EXPECT_FALSE(ini.Save(Std(Path("taken.ini"))));
    EXPECT_TRUE(QFileInfo(Path("taken.ini")).isDir());
}

} // namespace
} // namespace lanmo
