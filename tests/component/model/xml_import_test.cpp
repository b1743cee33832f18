// The XML form: document elements, clamps, colours, encodings, the size rule,
// skipping of unknown elements and the content reader hooks.
#include "component/model/xml_import.h"
#include "document_test_support.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Each test registers the test classes before it runs and keeps a test::ScopedProfile for as long
// as the fixture lives.
class XmlImportTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterTestClasses(); }
    test::ScopedProfile profile_;
};

// Converts the UTF-8 literal into GBK bytes and copies exactly that many bytes, so every document
// built this way reaches ImportXml in the GBK code page rather than in UTF-8.
QByteArray GbkBytes(const char* utf8)
{
    const std::string b = Gbk(utf8).bytes();
    return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

// %1 fills both the opening and the closing tag and %2 the content, so ("PageColNum", "9") yields
// <PageColNum>9</PageColNum> inside the only work form's PageSetup.
QByteArray PageSetup(const QString& element, const QString& value)
{
    return GbkBytes(QStringLiteral("<Document><WorkFormArray><WorkForm><PageSetup><%1>%2</%1></PageSetup>"
                                   "</WorkForm></WorkFormArray></Document>")
                        .arg(element, value)
                        .toUtf8()
                        .constData());
}

TEST_F(XmlImportTest, PageSetupValuesAreClamped)
{
    // field is a pointer to an int32_t member of CWorkForm, which lets one loop check a different
    // setting in each case.
    struct Case { const char* element; const char* value; int32_t CWorkForm::*field; int32_t expected; };
    // The expectations show each bound: a column count of 9 falls to 5 and 0 rises to 1, "3.9"
    // keeps its whole part 3, a page width of 150 rises to 200 while 3000 stays, orientation 0
    // becomes 1, a gap of 7 becomes 2, a negative rule style or header distance becomes 0 and a
    // rule width of 11 falls to 10.
    const Case cases[] = {
        {"PageColNum", "9", &CWorkForm::m_columnCount, 5},
        {"PageColNum", "0", &CWorkForm::m_columnCount, 1},
        {"PageColNum", "3.9", &CWorkForm::m_columnCount, 3},
        {"PageWidth", "150", &CWorkForm::pageWidth_, 200},
        {"PageWidth", "3000", &CWorkForm::pageWidth_, 3000},
        {"PageHeight", "-5", &CWorkForm::pageHeight_, 200},
        {"PageOrient", "0", &CWorkForm::m_orientation, 1},
        {"PageColInterval", "7", &CWorkForm::m_columnGap, 2},
        {"PageColLineType", "-1", &CWorkForm::m_columnRuleStyle, 0},
        {"PageColLineWidth", "11", &CWorkForm::m_columnRuleWidth, 10},
        {"PageHeadMargin", "-20", &CWorkForm::m_headerDistance, 0},
        {"ShowPagerMargin", "0", &CWorkForm::m_showMargins, 0},
    };
    for (const Case& c : cases) {
        // A fresh document in each case means no earlier import can leave a value behind.
        CTamselData doc;
        const XmlImportResult r = ImportXml(doc, PageSetup(QString::fromUtf8(c.element), QString::fromUtf8(c.value)));
        // On failure, the output shows the element, the error and the warnings joined by ';'.
        ASSERT_TRUE(r.ok) << c.element << r.error.toStdString() << r.warnings.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(doc.GetWorkForm(0)->*c.field, c.expected) << c.element << "=" << c.value;
    }
    CTamselData doc;
    // A negative left margin is read as 0 rather than refused.
    ASSERT_TRUE(ImportXml(doc, PageSetup(QStringLiteral("PageLeftMargin"), QStringLiteral("-3"))).ok);
    EXPECT_EQ(doc.GetWorkForm(0)->GetMargins().left, 0);
    // Margins that leave no text area are not taken.
    const XmlImportResult wide = ImportXml(doc, PageSetup(QStringLiteral("PageRightMargin"), QStringLiteral("2095")));
    // doc is reused from the previous import, and the oversized right margin does not fail the
    // import: the margin keeps 200, and exactly one warning records the refusal.
    EXPECT_TRUE(wide.ok);
    EXPECT_EQ(doc.GetWorkForm(0)->GetMargins().right, 200);
    EXPECT_EQ(wide.warnings.size(), 1);
}

TEST_F(XmlImportTest, ColoursAndNumbers)
{
    struct Case { const char* text; uint32_t colour; };
    // Names match only in lower case ("Red" gives 0), and red is 0x0000FF with its red part in the
    // low byte. Numeric text is read as a number with surrounding spaces and the fraction dropped,
    // so " 12.8 " gives 12.
    for (const Case& c : {Case{"black", 0}, Case{"white", 0xFFFFFF}, Case{"red", 0x0000FF}, Case{"green", 0x008000},
                          Case{"gray", 0xC0C0C0}, Case{"yellow", 0x80FFFF}, Case{"255", 255}, Case{"Red", 0},
                          Case{" 12.8 ", 12}})
        EXPECT_EQ(XmlColor(QString::fromUtf8(c.text)), c.colour) << c.text;
    // XmlNumber takes a leading signed number and ignores what follows it. It gives 0 when no
    // digits start the text and caps a value past the int32 range at 0x7FFFFFFF.
    EXPECT_EQ(XmlNumber(QStringLiteral("-7x")), -7);
    EXPECT_EQ(XmlNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(XmlNumber(QStringLiteral("99999999999")), 0x7FFFFFFF);
}

TEST_F(XmlImportTest, ProtectTypeIsClampedToTheThreeKinds)
{
    // Values are held to 0..2: 7 and an overflowing number both give 2, and -1 gives 0.
    // Protection() maps 0, 1 and 2 to None, ReadOnly and FillForm.
    struct Case { const char* value; int32_t type; DocProtection protection; };
    const Case cases[] = {
        {"0", 0, DocProtection::None},      {"1", 1, DocProtection::ReadOnly},
        {"2", 2, DocProtection::FillForm},  {"7", 2, DocProtection::FillForm},
        {"-1", 0, DocProtection::None},     {"99999999999", 2, DocProtection::FillForm},
    };
    for (const Case& c : cases) {
        CTamselData doc;
        // The values are ASCII, so plain bytes serve without GBK conversion.
        const QByteArray xml = QByteArray("<Document><ProtectType>") + c.value + "</ProtectType></Document>";
        ASSERT_TRUE(ImportXml(doc, xml).ok) << c.value;
        EXPECT_EQ(doc.m_protectType, c.type) << c.value;
        EXPECT_EQ(doc.Protection(), c.protection) << c.value;
    }
}

const char kDocument[] =
    "<?xml version=\"1.0\"?>"
    "<Document><CopyRight>x</CopyRight><ProtectType>2</ProtectType><OpenPassword>pw</OpenPassword>"
    "<ModifyPassword>保护</ModifyPassword><DocInfo><Title>t</Title></DocInfo><Unknown><Deep/></Unknown>"
    "<WorkFormArray>"
    "<WorkForm><WorkFormName>第一</WorkFormName>"
    "<Watermark><String>机密</String><FontName>黑体</FontName><FontSize>0</FontSize><Color>red</Color>"
    "<HorDraw>1</HorDraw></Watermark>"
    "<PageArray><Page><ObjArray><TextFrame><LeftPos>300</LeftPos></TextFrame><ImageFrame/>"
    "<TableFrame/></ObjArray></Page></PageArray></WorkForm>"
    "<WorkForm><PageSetup><PageColNum>2</PageColNum></PageSetup></WorkForm>"
    "</WorkFormArray></Document>";

TEST_F(XmlImportTest, DocumentElementsAndContentReaders)
{
    int calls = 0;
    // The reader is entered at the TextFrame start element and must consume it to its end.
    // readNextStartElement returns false at the closing tag, so the loop reads LeftPos into m_tag,
    // skips every other child and leaves the stream just after the frame.
    RegisterXmlElementReader(QStringLiteral("TextFrame"), [&](XmlImportContext& ctx, QXmlStreamReader& xml) {
        ++calls;
        auto shape = std::make_unique<test::CDocTestShape>();
        shape->SetBounds(200, 200, 500, 500);
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("LeftPos"))
                shape->m_tag = xml.readElementText().toInt();
            else
                xml.skipCurrentElement();
        }
        ctx.page.AppendObject(std::move(shape));
    });
    CTamselData doc;
    const XmlImportResult r = ImportXml(doc, GbkBytes(kDocument));
    // The reader is removed, by passing nullptr, before any ASSERT runs, so an early return on
    // failure still leaves no TextFrame hook registered for later tests.
    RegisterXmlElementReader(QStringLiteral("TextFrame"), nullptr);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The unknown, skipped and unread elements raise no warnings.
    EXPECT_TRUE(r.warnings.isEmpty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doc.m_protectType, 2);
    EXPECT_EQ(doc.m_openPassword, GbkString(std::string("pw")));
    EXPECT_EQ(doc.m_protectionPassword, Gbk("保护"));
    ASSERT_EQ(doc.GetWorkFormCount(), 2);
    const CWorkForm* first = doc.GetWorkForm(0);
    EXPECT_EQ(first->m_name, Gbk("第一"));
    EXPECT_EQ(first->m_watermarkText, Gbk("机密"));
    EXPECT_EQ(first->m_watermarkFont, Gbk("黑体"));
    // A watermark font size of 0 is replaced by 10, and the colour name "red" gives 0x0000FF.
    EXPECT_EQ(first->m_watermarkSize, 10);
    EXPECT_EQ(first->m_watermarkColor, 0x0000FFu);
    EXPECT_EQ(first->m_watermarkHorizontal, 1);
    // Only the TextFrame became an object.
    ASSERT_EQ(first->GetPage(0)->Objects().size(), 1u);
    EXPECT_EQ(dynamic_cast<const test::CDocTestShape&>(*first->GetPage(0)->Objects()[0]).m_tag, 300);
    // The second work form has no WorkFormName, so it takes the default name 工作表2 and the id after
    // the first form's 0xE900, and the work-form counter ends at 2.
    EXPECT_EQ(doc.GetWorkForm(1)->m_name, Gbk("工作表2"));
    EXPECT_EQ(doc.GetWorkForm(1)->m_id, 0xE901);
    EXPECT_EQ(doc.GetWorkForm(1)->m_columnCount, 2);
    EXPECT_EQ(doc.m_workFormCounter, 2);
}

TEST_F(XmlImportTest, EncodingsAndRefusals)
{
    // UTF-16 with its byte order mark.
    const QString text = QStringLiteral("<Document><WorkFormArray><WorkForm><WorkFormName>表甲</WorkFormName>"
                                        "</WorkForm></WorkFormArray></Document>");
    // The bytes FF FE mark little-endian UTF-16. The QString's code units are then appended in
    // host byte order, two bytes per unit.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    CTamselData doc;
    ASSERT_TRUE(ImportXml(doc, utf16).ok);
    EXPECT_EQ(doc.GetWorkForm(0)->m_name, Gbk("表甲"));

    // UTF-8 named in the declaration in either kind of quotes, or marked by
    // its byte order mark, even when nearly every character takes three
    // bytes; the size rule does not refuse it.
    const QString chinese = QStringLiteral("岚墨编辑器的文档几乎全是中文字符").repeated(20);
    const QString body = QStringLiteral("<Document><WorkFormArray><WorkForm><WorkFormName>%1</WorkFormName>"
                                        "</WorkForm></WorkFormArray></Document>")
                             .arg(chinese);
    // The heads are double quotes, single quotes with upper-case UTF-8, spaces around '=', and the
    // UTF-8 byte order mark with no declaration.
    for (const char* head : {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version='1.0' encoding='UTF-8'?>",
                             "<?xml version=\"1.0\" encoding = 'utf-8' ?>", "\xEF\xBB\xBF"}) {
        const QByteArray bytes = QByteArray(head) + body.toUtf8();
        // Checks that each input really falls under the bound: the character count is smaller than
        // half the byte count less 20, here 320 characters against more than 960 bytes.
        ASSERT_LT(chinese.size(), bytes.size() / 2 - 20);   // the rule as it stands for the code page
        CTamselData utf8;
        const XmlImportResult r = ImportXml(utf8, bytes);
        ASSERT_TRUE(r.ok) << head;
        // The name is compared after conversion to GBK.
        EXPECT_EQ(utf8.GetWorkForm(0)->m_name, GbkString::FromQString(chinese)) << head;
    }

    // Not well-formed.
    const XmlImportResult broken = ImportXml(doc, "<Document><WorkFormArray></Document>");
    // An unclosed WorkFormArray fails with the fixed format-error message.
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.error, QStringLiteral("XML文件格式有误！"));

    // Bytes that do not decode to text of a plausible length: no message.
    QByteArray binary(400, '\0');
    // 400 NUL bytes fail without any message.
    const XmlImportResult junk = ImportXml(doc, binary);
    EXPECT_FALSE(junk.ok);
    EXPECT_TRUE(junk.error.isEmpty());
    // Nor does a UTF-8 file that a NUL cuts short.
    QByteArray cut = QByteArray("<?xml version='1.0' encoding='utf-8'?><Document/>") + QByteArray(400, '\0');
    const XmlImportResult cutShort = ImportXml(doc, cut);
    EXPECT_FALSE(cutShort.ok);
    EXPECT_TRUE(cutShort.error.isEmpty());

    // An open password the file cannot hold is reported, not taken.
    CTamselData other;
    // The import succeeds with one warning and leaves the open password empty, unlike the
    // non-ASCII ModifyPassword that the earlier document stored.
    const XmlImportResult pw = ImportXml(other, GbkBytes("<Document><OpenPassword>密码</OpenPassword></Document>"));
    EXPECT_TRUE(pw.ok);
    EXPECT_TRUE(other.m_openPassword.empty());
    EXPECT_EQ(pw.warnings.size(), 1);

    // A file that cannot be opened fails.
    EXPECT_FALSE(ImportXmlFile(other, QStringLiteral("/nonexistent/x.xml")).ok);
}

} // namespace
} // namespace lanmo
