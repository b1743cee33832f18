#pragma once
// The commands of the lanmo tool: the headless door to the document
// component. Exit status 0 success, 1 refused or failed input, 2 usage.

#include <QByteArray>

#include <cstdio>

namespace lanmo {

int RunLanmoTool(int argc, char** argv, std::FILE* out, std::FILE* err);

class CTamselData;
// The document as the dump prints it (indented JSON); `layout` adds the
// laid-out rows of every text.
QByteArray DocumentJsonText(const CTamselData& data, bool layout);

} // namespace lanmo
