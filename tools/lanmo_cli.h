#pragma once
// The commands of the lanmo tool: the headless door to the document
// component. Exit status 0 success, 1 refused or failed input, 2 usage.

#include <cstdio>

namespace lanmo {

int RunLanmoTool(int argc, char** argv, std::FILE* out, std::FILE* err);

} // namespace lanmo
