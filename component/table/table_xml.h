#pragma once
// The XML form of tables (read only): a `TableFrame` element of a page's
// object list becomes a CTableFrame on the page, with its rows of cells read
// top to bottom and left to right. Numbers are saturated into the ranges a
// table can hold, so that a hostile file cannot overflow the geometry.

#include <QXmlStreamReader>

namespace lanmo {

class CTableFrame;

// With the reader on the start of a `TableFrame` element: reads the table's
// content into `table` (already placed) and leaves the reader on its end.
void ReadXmlTable(QXmlStreamReader& xml, CTableFrame& table);

// Registers the `TableFrame` reader with the document's XML importer.
void RegisterTableXmlReader();

} // namespace lanmo
