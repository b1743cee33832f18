#include "component/model/xml_import.h"

#include "component/model/password.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace lanmo {
namespace {

std::map<QString, XmlElementReader>& Readers()
{
    static std::map<QString, XmlElementReader> readers;
    return readers;
}

// True when the XML declaration at the start of `bytes` names UTF-8 as the
// encoding, in either kind of quotes.
bool DeclaresUtf8(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return false;
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray declaration = bytes.left(end < 0 ? 100 : end).toLower();
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return false;
    // encoding = "value" with blanks allowed around the equals sign.
    const QByteArray rest = declaration.mid(key + 8).trimmed();
    if (!rest.startsWith('='))
        return false;
    const QByteArray value = rest.mid(1).trimmed();
    return value.startsWith("\"utf-8\"") || value.startsWith("'utf-8'");
}

// The file's text, and how many bytes one UTF-16 unit of it can take in the
// file at most: the size rule below is measured in that unit.
struct DecodedText {
    QString text;
    int bytesPerUnit = 2;
};

// The text ends at the first NUL, as a C string does; a binary file or one
// in an encoding the reader does not know then comes out too short.
DecodedText DecodeText(const QByteArray& bytesIn)
{
    if (bytesIn.size() >= 2 && static_cast<uint8_t>(bytesIn[0]) == 0xFF && static_cast<uint8_t>(bytesIn[1]) == 0xFE) {
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytesIn.constData() + 2),
                                          (bytesIn.size() - 2) / 2);
        const qsizetype nul = text.indexOf(QChar(0));
        return {nul < 0 ? text : text.left(nul), 2};
    }
    const qsizetype nul = bytesIn.indexOf('\0');
    const QByteArray bytes = nul < 0 ? bytesIn : bytesIn.left(nul);
    // Files that say they are UTF-8 are taken at their word; all others are
    // in the document code page. A Chinese character takes three bytes in
    // UTF-8 (a character beyond the basic plane four, as two units).
    if (bytes.startsWith("\xef\xbb\xbf"))
        return {QString::fromUtf8(bytes.mid(3)), 3};
    if (DeclaresUtf8(bytes))
        return {QString::fromUtf8(bytes), 3};
    return {GbkString(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))).ToQString(), 2};
}

class Importer {
public:
    Importer(CTamselData& doc, QXmlStreamReader& xml, ObjectView* view, XmlImportResult& result)
        : doc_(doc), xml_(xml), view_(view), result_(result)
    {
    }

    void Run()
    {
        if (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("Document"))
                ReadDocument();
            else
                xml_.skipCurrentElement();
        }
        // The rest must still be well-formed (comments, nothing else).
        while (!xml_.atEnd() && !xml_.hasError())
            xml_.readNext();
    }

private:
    QString Text() { return xml_.readElementText(QXmlStreamReader::IncludeChildElements).trimmed(); }
    int Number() { return XmlNumber(Text()); }

    void ReadDocument()
    {
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == QLatin1String("CopyRight")) {
                doc_.m_banner = GbkString::FromQString(Text());
            } else if (name == QLatin1String("ProtectType")) {
                // Only the three kinds exist; anything else would leave a
                // document that neither counts as protected nor lets pages be
                // added or deleted.
                doc_.m_protectType = std::clamp(Number(), 0, 2);
            } else if (name == QLatin1String("OpenPassword")) {
                const GbkString password = GbkString::FromQString(Text());
                if (CanStorePassword(password))
                    doc_.m_openPassword = password;
                else
                    result_.warnings << QStringLiteral("加密失败!打开密码须以英文字母、数字或符号开头，未采用。");
            } else if (name == QLatin1String("ModifyPassword")) {
                doc_.m_protectionPassword = GbkString::FromQString(Text());
            } else if (name == QLatin1String("WorkFormArray")) {
                ReadWorkFormArray();
            } else {
                xml_.skipCurrentElement();   // DocInfo and anything unknown
            }
        }
    }

    void ReadWorkFormArray()
    {
        int index = 0;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("WorkForm")) {
                xml_.skipCurrentElement();
                continue;
            }
            CWorkForm* wf = index == 0 ? doc_.GetWorkForm(0) : nullptr;
            if (!wf) {
                // As the insert-work-form command does it.
                ++doc_.m_workFormCounter;
                wf = doc_.AddWorkForm(doc_.NextWorkFormId(),
                                      WorkFormName(doc_.m_workFormCounter));
            }
            ++index;
            ReadWorkForm(*wf);
        }
    }

    void ReadWorkForm(CWorkForm& wf)
    {
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == QLatin1String("WorkFormName")) {
                const GbkString text = GbkString::FromQString(Text());
                if (!text.empty())
                    wf.m_name = text;
            } else if (name == QLatin1String("PageSetup")) {
                ReadPageSetup(wf);
            } else if (name == QLatin1String("Watermark")) {
                ReadWatermark(wf);
            } else if (name == QLatin1String("PageArray")) {
                ReadPageArray(wf);
            } else {
                xml_.skipCurrentElement();
            }
        }
        for (const auto& page : wf.Pages())
            wf.BuildColumnTexts(*page);
    }

    void ReadPageSetup(CWorkForm& wf)
    {
        const Rect oldMargins = wf.GetMargins();
        Rect m = oldMargins;
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == QLatin1String("PageWidth")) {
                wf.pageWidth_ = std::max(200, Number());
            } else if (name == QLatin1String("PageHeight")) {
                wf.pageHeight_ = std::max(200, Number());
            } else if (name == QLatin1String("PageOrient")) {
                wf.m_orientation = std::max(1, Number());
            } else if (name == QLatin1String("PageLeftMargin")) {
                m.left = std::max(0, Number());
            } else if (name == QLatin1String("PageTopMargin")) {
                m.top = std::max(0, Number());
            } else if (name == QLatin1String("PageRightMargin")) {
                m.right = std::max(0, Number());
            } else if (name == QLatin1String("PageBottomMargin")) {
                m.bottom = std::max(0, Number());
            } else if (name == QLatin1String("PageHeadMargin")) {
                wf.m_headerDistance = std::max(0, Number());
            } else if (name == QLatin1String("PageFootMargin")) {
                wf.m_footerDistance = std::max(0, Number());
            } else if (name == QLatin1String("ShowPagerMargin")) {
                wf.m_showMargins = Number();
            } else if (name == QLatin1String("PageColNum")) {
                wf.m_columnCount = std::clamp(Number(), 1, 5);
            } else if (name == QLatin1String("PageColInterval")) {
                wf.m_columnGap = std::clamp(Number(), 0, 2);
            } else if (name == QLatin1String("PageColLineType")) {
                wf.m_columnRuleStyle = std::clamp(Number(), 0, 5);
            } else if (name == QLatin1String("PageColLineWidth")) {
                wf.m_columnRuleWidth = std::clamp(Number(), 0, 10);
            } else if (name == QLatin1String("PageColLineColor")) {
                wf.m_columnRuleColor = XmlColor(Text());
            } else if (name == QLatin1String("PageColOrient")) {
                wf.m_columnDirection = Number();
            } else {
                xml_.skipCurrentElement();
            }
        }
        // Margins that leave no text area are refused as a whole, as in the
        // page setup dialog.
        if (!wf.SetMargins(m.left, m.top, m.right, m.bottom)) {
            if (!wf.SetMargins(oldMargins.left, oldMargins.top, oldMargins.right, oldMargins.bottom))
                wf.SetMargins(0, 0, 0, 0);
            result_.warnings << QStringLiteral("页边距过大，未采用。");
        }
    }

    void ReadWatermark(CWorkForm& wf)
    {
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == QLatin1String("String")) {
                wf.m_watermarkText = GbkString::FromQString(Text());
            } else if (name == QLatin1String("FontName")) {
                wf.m_watermarkFont = GbkString::FromQString(Text());
            } else if (name == QLatin1String("FontSize")) {
                const int size = Number();
                wf.m_watermarkSize = static_cast<uint16_t>(size < 1 ? 10 : std::min(size, 0xFFFF));
            } else if (name == QLatin1String("Color")) {
                wf.m_watermarkColor = XmlColor(Text());
            } else if (name == QLatin1String("HorDraw")) {
                wf.m_watermarkHorizontal = Number();
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    void ReadPageArray(CWorkForm& wf)
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("Page"))
                ReadPage(wf);
            else
                xml_.skipCurrentElement();
        }
    }

    void ReadPage(CWorkForm& wf)
    {
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == QLatin1String("ParagraphArray"))
                ReadContent(wf, QStringLiteral("Paragraph"), {});
            else if (name == QLatin1String("ObjArray"))
                ReadContent(wf, QStringLiteral("TextFrame"), QStringLiteral("TableFrame"));
            else
                xml_.skipCurrentElement();
        }
    }

    void ReadContent(CWorkForm& wf, const QString& first, const QString& second)
    {
        while (xml_.readNextStartElement()) {
            const QString name = xml_.name().toString();
            const auto reader = Readers().find(name);
            if ((name == first || (!second.isEmpty() && name == second)) && reader != Readers().end()) {
                XmlImportContext context{doc_, wf, *wf.GetPage(wf.GetPageCount() - 1), view_};
                reader->second(context, xml_);
                if (xml_.isStartElement() && !xml_.hasError())
                    xml_.skipCurrentElement();
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    CTamselData& doc_;
    QXmlStreamReader& xml_;
    ObjectView* view_;
    XmlImportResult& result_;
};

} // namespace

void RegisterXmlElementReader(const QString& element, XmlElementReader reader)
{
    Readers()[element] = std::move(reader);
}

int XmlNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    long long value = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        value = value * 10 + (t[i].unicode() - '0');
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;
    }
    return static_cast<int>(negative ? -value : value);
}

uint32_t XmlColor(const QString& text)
{
    static const std::pair<const char*, uint32_t> kNames[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0x0000FF},
        {"green", 0x008000}, {"gray", 0xC0C0C0}, {"yellow", 0x80FFFF},
    };
    const QString t = text.trimmed();
    for (const auto& [name, value] : kNames)
        if (t == QLatin1String(name))
            return value;
    return static_cast<uint32_t>(XmlNumber(t));
}

XmlImportResult ImportXml(CTamselData& doc, const QByteArray& bytes, ObjectView* view)
{
    XmlImportResult result;
    const DecodedText decoded = DecodeText(bytes);
    // Text that stops well short of the end of the file is not text at all.
    // A code page or UTF-16 character takes at most two bytes, a UTF-8 one
    // three per unit: measured so, a whole text never falls short.
    if (decoded.text.size() < bytes.size() / decoded.bytesPerUnit - 20)
        return result;
    QXmlStreamReader xml(decoded.text);
    Importer(doc, xml, view, result).Run();
    if (xml.hasError()) {
        result.error = QStringLiteral("XML文件格式有误！");
        return result;
    }
    result.ok = true;
    return result;
}

XmlImportResult ImportXmlFile(CTamselData& doc, const QString& path, ObjectView* view)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The XML form is small; a file beyond any document's size is not one.
    if (file.size() > (256 << 20))
        return {};
    return ImportXml(doc, file.readAll(), view);
}

} // namespace lanmo
