/*
 * Checks Profile, the process-wide settings object backed by an INI file. The fixture points its
 * path at a file inside folders that do not exist yet and restores the old path afterwards. The
 * tests cover defaults with no file, writes saved to disk at once in first-written order, values
 * edited on disk by another writer, and a path taken by a folder that a write must leave
 * untouched.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace lanmo {
namespace {

// Points the process-wide profile at a file in a folder that does not exist
// yet, and puts the old path back afterwards.
class ProfileTest : public ::testing::Test {
protected:
    // saved_ is read before the path is changed. The destructor restores it before dir_ is
    // destroyed, because members are destroyed only after the destructor body runs.
    ProfileTest() : saved_(Profile::Instance().Path())
    {
        path_ = dir_.filePath(QStringLiteral("config/lanmo/lanmo.ini"));
        // Profile takes a std::string path, so the QString is converted with the local file-name
        // encoding.
        Profile::Instance().SetPath(QFile::encodeName(path_).toStdString());
    }
    ~ProfileTest() override { Profile::Instance().SetPath(saved_); }

    std::string FileBytes() const
    {
        QFile f(path_);
        // A marker instead of empty text makes a missing file show up clearly in a failed
        // comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<none>");
    }

    Profile& profile() { return Profile::Instance(); }

    std::string saved_;
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(ProfileTest, SettingsHaveTheirDefaultsWithoutAFile)
{
    // std::function lets getters with different return types, such as the bool from AltSel, share
    // one int-valued case table.
    struct Case { const char* name; std::function<int()> get; int expected; };
    const Case cases[] = {
        {"AltSel", [&] { return int(profile().AltSel()); }, 1},
        {"MirrorFactor", [&] { return profile().MirrorFactor(); }, 15},
        {"MaxUndoTimes", [&] { return profile().MaxUndoTimes(); }, 30},
        {"MoveStep", [&] { return profile().MoveStep(); }, 2},
        {"MaxIterriveCount", [&] { return profile().MaxIterriveCount(); }, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.get(), c.expected) << c.name;
    EXPECT_TRUE(profile().Owner().empty());
    EXPECT_TRUE(profile().CompanyName().empty());
    EXPECT_FALSE(QFile::exists(path_));   // reading creates nothing
}

TEST_F(ProfileTest, WritesAreSavedAtOnceAndReadBack)
{
    const GbkString settings("Settings");
    ASSERT_TRUE(profile().WriteInt(settings, GbkString("MaxUndoTimes"), 50));   // creates the folders
    ASSERT_TRUE(profile().WriteInt(GbkString("BarState"), GbkString("HorRuler"), 0));
    ASSERT_TRUE(profile().WriteString(settings, GbkString("Owner"), Gbk("张三")));
    ASSERT_TRUE(profile().WriteInt(settings, GbkString("AltSel"), 0));
    ASSERT_TRUE(profile().WriteInt(settings, GbkString("MoveStep"), 10));

    // Each write rewrites the whole file. Keys keep their first-written order within a section,
    // sections follow in first-written order, and the result uses CR LF with a blank line between
    // sections.
    EXPECT_EQ(FileBytes(),
              "[Settings]\r\nMaxUndoTimes=50\r\nOwner=" + Gbk("张三").bytes() + "\r\nAltSel=0\r\nMoveStep=10\r\n"
              "\r\n[BarState]\r\nHorRuler=0\r\n");
    EXPECT_EQ(profile().MaxUndoTimes(), 50);
    EXPECT_EQ(profile().MoveStep(), 10);
    EXPECT_FALSE(profile().AltSel());
    EXPECT_EQ(profile().Owner(), Gbk("张三"));
    EXPECT_EQ(profile().GetInt(GbkString("BarState"), GbkString("HorRuler"), 1), 0);
    // GetString falls back when the key is absent from an existing section.
    EXPECT_EQ(profile().GetString(settings, GbkString("CompanyName"), GbkString("none")).bytes(), "none");
}

// The changed value is seen after the file is replaced behind Profile's back with LF-only line
// ends, so reads take the file's current content.
TEST_F(ProfileTest, ReadsWhatWasChangedOnDisk)
{
    ASSERT_TRUE(profile().WriteInt(GbkString("Settings"), GbkString("MirrorFactor"), 12));
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nMirrorFactor=18\n");
    f.close();
    EXPECT_EQ(profile().MirrorFactor(), 18);
}

// The write fails because the file cannot be read, the folder stays, and the setting still reads
// its default of 2.
TEST_F(ProfileTest, AFileThatCannotBeReadIsNotReplaced)
{
    ASSERT_TRUE(QDir().mkpath(path_));   // a folder where the file should be
    EXPECT_FALSE(profile().WriteInt(GbkString("Settings"), GbkString("MoveStep"), 5));
    EXPECT_TRUE(QFileInfo(path_).isDir());
    EXPECT_EQ(profile().MoveStep(), 2);
}

} // namespace
} // namespace lanmo
