#pragma once
// The print settings of a page view and the data of the dialogs that set
// them: "打印参数设置", "平铺打印设置", "特大页面打印" and its options. The data
// structs are filled from the settings and applied back, so tests check them
// without showing a dialog.

#include <QString>
#include <QStringList>

#include <optional>

namespace lanmo {

// One set per page view, kept as long as the view (never stored).
struct PrintSettings {
    bool mirror = false;           // "反片打印"
    bool selectedOnly = false;     // "打印选中对象": one job or preview only
    bool monochrome = false;       // "单色打印"
    bool pageBackground = false;   // "打印页面背景"
    int printScale = 100;          // percent, for printing and preview
    bool tiled = false;            // "平铺打印"
    int gapX = 0, gapY = 0;        // between tiled copies, mm
    bool gapMarks = true;          // "打印间隔标志"
    // The big page lasts one job or preview.
    bool bigPage = false;
    int bigPageMode = 2;           // 0 across N sheets, 1 down N sheets, 2 at a percentage
    int bigPageBasis = 1;          // 1 "打印纸页面大小", 0 "屏幕页面大小"
    int tilesAcross = 1, tilesDown = 1;
    int tileWidth = 0, tileHeight = 0;   // the printable area, printer pixels
    bool preview = false;
    bool paintingSuspended = false;
    // The scale a big-page job replaced; it comes back when the job or the
    // preview ends, so that a later ordinary job is not enlarged.
    std::optional<int> scaleBeforeBigPage;
};

// The range message of a field that keeps a dialog open.
QString RangeMessage(int low, int high);
// Whether a field's value lies in low..high, both included.
inline bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// "平铺打印设置".
struct TiledPrintData {
    int gapX = 0, gapY = 0;        // mm, 0..100
    bool marks = true;
    // The range message of the first value out of range.
    std::optional<QString> Check() const;
};

// "特大页面打印" with its options "特大页面打印选项".
struct BigPageData {
    int mode = 2;                  // checked when it opens
    int across = 1;                // "将一页内容横向扩为" N "页打印。", 1..10
    int down = 1;                  // "将一页内容纵向扩为" N "页打印。", 1..10
    int percent = 100;             // "指定打印比例为：" P "。", 10..1000
    int basis = 1;                 // "打印纸页面大小"
    std::optional<QString> Check() const;
};

// "打印参数设置": the four check boxes start from the settings, everything
// else starts afresh every time the dialog opens.
struct PrintSettingsData {
    enum class ScaleBy { Percent, Paper };   // "打印比例:", "按纸型缩放:"

    bool mirror = false;
    bool selectedOnly = false;
    bool monochrome = false;
    bool pageBackground = false;
    ScaleBy scaleBy = ScaleBy::Percent;
    int percent = 100;             // 10..400 (the spin button 25..400)
    int paperEntry = 0;            // 0 "无缩放", 1..8 the paper rows 0..7
    bool tiled = false;
    TiledPrintData tiledData;
    bool bigPageRequest = false;   // "特大页面打印" closed the dialog

    static PrintSettingsData From(const PrintSettings& settings);
    // The entries of the "按纸型缩放:" list.
    static QStringList PaperEntries();
    std::optional<QString> Check() const;
};

// Stores an OK of "打印参数设置" without the big page: the check boxes, the
// tiled settings, and the print scale (by percentage, or by paper type for
// a page of `pageWidth` x `pageHeight` units).
void ApplyPrintSettingsData(const PrintSettingsData& data, int pageWidth, int pageHeight, PrintSettings& settings);
// Stores an OK of "特大页面打印": the big page for this job, its mode, basis
// and sheet count, and the scale modes 0 and 1 on the screen basis (N x 100)
// and mode 2 (P) print at. The scale it replaces is kept to be restored.
void ApplyBigPageData(const BigPageData& data, PrintSettings& settings);
// The end of a job or a preview: the selected-only setting and the big page
// go, the scale a big page replaced comes back and painting resumes; the end
// of a preview also clears the preview flag.
void EndPrintSettings(PrintSettings& settings, bool endPreview);

} // namespace lanmo
