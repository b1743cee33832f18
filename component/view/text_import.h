#pragma once
// Plain-text import: a GBK text file (CR LF or LF line ends) becomes body
// text, every line a paragraph, by the rules of typed plain text.

#include <QByteArray>
#include <QString>

#include <string>

namespace lanmo {

class CTamselData;
class CTextObj;

// The message shown when a text file exists but cannot be read.
inline constexpr const char* kCannotOpenTextFile = "打不开文件!";

// The bytes of a text file as the import takes them: CR LF becomes LF, the
// file is taken in pieces of 255 bytes and each piece only up to its first
// zero byte, and one line end at the very end is dropped (it closes the last
// line and starts no paragraph of its own).
std::string PlainTextFileBytes(const QByteArray& file);

// Inserts the text file at `path` at the caret of `box` in one go and lays
// the box out once, from its first row. A missing file fails silently
// (`error` empty); a file that cannot be read fails with "打不开文件!".
bool ImportText(CTextObj& box, const QString& path, QString& error);

// The registered reader for ".txt": fills the body text of the first work
// form of `doc` (a new document).
bool ImportTextDocument(CTamselData& doc, const QString& path, QString& error);

// Registers ImportTextDocument for the extension "txt".
void RegisterTextImporter();

} // namespace lanmo
