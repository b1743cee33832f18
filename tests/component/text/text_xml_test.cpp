/*
 * Exercises four users of a text box's content: reading paragraphs from XML, the plain-text and
 * JSON dumps, drawing a box onto an image, and per-author revision colours parsed from an
 * EmendStyle document. The XML and drawing tests build a CTextObj, call ReformatText where layout
 * matters, and then inspect runs, attributes or pixels. Colours are 0x00BBGGRR integers
 * throughout, so 0x0000FF is red and 0xFF0000 draws as qRgb(0, 0, 255).
 */
#include "text_fixture.h"

#include "component/text/emend_info.h"
#include "component/text/revision_style.h"
#include "component/text/text_dump.h"
#include "component/text/text_xml.h"
#include "platform/draw/draw_context.h"

#include <QJsonArray>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using test::RunPicture;

// Walks the start elements: readNextStartElement descends into ParagraphArray, each Paragraph goes
// to ReadXmlParagraph, and any other element is skipped with its children. Returns false on the
// first paragraph that fails, or when the reader stopped on a parse error.
bool ReadParagraphs(const char* xmlText, CTextObj& box)
{
    QXmlStreamReader xml{QByteArray(xmlText)};
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Paragraph")) {
            if (!ReadXmlParagraph(xml, box))
                return false;
        } else if (xml.name() != QLatin1String("ParagraphArray")) {
            xml.skipCurrentElement();
        }
    }
    return !xml.hasError();
}

TEST(TextXml, ParagraphsWithSentencesAndAttributes)
{
    test::RegisterAll();
    CTextObj box;
    ASSERT_TRUE(ReadParagraphs(R"(<ParagraphArray>
        <Paragraph><Alignment>1</Alignment><LineSpace>30.7</LineSpace>
          <Sentence><FontName>黑体</FontName><FontNum>12</FontNum><Weight>700</Weight><Text>标题</Text></Sentence>
          <Sentence><FontColor>red</FontColor><Text>Title</Text></Sentence>
        </Paragraph>
        <Paragraph><FirstLineIndent>0</FirstLineIndent><Unknown><x/>y</Unknown>正文 body</Paragraph>
        <Paragraph><SenGroundColor>yellow</SenGroundColor><Text>第三</Text></Paragraph>
      </ParagraphArray>)", box));
    EXPECT_EQ(RunPicture(box), "标题|Title/^正文| body/^第三");
    const CTextRow& first = *box.Row(0);
    EXPECT_EQ(first.Paragraph(), (ParagraphAttributes{30, 1, 2, 2}));
    EXPECT_EQ(first.Run(0)->GetFontName(), Gbk("黑体"));
    EXPECT_EQ(first.Run(0)->GetFontNum(), 12);
    EXPECT_EQ(first.Run(0)->GetWeight(), 700);
    EXPECT_EQ(first.Run(1)->GetTextColor(), 0x0000FFu);
    // The second sentence sets only a colour, so its weight stays 400 rather than carrying over
    // the first sentence's 700.
    EXPECT_EQ(first.Run(1)->GetWeight(), 400);
    EXPECT_EQ(box.Row(1)->Paragraph().firstLineIndent, 0);
    EXPECT_EQ(box.Row(2)->Run(0)->GetBackColor(), 0x80FFFFu);

    const std::string plain = TextObjPlainText(box);
    EXPECT_EQ(plain, "标题Title\n正文 body\n第三\n");
}

TEST(TextXml, MalformedXmlFails)
{
    test::RegisterAll();
    CTextObj box;
    // The Text element is closed by </Paragraph>, so the reader meets mismatched tags and the read
    // must fail.
    EXPECT_FALSE(ReadParagraphs("<Paragraph><Text>a</Paragraph>", box));
}

TEST(TextDump, RowsRunsAndNamedAttributes)
{
    test::RegisterAll();
    CTextObj box;
    box.SetPlainText(Gbk("中文ab"));
    box.ApplyAttributeToRange(4, 8, kAttrUnderLine, 1);
    const QJsonObject dump = DumpTextObj(box);
    const QJsonArray runs = dump[QStringLiteral("rows")].toArray()[0].toObject()[QStringLiteral("runs")].toArray();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("中文"));
    // The underline on 4-8 splits the row into the unchanged "中文" run and a run for "ab"; start
    // and end use the same units as the applied range.
    EXPECT_EQ(runs[1].toObject()[QStringLiteral("start")].toInt(), 4);
    EXPECT_EQ(runs[1].toObject()[QStringLiteral("end")].toInt(), 8);
    EXPECT_TRUE(runs[0].toObject()[QStringLiteral("attributes")].toObject().isEmpty());
    EXPECT_EQ(runs[1].toObject()[QStringLiteral("attributes")].toObject()[QStringLiteral("UnderLine")].toInt(), 1);
    // With the second argument true, the dump also lists values the run leaves at their defaults,
    // here the font name 宋体, where the plain dump gave an empty object.
    EXPECT_EQ(DumpTextObj(box, true)[QStringLiteral("rows")].toArray()[0].toObject()[QStringLiteral("runs")]
                  .toArray()[0].toObject()[QStringLiteral("attributes")].toObject()[QStringLiteral("FontName")]
                  .toString(),
              QStringLiteral("宋体"));
}

// A box drawn at 100% on a 254-dpi image: one pixel is 0.1 mm.
TEST(TextDraw, BackgroundAndCharactersAtTheirPlaces)
{
    test::RegisterAll();
    test::TestView view;
    CTextObj box;
    box.SetBounds(0, 0, 400, 200);
    box.SetPlainText(Gbk("中文"));
    box.ApplyAttributeToRange(0, 4, kAttrSenGroundColor, 0x00FF00);
    box.Row(0)->Paragraph().firstLineIndent = 0;
    box.ReformatText();
    const CSentence& run = *box.Row(0)->Run(0);
    ASSERT_EQ(run.GetSize().cx, 74);
    ASSERT_EQ(run.GetSize().cy, 37);

    QImage image = MakePageImage({400, 200}, 100, 254);
    {
        // The block ends the drawing context's lifetime before any pixel is read.
        DrawContext dc(image, DeviceKind::Image, 254, 100);
        box.Draw(view, dc);
    }
    // The run's box starts at the margins plus the line spacing above it.
    const int left = 15, top = 15 + 20;
    EXPECT_EQ(image.pixel(left + 1, top + 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(left + 72, top + 35) & 0xFFFFFF, 0x00FF00u);
    // x = left + 76 lies past the run's 74-pixel width, so paper shows there.
    EXPECT_EQ(image.pixel(left + 76, top + 10) & 0xFFFFFF, 0xFFFFFFu);
    // Both characters leave ink in their own cell of 37 pixels.
    auto inked = [&](int x0, int x1) {
        for (int y = top; y < top + 37; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGreen(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(left, left + 37));
    EXPECT_TRUE(inked(left + 37, left + 74));
}

TEST(RevisionStyle, ColoursByAuthorWithRedForTheRest)
{
    const RevisionStyle style = RevisionStyle::Parse(Gbk(
        "<EmendStyle>"
        "<Emender Name=\"张三\"><InsertColor>65280</InsertColor><DeleteColor>0xFF0000</DeleteColor></Emender>"
        "<Emender><Name>李四</Name><InsertColor>12</InsertColor></Emender>"
        "<Emender Name=\"王五\"><InsertColor>green</InsertColor><DeleteColor>99999999999</DeleteColor></Emender>"
        "<Other/>"
        "</EmendStyle>"));
    struct Case {
        const char* author;
        uint32_t insert;
        uint32_t remove;
    } cases[] = {
        {"张三", 0x00FF00, 0xFF0000},
        {"李四", 12, 255},     // a missing colour is red
        {"王五", 255, 255},    // so is one that cannot be read
        {"赵六", 255, 255},    // and an author without an entry
    };
    for (const Case& c : cases) {
        EXPECT_EQ(style.InsertColor(Gbk(c.author)), c.insert) << c.author;
        EXPECT_EQ(style.DeleteColor(Gbk(c.author)), c.remove) << c.author;
        EXPECT_EQ(style.ColorFor(Gbk(c.author), CEmend::kInsertion), c.insert) << c.author;
        EXPECT_EQ(style.ColorFor(Gbk(c.author), CEmend::kDeletion), c.remove) << c.author;
    }
    // An empty string, text that is not XML, and an Emender outside EmendStyle each yield an empty
    // style.
    for (const char* bad : {"", "not xml", "<Other><Emender Name=\"张三\"/></Other>"})
        EXPECT_TRUE(RevisionStyle::Parse(Gbk(bad)).empty()) << bad;
}

// Revision marks are drawn in their author's colour: insertions bold,
// deletions struck out.
TEST(TextDraw, RevisionMarksInTheirAuthorsColours)
{
    class StyledView : public test::TestView {
    public:
        // The view's revision colour hook answers from the parsed style, so drawing uses the
        // per-author colours.
        uint32_t RevisionColor(const GbkString& author, int kind) const override
        {
            return style.ColorFor(author, kind);
        }
        RevisionStyle style = RevisionStyle::Parse(Gbk(
            "<EmendStyle><Emender Name=\"张三\"><InsertColor>0xFF0000</InsertColor>"
            "<DeleteColor>0x00FF00</DeleteColor></Emender></EmendStyle>"));
    };
    test::RegisterAll();
    struct Case {
        const char* author;
        uint16_t kind;
        QRgb ink;
    } cases[] = {
        {"张三", CEmend::kInsertion, qRgb(0, 0, 255)},   // 0x00BBGGRR blue
        {"张三", CEmend::kDeletion, qRgb(0, 255, 0)},
        {"李四", CEmend::kInsertion, qRgb(255, 0, 0)},   // no entry: red
    };
    for (const Case& c : cases) {
        StyledView view;
        CTextObj box;
        box.SetBounds(0, 0, 400, 200);
        box.SetPlainText(Gbk("中文"));
        auto record = std::make_unique<CEmendInfo>();
        record->AddRevision(Gbk(c.author), c.kind, 45000.0);
        box.Row(0)->Run(0)->Attributes().SetEmend(std::move(record));
        box.ReformatText();
        QImage image = MakePageImage({400, 200}, 100, 254);
        {
            DrawContext dc(image, DeviceKind::Image, 254, 100);
            box.Draw(view, dc);
        }
        // Every pixel that is not paper is the author's colour (or a blend
        // of it with white at the edges of strokes).
        int inked = 0, foreign = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if ((p & 0xFFFFFF) == 0xFFFFFF)
                    continue;
                const auto channel = [](QRgb colour, int shift) { return (colour >> shift) & 0xFF; };
                bool matches = true;
                // Shifts 0, 8 and 16 pick the blue, green and red of a QRgb. A pixel matches when
                // every channel that is full in the expected ink is also full in the pixel; blends
                // of the ink with white keep those channels full, so stroke edges match while a
                // pixel of another colour does not.
                for (int shift : {0, 8, 16})
                    if (channel(c.ink, shift) == 0xFF && channel(p, shift) != 0xFF)
                        matches = false;
                ++(matches ? inked : foreign);
            }
        // More than 50 matching pixels shows that the text was drawn at all, not merely that
        // nothing foreign appeared.
        EXPECT_GT(inked, 50) << c.author << " " << c.kind;
        EXPECT_EQ(foreign, 0) << c.author << " " << c.kind;
    }
}

} // namespace
} // namespace lanmo
