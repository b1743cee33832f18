#pragma once
// Turning a .doc file into RTF before it is imported. The conversion is done
// by an outside program named by the profile value "DocConverter" (section
// "Settings"); without it LibreOffice's headless converter is used when it
// is installed. The command may use %IN% (the file to convert), %OUTDIR%
// (the folder the RTF must be written to) and %OUT% (the RTF path the
// component will read).

#include <QString>

namespace lanmo {

inline constexpr const char* kDocConverterKey = "DocConverter";

struct DocConversion {
    bool ok = false;
    QString rtfPath;
    QString error;
};

// The command in force: the profile value, else the LibreOffice command when
// soffice or libreoffice is on the PATH, else empty.
QString DocConverterCommand();

// Copies `docPath` to a "~kwd" file in `folder`, converts that copy to
// `folder`/<base>.rtf and deletes the copy.
DocConversion ConvertDocToRtf(const QString& docPath, const QString& folder, int timeoutMs = 120000);

} // namespace lanmo
