// Line layout of a long body text: about 1,000,000 characters of mixed
// Chinese and Latin paragraphs of varying length (some 500 A4 pages), laid
// out from scratch, and laid out again after one character is typed in the
// middle.

#include "component/draw/register_draw.h"
#include "component/model/object_view.h"
#include "component/model/register_model.h"
#include "component/model/work_form.h"
#include "component/text/cell_text.h"
#include "component/text/register_text.h"
#include "component/text/text_obj.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace lanmo {
namespace {

void Register()
{
    // The lambda runs the three registrations once, the first time Register is called, however
    // many benchmarks call it afterwards.
    static bool done = [] {
        RegisterModelClasses();
        RegisterDrawClasses();
        RegisterTextClasses();
        return true;
    }();
    (void)done;
}

constexpr int kTotalChars = 1'000'000;

// One row per paragraph, each with runs of one script, never laid out.
std::vector<std::unique_ptr<CTextRow>> MakeParagraphs()
{
    // In cells each character takes two bytes: a CJK character is one two-byte pair of cjk, and a
    // Latin character is its byte followed by '\0'.
    const std::string cjk = GbkToCells(Gbk("文字排版中的换行规则与对齐方式，以及标点。").bytes());
    const std::string latin = " layout of words, kept whole at line ends ";
    std::vector<std::unique_ptr<CTextRow>> rows;
    int chars = 0;
    for (int p = 0; chars < kTotalChars; ++p) {
        auto row = std::make_unique<CTextRow>();
        row->Paragraph().firstLineIndent = 2;
        // Paragraph lengths run from 80 to 2,479 characters; p = 0 gives 80 and p = 1 gives 80 +
        // 7919 % 2400 = 799.
        const int length = 80 + (p * 7919) % 2400;
        std::string cells;
        bool first = true;
        int n = 0;
        while (n < length) {
            std::string run;
            // Every paragraph after the first opens its first run with a two-byte "\r\0" cell; the
            // explicit length is needed because the literal's embedded '\0' would otherwise end
            // the append at '\r'. This cell is not counted in n.
            if (first && p > 0)
                run.append("\r\0", 2);
            // The script is chosen per run from its starting character: runs starting at
            // characters 120 to 179, 300 to 359 and so on are Latin, and the rest are CJK.
            const bool isLatin = (n / 60) % 3 == 2;
            // Runs are 20 to 69 characters long, so the last run can carry a paragraph up to 68
            // characters past its length.
            const int piece = 20 + (p + n) % 50;
            for (int i = 0; i < piece; ++i) {
                if (isLatin) {
                    run += latin[static_cast<std::size_t>(i + n) % latin.size()];
                    run += '\0';
                } else {
                    // The index picks character (i + n) modulo the number of characters in cjk,
                    // and the factor 2 turns it into a byte offset.
                    run += cjk.substr(static_cast<std::size_t>((i + n) % (cjk.size() / 2)) * 2, 2);
                }
            }
            n += piece;
            first = false;
            auto sentence = std::make_unique<CSentence>();
            sentence->SetText(std::move(run));
            row->AppendRun(std::move(sentence));
        }
        // The outer loop stops once the total reaches kTotalChars, so the last paragraph can push
        // the total past one million.
        chars += n;
        rows.push_back(std::move(row));
    }
    return rows;
}

long ResidentKiB()
{
    // Linux only: the second field of /proc/self/statm is the number of resident pages.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // Converts pages to KiB at 4 KiB per page.
    return resident * 4;
}

struct Document {
    std::unique_ptr<CWorkForm> wf = std::make_unique<CWorkForm>();
    CTextObj* first = nullptr;
    Document()
    {
        wf->AddPage();
        // All paragraphs are appended to the text object in the first page's chain box.
        first = dynamic_cast<CTextObj*>(wf->ChainBox(0));
        for (auto& row : MakeParagraphs())
            first->AppendRow(std::move(row));
    }
};

void BM_LayoutFromScratch(benchmark::State& state)
{
    Register();
    const long before = ResidentKiB();
    long after = before;
    int pages = 0;
    for (auto _ : state) {
        // Building the document is paused, so only ReformatText is timed.
        state.PauseTiming();
        auto doc = std::make_unique<Document>();
        state.ResumeTiming();
        doc->first->ReformatText(0);
        state.PauseTiming();
        pages = doc->wf->GetPageCount();
        // Sampled while the document is still alive, so the counter shows the memory the laid-out
        // text adds; it is reported from the last iteration.
        after = ResidentKiB();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["resident_MiB"] = static_cast<double>(after - before) / 1024.0;
}
// Fixed at three iterations because each one builds and lays out a million characters.
BENCHMARK(BM_LayoutFromScratch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeOneCharacterInTheMiddle(benchmark::State& state)
{
    Register();
    FixedScaleView view(100, 96);
    Document doc;
    doc.first->ReformatText(0);
    const int middle = doc.wf->GetPageCount() / 2;
    auto* box = dynamic_cast<CTextObj*>(doc.wf->ChainBox(middle));
    // Halves the length and clears the low bit so the offset falls on a two-byte character; a
    // length of 10,003 gives 5,001, rounded down to 5,000.
    int64_t offset = box->TextLength() / 2 & ~int64_t(1);
    for (auto _ : state) {
        box->SetCaret(box->FromAbsolute(offset));
        box->InsertTyped(view, Gbk("字"), false);
        // Moves past the two bytes just inserted, so each typed character follows the previous
        // one.
        offset += 2;
    }
    state.counters["pages"] = doc.wf->GetPageCount();
}
BENCHMARK(BM_TypeOneCharacterInTheMiddle)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lanmo
