#pragma once
// Text boxes for the command-line tool: a JSON picture of rows and runs,
// and the plain text.

#include <QJsonObject>

#include <string>

namespace lanmo {

class CTextObj;

// {"boxAttributes": {...}, "rows": [{"bounds": [l,t,r,b], "paragraph": {...},
//  "runs": [{"text": UTF-8, "start": n, "end": n, "bounds": [...],
//  "latin": bool, "attributes": {"FontName": ..., ...}}]}]}. Offsets are
// absolute byte offsets in the cell form; attributes that differ from their
// defaults are listed by name (all of them with `allAttributes`).
QJsonObject DumpTextObj(const CTextObj& box, bool allAttributes = false);

// The text as UTF-8, one line (ending in "\n") per paragraph.
std::string TextObjPlainText(const CTextObj& box);

} // namespace lanmo
