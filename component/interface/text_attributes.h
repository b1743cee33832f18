#pragma once
// The text attribute record the shell and the component exchange, and the
// conversion of the component's size codes (named Chinese sizes) to points.

#include <QString>

namespace lanmo {

struct TextAttributes {
    int angle = 0;          // carried for the record's layout; always 0
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    int size = 9;           // points, or a named-size code (0, -1..-14)
    QString fontName = QStringLiteral("宋体");

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Points for a component size code: positive codes are points already,
// 0 and -1..-14 are the named sizes from 初号 down to 小七号. Codes below -14
// have no named size; they are returned unchanged.
int SizeCodeToPoints(int code);

// Sizes the component accepts from SetTextAttributes: 0, 5..747, -14..-1.
bool IsValidSizeCode(int size);

} // namespace lanmo
