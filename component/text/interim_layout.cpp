/*
 * Rebuilds a text box's rows, one row per paragraph, each laid out as a single line with no line
 * breaking. LayoutParagraphRows takes all rows out and splits runs at each inner paragraph mark.
 * It then pours the runs into fresh rows, merging neighbours that can be joined. PlaceRow then
 * sets each run's and row's rectangle, going down from the box's top margin.
 */
#include "component/text/interim_layout.h"

#include "component/text/text_measure.h"
#include "component/text/text_obj.h"

#include <algorithm>

namespace lanmo {

namespace {

void PlaceRow(CTextObj& box, CTextRow& row, int top)
{
    const TextBoxAttributes& b = box.BoxAttributes();
    const ParagraphAttributes& p = row.Paragraph();
    int tallest = 0;
    for (const auto& run : row.Runs()) {
        run->Measure();
        tallest = std::max(tallest, RunHeight(*run));
    }
    int indent = 0;
    // No indent is applied in table cells, for alignments 1 and 2, or for a row without runs.
    if (!box.IsTableCell() && p.alignment != 1 && p.alignment != 2 && row.RunCount() > 0) {
        const int t = RunHeight(*row.Run(0));
        // A positive indent counts in heights of the first run, a negative one is an absolute
        // amount: indent 2 with a first run of height 370 gives 740.
        indent = p.firstLineIndent > 0 ? p.firstLineIndent * t : -p.firstLineIndent;
        indent = std::max(0, indent);
    }
    int x = indent;
    for (const auto& run : row.Runs()) {
        const int w = run->GetSize().cx;
        const int m = RunHeight(*run);
        // By default runs align at the bottom: with lineSpace 20, tallest 493 and a run of 370, y
        // is 143. Value 0 puts them at the top and 1 centres them.
        int y = p.lineSpace + tallest - m;
        if (p.verAlignment == 0)
            y = p.lineSpace;
        else if (p.verAlignment == 1)
            y = p.lineSpace + (tallest - m) / 2;
        run->SetRectRaw(x, y, x + w, y + m);
        x += w;
    }
    // The row spans from the left margin across the indent and all run widths, and is lineSpace
    // plus the tallest run high.
    row.SetRectRaw(b.leftMargin, top, b.leftMargin + x, top + p.lineSpace + tallest);
}

} // namespace

void LayoutParagraphRows(CTextObj& box, int /*firstRow*/)
{
    // Every row is poured again: without line breaking one paragraph's runs
    // may have come from any number of rows.
    std::vector<std::unique_ptr<CTextRow>> old = box.TakeRows();
    std::unique_ptr<CTextRow> current;
    auto flush = [&] {
        if (current) {
            current->ShrinkRuns();
            for (const auto& r : current->Runs())
                r->CompactText();
        }
        // A row that ended with no runs is discarded rather than appended.
        if (current && current->RunCount() > 0)
            box.AppendRow(std::move(current));
        current.reset();
    };
    auto Pour = [&](std::unique_ptr<CSentence> run, const CTextRow& from) {
        // A new row starts at the first run and at every run beginning with a paragraph mark; it
        // copies the paragraph attributes of the row the run came from.
        if (!current || run->StartsWithMark()) {
            flush();
            current = std::make_unique<CTextRow>();
            current->Paragraph() = from.Paragraph();
        }
        CSentence* last = current->Run(current->RunCount() - 1);
        // Merging is limited to runs without objects, where the incoming run does not begin a
        // paragraph and the attributes match. The scripts must also match, unless the last run is
        // only a mark or empty.
        if (last && !run->Attributes().followObj() && !last->Attributes().followObj()
            && !run->StartsWithMark() && last->Attributes().SameAs(run->Attributes())
            && (last->IsLatin() == run->IsLatin() || last->IsOnlyMark() || last->IsEmpty())) {
            last->AppendCells(run->TextRef());
            return;
        }
        current->AppendRun(std::move(run));
    };
    for (auto& oldRow : old) {
        std::vector<std::unique_ptr<CSentence>> runs = oldRow->TakeRuns();
        for (std::size_t n = 0; n < runs.size(); ++n) {
            std::unique_ptr<CSentence> run = std::move(runs[n]);
            while (run) {
                // A mark inside a run starts a paragraph there.
                std::unique_ptr<CSentence> rest;
                const std::string& t = run->TextRef();
                // The search starts at 2 so that a leading mark does not split; only the first
                // inner mark splits, and the remainder goes round the loop again.
                for (std::size_t i = 2; i + 1 < t.size(); i += 2) {
                    if (t[i] == '\r' && t[i + 1] == '\0') {
                        rest = run->SplitAt(i);
                        break;
                    }
                }
                // Empty pieces left by a split are dropped.
                if (!run->IsEmpty())
                    Pour(std::move(run), *oldRow);
                run = std::move(rest);
            }
        }
    }
    flush();
    int top = box.BoxAttributes().topMargin;
    for (const auto& row : box.Rows()) {
        PlaceRow(box, *row, top);
        // Each row starts at the previous row's bottom, so rows stack without gaps.
        top = row->GetBottom();
    }
}

} // namespace lanmo
