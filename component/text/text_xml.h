#pragma once
// The text part of the XML document form: the content of a `Paragraph`
// element and of a `TextObj` element (formatted text of cells and frames).
//
// A Paragraph holds, in any order:
//   - paragraph attributes: LineSpace, Alignment, VerAlignment, FirstLineIndent;
//   - character attributes (FontName, FontNum, FontColor, Weight, Italic,
//     CharMargin, UnderLine, DeleteLine, CharWidthScale, SenType, SenMacro,
//     TextEffect, SenGroundColor): they apply to the text that follows;
//   - `Sentence` elements, each with character attributes of its own and its
//     text in `Text` (or `String`); the attributes start from those of the
//     paragraph;
//   - text: `Text`, `String` or `SimpleText` elements, or character data.
// Line breaks inside text start further paragraphs, as in plain text.
// Numbers are decimal (commas allowed, a fraction cut off); colours are a
// name ("black", "white", "red", "green", "gray", "yellow") or a number.
// Elements not named here are skipped.

#include <QXmlStreamReader>

namespace lanmo {

class CTextObj;

// With the reader on the start of a `Paragraph` element: appends the
// paragraph to the box's text and leaves the reader on the element's end.
// Returns false when the XML is not well formed (the reader's error).
bool ReadXmlParagraph(QXmlStreamReader& xml, CTextObj& box);

// With the reader on the start of a `TextObj` element: replaces the box's
// text by the paragraphs inside it (`Paragraph` elements, also inside
// `ParagraphArray`) and reads the box attributes LeftMargin, TopMargin,
// RightMargin, PromptText, RuledLines, RuledLineColor.
bool ReadXmlTextObj(QXmlStreamReader& xml, CTextObj& box);

// Registers ReadXmlParagraph with the document's XML importer for the
// `Paragraph` elements of a page: each is appended to the last column text
// of the page (skipped when the page has none).
void RegisterTextXmlReaders();

} // namespace lanmo
