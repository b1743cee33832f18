// Values by name: texts, "Image:" pictures (local and fetched), the
// "NoCellVar" name, and check-box values.
#include "table_fixture.h"

#include "platform/prompt.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Checks setting and reading cell values by cell name on a 2 x 2 grid. In that grid, cells (0,0)
// and (1,1) have names that differ only in case, and cell (0,1) holds pictures. SetCellValueByName
// returns how many cells took the value. A value with an image prefix loads a fill picture instead
// of text, either from a local path or through the fetcher installed with SetPictureFetcher.
// TearDown resets that fetcher to null so one test's fetcher never reaches the next. Failures are
// shown as prompts, which ScriptedPromptService records for the checks.
class TableValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTables();
        table = CTableFrame::MakeGrid(2, 2, 200, 100);
        table->CellAt(0, 0)->SetName(GbkString("Total"));
        table->CellAt(1, 1)->SetName(GbkString("TOTAL"));
        table->CellAt(0, 1)->SetName(GbkString("Photo"));
    }
    void TearDown() override { SetPictureFetcher(nullptr); }
    // Encodes a 4 x 3 solid blue image as PNG in memory, so both the local file and the fake
    // fetcher supply real picture bytes.
    static QByteArray PngBytes()
    {
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return bytes;
    }
    TableTestView view;
    std::unique_ptr<CTableFrame> table;
};

TEST_F(TableValues, TextsByNameWithoutRegardToCase)
{
    // The lookup ignores case, so "total" reaches both "Total" and "TOTAL" and the count is 2.
    EXPECT_EQ(table->SetCellValueByName(view, GbkString("total"), Gbk("一百")), 2);
    EXPECT_EQ(table->CellAt(0, 0)->GetText(), Gbk("一百"));
    EXPECT_EQ(table->CellAt(1, 1)->GetText(), Gbk("一百"));
    EXPECT_EQ(table->GetValueByName(GbkString("Total")), Gbk("一百"));
    // Setting an empty value still counts both named cells.
    EXPECT_EQ(table->SetCellValueByName(view, GbkString("Total"), GbkString()), 2);
    EXPECT_EQ(table->CellAt(0, 0)->GetText(), GbkString());
    // An unknown name sets nothing and returns 0, and reading it gives an empty optional rather
    // than an empty text.
    EXPECT_EQ(table->SetCellValueByName(view, GbkString("none"), GbkString("1")), 0);
    EXPECT_FALSE(table->GetValueByName(GbkString("none")).has_value());
}

TEST_F(TableValues, NoCellVarClearsEveryNameAndSetsNothing)
{
    // The special name returns 0 and strips every cell's name, so every cell is then checked for
    // an empty name and no text.
    EXPECT_EQ(table->SetCellValueByName(view, GbkString("NoCellVar"), GbkString("9")), 0);
    for (const auto& c : table->Cells()) {
        EXPECT_TRUE(c->GetName().empty());
        EXPECT_TRUE(c->GetText().empty());
    }
}

TEST_F(TableValues, PictureAddressExtensionComesFromTheLastSegment)
{
    // The extension comes from the last path segment after any query or fragment is dropped. A dot
    // in a directory, query or fragment does not count. An address with no path gives nullopt even
    // though its host has dots. A trailing dot gives an empty but present string.
    struct Case {
        const char* address;
        std::optional<QString> extension;
    } cases[] = {
        {"http://host.example.com/dir.v2/pic", std::nullopt},
        {"http://host.example.com", std::nullopt},
        {"https://a.b/x/y.PNG?size=2.5", QStringLiteral("PNG")},
        {"http://a.b/x/y.jpg#p.1", QStringLiteral("jpg")},
        {"http://a.b/x/y.", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureAddressExtension(QString::fromLatin1(c.address)), c.extension) << c.address;
}

TEST_F(TableValues, LocalPictureWithAnyCaseOfPrefixKeepsThePathsCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory and file names mix upper and lower case, so the load would fail if the path's
    // case were changed along with the prefix.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MixedCase")));
    const QString path = dir.path() + QStringLiteral("/MixedCase/Pic.Png");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PngBytes());
    f.close();
    // The prefix matches in any case, while the path after it is passed on as written. The fill
    // image is cleared before each round, so each prefix must load the picture afresh.
    for (const char* prefix : {"image:", "IMAGE:", "Image:"}) {
        CTableCell* cell = table->CellAt(0, 1);
        cell->ClearFillImage();
        EXPECT_EQ(table->SetCellValueByName(view, GbkString("photo"), GbkString::FromQString(prefix + path)), 1)
            << prefix;
        EXPECT_NE(cell->GetFillImage(), nullptr) << prefix;
        EXPECT_TRUE(cell->GetText().empty()) << "a picture value is not text";
    }
}

TEST_F(TableValues, FetchedPicturesGoThroughAPrivateFile)
{
    QString asked;
    // The fake fetcher records the address it was asked for and succeeds with PNG bytes.
    SetPictureFetcher([&](const QString& url, QByteArray& bytes, QString&) {
        asked = url;
        bytes = PngBytes();
        return true;
    });
    // Temp-directory entries that match the cell's name or the lanmo_cell_ prefix are listed
    // before and after the fetch. A file left behind or named after the cell would show up as a
    // difference.
    const QStringList before = QDir::temp().entryList({QStringLiteral("*Photo*"), QStringLiteral("lanmo_cell_*")});
    EXPECT_EQ(table->SetCellValueByName(view, GbkString("Photo"), GbkString("Image:HTTPS://Example.com/Dir/Pic.Png")), 1);
    EXPECT_EQ(asked, QStringLiteral("HTTPS://Example.com/Dir/Pic.Png")) << "the address keeps its case";
    EXPECT_NE(table->CellAt(0, 1)->GetFillImage(), nullptr);
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("*Photo*"), QStringLiteral("lanmo_cell_*")}), before)
        << "nothing left behind, nothing named after the cell";
}

TEST_F(TableValues, PictureFailuresAreReported)
{
    ScriptedPromptService prompts;
    int fetches = 0;
    // This fetcher counts its calls and always fails with an error text.
    SetPictureFetcher([&](const QString&, QByteArray&, QString& error) {
        ++fetches;
        error = QStringLiteral("无法连接");
        return false;
    });
    // An address whose last segment ends in a dot has an empty extension. It is reported with a
    // prompt and is not fetched.
    EXPECT_EQ(table->SetCellValueByName(view, GbkString("Photo"), GbkString("Image:http://a.b/c/d.")), 0);
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8("文件名称错误！"));
    EXPECT_EQ(table->SetCellValueByName(view, GbkString("Photo"), GbkString("Image:http://a.b/nodot")), 0);
    EXPECT_EQ(prompts.records().size(), 1u) << "an address without '.' ends quietly";
    // Only this well-formed address reaches the fetcher, so fetches is 1. The fetcher's error text
    // becomes the second prompt, with an error icon, and no picture is set.
    EXPECT_EQ(table->SetCellValueByName(view, GbkString("Photo"), GbkString("Image:http://a.b/c/d.png")), 0);
    EXPECT_EQ(fetches, 1);
    ASSERT_EQ(prompts.records().size(), 2u);
    EXPECT_EQ(prompts.records()[1].text, QStringLiteral("无法连接"));
    EXPECT_EQ(prompts.records()[1].icon, PromptIcon::Error);
    EXPECT_EQ(table->CellAt(0, 1)->GetFillImage(), nullptr);
}

} // namespace
} // namespace lanmo::test
