// Replays the seed corpus of the text fuzz target through the target's own
// body: reading may refuse, nothing may crash, and the seeds named valid_*
// must read whole. With LANMO_WRITE_TEXT_SEEDS set, first writes the seeds
// built here.
#include "text_fixture.h"

#include "component/text/emend_info.h"
#include "fuzz/text_fuzz_body.h"

#include "tests/support/corpus_replay.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

const QString kTextCorpus = QStringLiteral(LANMO_SOURCE_DIR "/fuzz/corpus/text_fuzz");

std::vector<std::pair<QString, QByteArray>> TextSeeds()
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    CTextObj box;
    box.SetBounds(0, 0, 600, 400);
    box.SetPlainText(Gbk("中文abc混合 text，第一段落里的文字。\r\n第二段 second paragraph 中的文字"));
    box.ApplyAttributeToRange(2, 8, kAttrWeight, 700);
    box.ApplyAttributeToRange(4, 12, kAttrFontName, Gbk("黑体"));
    box.ApplyAttributeToRange(14, 20, kAttrSenMacro, Gbk("GotoPage(2)"));
    box.ApplyAttributeToRange(0, 2, kAttrFontNum, 12);
    test::TestView view;
    box.SetAttribute(view, kAttrAlignment, 4);
    auto record = std::make_unique<CEmendInfo>();
    record->AddRevision(Gbk("张三"), CEmend::kInsertion, 45000.25);
    box.Row(box.RowCount() - 1)->Run(0)->Attributes().SetEmend(std::move(record));
    auto obj = std::make_unique<CBasicObj>();
    obj->SetRectRaw(0, 0, 100, 50);
    auto objRun = std::make_unique<CSentence>();
    objRun->SetText(test::Cells("\x16"));
    objRun->Attributes().SetFollowObj(std::move(obj));
    box.Row(0)->AppendRun(std::move(objRun));
    box.ReformatText();

    const QByteArray whole = test::Store(box);
    seeds.emplace_back("valid_box", whole);
    seeds.emplace_back("valid_row_and_run",
                       test::Store(*box.Row(0)) + test::Store(*box.Row(0)->Run(0)));
    seeds.emplace_back("broken_truncated", whole.left(whole.size() / 2));
    // A run whose text has an odd length is refused.
    CSentence odd;
    odd.SetText(test::Cells("ab"));
    QByteArray oddBytes = test::Store(odd);
    oddBytes[oddBytes.size() - 5] = 3;   // the text's length byte
    seeds.emplace_back("broken_odd_text", oddBytes);
    return seeds;
}

TEST(TextCorpus, EveryStreamReadsLaysOutDrawsAndRewrites)
{
    test::RegisterAll();
    test::ReplayCorpus(kTextCorpus, "LANMO_WRITE_TEXT_SEEDS", TextSeeds(), fuzz::FuzzText, fuzz::ReadTextObjects);
}

} // namespace
} // namespace lanmo
