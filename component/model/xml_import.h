#pragma once
// The XML form of a document (.xml, .xst), import only. The document-level
// elements are read here; the readers of page content (paragraphs, text
// frames, tables) belong to the libraries of those classes and register
// themselves. Elements that nobody reads are skipped at every level.

#include "component/model/tamsel_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QXmlStreamReader;

namespace lanmo {

class ObjectView;

// What a content reader works on.
struct XmlImportContext {
    CTamselData& doc;
    CWorkForm& workForm;
    CTablePage& page;
    ObjectView* view = nullptr;   // null when importing without a view
};

// Reads one element (the reader stands on its start tag) up to and including
// its end tag.
using XmlElementReader = std::function<void(XmlImportContext& context, QXmlStreamReader& xml)>;

// `element` is one of "Paragraph" (in ParagraphArray), "TextFrame" and
// "TableFrame" (in ObjArray).
void RegisterXmlElementReader(const QString& element, XmlElementReader reader);

struct XmlImportResult {
    bool ok = false;
    QString error;          // shown to the user when set ("XML文件格式有误！")
    QStringList warnings;   // what was read but could not be kept
};

XmlImportResult ImportXml(CTamselData& doc, const QByteArray& bytes, ObjectView* view = nullptr);
// False without error text when the file cannot be read.
XmlImportResult ImportXmlFile(CTamselData& doc, const QString& path, ObjectView* view = nullptr);

// Element values: a decimal number (a fraction is cut off, anything else is
// 0) and a colour (a name or a decimal number).
int XmlNumber(const QString& text);
uint32_t XmlColor(const QString& text);

} // namespace lanmo
