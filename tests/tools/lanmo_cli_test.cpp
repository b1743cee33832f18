// The lanmo tool's commands run in-process: passwords, refusals and output.
#include "component/model/container_classes.h"
#include "component/model/doc_file.h"
#include "tests/tools/tool_runner.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace lanmo {
namespace {

TEST(LanmoToolTest, PasswordsAreNeverPromptedNorPrinted)
{
    // The container classes are registered before any document is written or read.
    RegisterContainerClasses();
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("p.kwd")).toUtf8();
    CTamselData doc;
    doc.m_openPassword = GbkString(std::string("Open1"));
    doc.m_protectionPassword = GbkString(std::string("Prot1"));
    ASSERT_TRUE(WriteDocumentFile(doc, QString::fromUtf8(path)).ok());

    struct Case { std::vector<QByteArray> args; int rc; };
    // rc 1 is a refusal of the document and rc 2 a usage error: no password or one in the wrong
    // case refuses, while a missing password value, an unknown option, new without arguments and
    // convert without a target are usage errors.
    const Case cases[] = {
        {{"dump", path}, 1},
        {{"dump", path, "--password", "open1"}, 1},
        {{"dump", path, "--password", "Open1"}, 0},
        {{"dump", path, "--password"}, 2},
        {{"dump", path, "--bogus"}, 2},
        {{"new"}, 2},
        {{"convert", path}, 2},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunInProcess(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.size() << " " << r.err.constData();
        if (c.rc == 1) {
            // A refusal is exactly one line on stderr.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        }
        if (c.rc == 0) {
            // A successful dump says that both passwords exist but prints neither.
            EXPECT_FALSE(r.out.contains("Open1"));
            EXPECT_FALSE(r.out.contains("Prot1"));
            const QJsonObject json = QJsonDocument::fromJson(r.out).object();
            EXPECT_TRUE(json[QStringLiteral("hasOpenPassword")].toBool());
            EXPECT_TRUE(json[QStringLiteral("hasProtectionPassword")].toBool());
        }
    }

    // Convert keeps the passwords and reopens unchanged.
    const QByteArray copy = dir.filePath(QStringLiteral("copy.tsl")).toUtf8();
    // The right open password is needed here as well, and the output name ends in .tsl.
    EXPECT_EQ(RunInProcess({"convert", path, copy, "--password", "Open1"}).rc, 0);
    QFile a(QString::fromUtf8(path)), b(QString::fromUtf8(copy));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Byte equality shows the converted file is the same document, passwords included.
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(LanmoToolTest, NewerVersionMessageIsOneLine)
{
    RegisterContainerClasses();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.kwd"));
    CTamselData doc;
    QByteArray bytes = WriteDocumentBytes(doc);
    // The test finds this four-byte sequence in the written bytes and changes its first byte; at
    // above 0 means it was found past the first byte.
    const auto at = bytes.indexOf(QByteArray("\xd5\x07\x86\x00", 4));
    ASSERT_GT(at, 0);
    bytes[at] = '\xd6';   // version 2006
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const ToolResult r = RunInProcess({"dump", path.toUtf8()});
    EXPECT_EQ(r.rc, 1);
    // The message starts with the tool name and the path and ends in one newline.
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("lanmo: %1: 低版本办公组件不能打开高版本办公组件做的文件！办公组件将自动关闭。\n").arg(path));
}

} // namespace
} // namespace lanmo
