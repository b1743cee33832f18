#pragma once
// Tables in the document's JSON form (`lanmo dump`): the table's border,
// format and lines, and every cell with its bounds, spans, text, properties,
// edges and fill.

namespace lanmo {

void RegisterTableJson();

} // namespace lanmo
