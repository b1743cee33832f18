/*
 * Turns a text box into a JSON tree and into plain text for a command-line tool. DumpTextObj walks
 * the rows and then each row's runs, recording each run's decoded text, its byte range in the cell
 * form, its bounds and its character attributes, with the paragraph attributes once per row.
 * CharJson lists only the attributes that differ from a default-constructed set, unless all are
 * asked for. TextObjPlainText decodes the box's whole text from GBK to UTF-8 and turns each CR LF
 * pair into a single LF.
 */
#include "component/text/text_dump.h"

#include "component/text/emend_info.h"
#include "component/text/text_obj.h"

#include <QJsonArray>

namespace lanmo {

namespace {

QJsonArray RectJson(const Rect& r)
{
    return QJsonArray{r.left, r.top, r.right, r.bottom};
}

QString Utf8(std::string_view cells)
{
    return GbkString(FromCellForm(cells)).ToQString();
}

QJsonObject CharJson(const CharAttributes& a, bool all)
{
    // A default-constructed attribute set is the baseline: a value equal to its default is left
    // out unless `all` is set.
    const CharAttributes defaults;
    QJsonObject o;
    // Text-valued attributes come first, then the integer ones; each key is the name AttrName
    // gives for the code.
    for (int code : {kAttrFontName, kAttrSenMacro}) {
        const GbkString v = *a.GetText(code);
        if (all || v != *defaults.GetText(code))
            o.insert(QString::fromUtf8(AttrName(code).data(), qsizetype(AttrName(code).size())), v.ToQString());
    }
    for (int code : {kAttrFontNum, kAttrFontColor, kAttrWeight, kAttrItalic, kAttrCharMargin, kAttrUnderLine,
                     kAttrDeleteLine, kAttrCharWidthScale, kAttrSenType, kAttrTextEffect, kAttrSenGroundColor}) {
        const int32_t v = *a.GetInt(code);
        if (all || v != *defaults.GetInt(code))
            o.insert(QString::fromUtf8(AttrName(code).data(), qsizetype(AttrName(code).size())), qint64(v));
    }
    // Only the runtime class name of the embedded object is written, not its contents.
    if (a.followObj())
        o.insert(QStringLiteral("FollowObj"), QString::fromLatin1(a.followObj()->GetRuntimeClass().name));
    if (const CEmendInfo* e = a.emend()) {
        QJsonArray events;
        // Every revision event of the run's record goes into the array, in stored order.
        for (const auto& ev : e->m_events)
            events.append(QJsonObject{{QStringLiteral("author"), ev->m_author.ToQString()},
                                      {QStringLiteral("kind"), ev->m_kind},
                                      {QStringLiteral("time"), ev->m_time}});
        o.insert(QStringLiteral("Emend"), events);
    }
    return o;
}

} // namespace

QJsonObject DumpTextObj(const CTextObj& box, bool allAttributes)
{
    QJsonObject out;
    const TextBoxAttributes& b = box.BoxAttributes();
    out.insert(QStringLiteral("boxAttributes"),
               QJsonObject{{QStringLiteral("LeftMargin"), b.leftMargin},
                           {QStringLiteral("TopMargin"), b.topMargin},
                           {QStringLiteral("RightMargin"), b.rightMargin},
                           {QStringLiteral("PromptText"), b.promptText.ToQString()},
                           {QStringLiteral("RuledLines"), b.ruledLines},
                           {QStringLiteral("RuledLineColor"), qint64(b.ruledLineColor)}});
    QJsonArray rows;
    // The offset runs on across rows, so start and end are absolute. For example, runs of 4 and 6
    // bytes in consecutive rows give [0,4) and [4,10).
    int64_t offset = 0;
    for (const auto& row : box.Rows()) {
        const ParagraphAttributes& p = row->Paragraph();
        QJsonArray runs;
        for (const auto& run : row->Runs()) {
            // The length is in bytes of the cell form, two per character, so offsets count bytes
            // and not characters.
            const auto len = static_cast<int64_t>(run->GetLength());
            runs.append(QJsonObject{{QStringLiteral("text"), Utf8(run->TextRef())},
                                    {QStringLiteral("start"), qint64(offset)},
                                    {QStringLiteral("end"), qint64(offset + len)},
                                    {QStringLiteral("bounds"), RectJson(run->GetBounds())},
                                    {QStringLiteral("latin"), run->IsLatin()},
                                    {QStringLiteral("attributes"), CharJson(run->Attributes(), allAttributes)}});
            offset += len;
        }
        rows.append(QJsonObject{{QStringLiteral("bounds"), RectJson(row->GetBounds())},
                                {QStringLiteral("paragraph"),
                                 QJsonObject{{QStringLiteral("LineSpace"), p.lineSpace},
                                             {QStringLiteral("Alignment"), p.alignment},
                                             {QStringLiteral("VerAlignment"), p.verAlignment},
                                             {QStringLiteral("FirstLineIndent"), p.firstLineIndent}}},
                                {QStringLiteral("runs"), runs}});
    }
    out.insert(QStringLiteral("rows"), rows);
    return out;
}

std::string TextObjPlainText(const CTextObj& box)
{
    std::string gbk = box.GetText().bytes();
    // A box without rows gives an empty string rather than a lone newline.
    if (box.RowCount() == 0)
        return {};
    std::string utf8 = GbkString(std::move(gbk)).ToUtf8();
    std::string out;
    out.reserve(utf8.size() + 1);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Only a CR directly followed by LF is dropped, so "a\r\nb" becomes "a\nb"; a lone CR is
        // kept.
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        out += utf8[i];
    }
    // The result always ends in exactly one appended newline, after whatever the text itself ends
    // with.
    out += '\n';
    return out;
}

} // namespace lanmo
