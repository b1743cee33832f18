#pragma once
// PDF output of the lanmo tool: a work form printed through the print job
// onto a PDF writer. Text stays text with its fonts embedded as subsets; the
// sheet is the work form's paper unless another is asked for.

#include "component/view/print_settings.h"

#include <QPageSize>
#include <QString>

#include <optional>

namespace lanmo {

class CWorkForm;

struct PdfOptions {
    std::optional<QPageSize> paper;   // --paper: the sheet (default the work form's)
    bool landscape = false;           // --landscape: the sheet turned (with --paper)
    int scale = 100;                  // --scale
    int fitPaper = 0;                 // --fit-paper: "按纸型缩放:" entry 1..8
    bool mirror = false;              // --mirror
    bool monochrome = false;          // --monochrome
    bool background = false;          // --background
    bool tiled = false;               // --tiled
    TiledPrintData tiledData;         // --gap GX,GY and --no-gap-marks
    std::optional<BigPageData> bigPage;   // --big-page MODE,N and --big-page-basis
    int page = 1;                     // --page: the big page's page
    int copies = 1;                   // --copies
    bool collate = false;             // --collate
};

// The options of PDF output in the tool's usage text.
extern const char kPdfUsage[];

// Reads the PDF option at argv[i]: the number of arguments it took (1 or 2),
// 0 when argv[i] is no PDF option, -1 for a bad or missing value. --scale,
// --mirror and --page are the picture options' and are set by the caller.
int ParsePdfOption(int argc, char** argv, int i, PdfOptions& options);

// Prints the work form to a PDF file at `path` (replaced whole or not at
// all). False with `error` set when no file was written.
bool WritePdf(const CWorkForm& workForm, const QString& path, const PdfOptions& options, QString* error);

} // namespace lanmo
