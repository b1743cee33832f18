// Replays the seed corpus of the table fuzz target through the target's own
// body: reading may refuse, nothing may crash, and the seeds named valid_*
// must read whole. With LANMO_WRITE_TABLE_SEEDS set, first writes the seeds
// built here.
#include "table_fixture.h"

#include "fuzz/table_fuzz_body.h"
#include "platform/prompt.h"

#include "tests/support/corpus_replay.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

const QString kTableCorpus = QStringLiteral(LANMO_SOURCE_DIR "/fuzz/corpus/table_fuzz");

std::vector<std::pair<QString, QByteArray>> TableSeeds()
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    TableTestView view;
    auto table = CTableFrame::MakeGrid(3, 3, 200, 80);
    table->CellAt(0, 0)->SetPlainText(Gbk("金额"));
    table->CellAt(1, 1)->MutableProperties().formula = GbkString("A1*2");
    table->CellAt(2, 2)->MutableProperties().postil = Gbk("批注");
    table->CellAt(2, 0)->SetKind(CTableCell::kCheckBox);
    table->ApplyTableFormat(view, 7);
    table->SelectBlock(1, 0, 2, 1);
    table->MergeCells(view);
    table->SetTableName(Gbk("表一"));
    const QByteArray whole = Store(*table);
    seeds.emplace_back("valid_table", whole);
    seeds.emplace_back("valid_cell", Store(*table->CellAt(0, 0)));
    seeds.emplace_back("broken_truncated", whole.left(whole.size() * 2 / 3));
    // Cells inverted, overlapping one another and far off.
    auto odd = CTableFrame::MakeGrid(2, 2, 100, 40);
    CTableCell* cells[] = {odd->CellAt(0, 0), odd->CellAt(0, 1), odd->CellAt(1, 0), odd->CellAt(1, 1)};
    cells[0]->SetRectRaw(100, 40, 0, 0);
    cells[1]->SetRectRaw(20, 10, 180, 70);
    cells[2]->SetRectRaw(0, 40, 2000000000, -2000000000);
    cells[3]->SetRectRaw(-500, 29990, 30500, 40000);
    seeds.emplace_back("valid_odd_geometry", Store(*odd));
    return seeds;
}

TEST(TableCorpus, EveryStreamReadsDrawsEditsAndRewrites)
{
    RegisterTables();
    ScriptedPromptService prompts;   // the edits' messages stay headless
    ReplayCorpus(kTableCorpus, "LANMO_WRITE_TABLE_SEEDS", TableSeeds(), fuzz::FuzzTable, fuzz::ReadTableObjects);
}

} // namespace
} // namespace lanmo::test
