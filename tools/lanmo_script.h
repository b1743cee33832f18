#pragma once
// `lanmo script SCRIPT`: runs a text file of commands, one a line, against a
// real page view on the offscreen platform, driving the component through
// its interface operations, its command numbers and real mouse, key and
// input-method events. See kScriptHelp for the language.

#include <QString>
#include <QStringList>

#include <cstdio>

namespace lanmo {

extern const char kScriptHelp[];
// `lanmo script --help`: the language, the dialogs' fields and examples.
void PrintScriptHelp(std::FILE* to);

// Splits one line into words: blanks separate, "#" outside quotes starts a
// comment, double quotes hold text with \" and \\ inside. False with
// `error` set for an unterminated quote.
bool SplitScriptLine(const QString& line, QStringList& words, QString& error);

// Runs the script file (UTF-8). JSON results go to `out`; a failing line
// stops the script with "line N: reason" on `err` and the result 1.
// The path "--help" prints PrintScriptHelp to `out`. Needs a QApplication.
int RunScriptFile(const QString& path, std::FILE* out, std::FILE* err);

} // namespace lanmo
