#pragma once
// Helpers for text in the cell form (every character two bytes; a
// single-byte character is the byte and 0x00; the paragraph mark is 0x0D
// 0x00), as runs keep it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lanmo {

inline constexpr std::size_t kCellCharSize = 2;

inline bool StartsWithParagraphMark(std::string_view cells)
{
    return cells.size() >= 2 && cells[0] == '\x0D' && cells[1] == '\0';
}

// A character of the Latin script: its first byte is 0x20..0x7F.
inline bool IsLatinByte(unsigned char b)
{
    return b >= 0x20 && b <= 0x7F;
}

// True when a pair is a single-byte character (first byte below 0x80).
inline bool IsSingleByteCell(unsigned char first)
{
    return first < 0x80;
}

// The script of a run's text: the first character after a leading paragraph
// mark decides; an empty text (or only the mark) counts as Latin.
bool IsLatinCells(std::string_view cells);

// Whether `cells` is well formed: even length, and every pair whose first
// byte is below 0x80 has 0x00 as its second byte.
bool IsValidCellForm(std::string_view cells);

// GBK text to the cell form, walking by whole characters with the one GBK
// policy: a byte that does not start a valid double-byte character is one
// character of its own (byte + 0x00), so it never swallows what follows.
std::string GbkToCells(std::string_view gbk);

// An offset rounded down to a character boundary and clamped to the text.
inline std::size_t CellBoundary(std::size_t offset, std::size_t length)
{
    if (offset > length)
        offset = length;
    return offset & ~std::size_t(1);
}

// Plain text prepared for a text box: paragraphs, each a sequence of pieces
// of one script. CR LF, a lone LF and a lone CR each end a paragraph; a tab
// becomes four spaces; other control characters are dropped. A piece never
// holds the paragraph mark; the caller puts it in front of every paragraph
// after the first (and of the first when asked).
struct PlainPiece {
    std::string cells;
    bool latin = true;
};
struct PlainParagraph {
    std::vector<PlainPiece> pieces;
};
std::vector<PlainParagraph> SplitPlainText(std::string_view gbk);

} // namespace lanmo
