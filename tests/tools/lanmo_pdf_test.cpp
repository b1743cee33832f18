// lanmo convert IN OUT.pdf: the work form printed through the print job onto
// a PDF, checked with poppler's tools (pdfinfo, pdffonts, pdftotext,
// pdftoppm) as a reader of the file sees it.
#include "component/draw/rectangle.h"
#include "component/model/doc_file.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/char_attributes.h"
#include "component/text/text_obj.h"
#include "component/view/paper_table.h"
#include "component/view/print_settings.h"
#include "component/view/register_all.h"
#include "platform/draw/draw_context.h"
#include "tests/tools/tool_runner.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/colours.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using namespace test;


ToolResult Lanmo(const QStringList& args)
{
    return RunExternal(QStringLiteral(LANMO_TOOL_PATH), args);
}

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0;   // points
};

PdfInfo Info(const QString& pdf)
{
    const ToolResult r = RunExternal(QStringLiteral("pdfinfo"), {pdf});
    PdfInfo info;
    EXPECT_EQ(r.rc, 0) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();   // no syntax errors
    const QString text = QString::fromUtf8(r.out);
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    info.pages = pages.captured(1).toInt();
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    return info;
}

// Page `page` of a PDF as a picture at `dpi`, or the part `crop` of it.
QImage Render(const QString& pdf, int page, int dpi, const QString& prefix, const QRect& crop = {})
{
    QStringList args{QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                     QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile")};
    if (!crop.isNull())
        args << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y") << QString::number(crop.y())
             << QStringLiteral("-W") << QString::number(crop.width()) << QStringLiteral("-H")
             << QString::number(crop.height());
    const ToolResult r = RunExternal(QStringLiteral("pdftoppm"), args << pdf << prefix);
    EXPECT_EQ(r.rc, 0) << r.err.constData();
    return QImage(prefix + QStringLiteral(".png"));
}

class PdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        ASSERT_TRUE(dir.isValid());
    }
    QString Out(const QString& name) const { return dir.filePath(name); }

    // A one-page document of the given page, with body text and, when
    // asked, a black square at the page's left edge and a red filled
    // rectangle; the text's first `redChars` characters red.
    QString Document(const QString& name, int width, int height, int orientation, const char* text,
                     bool shapes = false, int redChars = 0)
    {
        CTamselData doc;
        CWorkForm& form = *doc.WorkForms().at(0);
        form.pageWidth_ = width;
        form.pageHeight_ = height;
        form.m_orientation = orientation;
        form.SetMargins(50, 50, 50, 50);
        CTablePage& page = *form.GetPage(0);
        form.BuildColumnTexts(page);
        form.RelinkBodyText();
        if (shapes) {
            auto square = std::make_unique<CRectangle>();
            square->SetBounds(0, 1500, 200, 1700);
            square->SetFill(0, kBlack);
            page.AppendObject(std::move(square));
            auto red = std::make_unique<CRectangle>();
            red->SetBounds(1000, 2000, 1400, 2400);
            red->SetFill(0, kRed);
            red->SetPen({kPenSolid, kRed, 1});
            page.AppendObject(std::move(red));
        }
        auto* box = dynamic_cast<CTextObj*>(page.ColumnTexts().at(0).get());
        EXPECT_NE(box, nullptr);
        if (box) {
            box->SetPlainText(GbkString::FromUtf8(text));
            if (redChars > 0)
                box->ApplyAttributeToRange(0, 2 * redChars, kAttrFontColor, int(kRed));   // cell offsets
            box->ReformatText();
        }
        const QString path = Out(name);
        EXPECT_TRUE(WriteDocumentFile(doc, path).ok());
        return path;
    }

    QTemporaryDir dir;
};

// The sheet is the work form's paper, in points.
TEST_F(PdfTest, PageSizeIsTheWorkForms)
{
    struct Case {
        const char* name;
        int width, height, orientation;
        int pointsW, pointsH;
    };
    const Case cases[] = {
        {"a4", 2100, 2970, 1, 595, 842},
        {"a4l", 2970, 2100, 2, 842, 595},
        {"b5", 1820, 2570, 1, 516, 729},
        {"square", 1000, 1000, 1, 283, 283},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = Document(QString::fromLatin1(c.name) + QStringLiteral(".kwd"), c.width, c.height,
                                    c.orientation, "Hello 页面");
        const QString pdf = Out(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const ToolResult r = Lanmo({QStringLiteral("convert"), in, pdf});
        ASSERT_EQ(r.rc, 0) << r.err.constData();
        const PdfInfo info = Info(pdf);
        EXPECT_EQ(info.pages, 1);
        EXPECT_EQ(qRound(info.width), c.pointsW);
        EXPECT_EQ(qRound(info.height), c.pointsH);
    }
}

// Text stays text: the words come back, and the fonts are embedded subsets.
TEST_F(PdfTest, TextStaysTextWithSubsetFonts)
{
    const QString in = Document(QStringLiteral("t.kwd"), 2100, 2970, 1, "Quick brown fox 中文文字\r\n第二段");
    const QString pdf = Out(QStringLiteral("t.pdf"));
    ASSERT_EQ(Lanmo({QStringLiteral("convert"), in, pdf}).rc, 0);
    const ToolResult text = RunExternal(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_EQ(text.rc, 0);
    const QString words = QString::fromUtf8(text.out).simplified();
    EXPECT_TRUE(words.startsWith(QStringLiteral("Quick brown fox 中文文字 第二段"))) << words.toStdString();

    const ToolResult fonts = RunExternal(QStringLiteral("pdffonts"), {pdf});
    ASSERT_EQ(fonts.rc, 0);
    const QStringList lines = QString::fromUtf8(fonts.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    for (const QString& line : lines.mid(2)) {
        // name type encoding emb sub uni object
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+ .* yes\\s+yes\\s+\\S+\\s+\\d+\\s+\\d+$"))))
            << line.toStdString();
    }
    // The tags kept the cross-reference table right: every offset starts
    // its object.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype xref = bytes.mid(bytes.lastIndexOf("startxref") + 9).trimmed().split('\n').value(0).toLongLong();
    ASSERT_TRUE(bytes.mid(xref, 4) == "xref");
    const QList<QByteArray> table = bytes.mid(xref).split('\n');
    int object = 0, checked = 0;
    for (const QByteArray& line : table.mid(2)) {
        if (!line.endsWith("n ") && !line.endsWith("f "))
            break;
        if (line.endsWith("n ")) {
            EXPECT_TRUE(bytes.mid(line.left(10).toLongLong()).startsWith(QByteArray::number(object) + " 0 obj"))
                << object;
            ++checked;
        }
        ++object;
    }
    EXPECT_GT(checked, 5);
}

// Mirror: the black square at the left edge stands at the right edge.
// Monochrome: red text prints black, a red fill stays red.
TEST_F(PdfTest, MirrorAndMonochrome)
{
    const QString in = Document(QStringLiteral("m.kwd"), 2100, 2970, 1, "红色的文字红色的文字红色的文字", true, 15);
    const QString plain = Out(QStringLiteral("plain.pdf")), mirrored = Out(QStringLiteral("mirror.pdf")),
                  mono = Out(QStringLiteral("mono.pdf"));
    ASSERT_EQ(Lanmo({QStringLiteral("convert"), in, plain}).rc, 0);
    ASSERT_EQ(Lanmo({QStringLiteral("convert"), in, mirrored, QStringLiteral("--mirror")}).rc, 0);
    ASSERT_EQ(Lanmo({QStringLiteral("convert"), in, mono, QStringLiteral("--monochrome")}).rc, 0);
    // A4 at 72 dpi is 595 x 842; the square covers 0..57 across, 425..482 down.
    const QImage p = Render(plain, 1, 72, Out(QStringLiteral("plain"))),
                 m = Render(mirrored, 1, 72, Out(QStringLiteral("mirror"))),
                 k = Render(mono, 1, 72, Out(QStringLiteral("mono")));
    ASSERT_EQ(p.size(), QSize(595, 842));
    ASSERT_EQ(m.size(), QSize(595, 842));
    EXPECT_EQ(Pixel(p, 20, 455), kBlack);
    EXPECT_EQ(Pixel(p, 575, 455), kWhite);
    EXPECT_EQ(Pixel(m, 575, 455), kBlack);
    EXPECT_EQ(Pixel(m, 20, 455), kWhite);
    // The red rectangle (283..397, 567..680) stays red in both.
    EXPECT_EQ(Pixel(p, 340, 620), kRed);
    EXPECT_EQ(Pixel(k, 340, 620), kRed);
    // The text's ink, at 300 dpi: red in the plain page, black in the
    // monochrome one.
    auto inks = [this](const QString& pdf, const char* name) {
        const QImage text = Render(pdf, 1, 300, Out(QString::fromLatin1(name)), QRect(0, 0, 1200, 250));
        int red = 0, black = 0;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x) {
                const QColor c = text.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
                black += c.red() < 80 && c.green() < 80 && c.blue() < 80;
            }
        return std::pair{red, black};
    };
    const auto [plainRed, plainBlack] = inks(plain, "plainText");
    const auto [monoRed, monoBlack] = inks(mono, "monoText");
    EXPECT_GT(plainRed, 500);
    EXPECT_LT(plainBlack * 20, plainRed);
    EXPECT_EQ(monoRed, 0);
    EXPECT_GT(monoBlack, 500);
}

// A 90 x 55 mm business card on A4: 2 across and 5 down, centred, each copy
// with its corner marks.
TEST_F(PdfTest, TiledCardsOnA4)
{
    const QString in = Document(QStringLiteral("card.kwd"), 900, 550, 1, "名片");
    const QString pdf = Out(QStringLiteral("cards.pdf"));
    const ToolResult r = Lanmo({QStringLiteral("convert"), in, pdf, QStringLiteral("--paper"), QStringLiteral("A4"),
                         QStringLiteral("--tiled")});
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const PdfInfo info = Info(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(qRound(info.width), 595);
    // At 600 dpi the sheet is 4958 x 7017 pixels (595 x 842 pt) and a card
    // 2126 x 1299: two across from x 353, five down from y 261; a corner
    // mark is 35 pixels long, one pixel wide.
    int marks = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 6; ++j) {
            const int x = 353 + 2126 * i, y = 261 + 1299 * j;
            if (x >= 4958 || y >= 7017)
                continue;
            const QImage corner = Render(pdf, 1, 600, Out(QStringLiteral("corner")), QRect(x - 10, y - 10, 60, 60));
            ASSERT_EQ(corner.size(), QSize(60, 60));
            auto dark = [&corner](int cx, int cy) { return qGray(corner.pixel(cx, cy)) < 128; };
            const bool mark = dark(30, 10) && dark(10, 30) && !dark(30, 30);
            marks += mark;
            EXPECT_EQ(mark, i < 2 && j < 5) << i << "," << j;
        }
    EXPECT_EQ(marks, 10);
    // The text of every copy.
    const ToolResult text = RunExternal(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_EQ(QString::fromUtf8(text.out).count(QStringLiteral("名片")), 10);
}

// Big page, mode 0, N = 3 on the printer's paper: the page spans three
// printable widths (300 %), three sheets across and as many rows as the
// height needs (3): nine sheets.
TEST_F(PdfTest, BigPageSheets)
{
    const QString in = Document(QStringLiteral("big.kwd"), 2100, 2970, 1, "特大页面");
    struct Case {
        QStringList options;
        int sheets;
    };
    const Case cases[] = {
        {{QStringLiteral("--big-page"), QStringLiteral("0,3")}, 9},
        // A PDF's A4 is 595 pt, a hair under 210 mm: a page twice as wide
        // needs a third sheet across for its last 0.2 mm.
        {{QStringLiteral("--big-page"), QStringLiteral("1,2")}, 6},
        {{QStringLiteral("--big-page"), QStringLiteral("2,250")}, 9},
        {{QStringLiteral("--big-page"), QStringLiteral("0,2"), QStringLiteral("--big-page-basis"),
          QStringLiteral("screen")}, 6},
        {{QStringLiteral("--copies"), QStringLiteral("3")}, 3},
        // A paper to fit is named as in the table, in either case.
        {{QStringLiteral("--fit-paper"), QStringLiteral("a4")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        const QString pdf = Out(QStringLiteral("big.pdf"));
        const ToolResult r = Lanmo(QStringList{QStringLiteral("convert"), in, pdf} + c.options);
        ASSERT_EQ(r.rc, 0) << r.err.constData();
        EXPECT_EQ(Info(pdf).pages, c.sheets);
    }
}

// Options the tool refuses, and the help that lists the PDF options.
TEST_F(PdfTest, OptionsAndHelp)
{
    const QString in = Document(QStringLiteral("o.kwd"), 2100, 2970, 1, "x");
    const QString pdf = Out(QStringLiteral("o.pdf"));
    const QStringList bad[] = {
        {QStringLiteral("--big-page"), QStringLiteral("0,11")},
        {QStringLiteral("--paper"), QStringLiteral("Z9")},
        {QStringLiteral("--fit-paper"), QStringLiteral("Z9")},
        {QStringLiteral("--gap"), QStringLiteral("5")},
        {QStringLiteral("--copies"), QStringLiteral("0")},
    };
    for (const QStringList& options : bad) {
        SCOPED_TRACE(options.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(Lanmo(QStringList{QStringLiteral("convert"), in, pdf} + options).rc, 2);
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // PDF options mean nothing for other outputs.
    EXPECT_EQ(Lanmo({QStringLiteral("convert"), in, Out(QStringLiteral("o.png")), QStringLiteral("--tiled")}).rc, 2);
    const ToolResult help = Lanmo({QStringLiteral("--help")});
    for (const char* option : {"--paper", "--fit-paper", "--mirror", "--monochrome", "--tiled", "--big-page", ".pdf"})
        EXPECT_TRUE(help.out.contains(option)) << option;
}

// A text file converts to a PDF with as many pages as the laid-out document
// has (as lanmo dump --layout reports them).
TEST_F(PdfTest, TextFilePagesMatchTheLayout)
{
    QByteArray text;
    for (int i = 0; i < 1500; ++i)
        text += "\xd6\xd0\xce\xc4\xba\xcd Latin words mixed in one line of text\r\n";
    const QString txt = Out(QStringLiteral("long.txt"));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    const QString pdf = Out(QStringLiteral("long.pdf"));
    ASSERT_EQ(Lanmo({QStringLiteral("convert"), txt, pdf}).rc, 0);
    const ToolResult dump = Lanmo({QStringLiteral("dump"), txt, QStringLiteral("--layout")});
    ASSERT_EQ(dump.rc, 0);
    const QJsonObject doc = QJsonDocument::fromJson(dump.out).object();
    const int pages = doc[QStringLiteral("workForms")].toArray().at(0).toObject()[QStringLiteral("pages")].toArray().size();
    EXPECT_GT(pages, 10);
    EXPECT_EQ(Info(pdf).pages, pages);
    const ToolResult words = RunExternal(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(QString::fromUtf8(words.out).simplified().startsWith(QStringLiteral("中文和 Latin words mixed")));
}

// The page-setup command (2873) through `lanmo script`: its dialog answered
// by a `dialog` line, Ctrl+Z taking it back; the saved documents print on
// their papers. A value the dialog refuses fails the line with its range.
TEST_F(PdfTest, PageSetupCommandThroughAScript)
{
    const QString a5 = Out(QStringLiteral("a5.kwd")), back = Out(QStringLiteral("back.kwd"));
    const QString script = Out(QStringLiteral("setup.txt"));
    auto write = [&script](const QString& lines) {
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.toUtf8());
    };
    write(QStringLiteral("new\ndialog paper=%1 orientation=2 columns=2 gap=10\ncommand 2873\nsave %2\n"
                         "key z ctrl\nsave %3\n")
              .arg(PaperRowOf(148, 210))
              .arg(a5, back));
    const ToolResult run = Lanmo({QStringLiteral("script"), script});
    ASSERT_EQ(run.rc, 0) << run.err.constData();
    struct Case {
        QString kwd;
        double width, height;
    } cases[] = {{a5, 595, 420}, {back, 595, 842}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kwd.toStdString());
        const QString pdf = c.kwd + QStringLiteral(".pdf");
        ASSERT_EQ(Lanmo({QStringLiteral("convert"), c.kwd, pdf}).rc, 0);
        const PdfInfo info = Info(pdf);
        EXPECT_NEAR(info.width, c.width, 1);
        EXPECT_NEAR(info.height, c.height, 1);
    }

    write(QStringLiteral("new\ndialog left=51\ncommand 2873\n"));
    const ToolResult refused = Lanmo({QStringLiteral("script"), script});
    EXPECT_EQ(refused.rc, 1);
    const QString why = QStringLiteral("line 3: 页面设置: %1").arg(RangeMessage(0, 50));
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains(why)) << refused.err.constData();
}

} // namespace
} // namespace lanmo
