// lanmo convert to pictures and text, and lanmo dump of shapes and text:
// documents built through the model, saved, and handed to the tool.
#include "component/draw/draw_rect.h"
#include "component/draw/image.h"
#include "component/draw/page_head_foot.h"
#include "component/draw/rectangle.h"
#include "component/model/doc_file.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/register_all.h"
#include "platform/draw/draw_context.h"
#include "tests/tools/tool_runner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/colours.h"
#include "tests/support/small_file_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace lanmo {
namespace {

// The colours and the pixel reader of rendered pages.
using namespace test;


// The built program, as a user runs it.
ToolResult RunProgram(const QStringList& args)
{
    // Runs the built executable at LANMO_TOOL_PATH in its own process, unlike RunInProcess, so
    // exit codes, stderr and file writes come from the real program.
    return RunExternal(QStringLiteral(LANMO_TOOL_PATH), args);
}

void SetText(CTablePage& page, const char* utf8)
{
    // The page's first column text must be a CTextObj; the test stops when it is not.
    auto* box = dynamic_cast<CTextObj*>(page.ColumnTexts().at(0).get());
    ASSERT_NE(box, nullptr);
    box->SetPlainText(GbkString::FromUtf8(utf8));
    box->ReformatText();
}

// Two pages of A4: a background picture, left half green and right half
// yellow, stretched over the page; on page 1 a red rectangle behind the
// text and a blue ellipse over it, and body text on both pages.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every class is registered before the document is built, and the finished document is
        // saved to shapes.kwd, which each test of the fixture reads.
        RegisterAllClasses();
        ASSERT_TRUE(dir.isValid());
        CTamselData doc;
        CWorkForm& form = *doc.WorkForms().at(0);
        // A 20 x 10 picture, the left 10 columns green and the right 10 yellow, so the stretched
        // background shows green on the left half of the page and yellow on the right.
        QImage pixels(20, 10, QImage::Format_RGB32);
        pixels.fill(Qt::green);
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                pixels.setPixelColor(x, y, Qt::yellow);
        auto background = std::make_unique<CImage>();
        background->SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(pixels)));
        background->SetDisplayMode(CImage::kStretched);
        form.SetBackgroundImage(std::move(background));

        CTablePage& first = *form.GetPage(0);
        // Bounds map 254 units to 96 pixels at scale 100, so 1016 gives 384 and 1270 gives 480.
        auto rect = std::make_unique<CRectangle>();
        rect->SetBounds(254, 1016, 762, 1270);   // (96, 384) to (288, 480) in pixels, below the text
        rect->SetFill(0, kRed);
        rect->SetPen({kPenSolid, 0, 1});
        rect->SetBehindText();
        first.AppendObject(std::move(rect));
        // Ellipse bounds 1270 to 1778 give 480 to 672 pixels, a circle of radius 96.
        auto ellipse = std::make_unique<CDrawRect>(CDrawRect::kEllipse);
        ellipse->SetBounds(1270, 1270, 1778, 1778);   // centre (576, 576)
        ellipse->SetFill(0, kBlue);
        ellipse->SetAboveText();
        first.AppendObject(std::move(ellipse));
        // CRLF splits the text into two paragraphs, which the text conversion gives back as two
        // lines.
        SetText(first, "第一段\r\n第二段 mixed");
        CTablePage* second = form.AddPage();
        ASSERT_NE(second, nullptr);
        SetText(*second, "第三段");

        path = dir.filePath(QStringLiteral("shapes.kwd"));
        ASSERT_TRUE(WriteDocumentFile(doc, path).ok());
    }

    QString Out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QString path;
};

TEST_F(ConvertTest, BuiltToolRendersPagesWithShapesAndBackground)
{
    const QString png = Out("page1.png");
    // At scale 100 an A4 page is 794 x 1123 pixels.
    const ToolResult r = RunProgram({QStringLiteral("convert"), path, png, QStringLiteral("--page"), QStringLiteral("1"),
                              QStringLiteral("--scale"), QStringLiteral("100")});
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const QImage page(png);
    ASSERT_EQ(page.size(), QSize(794, 1123));
    // Probes on both background halves, inside the rectangle, and around the ellipse; (96, 430) is
    // black on the rectangle's left edge, and (490, 490) lies in the ellipse's bounding square but
    // outside the circle, so the background shows there.
    struct Probe {
        int x, y;
        ColorRef expected;
    } probes[] = {
        {3, 3, kGreen},        {790, 3, kYellow},     {100, 1100, kGreen}, {700, 1100, kYellow},
        {96, 430, 0},          {100, 400, kRed},      {280, 470, kRed},    {576, 576, kBlue},
        {530, 576, kBlue},     {576, 530, kBlue},     {576, 622, kBlue},   {490, 490, kYellow},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(page, p.x, p.y), p.expected) << p.x << "," << p.y;

    // Mirrored and scaled: 50 % is 397 x 561 pixels, column x goes to 396 - x.
    const QString mirrored = Out("mirror.png");
    ASSERT_EQ(RunProgram({QStringLiteral("convert"), path, mirrored, QStringLiteral("--scale"), QStringLiteral("50"),
                          QStringLiteral("--mirror")})
                  .rc,
              0);
    const QImage small(mirrored);
    ASSERT_EQ(small.size(), QSize(397, 561));
    // The ellipse centre 576 halves to 288, and mirroring gives 396 - 288 = 108.
    EXPECT_EQ(Pixel(small, 396 - 288, 288), kBlue);
    // The rectangle spans x 48 to 144 and y 192 to 240 at half scale; x 70 mirrors to 326.
    EXPECT_EQ(Pixel(small, 396 - 70, 210), kRed);
    // Mirroring swaps the background halves, so yellow is now on the left.
    EXPECT_EQ(Pixel(small, 2, 2), kYellow);
    EXPECT_EQ(Pixel(small, 394, 2), kGreen);

    // Page 2 has the background and no shapes.
    const QString second = Out("page2.bmp");
    // A .bmp target gives a picture too, at the same size as scale 100.
    ASSERT_EQ(RunProgram({QStringLiteral("convert"), path, second, QStringLiteral("--page"), QStringLiteral("2")}).rc,
              0);
    const QImage two(second);
    ASSERT_EQ(two.size(), QSize(794, 1123));
    EXPECT_EQ(Pixel(two, 100, 100), kGreen);
    // The point that is blue on page 1 shows the yellow background here.
    EXPECT_EQ(Pixel(two, 576, 576), kYellow);
}

TEST_F(ConvertTest, TextIsTheBodyOfEveryPageALinePerParagraph)
{
    const QString txt = Out("body.txt");
    const ToolResult r = RunProgram({QStringLiteral("convert"), path, txt});
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The body of both pages, one line per paragraph, each ending in LF although the source used
    // CRLF.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("第一段\n第二段 mixed\n第三段\n"));
}

TEST_F(ConvertTest, DumpShowsShapeFieldsAndTextRuns)
{
    // The dump runs in process and prints the document as JSON on stdout.
    const ToolResult r = RunInProcess({"dump", path.toUtf8()});
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
    const QJsonArray pages = doc[QStringLiteral("workForms")][0][QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 2);
    const QJsonArray objects = pages[0][QStringLiteral("objects")].toArray();
    ASSERT_EQ(objects.size(), 2);
    // The file keeps above-text and behind-text objects apart: find them by class.
    QJsonObject rect, ellipse;
    for (const QJsonValue& o : objects)
        (o[QStringLiteral("class")].toString() == QStringLiteral("CRectangle") ? rect : ellipse) = o.toObject();
    EXPECT_EQ(ellipse[QStringLiteral("class")].toString(), QStringLiteral("CDrawRect"));
    EXPECT_EQ(rect[QStringLiteral("fill")][QStringLiteral("color")].toInteger(), kRed);
    EXPECT_EQ(rect[QStringLiteral("fill")][QStringLiteral("transparent")].toInt(), 0);
    EXPECT_EQ(rect[QStringLiteral("pen")][QStringLiteral("style")].toInt(), kPenSolid);
    EXPECT_EQ(rect[QStringLiteral("aboveText")].toBool(), false);
    EXPECT_EQ(ellipse[QStringLiteral("shape")].toInt(), CDrawRect::kEllipse);
    EXPECT_EQ(ellipse[QStringLiteral("fill")][QStringLiteral("color")].toInteger(), kBlue);
    EXPECT_EQ(ellipse[QStringLiteral("aboveText")].toBool(), true);

    const QJsonObject column = pages[0][QStringLiteral("columnTexts")][0].toObject();
    const QJsonArray rows = column[QStringLiteral("rows")].toArray();
    ASSERT_GE(rows.size(), 2);
    QString all;
    for (const QJsonValue& row : rows)
        for (const QJsonValue& run : row[QStringLiteral("runs")].toArray()) {
            all += run[QStringLiteral("text")].toString();
            // Each run carries four bounds numbers.
            EXPECT_EQ(run[QStringLiteral("bounds")].toArray().size(), 4);
        }
    EXPECT_TRUE(all.contains(QStringLiteral("第一段"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("mixed"))) << all.toStdString();
}

// --layout shows where the body text broke: a long Chinese paragraph in the
// one A4 column fills whole rows one under the other, and no character is
// lost or repeated between them.
TEST_F(ConvertTest, DumpLayoutShowsWhereTheBodyTextBroke)
{
    CTamselData doc;
    CTablePage& page = *doc.WorkForms().at(0)->GetPage(0);
    QString paragraph;
    // 150 characters from the 40 consecutive code points starting at U+4E00, far more than one row
    // holds.
    for (int i = 0; i < 150; ++i)
        paragraph += QChar(0x4E00 + (i % 40));
    SetText(page, paragraph.toUtf8().constData());
    const QString file = Out("long.kwd");
    ASSERT_TRUE(WriteDocumentFile(doc, file).ok());

    const ToolResult r = RunInProcess({"dump", file.toUtf8(), "--layout"});
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const QJsonObject column = QJsonDocument::fromJson(r.out)
                                   .object()[QStringLiteral("workForms")][0][QStringLiteral("pages")][0]
                                            [QStringLiteral("columnTexts")][0].toObject();
    const QJsonObject layout = column[QStringLiteral("layout")].toObject();
    const int width = layout[QStringLiteral("width")].toInt();
    const QJsonArray rows = layout[QStringLiteral("rows")].toArray();
    ASSERT_GE(rows.size(), 3);
    QString text;
    int previousBottom = 0;
    for (const QJsonValue& row : rows) {
        const QJsonArray b = row[QStringLiteral("bounds")].toArray();
        ASSERT_EQ(b.size(), 4);
        // Bounds read as left, top, right, bottom: each row starts at or below the bottom of the
        // one before it.
        EXPECT_GE(b[1].toInt(), previousBottom);
        EXPECT_GT(b[3].toInt(), b[1].toInt());
        EXPECT_LE(b[2].toInt() - b[0].toInt(), width);   // the line length inside the margins
        previousBottom = b[3].toInt();
        // A row's text may end in a newline, which is dropped before joining.
        text += row[QStringLiteral("text")].toString().remove(QLatin1Char('\n'));
    }
    EXPECT_EQ(text, paragraph);
    // Every row but the last is full: it holds as many characters as the first.
    const int perRow = rows[0][QStringLiteral("text")].toString().remove(QLatin1Char('\n')).size();
    EXPECT_GT(perRow, 20);
    // The row count is 150 divided by the first row's count, rounded up: with 30 per row that is
    // 5.
    EXPECT_EQ(rows.size(), (paragraph.size() + perRow - 1) / perRow);

    // Without the option the dump has no layout.
    const ToolResult plain = RunInProcess({"dump", file.toUtf8()});
    EXPECT_FALSE(plain.out.contains("\"layout\""));
}

// An XML document brings formatted body text: its paragraphs land in the
// page's column text, right-aligned where it says so, and come out again as
// plain text.
TEST_F(ConvertTest, XmlParagraphsBecomeTheBodyText)
{
    const QString xml = Out("body.xml");
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first paragraph has Alignment 2 and a sentence with Weight 700; the second is plain text
    // only.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Document><WorkFormArray><WorkForm><PageArray><Page><ParagraphArray>"
            "<Paragraph><Alignment>2</Alignment><Sentence><Weight>700</Weight><Text>第一段 bold</Text></Sentence>"
            "</Paragraph><Paragraph><Text>第二段</Text></Paragraph>"
            "</ParagraphArray></Page></PageArray></WorkForm></WorkFormArray></Document>");
    f.close();

    const QString txt = Out("body.txt");
    ASSERT_EQ(RunInProcess({"convert", xml.toUtf8(), txt.toUtf8()}).rc, 0);
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    // Paragraphs come out one per line whatever their alignment or weight.
    EXPECT_EQ(QString::fromUtf8(t.readAll()), QStringLiteral("第一段 bold\n第二段\n"));

    const ToolResult r = RunInProcess({"dump", xml.toUtf8(), "--layout"});
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const QJsonObject column = QJsonDocument::fromJson(r.out)
                                   .object()[QStringLiteral("workForms")][0][QStringLiteral("pages")][0]
                                            [QStringLiteral("columnTexts")][0].toObject();
    const QJsonArray rows = column[QStringLiteral("layout")][QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 2);
    // The first paragraph ends at the right edge of the line, the second
    // starts at its left edge.
    const int width = column[QStringLiteral("layout")][QStringLiteral("width")].toInt();
    const QJsonArray first = rows[0][QStringLiteral("bounds")].toArray();
    const QJsonArray second = rows[1][QStringLiteral("bounds")].toArray();
    // The first row's right end minus the second row's left start is the line width, so the first
    // ends at the right margin and the second starts at the left one.
    EXPECT_EQ(first[2].toInt() - second[0].toInt(), width);
    EXPECT_GT(first[0].toInt(), second[0].toInt());
}

TEST_F(ConvertTest, RefusalsWriteNothing)
{
    const QByteArray p = path.toUtf8();
    const QByteArray png = Out("x.png").toUtf8();
    // rc 1 refuses what the document or disk cannot give: page 3 of two, page 0, a second work
    // form, a .gif, a folder that does not exist; rc 2 rejects the command line: a bad or missing
    // number, work form 0, options that do not fit the target type or the command.
    struct Case {
        std::vector<QByteArray> args;
        int rc;
    } cases[] = {
        {{"convert", p, png, "--page", "3"}, 1},
        {{"convert", p, png, "--page", "0"}, 1},
        {{"convert", p, png, "--work-form", "2"}, 1},
        {{"convert", p, png, "--page", "x"}, 2},
        {{"convert", p, png, "--page"}, 2},
        {{"convert", p, png, "--work-form", "0"}, 2},
        {{"convert", p, Out("x.kwd").toUtf8(), "--scale", "50"}, 2},
        {{"convert", p, Out("x.txt").toUtf8(), "--mirror"}, 2},
        {{"convert", p, Out("x.kwd").toUtf8(), "--work-form", "1"}, 2},
        {{"dump", p, "--page", "1"}, 2},
        {{"convert", p, png, "--layout"}, 2},
        {{"convert", p, Out("x.gif").toUtf8()}, 1},
        {{"convert", p, Out("none/x.png").toUtf8()}, 1},
        {{"convert", p, Out("none/x.txt").toUtf8()}, 1},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunInProcess(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args[2].constData() << " " << r.err.constData();
        // A refusal is one line on stderr.
        if (c.rc == 1) {
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        }
    }
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    // Only the fixture's document is left, so no refused command created its target or any other
    // file.
    EXPECT_EQ(left, QStringList{QStringLiteral("shapes.kwd")});

    // The text of one work form only; the picture at the clamped scale.
    EXPECT_EQ(RunInProcess({"convert", p, Out("one.txt").toUtf8(), "--work-form", "1"}).rc, 0);
    EXPECT_EQ(RunInProcess({"convert", p, png, "--scale", "1000"}).rc, 0);
    // A4 at four times 96 pixels per inch rounds to 3175 x 4490, so scale 1000 is clamped to 400;
    // four times 794 x 1123 would be 3176 x 4492.
    EXPECT_EQ(QImage(QString::fromUtf8(png)).size(), QSize(3175, 4490));
}

TEST(LanmoToolHelp, NamesEveryOption)
{
    const ToolResult r = RunInProcess({"--help"});
    EXPECT_EQ(r.rc, 0);
    // 794 is the page width in pixels at scale 100, seen above.
    for (const char* option : {"--password", "--page", "--work-form", "--scale", "--mirror", "--layout", ".png", ".txt", "794"})
        EXPECT_TRUE(r.out.contains(option)) << option;
}

// A full disk while the last part of the output is written: the tool fails
// with the system's reason on one line and the old file stays whole, for
// documents, pictures and text alike.
TEST_F(ConvertTest, FullDiskFailsInOneLineAndKeepsTheOldFile)
{
    CTamselData doc;
    CTablePage& page = *doc.WorkForms().at(0)->GetPage(0);
    std::string text;
    // 2000 repeats make a document too big for the 4096 bytes left free below.
    for (int i = 0; i < 2000; ++i)
        text += "满盘的文字 full disk ";
    SetText(page, text.c_str());
    const QString big = Out("big.kwd");
    ASSERT_TRUE(WriteDocumentFile(doc, big).ok());

    for (const char* name : {"doc.kwd", "page.png", "doc.txt"}) {
        SCOPED_TRACE(name);
        // A fresh 256 KiB file system per target type; where mounting is refused the test skips.
        test::SmallFileSystem fs(256);
        if (!fs.ok())
            GTEST_SKIP() << fs.why.toStdString();
        const QString target = fs.FilePath(QString::fromLatin1(name));
        // These 1000 bytes must still be the file's whole content after the failed write.
        const QByteArray old(1000, 'o');
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        // The write starts with 4096 bytes free and runs out of space partway.
        ASSERT_TRUE(fs.FillLeaving(4096));
        const ToolResult r = RunProgram({QStringLiteral("convert"), big, target});
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.constData();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        EXPECT_EQ(fs.Names(), QStringList{QString::fromLatin1(name)});
    }
}

// The dump shows a work form's header and footer and what each page's
// number reads.
TEST_F(ConvertTest, DumpShowsHeaderFooterAndPageNumbers)
{
    CTamselData doc;
    CWorkForm& form = *doc.WorkForms().at(0);
    form.SetHeader(std::make_unique<CPageHeadFoot>());
    form.SetFooter(std::make_unique<CPageHeadFoot>());
    // Format 2, first number 5, first page unnumbered: page 1 reads format 0 and number 0, and
    // numbering starts at 5 on page 2.
    form.m_pageNumberFormat = 2;
    form.m_firstPageNumber = 5;
    form.m_firstPageUnnumbered = 1;
    // Two added pages give three in all.
    ASSERT_NE(form.AddPage(), nullptr);
    ASSERT_NE(form.AddPage(), nullptr);
    const QString saved = Out("numbered.kwd");
    ASSERT_TRUE(WriteDocumentFile(doc, saved).ok());

    const ToolResult r = RunInProcess({"dump", saved.toUtf8()});
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const QJsonObject wf = QJsonDocument::fromJson(r.out).object()[QStringLiteral("workForms")].toArray()[0].toObject();
    EXPECT_EQ(wf[QStringLiteral("header")].toObject()[QStringLiteral("class")].toString(), QStringLiteral("CPageHeadFoot"));
    // The header flag tells the two CPageHeadFoot objects apart: true for the header, false for
    // the footer.
    EXPECT_TRUE(wf[QStringLiteral("header")].toObject()[QStringLiteral("header")].toBool());
    EXPECT_FALSE(wf[QStringLiteral("footer")].toObject()[QStringLiteral("header")].toBool());
    const QJsonArray pages = wf[QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 3);
    struct Expected { int format, number; } expected[] = {{0, 0}, {2, 5}, {2, 6}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject n = pages[i].toObject()[QStringLiteral("pageNumber")].toObject();
        EXPECT_EQ(n[QStringLiteral("format")].toInt(), expected[i].format) << i;
        EXPECT_EQ(n[QStringLiteral("number")].toInt(), expected[i].number) << i;
    }
}

} // namespace
} // namespace lanmo
