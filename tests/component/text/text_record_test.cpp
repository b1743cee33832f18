/*
 * Checks how text runs, rows, boxes, attribute objects and revision records are turned into
 * archive bytes and back. Tests either compare test::Store output with hand-built hex or load that
 * output with test::Load and compare values. Each stored object opens with a class record (ffff, a
 * two-byte field, the name's length and the class name) followed by its fields. A class already
 * written in the same archive is later named by a short reference instead.
 */
#include "text_fixture.h"

#include "component/text/attribute.h"
#include "component/text/emend_info.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using test::Cells;
using test::Load;
using test::Store;

class TextRecordTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterAll(); }
};

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals only
// group bytes for reading.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

TEST_F(TextRecordTest, RunWithDefaultAttributesWritesAnEmptyList)
{
    CSentence run;
    run.SetRectRaw(1, 2, 3, 4);
    run.SetText(Cells("a"));
    // Expected layout: the class record with name length 9 for "CSentence", the rectangle 1, 2, 3,
    // 4 as four 32-bit little-endian values, a zero attribute count, then the text as a one-byte
    // length 2 and the single cell "a\0".
    const QByteArray expected = Hex("ffff d007 0900") + QByteArray("CSentence")
                                + Hex("01000000 02000000 03000000 04000000") + Hex("0000") + Hex("02 6100");
    EXPECT_EQ(Store(run).toHex().toStdString(), expected.toHex().toStdString());
}

TEST_F(TextRecordTest, RunAttributesAreWrittenInDescendingCodeOrder)
{
    CSentence run;
    run.SetText(Cells("a"));
    run.SetAttributeValue(kAttrFontColor, 0xFF);
    run.SetAttributeValue(kAttrWeight, 700);
    run.SetAttributeValue(kAttrSenGroundColor, 0x00FFFF);
    // The attributes come out with codes 0x20, 0x04 and 0x03, descending whatever the order they
    // were set in, each followed by its value as a 32-bit little-endian number.
    const QByteArray expected =
        Hex("ffff d007 0900") + QByteArray("CSentence") + QByteArray(16, '\0') + Hex("0300")
        + Hex("ffff d007 0d00") + QByteArray("CAttrib_Color") + Hex("2000 ffff0000")
        + Hex("ffff d007 0b00") + QByteArray("CAttrib_Int") + Hex("0400 bc020000")
        + Hex("0380") + Hex("0300 ff000000")   // CAttrib_Color again: its class record is index 3
        + Hex("02 6100");
    EXPECT_EQ(Store(run).toHex().toStdString(), expected.toHex().toStdString());
}

TEST_F(TextRecordTest, RowAndBoxListsInTheirOrder)
{
    CTextRow row;
    row.Paragraph() = {30, 1, 0, -50};
    const QByteArray bytes = Store(row);
    // After the class record and the rectangle: four attributes, 35, 6, 14, 15.
    const QByteArray body = bytes.mid(2 + 2 + 2 + 8 + 16);
    ASSERT_EQ(body.left(2), Hex("0400"));
    const int i35 = body.indexOf(Hex("2300 ceffffff"));
    const int i6 = body.indexOf(Hex("0600 00000000"));
    const int i14 = body.indexOf(Hex("0e00 01000000"));
    // The pattern includes the class name, so it matches only the full ToNxtRow record; its value
    // 0x1e is the 30 set first in Paragraph(), while code 35 carries -50 and code 14 carries 1.
    const int i15 = body.indexOf(QByteArray("CAttrib_ToNxtRow") + Hex("0f00 1e000000"));
    EXPECT_TRUE(i35 > 0 && i35 < i6 && i6 < i14 && i14 < i15) << body.toHex().toStdString();
}

// A box of mixed scripts and attributes, with a revision record and a
// paragraph break, read back and written again gives the same bytes.
TEST_F(TextRecordTest, MixedTextRoundTripsByteForByte)
{
    CTextObj box;
    box.SetBounds(100, 200, 1100, 900);
    box.BoxAttributes().promptText = Gbk("提示");
    box.BoxAttributes().ruledLines = 1;
    box.SetPlainText(Gbk("中文abc混合 text\r\n第二段 second"));
    // The ranges 2-8 and 4-12 overlap, so the weight and the font name split the text into runs
    // with differing attribute sets.
    ASSERT_TRUE(box.ApplyAttributeToRange(2, 8, kAttrWeight, 700));
    ASSERT_TRUE(box.ApplyAttributeToRange(4, 12, kAttrFontName, Gbk("黑体")));
    ASSERT_TRUE(box.ApplyAttributeToRange(0, 2, kAttrFontNum, 12));
    auto record = std::make_unique<CEmendInfo>();
    record->AddRevision(Gbk("张三"), CEmend::kInsertion, 45000.25);
    box.Row(1)->Run(0)->Attributes().SetEmend(std::move(record));

    const QByteArray first = Store(box);
    std::unique_ptr<CTextObj> read = Load<CTextObj>(first);
    ASSERT_TRUE(read);
    EXPECT_EQ(test::RunPicture(*read), test::RunPicture(box));
    EXPECT_EQ(read->GetText(), box.GetText());
    EXPECT_EQ(read->BoxAttributes(), box.BoxAttributes());
    ASSERT_TRUE(read->Row(1)->Run(0)->Attributes().emend());
    EXPECT_EQ(read->Row(1)->Run(0)->Attributes().emend()->m_events[0]->m_time, 45000.25);
    EXPECT_EQ(Store(*read).toHex(), first.toHex());
}

// Every run writes its own attribute objects. They stay alive until the
// archive ends, so no later attribute can take the address of an earlier one
// and be written as a reference back to it.
TEST_F(TextRecordTest, EveryRunKeepsItsOwnAttributeValues)
{
    CTextRow row;
    for (int i = 0; i < 200; ++i) {
        auto run = std::make_unique<CSentence>();
        run->SetText(Cells(i % 2 ? "ab" : "中文"));
        // Each run gets its own colour, e.g. i = 3 gives 0x030003, so a value read back from the
        // wrong run is caught.
        run->SetAttributeValue(kAttrFontColor, 0x010000 * i + i);
        run->SetAttributeValue(kAttrFontName, Gbk(i % 3 ? "黑体" : "楷体"));
        row.AppendRun(std::move(run));
    }
    std::unique_ptr<CTextRow> read = Load<CTextRow>(Store(row));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->RunCount(), 200);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(read->Run(i)->GetTextColor(), uint32_t(0x010000 * i + i)) << i;
        EXPECT_EQ(read->Run(i)->GetFontName(), Gbk(i % 3 ? "黑体" : "楷体")) << i;
    }
}

TEST_F(TextRecordTest, RunTextNotInTheTwoByteFormIsRejected)
{
    for (const char* text : {"ab", "\x61\x00\x62"}) {
        SCOPED_TRACE(text);
        CSentence run;
        run.SetText(Cells("ab"));
        QByteArray bytes = Store(run);
        // Replace the stored text (last 5 bytes: length 4, "a\0b\0").
        bytes.chop(5);
        // The length is given explicitly because the second string holds a zero byte: "ab" is 2
        // one-byte characters and the other is 3 bytes, an odd count; neither is in the two-byte
        // cell form, so both must be refused.
        const QByteArray raw(text, text[1] == 'b' ? 2 : 3);
        bytes += char(raw.size());
        bytes += raw;
        try {
            Load<CSentence>(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::Cause::Malformed);
        }
    }
}

TEST_F(TextRecordTest, OldStyleFontHeightsAreConvertedOnReading)
{
    struct Case {
        int stored;
        int read;
    } cases[] = {{370, 10}, {371, 371}, {-20, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CSentence run;
        run.SetAttributeValue(kAttrFontNum, c.stored);
        std::unique_ptr<CSentence> back = Load<CSentence>(Store(run));
        EXPECT_EQ(back->GetFontNum(), c.read);
    }
    CSentence run;
    run.SetAttributeValue(kAttrFontNum, -20);
    // A font number of -20 gives a text height of 370, the value that reading converts to 10.
    EXPECT_EQ(run.GetTextHeight(), 370);
}

TEST_F(TextRecordTest, UnknownCodesAreIgnoredAndMissingOnesKeepDefaults)
{
    CSentence run;
    run.SetText(Cells("x"));
    QByteArray bytes = Store(run);
    // An attribute list with one unknown code 99 in place of the empty one.
    const int at = 2 + 2 + 2 + 9 + 16;
    // The two-byte zero count is replaced by a count of 1 and a CAttrib_Int record with code 0x63
    // and value 5; loading must skip it and leave the run's style and text as they were.
    bytes.replace(at, 2, Hex("0100 ffff d007 0b00") + QByteArray("CAttrib_Int") + Hex("6300 05000000"));
    std::unique_ptr<CSentence> back = Load<CSentence>(bytes);
    EXPECT_TRUE(back->Attributes().IsDefaultStyle());
    EXPECT_EQ(back->TextRef(), Cells("x"));
}

TEST_F(TextRecordTest, RevisionRecordsOfBothSchemas)
{
    CEmendInfo info;
    info.AddRevision(Gbk("甲"), CEmend::kDeletion, 1.5);
    info.AddRevision(Gbk("乙"), CEmend::kInsertion, 2.5);   // replaces the deletion
    ASSERT_EQ(info.m_events.size(), 1u);
    std::unique_ptr<CEmendInfo> back = Load<CEmendInfo>(Store(info));
    ASSERT_EQ(back->m_events.size(), 1u);
    EXPECT_TRUE(back->SameAs(info));

    // Schema 1: one event inline.
    const QByteArray old = Hex("ffff 0100 0a00") + QByteArray("CEmendInfo") + Hex("02") + Gbk("甲").bytes().c_str()
                           + Hex("0100") + Hex("000000000000f83f");
    std::unique_ptr<CEmendInfo> one = Load<CEmendInfo>(old);
    ASSERT_EQ(one->m_events.size(), 1u);
    EXPECT_EQ(one->m_events[0]->m_author, Gbk("甲"));
    EXPECT_EQ(one->m_events[0]->m_kind, CEmend::kDeletion);
    EXPECT_EQ(one->m_events[0]->m_time, 1.5);
}

TEST_F(TextRecordTest, AttributeObjectsCopyTheirValues)
{
    CAttrib_String s(kAttrFontName, Gbk("黑体"));
    auto copy = s.Clone();
    EXPECT_FALSE(copy->Differs(s));
    EXPECT_EQ(copy->m_code, kAttrFontName);
    CAttrib_ToNxtRow line;
    EXPECT_EQ(line.m_code, 15);
    EXPECT_EQ(line.GetValue(), 10);
    CAttrib_Int other(kAttrWeight, 700);
    EXPECT_TRUE(other.Differs(CAttrib_Int(kAttrWeight, 400)));
}

} // namespace
} // namespace lanmo
