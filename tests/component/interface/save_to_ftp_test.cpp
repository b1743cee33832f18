// SaveToFtp against a local FTP server: the saved document arrives as it was
// written, the host hears the save, and every failure says so, keeps the
// login nowhere and uploads nothing that was not saved.
#include "component/interface/tamsel.h"
#include "platform/prompt.h"
#include "tests/support/local_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using test_support::FtpServer;

const QString kUser = QStringLiteral("tester");
const QString kPassword = QStringLiteral("s3cr3t-pw");

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SaveToFtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test_support::HasPythonModule(QStringLiteral("pyftpdlib")))
            GTEST_SKIP() << "pyftpdlib is not installed (Debian package python3-pyftpdlib)";
        ASSERT_TRUE(dir_.isValid());
        for (const char* sub : {"rw", "ro", "local"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(sub)));
        control_.SetEventHandler([this](const ComponentEvent& e) { events_.push_back(static_cast<int>(e.id)); });
    }

    // What the prompts showed, for failure output.
    std::string Shown() const
    {
        QString all;
        for (const ScriptedPromptService::Record& r : prompts_.records())
            all += r.text + QLatin1Char('\n');
        return all.toStdString();
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // The login is never kept, whatever the upload did.
    void ExpectLoginCleared(const char* what)
    {
        EXPECT_TRUE(control_.FtpUser().isEmpty()) << what;
        EXPECT_FALSE(control_.HasFtpPassword()) << what;
    }

    QTemporaryDir dir_;
    ScriptedPromptService prompts_;
    Tamsel control_;
    std::vector<int> events_;
};

TEST_F(SaveToFtpTest, TheSavedDocumentArrivesAsWritten)
{
    const FtpServer server({Path("rw"), kUser, kPassword, true, {}});
    ASSERT_NE(server.port(), 0) << "the FTP server did not start";
    IPage page(control_.GetInterface());

    // A document with a file of its own is saved there and that file sent;
    // an upload under the same name replaces what the server had.
    const QString own = Path("local/own.kwd");
    ASSERT_TRUE(control_.SaveDocument(own));
    for (int pages : {2, 3}) {
        page.AddBlankPage();
        events_.clear();
        ASSERT_TRUE(control_.SaveToFtp(server.address(), kUser, kPassword, QStringLiteral("up.kwd")))
            << Shown();
        EXPECT_EQ(events_, (std::vector<int>{7, 8}));
        EXPECT_FALSE(control_.IsModified());
        const QByteArray uploaded = ReadAll(Path("rw/up.kwd"));
        EXPECT_FALSE(uploaded.isEmpty());
        EXPECT_EQ(uploaded, ReadAll(own)) << pages;
        ExpectLoginCleared("own file");
    }
    EXPECT_EQ(control_.GetDocumentPath(), own);
    // The bytes travel under a name of their own, which is gone once they
    // took the document's name.
    EXPECT_EQ(QDir(Path("rw")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("up.kwd")});

    // A new document has no file: a copy is saved and sent; the document
    // stays without a path and still modified, so it is not lost on New.
    control_.NewDocument();
    page.AddBlankPage();
    events_.clear();
    ASSERT_TRUE(control_.SaveToFtp(server.address(), kUser, kPassword, QStringLiteral("new.kwd")));
    EXPECT_EQ(events_, (std::vector<int>{7, 8}));
    EXPECT_TRUE(control_.GetDocumentPath().isEmpty());
    EXPECT_TRUE(control_.IsModified());
    ExpectLoginCleared("new document");
    const QString copy = Path("local/copy.kwd");
    control_.SaveDocumentAs(copy);
    EXPECT_EQ(ReadAll(Path("rw/new.kwd")), ReadAll(copy));
    Tamsel reader;
    ASSERT_TRUE(reader.OpenDocument(Path("rw/new.kwd"), {}, false, false));
    EXPECT_EQ(IPage(reader.GetInterface()).GetPageCount(), 2);
    EXPECT_TRUE(prompts_.records().empty()) << Shown();
}

TEST_F(SaveToFtpTest, FailuresAreReportedAndUploadNothing)
{
    const FtpServer writable({Path("rw"), kUser, kPassword, true, {}});
    const FtpServer readOnly({Path("ro"), kUser, kPassword, false, {}});
    ASSERT_NE(writable.port(), 0) << "the FTP server did not start";
    ASSERT_NE(readOnly.port(), 0) << "the FTP server did not start";
    const QByteArray kept = "the server's own copy";
    QFile keptFile(Path("ro/doc.kwd"));
    ASSERT_TRUE(keptFile.open(QIODevice::WriteOnly) && keptFile.write(kept) == kept.size());
    keptFile.close();

    struct Case {
        const char* what;
        QString server;
        QString password;
        QString remote;
        const char* message;   // how the message starts
        const char* lands;     // the file that must not appear, relative to the test folder
    };
    const Case cases[] = {
        {"wrong password", writable.address(), QStringLiteral("wrong"), QStringLiteral("doc.kwd"), "连接出错。", "rw/doc.kwd"},
        {"upload refused", readOnly.address(), kPassword, QStringLiteral("other.kwd"), "上传文件“other.kwd”失败。", "ro/other.kwd"},
        {"nobody listens", QStringLiteral("127.0.0.1:1"), kPassword, QStringLiteral("doc.kwd"), "连接出错。", "rw/doc.kwd"},
        {"line break in the name", writable.address(), kPassword, QStringLiteral("a.kwd\r\nDELE b"), "文件名称错误！", "rw/a.kwd"},
        {"no file name", writable.address(), kPassword, QStringLiteral("sub/"), "文件名称错误！", "rw/sub"},
    };
    for (const Case& c : cases) {
        prompts_.clear();
        events_.clear();
        EXPECT_FALSE(control_.SaveToFtp(c.server, kUser, c.password, c.remote)) << c.what;
        EXPECT_EQ(events_, (std::vector<int>{7, 8})) << c.what;   // saved, then refused
        ASSERT_EQ(prompts_.records().size(), 1u) << c.what << ": " << Shown();
        const ScriptedPromptService::Record& shown = prompts_.records()[0];
        EXPECT_TRUE(shown.text.startsWith(QString::fromUtf8(c.message))) << c.what << ": " << shown.text.toStdString();
        EXPECT_EQ(shown.icon, PromptIcon::Error) << c.what;
        EXPECT_FALSE(shown.text.contains(kPassword)) << c.what;
        EXPECT_FALSE(QFile::exists(Path(c.lands))) << c.what;
        ExpectLoginCleared(c.what);
    }
    // The refused upload did not delete the server's own copy either.
    EXPECT_EQ(ReadAll(Path("ro/doc.kwd")), kept);
    EXPECT_FALSE(control_.SaveToFtp(readOnly.address(), kUser, kPassword, QStringLiteral("doc.kwd")));
    EXPECT_EQ(ReadAll(Path("ro/doc.kwd")), kept);

    // A user who may delete but not store: the upload fails before the
    // server's copy is touched, and nothing of the new bytes stays behind
    // under the document's name.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("del")));
    QFile deletable(Path("del/doc.kwd"));
    ASSERT_TRUE(deletable.open(QIODevice::WriteOnly) && deletable.write(kept) == kept.size());
    deletable.close();
    const FtpServer deleteOnly({Path("del"), kUser, kPassword, false, QStringLiteral("elrd")});
    ASSERT_NE(deleteOnly.port(), 0) << "the FTP server did not start";
    prompts_.clear();
    EXPECT_FALSE(control_.SaveToFtp(deleteOnly.address(), kUser, kPassword, QStringLiteral("doc.kwd")));
    EXPECT_EQ(ReadAll(Path("del/doc.kwd")), kept);
    ASSERT_EQ(prompts_.records().size(), 1u) << Shown();
    EXPECT_TRUE(prompts_.records()[0].text.startsWith(QStringLiteral("上传文件“doc.kwd”失败。")));

    // A document whose save fails is not uploaded: its folder is gone.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("gone")));
    ASSERT_TRUE(control_.SaveDocument(Path("gone/doc.kwd")));
    ASSERT_TRUE(QDir(Path("gone")).removeRecursively());
    prompts_.clear();
    events_.clear();
    EXPECT_FALSE(control_.SaveToFtp(writable.address(), kUser, kPassword, QStringLiteral("unsaved.kwd")));
    EXPECT_EQ(events_, (std::vector<int>{7}));
    EXPECT_FALSE(QFile::exists(Path("rw/unsaved.kwd")));
    ASSERT_EQ(prompts_.records().size(), 1u) << Shown();   // the save's own message
    EXPECT_TRUE(prompts_.records()[0].text.startsWith(QStringLiteral("保存文档"))) << Shown();
    ExpectLoginCleared("failed save");
}

} // namespace
} // namespace lanmo
