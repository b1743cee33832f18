/*
 * Reads the document's XML revision style with Qt's stream reader into a map from author to an
 * insert colour and a delete colour, and answers colour lookups from that map. Only Parse fills
 * the map; the lookups fall back to kDefaultColor for an author with no entry.
 */
#include "component/text/revision_style.h"

#include "component/text/emend.h"

#include <QXmlStreamReader>

#include <optional>

namespace lanmo {

namespace {

// Base 0 accepts C-style prefixes such as 0x. Unreadable text and values above 0xFFFFFF give
// nullopt, so "0x1000000" is rejected.
std::optional<uint32_t> ParseColor(const QString& text)
{
    bool ok = false;
    const qulonglong v = text.trimmed().toULongLong(&ok, 0);   // decimal, or 0x hex
    if (!ok || v > 0xFFFFFFu)
        return std::nullopt;
    return static_cast<uint32_t>(v);
}

} // namespace

RevisionStyle RevisionStyle::Parse(const GbkString& text)
{
    RevisionStyle style;
    QXmlStreamReader xml(text.ToQString());
    // Any other root element gives an empty style.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("EmendStyle"))
        return style;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Emender")) {
            xml.skipCurrentElement();
            continue;
        }
        QString name = xml.attributes().value(QLatin1String("Name")).toString();
        Colors colors;
        while (xml.readNextStartElement()) {
            const QString element = xml.name().toString();
            const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A Name child counts only when the attribute was missing or empty. readElementText
            // consumes each child, which is what moves the inner loop forward.
            if (element == QLatin1String("Name") && name.isEmpty())
                name = value.trimmed();
            else if (element == QLatin1String("InsertColor"))
                colors.insert = ParseColor(value).value_or(kDefaultColor);
            else if (element == QLatin1String("DeleteColor"))
                colors.remove = ParseColor(value).value_or(kDefaultColor);
        }
        // On an XML error, the author being read is dropped and parsing stops; entries already
        // stored are kept.
        if (xml.hasError())
            break;
        // Unnamed authors are skipped, and a repeated name overwrites the earlier entry.
        if (!name.isEmpty())
            style.authors_[GbkString::FromQString(name)] = colors;
    }
    return style;
}

uint32_t RevisionStyle::InsertColor(const GbkString& author) const
{
    const auto it = authors_.find(author);
    return it == authors_.end() ? kDefaultColor : it->second.insert;
}

uint32_t RevisionStyle::DeleteColor(const GbkString& author) const
{
    const auto it = authors_.find(author);
    return it == authors_.end() ? kDefaultColor : it->second.remove;
}

// Every kind other than kDeletion gets the insert colour.
uint32_t RevisionStyle::ColorFor(const GbkString& author, int kind) const
{
    return kind == CEmend::kDeletion ? DeleteColor(author) : InsertColor(author);
}

} // namespace lanmo
