#pragma once
// The laid-out rows of a text box as JSON, for the command-line tool and
// for tests: what the drawing code uses, in document units.

#include <QJsonObject>

namespace lanmo {

class CTextObj;

// {"width": available width, "chainIndex": n, "rows": [{"bounds": [l,t,r,b]
// (relative to the box), "text": UTF-8, "cut": bool, "runs": [{"bounds":
// [l,t,r,b] (relative to the row), "text": UTF-8}]}]}. A paragraph mark shows
// as "\n" at the start of the row's text.
QJsonObject DumpTextLayout(const CTextObj& box);

} // namespace lanmo
