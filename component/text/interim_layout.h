#pragma once
// Placement of rows until the line layout takes over: every paragraph is one
// row (no line breaking), runs of equal attributes and script are merged,
// empty runs dropped, runs measured and packed from the left margin, rows
// stacked from the top margin. The line layout replaces this file.

namespace lanmo {

class CTextObj;

void LayoutParagraphRows(CTextObj& box, int firstRow);

} // namespace lanmo
