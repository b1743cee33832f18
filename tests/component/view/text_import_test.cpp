// Plain-text import: GBK files with CR LF or LF line ends become body text,
// a line a paragraph; the open command reads ".txt" through the registered
// reader.
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/document_session.h"
#include "component/view/register_all.h"
#include "component/view/text_import.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

class TextImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        ASSERT_TRUE(dir.isValid());
    }
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static const CTextObj* Body(const CTamselData& doc)
    {
        return dynamic_cast<const CTextObj*>(doc.GetWorkForm(0)->ChainBox(0));
    }
    // The body text with paragraph breaks as "|".
    static std::string Text(const CTextObj& box)
    {
        const std::string bytes = box.GetText().bytes();
        std::string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes.compare(i, 2, "\r\n") == 0) {
                text += '|';
                ++i;
            } else {
                text += bytes[i];
            }
        }
        return text;
    }
    QTemporaryDir dir;
};

TEST_F(TextImportTest, LinesBecomeParagraphs)
{
    struct Case {
        const char* what;
        QByteArray file;
        std::string text;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", "a|b"},
        {"LF", "a\nb\n", "a|b"},
        {"no last line end", "a\r\nb", "a|b"},
        {"empty line", "a\r\n\r\nb\r\n", "a||b"},
        {"GBK", "\xc4\xe3\xba\xc3 ok\r\n", "\xc4\xe3\xba\xc3 ok"},
        {"tab", "a\tb", "a    b"},
        // Each piece of 255 bytes is taken up to its first zero byte.
        {"zero byte", QByteArray("ab\0cd", 5) + QByteArray(250, 'x') + "yz", "abyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTamselData doc;
        QString error;
        ASSERT_TRUE(ImportTextDocument(doc, Write("t.txt", c.file), error));
        EXPECT_TRUE(error.isEmpty());
        ASSERT_NE(Body(doc), nullptr);
        EXPECT_EQ(Text(*Body(doc)), c.text);
    }
}

TEST_F(TextImportTest, FilesThatCannotBeRead)
{
    CTamselData doc;
    QString error;
    // A missing file fails without a message.
    EXPECT_FALSE(ImportTextDocument(doc, dir.filePath(QStringLiteral("none.txt")), error));
    EXPECT_TRUE(error.isEmpty());
    // A folder named like a text file cannot be read.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    EXPECT_FALSE(ImportTextDocument(doc, dir.filePath(QStringLiteral("folder.txt")), error));
    EXPECT_EQ(error, QStringLiteral("打不开文件!"));
}

// The open command reads a text file through the registered reader, and a
// large file is laid out over as many pages as it needs.
TEST_F(TextImportTest, OpenCommandImportsTextFiles)
{
    ScriptedPromptService prompts;
    QByteArray lines;
    for (int i = 0; i < 3000; ++i)
        lines += "\xd5\xfd\xce\xc4 line of body text\r\n";
    DocumentSession session;
    ASSERT_TRUE(session.OpenDocument(Write("big.txt", lines), {}, false, false));
    EXPECT_TRUE(session.Data().m_imported);
    const CWorkForm& form = *session.Data().GetWorkForm(0);
    EXPECT_GT(form.GetPageCount(), 20);
    int paragraphs = 0;
    for (const auto& page : form.Pages())
        for (const auto& column : page->ColumnTexts())
            if (const auto* box = dynamic_cast<const CTextObj*>(column.get()))
                for (char c : Text(*box))
                    paragraphs += c == '|';
    EXPECT_EQ(paragraphs, 2999);
    EXPECT_TRUE(prompts.records().empty());

    const QString folder = dir.filePath(QStringLiteral("x.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    DocumentSession other;
    EXPECT_FALSE(other.OpenDocument(folder, {}, false, false));
    ASSERT_FALSE(prompts.records().empty());
    EXPECT_EQ(prompts.records().back().text, QStringLiteral("打不开文件!"));
    EXPECT_EQ(prompts.records().back().icon, PromptIcon::Error);
}

} // namespace
} // namespace lanmo
