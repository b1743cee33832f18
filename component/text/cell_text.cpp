/*
 * Converts GBK text into the two-byte cell form, and checks or classifies text that is already in
 * that form. GbkToCells and SplitPlainText both walk the input with GbkCharIterator, so they agree
 * on where each character starts. SplitPlainText also cuts the text into paragraphs and into
 * pieces of one script.
 */
#include "component/text/cell_text.h"

#include "platform/gbk.h"

namespace lanmo {

bool IsLatinCells(std::string_view cells)
{
    // A leading paragraph mark is skipped so it does not decide the script; for "\r\0" alone, i
    // becomes 2 and the text counts as Latin.
    std::size_t i = StartsWithParagraphMark(cells) ? 2 : 0;
    if (i >= cells.size())
        return true;
    return IsLatinByte(static_cast<unsigned char>(cells[i]));
}

bool IsValidCellForm(std::string_view cells)
{
    if (cells.size() % 2 != 0)
        return false;
    // Only single-byte pairs are checked; a pair whose first byte is 0x80 or above may have any
    // second byte.
    for (std::size_t i = 0; i < cells.size(); i += 2)
        if (static_cast<unsigned char>(cells[i]) < 0x80 && cells[i + 1] != '\0')
            return false;
    return true;
}

std::string GbkToCells(std::string_view gbk)
{
    std::string cells;
    // Each character yields exactly two bytes, so the result is at most twice the input (all
    // single-byte).
    cells.reserve(gbk.size() * 2);
    GbkCharIterator it(gbk);
    GbkChar c;
    while (it.Next(c)) {
        cells += gbk[c.offset];
        cells += c.length == 2 ? gbk[c.offset + 1] : '\0';
    }
    return cells;
}

std::vector<PlainParagraph> SplitPlainText(std::string_view gbk)
{
    // The list starts with one paragraph, so empty input still yields one empty paragraph.
    std::vector<PlainParagraph> paragraphs(1);
    auto append = [&](const char* pair, bool latin) {
        auto& pieces = paragraphs.back().pieces;
        // A new piece starts whenever the script changes: "ab中c" gives Latin "ab", then "中", then
        // Latin "c".
        if (pieces.empty() || pieces.back().latin != latin)
            pieces.push_back({{}, latin});
        pieces.back().cells.append(pair, 2);
    };
    GbkCharIterator it(gbk);
    GbkChar c;
    while (it.Next(c)) {
        const auto b = static_cast<unsigned char>(gbk[c.offset]);
        if (c.length == 2 || b >= 0x80) {
            const char pair[2] = {gbk[c.offset], c.length == 2 ? gbk[c.offset + 1] : '\0'};
            append(pair, false);
            continue;
        }
        if (b == '\r' || b == '\n') {
            // The LF of a CR LF pair is consumed here, so the pair ends one paragraph, not two.
            if (b == '\r' && c.offset + 1 < gbk.size() && gbk[c.offset + 1] == '\n')
                it.Next(c);
            paragraphs.emplace_back();
            continue;
        }
        if (b == '\t') {
            for (int i = 0; i < 4; ++i)
                append(" \0", true);
            continue;
        }
        if (b < 0x20)
            continue;
        const char pair[2] = {char(b), '\0'};
        append(pair, true);
    }
    return paragraphs;
}

} // namespace lanmo
