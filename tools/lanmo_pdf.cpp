/*
 * Turns a work form into a PDF file by running the same print-job preparation a print uses, with
 * OptionDialogs answering the job's dialogs from the command-line options. The job is then drawn
 * through the print loop onto a QPdfWriter that writes into memory. The bytes are patched twice:
 * Kangxi radicals in the fonts' text tables are turned back into ideographs, and each subset tag
 * is copied onto /BaseFont with the cross-reference offsets moved to match. The result is then
 * written atomically to the path. ParsePdfOption fills the PdfOptions that both OptionDialogs and
 * WritePdf read, so the options must be complete before WritePdf runs.
 */
#include "tools/lanmo_pdf.h"

#include "component/model/object_view.h"
#include "component/model/work_form.h"
#include "component/view/paper_table.h"
#include "component/view/print_job.h"
#include "platform/atomic_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>

#include <map>
#include <vector>

#include <cstring>

namespace lanmo {
namespace {

// The resolution the PDF is drawn at: a printer's.
constexpr int kPdfDpi = 600;

// The answers a user would give the job's dialogs, taken from the options:
// the PDF runs the same preparation as a print.
class OptionDialogs : public PrintDialogs {
public:
    // Only a reference is kept, so the options must outlive the dialogs; in WritePdf both live for
    // the whole call.
    explicit OptionDialogs(const PdfOptions& options) : options_(options) {}

    // Each answer accepts, so the job never sees a cancel from these dialogs; every field comes
    // straight from the parsed options.
    bool RunPrintSettings(PrintSettingsData& data) override
    {
        data.mirror = options_.mirror;
        data.monochrome = options_.monochrome;
        data.pageBackground = options_.background;
        // Any fit-paper entry above 0 selects scaling by paper, and the percent is then filled but
        // not chosen; with entry 0 the --scale percent is used.
        data.scaleBy = options_.fitPaper > 0 ? PrintSettingsData::ScaleBy::Paper : PrintSettingsData::ScaleBy::Percent;
        data.percent = options_.scale;
        data.paperEntry = options_.fitPaper;
        // Tiling and a big page exclude each other: once --big-page or --big-page-basis has set
        // bigPage, --tiled is dropped.
        data.tiled = options_.tiled && !options_.bigPage;
        data.tiledData = options_.tiledData;
        // Either big-page option creates bigPage, so either one alone asks for a big page.
        data.bigPageRequest = options_.bigPage.has_value();
        return true;
    }
    bool RunBigPage(BigPageData& data) override
    {
        // Copies mode, counts, percent and basis whole, as ParsePdfOption assembled them.
        data = *options_.bigPage;
        return true;
    }
    bool RunPrintDialog(PrintRange& range) override
    {
        // Only copies and collation come from the options; the page range the job put into `range`
        // is kept.
        range.copies = options_.copies;
        range.collate = options_.collate;
        return true;
    }

private:
    const PdfOptions& options_;
};

// The whole text must be a decimal integer; on failure QByteArray::toInt leaves `value` at 0 and
// the result is false.
bool TakeInt(const char* text, int& value)
{
    bool ok = false;
    value = QByteArray(text).toInt(&ok);
    return ok;
}

// "A,B" as two integers.
bool TakePair(const char* text, int& a, int& b)
{
    // Splits at every comma, so "5,10" gives a=5 and b=10 while "1,2,3" fails; both halves must
    // parse whole.
    const QList<QByteArray> parts = QByteArray(text).split(',');
    bool okA = false, okB = false;
    if (parts.size() != 2)
        return false;
    a = parts[0].toInt(&okA);
    b = parts[1].toInt(&okB);
    return okA && okB;
}

// The first of the paper table's first `rows` rows named `name` (by its
// first word: "A4", "B5", "16开"), or -1.
int PaperRowNamed(const QString& name, int rows)
{
    // Only the text before the first blank of a row's name is compared, ignoring case, so "a4"
    // finds a row whose name starts with "A4 ".
    for (int row = 0; row < rows; ++row)
        if (PaperRowName(row).section(QLatin1Char(' '), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// A paper by its name in the paper table or as "WxH" in millimetres.
std::optional<QPageSize> PaperByName(const char* text)
{
    // Command-line bytes are taken in the local 8-bit encoding, so names such as "16开" match the
    // table's text.
    const QString name = QString::fromLocal8Bit(text);
    // Only rows before kCustomPaperRow are searched. Both branches hand PrinterPaperFor tenths of
    // a millimetre, hence the factor 10.
    if (const int row = PaperRowNamed(name, kCustomPaperRow); row >= 0) {
        const PaperRow& paper = PaperTable()[std::size_t(row)];
        return PrinterPaperFor(paper.widthMm * 10, paper.heightMm * 10);
    }
    // "210x297" splits into 210 and 297 and gives PrinterPaperFor(2100, 2970); only a lowercase
    // "x" separates, and each side must lie in 10..9999 mm.
    const QStringList size = name.split(QLatin1Char('x'));
    bool okW = false, okH = false;
    // With anything but two parts both flags stay false, so the range check below fails.
    const int w = size.size() == 2 ? size[0].toInt(&okW) : 0, h = size.size() == 2 ? size[1].toInt(&okH) : 0;
    if (okW && okH && w >= 10 && w <= 9999 && h >= 10 && h <= 9999)
        return PrinterPaperFor(w * 10, h * 10);
    return std::nullopt;
}

// A number picks a list entry directly if it lies in 1..kScalePaperRows. A name is looked up among
// the first kScalePaperRows rows, and the entry is the row plus one, so row 0 is entry 1. Both
// failures give -1, which ParsePdfOption refuses because it needs an entry above 0.
int FitEntryByName(const char* text)
{
    int entry = 0;
    if (TakeInt(text, entry))
        return entry >= 1 && entry <= kScalePaperRows ? entry : -1;
    const int row = PaperRowNamed(QString::fromLocal8Bit(text), kScalePaperRows);
    return row < 0 ? -1 : row + 1;
}

// The PDF writer embeds every font as a subset and tags the descriptor's
// name ("ABCDEF+Name") but not the font's own /BaseFont, so readers take the
// fonts for whole ones. The tag goes onto /BaseFont too, and the cross
// reference table follows the shifted objects. Bytes that are not laid out
// as expected are left as they are.
QByteArray TagSubsetFontNames(const QByteArray& pdf)
{
    // Captures the six capital letters of the tag and the name after "+"; the name ends at
    // whitespace or a PDF delimiter.
    static const QRegularExpression descriptor(QStringLiteral("/FontName /([A-Z]{6})\\+([^\\s/<>\\[\\]()]+)"));
    std::map<QByteArray, QByteArray> tags;
    // Latin-1 maps each byte to one character, so the regex can run over binary bytes, and
    // captured text converts back byte for byte.
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = descriptor.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        // When one name appears in several descriptors, the tag found last wins.
        tags[m.captured(2).toLatin1()] = m.captured(1).toLatin1() + '+';
    }
    if (tags.empty())
        return pdf;
    // Where a tag goes in, and what.
    std::vector<std::pair<qsizetype, QByteArray>> inserts;
    const QByteArray key("/BaseFont /");
    // Visits every "/BaseFont /" in order, so `inserts` is built in ascending offset order, which
    // the copying loop and `shifted` rely on.
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        const qsizetype name = at + key.size();
        qsizetype end = name;
        // The name ends at the same delimiters the descriptor pattern stops at. A name that
        // already carries "ABCDEF+" is no key of `tags` and is not tagged twice.
        while (end < pdf.size() && !QByteArrayView(" \r\n\t/<>[]()").contains(pdf[end]))
            ++end;
        const auto tag = tags.find(pdf.mid(name, end - name));
        if (tag != tags.end())
            inserts.emplace_back(name, tag->second);
    }
    const qsizetype start = pdf.lastIndexOf("startxref");
    bool ok = false;
    // Reads the number on the first line after the last "startxref"; a missing keyword or a
    // non-number leaves `ok` false.
    const qsizetype xref = start < 0 ? -1 : pdf.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    // The bytes are returned untouched when nothing matched or when that offset does not start a
    // classic "xref" table.
    if (inserts.empty() || !ok || xref < 0 || !pdf.mid(xref, 4).startsWith("xref"))
        return pdf;
    // An offset moves by the length of every insertion strictly before it. With 7-byte tags
    // inserted at 100 and 500, offset 300 becomes 307 and offset 600 becomes 614.
    auto shifted = [&inserts](qsizetype offset) {
        qsizetype shift = 0;
        for (const auto& [at, text] : inserts)
            if (at < offset)
                shift += text.size();
        return offset + shift;
    };
    QByteArray out;
    // The factor 7 is the length of one "ABCDEF+" tag; this is only a capacity hint.
    out.reserve(pdf.size() + qsizetype(inserts.size()) * 7);
    qsizetype from = 0;
    // Copies the bytes up to each insertion point and then the tag, so the tag lands directly
    // before the font name; the bytes after the last insertion are copied with the table below.
    for (const auto& [at, text] : inserts) {
        out += QByteArrayView(pdf).sliced(from, at - from);
        out += text;
        from = at;
    }
    // The table: subsections "first count", then 20-byte entries.
    qsizetype pos = xref + 4;
    const qsizetype tableStart = pos;
    QByteArray table;
    // Each pass copies the blank bytes before a subsection head "first count". A line that is not
    // two integers is taken as the trailer and ends the loop, with `pos` at its start.
    while (pos < pdf.size()) {
        while (pos < pdf.size() && (pdf[pos] == '\r' || pdf[pos] == '\n' || pdf[pos] == ' '))
            table += pdf[pos++];
        const qsizetype lineEnd = pdf.indexOf('\n', pos);
        if (lineEnd < 0)
            return pdf;
        const QList<QByteArray> head = pdf.mid(pos, lineEnd - pos).trimmed().split(' ');
        bool okFirst = false, okCount = false;
        const int count = head.size() == 2 ? head[1].toInt(&okCount) : 0;
        if (head.size() != 2 || (head[0].toInt(&okFirst), !okFirst) || !okCount)
            break;   // the trailer
        table += pdf.mid(pos, lineEnd + 1 - pos);
        pos = lineEnd + 1;
        // Each entry is 20 bytes: a 10-digit offset, a blank, a 5-digit generation, a blank, the
        // type letter at index 17 and a two-byte line end. Only in-use "n" entries hold byte
        // offsets; free "f" entries pass unchanged.
        for (int k = 0; k < count; ++k, pos += 20) {
            QByteArray entry = pdf.mid(pos, 20);
            if (entry.size() != 20)
                return pdf;
            if (entry[17] == 'n') {
                bool okOffset = false;
                const qsizetype offset = entry.left(10).toLongLong(&okOffset);
                if (!okOffset)
                    return pdf;
                // With 7 bytes inserted before it, "0000000300 00000 n" becomes "0000000307 00000
                // n"; the offset is padded back to ten digits.
                entry.replace(0, 10, QByteArray::number(shifted(offset)).rightJustified(10, '0'));
            }
            table += entry;
        }
    }
    // The bytes between the last insertion and the table are copied after all tags, then the
    // rebuilt table.
    out += QByteArrayView(pdf).sliced(from, tableStart - from);
    out += table;
    const QByteArray tail = pdf.mid(pos);
    const qsizetype startInTail = tail.lastIndexOf("startxref");
    if (startInTail < 0)
        return pdf;
    // The trailer is kept up to its last "startxref"; the new offset is the table's own offset
    // after the shift, and %%EOF is written afresh.
    out += tail.left(startInTail);
    out += "startxref\n" + QByteArray::number(shifted(xref)) + "\n%%EOF\n";
    return out;
}

// The writer's text-to-character tables give a glyph the lowest character
// the font maps to it, and CJK fonts draw a Kangxi radical (U+2F00..U+2FD5)
// with the glyph of its ideograph: "文" would be copied and searched as "⽂".
// GBK text holds no Kangxi radicals, so every one in a table stands for its
// ideograph. The four hex digits are replaced in place (same length).
void RestoreIdeographs(QByteArray& pdf)
{
    // Reads the four hex digits at `at` as one UTF-16 code.
    auto hexAt = [&pdf](qsizetype at) { return QByteArrayView(pdf).sliced(at, 4).toInt(nullptr, 16); };
    // A target "<XXXX>" at `at` (the '<').
    auto fix = [&](qsizetype at) {
        // Only four-digit targets "<XXXX>" are touched; longer targets have no ">" at at+5 and
        // stay as they are.
        if (at + 6 > pdf.size() || pdf[at + 5] != '>')
            return;
        const int code = hexAt(at + 1);
        if (code < 0x2F00 || code > 0x2FD5)
            return;
        // A Kangxi radical's decomposition is its single unified ideograph, so "<2F42>" (⽂)
        // becomes "<6587>" (文).
        const QString ideograph = QChar(char16_t(code)).decomposition();
        if (ideograph.size() != 1)
            return;
        // Upper-case hex padded to four digits keeps the length, so no byte offset moves and the
        // cross-reference table stays right for TagSubsetFontNames, which runs afterwards.
        const QByteArray hex = QByteArray::number(ideograph.at(0).unicode(), 16).toUpper().rightJustified(4, '0');
        pdf.replace(at + 1, 4, hex);
    };
    // Each font names its table as "/ToUnicode N 0 R", and N leads to the object that holds the
    // table.
    static const QRegularExpression tables(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = tables.globalMatch(latin); it.hasNext();) {
        // The leading newline stops "2 0 obj" from matching inside "12 0 obj"; the first such
        // object in the file is taken.
        const QByteArray head = "\n" + it.next().captured(1).toLatin1() + " 0 obj";
        const qsizetype object = pdf.indexOf(head);
        const qsizetype begin = object < 0 ? -1 : pdf.indexOf("stream\n", object);
        const qsizetype end = begin < 0 ? -1 : pdf.indexOf("endstream", begin);
        if (end < 0)
            continue;
        // Walks the stream between "stream" and "endstream" line by line, with the last line
        // ending at "endstream".
        for (qsizetype line = begin; line < end;) {
            qsizetype next = pdf.indexOf('\n', line + 1);
            if (next < 0 || next > end)
                next = end;
            // "<lo> <hi> [<u> ...]", "<lo> <hi> <u>" (one code) or "<code> <u>".
            std::vector<qsizetype> hexes;
            // Only the "<...>" before a "[" count as the line's codes; targets inside the brackets
            // are handled apart.
            const qsizetype bracket = pdf.indexOf('[', line);
            const qsizetype stop = bracket >= 0 && bracket < next ? bracket : next;
            for (qsizetype at = pdf.indexOf('<', line); at >= 0 && at < stop; at = pdf.indexOf('<', at + 1))
                hexes.push_back(at);
            // An array gives each code of the range its own target, so every one of them is fixed.
            if (bracket >= 0 && bracket < next) {
                for (qsizetype at = pdf.indexOf('<', bracket); at >= 0 && at < next; at = pdf.indexOf('<', at + 1))
                    fix(at);
            } else if (hexes.size() == 2) {
                fix(hexes[1]);
            } else if (hexes.size() == 3 && pdf.mid(hexes[0], 6) == pdf.mid(hexes[1], 6)) {
                fix(hexes[2]);
            }
            line = next;
        }
    }
}

} // namespace

const char kPdfUsage[] =
    "PDF output (convert IN OUT.pdf), printed as the print command prints:\n"
    "  --paper P         the sheet: A3, A4, A5, B5, 8开, 16开, 32开, 大32开 or WxH\n"
    "                    in mm (default: the work form's own paper)\n"
    "  --landscape       the sheet of --paper turned\n"
    "  --scale PCT       print scale, 10 to 400 (default 100)\n"
    "  --fit-paper P     scale the page to fit paper P (A3, A4, A5, B5, or the\n"
    "                    list entry 1 to 8); overrides --scale\n"
    "  --mirror          every page mirrored left to right\n"
    "  --monochrome      text, lines and outlines in black (fills keep colours)\n"
    "  --background      the page colour, picture and watermark printed\n"
    "  --tiled           the sheet filled with copies of each page\n"
    "  --gap GX,GY       tiled: the gaps between copies in mm, 0 to 100\n"
    "  --no-gap-marks    tiled: no corner marks around the copies\n"
    "  --big-page M,N    one page (--page, default 1) over several sheets:\n"
    "                    M 0 widened over N sheets, 1 lengthened over N\n"
    "                    sheets (N 1 to 10), 2 printed at N percent (10 to 1000)\n"
    "  --big-page-basis B  paper (default: N sheets of printable area) or\n"
    "                    screen (N x 100 %)\n"
    "  --copies N        copies of every page (default 1)\n"
    "  --collate         with --copies: the whole document once per copy\n";

// Flag options take one word and options with a value take two. Only exact words match, so forms
// such as "--copies=3" return 0.
int ParsePdfOption(int argc, char** argv, int i, PdfOptions& options)
{
    const char* a = argv[i];
    auto is = [a](const char* name) { return std::strcmp(a, name) == 0; };
    if (is("--landscape"))
        return options.landscape = true, 1;
    if (is("--monochrome"))
        return options.monochrome = true, 1;
    if (is("--background"))
        return options.background = true, 1;
    if (is("--tiled"))
        return options.tiled = true, 1;
    if (is("--no-gap-marks"))
        return options.tiledData.marks = false, 1;
    if (is("--collate"))
        return options.collate = true, 1;
    const bool takesValue = is("--paper") || is("--fit-paper") || is("--gap") || is("--big-page") ||
                            is("--big-page-basis") || is("--copies");
    if (!takesValue)
        return 0;
    // An option that needs a value and is the last argument is refused.
    if (i + 1 >= argc)
        return -1;
    const char* value = argv[i + 1];
    bool ok = false;
    if (is("--paper")) {
        options.paper = PaperByName(value);
        ok = options.paper.has_value();
    } else if (is("--fit-paper")) {
        options.fitPaper = FitEntryByName(value);
        ok = options.fitPaper > 0;
    } else if (is("--gap")) {
        // The gaps must parse as two integers, and TiledPrintData::Check must raise no objection
        // to them.
        ok = TakePair(value, options.tiledData.gapX, options.tiledData.gapY) && !options.tiledData.Check();
    } else if (is("--big-page")) {
        // Starting from the stored big page keeps whatever --big-page-basis set before, so the two
        // options may come in either order.
        BigPageData big = options.bigPage.value_or(BigPageData{});
        int n = 0;
        ok = TakePair(value, big.mode, n);
        // N fills across, down and percent. "0,3" gives across 3 and down 1, "1,4" gives across 1
        // and down 4, and "2,150" gives percent 150.
        big.across = big.down = big.percent = n;
        if (big.mode == 0)
            big.down = 1;
        else if (big.mode == 1)
            big.across = 1;
        ok = ok && !big.Check();
        options.bigPage = big;
    } else if (is("--big-page-basis")) {
        BigPageData big = options.bigPage.value_or(BigPageData{});
        // "screen" sets basis 0; "paper", and any other word, sets basis 1, but any other word
        // still returns -1.
        ok = std::strcmp(value, "paper") == 0 || std::strcmp(value, "screen") == 0;
        big.basis = std::strcmp(value, "screen") == 0 ? 0 : 1;
        options.bigPage = big;
    } else if (is("--copies")) {
        // Copies must lie in 1..999.
        ok = TakeInt(value, options.copies) && options.copies >= 1 && options.copies <= 999;
    }
    return ok ? 2 : -1;
}

bool WritePdf(const CWorkForm& workForm, const QString& path, const PdfOptions& options, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // A work form without pages is refused before any job is built.
    if (workForm.GetPageCount() < 1)
        return fail(QStringLiteral("%1: 工作表没有页面。").arg(path));
    // The page number is checked only when a big page is asked for.
    if (options.bigPage && (options.page < 1 || options.page > workForm.GetPageCount()))
        return fail(QStringLiteral("当前无次页，不可输出"));
    PrintSettings settings;
    // The source view measures at 100 percent and at the PDF's own resolution, so the job lays out
    // for the same resolution the writer draws at.
    FixedScaleView source(100, kPdfDpi);
    // --page counts from 1 and the job counts from 0.
    PrintJob job(workForm, source, settings, options.page - 1);
    OptionDialogs dialogs(options);
    PrintRequest request;
    request.dialogs = &dialogs;
    // OptionDialogs accepts every dialog it answers, so a false here comes from the job's own
    // preparation.
    if (!job.Prepare(request))
        return fail(QStringLiteral("%1: 打印被取消。").arg(path));
    QPageLayout layout = job.Layout();
    // --paper replaces the job's layout with that paper, zero margins and the orientation
    // --landscape picks.
    if (options.paper)
        layout = QPageLayout(*options.paper, options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF());

    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&bytes);
        writer.setResolution(kPdfDpi);
        writer.setCreator(QStringLiteral("lanmo"));
        writer.setTitle(QFileInfo(path).completeBaseName());
        writer.setPageLayout(layout);
        // No progress display; the document title doubles as the print title.
        const PrintLoopResult printed = RunPrintLoop(job, writer, kPdfDpi, nullptr, writer.title(), QStringLiteral("PDF"));
        if (!printed.ok)
            return fail(QStringLiteral("%1: %2").arg(path, printed.error));
    }
    QByteArray pdf = bytes.data();
    // Radicals are fixed first; that patch keeps every length, and the tagging pass then moves
    // offsets and rewrites the cross-reference table once.
    RestoreIdeographs(pdf);
    QString why;
    // The file is replaced whole or not at all; `why` carries the writer's reason.
    if (!WriteFileAtomically(path, TagSubsetFontNames(pdf), &why))
        return fail(QStringLiteral("%1: %2").arg(path, why));
    return true;
}

} // namespace lanmo
