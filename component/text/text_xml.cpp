/*
 * Reads the XML form of formatted text into a CTextObj. ReadXmlTextObj clears the box, walks a
 * TextObj element, hands each Paragraph element to ReadXmlParagraph, stores the box attributes it
 * meets and then reformats every row. ReadXmlParagraph fills one detached row through
 * ParagraphBuilder. Character attributes build up in a CharAttributes that starts from the box's
 * typing style, paragraph attributes go to the builder's paragraph, and text is cut into runs. The
 * registered reader appends each page-level Paragraph to the last text object among the page's
 * column texts and reformats it in the view.
 */
#include "component/text/text_xml.h"

#include "component/model/table_page.h"
#include "component/model/xml_import.h"
#include "component/text/cell_text.h"
#include "component/text/text_obj.h"

namespace lanmo {

namespace {

// Colour codes take their value through XmlColor, which accepts a name or a number, instead of the
// decimal reading used for the other integer codes.
bool IsColorCode(int code)
{
    return code == kAttrFontColor || code == kAttrSenGroundColor || code == kAttrRuledLineColor;
}

// Sets a character attribute from an element; false when the element is
// not one.
bool ReadCharAttribute(const QString& name, const QString& value, CharAttributes& attrs)
{
    // Names that are not attribute names give no code; the caller then ignores the element.
    const std::optional<int> code = AttrCodeFromName(name.toStdString());
    if (!code)
        return false;
    // Font name and macro are text attributes, stored as GBK; every other code is an integer.
    if (*code == kAttrFontName || *code == kAttrSenMacro)
        return attrs.SetText(*code, GbkString::FromQString(value));
    if (IsColorCode(*code))
        return attrs.SetInt(*code, static_cast<int32_t>(XmlColor(value)));
    return attrs.SetInt(*code, XmlNumber(value));
}

// Collects runs into one row that the box does not own yet. Finish hands the row to the box and
// clears row_. If Finish is never reached, as after an XML error, the destructor deletes the row
// and the box is left unchanged.
class ParagraphBuilder {
public:
    // Starts from the box's default paragraph. A table cell gets no first-line indent, line space
    // 10 and the cell's alignment; any other box gets a first-line indent of 2.
    ParagraphBuilder(CTextObj& box) : box_(box)
    {
        const bool cell = box.IsTableCell();
        para_ = box.DefaultParagraph();
        para_.firstLineIndent = cell ? 0 : 2;
        if (cell) {
            para_.lineSpace = 10;
            para_.alignment = box.CellAlignment();
        }
        // A paragraph after existing text begins with the mark.
        needMark_ = box.TextLength() > 0;
        row_ = box.MakeRow().release();
    }
    ~ParagraphBuilder() { delete row_; }

    ParagraphAttributes& Para() { return para_; }

    void AddText(const QString& text, const CharAttributes& attrs)
    {
        // Each plain paragraph after the first starts with a paragraph mark. needMark_ is cleared
        // by Append, so only the first piece of a paragraph carries the mark. Example: with an
        // empty box, "ab\ncd" gives the run "ab" with no mark and then the mark followed by "cd".
        const std::vector<PlainParagraph> paragraphs = SplitPlainText(GbkString::FromQString(text).bytes());
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                needMark_ = true;
            // A paragraph with no pieces, such as the one between two consecutive line breaks,
            // still gets a run holding only the mark.
            if (needMark_ && paragraphs[i].pieces.empty())
                Append(std::string(kParagraphMark, 2), attrs);
            for (const PlainPiece& piece : paragraphs[i].pieces)
                Append(needMark_ ? std::string(kParagraphMark, 2) + piece.cells : piece.cells, attrs);
        }
    }

    void Finish()
    {
        // The paragraph attributes are copied only here, so attribute elements that come after the
        // text still apply.
        row_->Paragraph() = para_;
        // A paragraph that brought no text but follows existing text still needs its mark, written
        // in the typing attributes.
        if (row_->RunCount() == 0 && needMark_)
            Append(std::string(kParagraphMark, 2), box_.TypingAttributes());
        // The new row's index, so reformatting starts at the appended row instead of at the top.
        const int first = box_.RowCount();
        box_.AppendRow(std::unique_ptr<CTextRow>(row_));
        row_ = nullptr;
        box_.ReformatText(first);
    }

private:
    void Append(std::string cells, const CharAttributes& attrs)
    {
        auto run = std::make_unique<CSentence>(attrs);
        run->SetText(std::move(cells));
        row_->AppendRun(std::move(run));
        needMark_ = false;
    }

    CTextObj& box_;
    ParagraphAttributes para_;
    CTextRow* row_ = nullptr;
    bool needMark_ = false;
};

// Reads the element the reader is on as text (skipping child elements).
QString ElementText(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::SkipChildElements);
}

// attrs is a copy, so a sentence's own attributes never reach the paragraph or later sentences.
// All Text and String children are joined and added once, with the attributes as they stand at the
// sentence's end.
void ReadSentence(QXmlStreamReader& xml, ParagraphBuilder& builder, CharAttributes attrs)
{
    QString text;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == QLatin1String("Text") || name == QLatin1String("String")) {
            text += ElementText(xml);
            continue;
        }
        const QString value = ElementText(xml);
        ReadCharAttribute(name, value, attrs);
    }
    if (!text.isEmpty())
        builder.AddText(text, attrs);
}

} // namespace

// The first EndElement is the Paragraph's own end, because ElementText and ReadSentence consume
// every child element whole.
bool ReadXmlParagraph(QXmlStreamReader& xml, CTextObj& box)
{
    ParagraphBuilder builder(box);
    CharAttributes attrs;
    // Character attributes start from the box's typing style.
    attrs.ShareStyle(box.TypingAttributes());
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token == QXmlStreamReader::Characters && !xml.isWhitespace()) {
            builder.AddText(xml.text().toString(), attrs);
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("Sentence")) {
            ReadSentence(xml, builder, attrs);
            continue;
        }
        if (name == QLatin1String("Text") || name == QLatin1String("String")
            || name == QLatin1String("SimpleText")) {
            builder.AddText(ElementText(xml), attrs);
            continue;
        }
        const QString value = ElementText(xml);
        const std::optional<int> code = AttrCodeFromName(name.toStdString());
        // A code that the paragraph attributes accept goes to the paragraph. Any other code is
        // tried as a character attribute, and unknown names are dropped.
        if (code && builder.Para().Get(*code))
            builder.Para().Set(*code, XmlNumber(value));
        else
            ReadCharAttribute(name, value, attrs);
    }
    // On a reader error, Finish is skipped and the builder's row is discarded.
    if (xml.hasError())
        return false;
    builder.Finish();
    return true;
}

// depth counts open ParagraphArray elements so that their ends are passed over. The first
// EndElement at depth 0 is the TextObj's own end.
bool ReadXmlTextObj(QXmlStreamReader& xml, CTextObj& box)
{
    box.ClearRows();
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("ParagraphArray")) {
            ++depth;
            continue;
        }
        if (name == QLatin1String("Paragraph")) {
            if (!ReadXmlParagraph(xml, box))
                return false;
            continue;
        }
        // Any other element is read whole as text. Names outside the list below are dropped.
        const QString value = ElementText(xml);
        TextBoxAttributes& b = box.BoxAttributes();
        if (name == QLatin1String("LeftMargin")) b.leftMargin = XmlNumber(value);
        else if (name == QLatin1String("TopMargin")) b.topMargin = XmlNumber(value);
        else if (name == QLatin1String("RightMargin")) b.rightMargin = XmlNumber(value);
        else if (name == QLatin1String("PromptText")) b.promptText = GbkString::FromQString(value);
        else if (name == QLatin1String("RuledLines")) b.ruledLines = XmlNumber(value);
        else if (name == QLatin1String("RuledLineColor")) b.ruledLineColor = XmlColor(value);
    }
    if (xml.hasError())
        return false;
    // All rows are reformatted, because the whole text was replaced.
    box.ReformatText(0);
    return true;
}

void RegisterTextXmlReaders()
{
    // Searches the page's column texts from the last one back, taking the first CTextObj it finds.
    RegisterXmlElementReader(QStringLiteral("Paragraph"), [](XmlImportContext& context, QXmlStreamReader& xml) {
        CTextObj* box = nullptr;
        const auto& columns = context.page.ColumnTexts();
        for (auto it = columns.rbegin(); it != columns.rend() && !box; ++it)
            box = dynamic_cast<CTextObj*>(it->get());
        if (!box) {
            xml.skipCurrentElement();
            return;
        }
        // The row count before reading marks where the new rows start. Reformatting and moving the
        // caret to the end need a view, so without one the text is only appended.
        const int first = box->RowCount();
        if (ReadXmlParagraph(xml, *box) && context.view) {
            box->Reformat(*context.view, first, false);
            box->SetCaret(box->EndPosition());
        }
    });
}

} // namespace lanmo
