// The file association as the desktop's own tools see it: the desktop entry
// passes desktop-file-validate, and after update-mime-database a document
// saved by the component is our type for xdg-mime, although the system's
// database gives "*.kwd" to another program. Everything lives in a
// temporary data folder; the user's home is never touched.
#include "component/interface/tamsel.h"
#include "shell/file_association.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace lanmo {
namespace {

struct ToolRun {
    int exitCode = -1;   // -1: the tool did not start or did not end
    QString output;      // standard output
    QString errors;      // standard error
};

class AssociationMimeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    QString DataHome() const { return dir.filePath(QStringLiteral("data")); }

    void SetUp() override
    {
        // xdg-mime answers through `mimetype` (shared-mime-info's database)
        // when no desktop's own tool is chosen.
        for (const char* tool : {"desktop-file-validate", "update-mime-database", "xdg-mime", "mimetype"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(dir.isValid());
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), DataHome());
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
        // "X-Generic" makes xdg-mime use the shared-mime-info lookup whatever
        // desktop the test runs under.
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
    }

    ToolRun Run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        ToolRun run;
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        run.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return run;
    }

    // The value of `key` in the desktop entry text.
    static QString DesktopValue(const QString& entry, const QString& key)
    {
        for (const QString& line : entry.split(QLatin1Char('\n'))) {
            if (line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1);
        }
        return {};
    }

    static bool IsSvg(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QXmlStreamReader xml(&file);
        return xml.readNextStartElement() && xml.name() == QLatin1String("svg") && !xml.hasError();
    }
};

// The rule's bytes are those the component writes first, spelt with octal
// escapes where a byte is no plain character.
TEST(FileAssociation, MagicRuleHoldsTheFirstBytesOfASavedDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.kwd"));
    {
        Tamsel control;
        ASSERT_TRUE(control.SaveDocument(path));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(DocumentFileStart().size()), DocumentFileStart());
    EXPECT_EQ(DocumentFileStart(), QByteArray("\x01\x00\x15Lanmo Tamsel Document", 24));
    EXPECT_TRUE(MimePackageText().contains(
        QStringLiteral("<match type=\"string\" offset=\"0\" value=\"\\001\\000\\025Lanmo Tamsel Document\"/>")));
}

TEST_F(AssociationMimeTest, DesktopToolsAcceptTheEntryAndKnowOurDocumentsByContent)
{
    WriteFileAssociation(DataHome(), QStringLiteral("/opt/岚墨 编辑器/lanmo_editor"), false);

    const QString entryPath = DataHome() + QStringLiteral("/applications/lanmo-editor.desktop");
    const ToolRun validate = Run(QStringLiteral("desktop-file-validate"), {entryPath});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    EXPECT_TRUE(validate.output.isEmpty() && validate.errors.isEmpty())
        << validate.output.toStdString() << validate.errors.toStdString();
    const ToolRun update = Run(QStringLiteral("update-mime-database"), {DataHome() + QStringLiteral("/mime")});
    ASSERT_EQ(update.exitCode, 0) << update.errors.toStdString();
    EXPECT_TRUE(update.output.isEmpty() && update.errors.isEmpty())
        << update.output.toStdString() << update.errors.toStdString();

    // The icons the entry and the type name are in the hicolor theme.
    QFile entryFile(entryPath);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QString appIcon = DesktopValue(QString::fromUtf8(entryFile.readAll()), QStringLiteral("Icon"));
    ASSERT_FALSE(appIcon.isEmpty());
    EXPECT_TRUE(IsSvg(DataHome() + QStringLiteral("/icons/hicolor/scalable/apps/") + appIcon + QStringLiteral(".svg")));
    QFile mimeIcons(DataHome() + QStringLiteral("/mime/icons"));
    ASSERT_TRUE(mimeIcons.open(QIODevice::ReadOnly));
    const QString typeIcon = QString::fromUtf8(mimeIcons.readAll()).trimmed();
    EXPECT_EQ(typeIcon, KwdMimeType() + QLatin1Char(':') + KwdMimeIconName());
    EXPECT_TRUE(IsSvg(DataHome() + QStringLiteral("/icons/hicolor/scalable/mimetypes/") + KwdMimeIconName() +
                      QStringLiteral(".svg")));

    // A document as the editor saves it, the same bytes under another
    // extension, and the other program's own kind of document (a ZIP that
    // names its type), which stays its own.
    const QString saved = dir.filePath(QStringLiteral("报告 一.kwd"));
    {
        Tamsel control;
        ASSERT_TRUE(control.SaveDocument(saved));
    }
    QFile savedFile(saved);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    const QByteArray document = savedFile.readAll();
    QByteArray otherProgram("PK\x03\x04", 4);
    otherProgram += QByteArray(26, '\0') + "mimetypeapplication/x-kword";

    struct Case {
        const char* name;
        QByteArray bytes;   // empty: the saved document itself
        bool ours;
    };
    const Case cases[] = {
        {"报告 一.kwd", {}, true},
        {"副本.tsl", document, true},   // no name rule at all: the content alone
        {"other program.kwd", otherProgram, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        if (!c.bytes.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const ToolRun query = Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), path});
        EXPECT_EQ(query.exitCode, 0) << c.name << ": " << query.errors.toStdString();
        EXPECT_EQ(query.output == KwdMimeType(), c.ours) << c.name << ": " << query.output.toStdString();
    }

    // The type's comment: English by default, Chinese for a Chinese desktop.
    const std::pair<const char*, const char*> comments[] = {
        {"C", "Lanmo office document"},
        {"zh_CN", "岚墨办公文件"},
    };
    for (const auto& [language, comment] : comments) {
        const ToolRun describe = Run(QStringLiteral("mimetype"), {QStringLiteral("--brief"), QStringLiteral("--describe"),
                                                                  QStringLiteral("--language=") + QLatin1String(language), saved});
        EXPECT_EQ(describe.output, QString::fromUtf8(comment)) << language;
    }
}

} // namespace
} // namespace lanmo
