// The stored records of tables, row lines and cells, byte by byte.
#include "table_fixture.h"

#include "component/text/attribute.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

class TableRecord : public ::testing::Test {
protected:
    void SetUp() override { RegisterTables(); }
};

// Little-endian helpers for expected bytes.
QByteArray Word(uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}
QByteArray Int(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    return Word(uint16_t(u & 0xFFFF)) + Word(uint16_t(u >> 16));
}
QByteArray NewClass(const char* name, uint16_t schema)
{
    return Word(0xFFFF) + Word(schema) + Word(uint16_t(std::strlen(name))) + QByteArray(name);
}

// The bytes a cell writes after its text-box part: the text box written
// alone, then `tail`, with the class record's header left out of both.
QByteArray ExpectedCellBody(const CTableCell& cell, const std::function<void(CArchive&)>& tail)
{
    CTextObj box;
    box.CopyFrom(cell);
    box.SetRectRaw(cell.GetLeft(), cell.GetTop(), cell.GetRight(), cell.GetBottom());
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteObject(&box);
    tail(ar);
    ar.Flush();
    return bytes.mid(NewClass("CTextObj", 0).size());
}

TEST_F(TableRecord, NewCellStoresNoPropertiesAndDefaultsAfterItsTextBox)
{
    CTableCell cell;
    cell.SetRectRaw(0, 0, 100, 40);
    const QByteArray bytes = Store(cell);
    ASSERT_TRUE(bytes.startsWith(NewClass("CTableCell", 2003)));
    const QByteArray expected = ExpectedCellBody(cell, [](CArchive& ar) {
        ar.WriteCount(0);        // children
        ar.WriteCount(0);        // property list: every property at its default
        ar.WriteObject(nullptr); // value format
        ar.WriteInt32(0);        // jump to next cell
        ar.WriteInt32(0);        // kind
        ar.WriteInt32(0);        // hide zero
    });
    EXPECT_EQ(bytes.mid(NewClass("CTableCell", 0).size()).toHex(), expected.toHex());
    EXPECT_TRUE(bytes.endsWith(Word(0) + Word(0) + Word(0) + Int(0) + Int(0) + Int(0)));
    // Reading restores solid black edges of width 2.
    const auto back = Load<CTableCell>(bytes);
    for (int edge = 0; edge < 2; ++edge) {
        EXPECT_EQ(back->GetEdgeStyle(edge), 0);
        EXPECT_EQ(back->GetEdgeColor(edge), 0u);
        EXPECT_EQ(back->GetEdgeWidth(edge), 2);
    }
    EXPECT_EQ(back->GetVerAlignment(), 1);
}

TEST_F(TableRecord, CellPropertyListIsWrittenInDescendingCodeOrder)
{
    CTableCell cell;
    cell.SetRectRaw(0, 0, 100, 40);
    CellProperties& p = cell.MutableProperties();
    p.formula = GbkString("A1+1");
    p.verAlignment = 0;
    p.rightLineStyle = 5;
    p.bottomColor = 0xFF;
    p.postil = Gbk("批注");
    cell.SetJumpToNextCell(1);
    cell.SetKind(CTableCell::kCheckBox);
    cell.SetHideZero(1);
    cell.SetChecked(1);
    cell.SetEdgeWidth(0, 9);
    const QByteArray bytes = Store(cell);
    const QByteArray expected = ExpectedCellBody(cell, [](CArchive& ar) {
        ar.WriteCount(0);
        AttributeList list;
        list.push_back(std::make_unique<CAttrib_String>(25, Gbk("批注")));
        list.push_back(std::make_unique<CAttrib_Int>(23, 0xFF));
        list.push_back(std::make_unique<CAttrib_Int>(20, 5));
        list.push_back(std::make_unique<CAttrib_Int>(6, 0));
        list.push_back(std::make_unique<CAttrib_String>(24, GbkString("A1+1")));
        WriteAttributeList(ar, list);
        KeepListForArchive(ar, std::move(list));
        ar.WriteObject(nullptr);
        ar.WriteInt32(1);
        ar.WriteInt32(2);
        ar.WriteInt32(1);
    });
    EXPECT_EQ(bytes.mid(NewClass("CTableCell", 0).size()).toHex(), expected.toHex());
    const auto back = Load<CTableCell>(bytes);
    EXPECT_EQ(back->Properties(), p);
    EXPECT_EQ(back->Kind(), CTableCell::kCheckBox);
    EXPECT_EQ(back->HideZero(), 1);
    EXPECT_EQ(back->JumpToNextCell(), 1);
    EXPECT_EQ(back->Checked(), 0) << "not stored";
    EXPECT_EQ(back->GetEdgeWidth(0), 2) << "not stored";
    EXPECT_EQ(Store(*back), bytes);
}

TEST_F(TableRecord, TableRecordBytes)
{
    CTableFrame table;
    table.SetBounds(10, 20, 10, 20);
    table.SetTableNumber(7);
    table.SetTableName(GbkString("T"));
    const QByteArray expected = NewClass("CTableFrame", 2003) + Int(10) + Int(20) + Int(10) + Int(20) + Int(0)
                                + Int(0)                                       // CBasicObj
                                + Int(1)                                       // transparent fill
                                + Word(0)                                      // row lines
                                + Int(1) + Int(1) + Int(1) + Int(1)            // visible sides
                                + Int(100) + Int(0) + Int(2)                   // border style, colour, width
                                + Word(7)                                      // table number
                                + Int(-1)                                      // table format
                                + Word(0) + Int(25) + Int(0) + Int(25) + Int(0) // wrap
                                + QByteArray("\x01T", 2);
    EXPECT_EQ(Store(table).toHex(), expected.toHex());

    // Row lines hold their cells as object arrays; column lines are not
    // stored.
    const auto grid = CTableFrame::MakeGrid(1, 2, 100, 40);
    const QByteArray bytes = Store(*grid);
    const QByteArray lines = Word(1) + NewClass("CTableRC", 2000) + Word(2) + NewClass("CTableCell", 2003);
    EXPECT_NE(bytes.indexOf(lines), -1);
    const auto back = Load<CTableFrame>(bytes);
    EXPECT_EQ(back->ColumnCount(), 2);
    EXPECT_EQ(Store(*back), bytes) << "a table read writes the same bytes";
}

TEST_F(TableRecord, OlderTableSchemasReadTheirFields)
{
    CTableFrame table;
    table.SetBounds(0, 0, 0, 0);
    table.SetTableNumber(3);
    QByteArray bytes = Store(table);
    // Schema 2000: no format, wrap or name.
    bytes.replace(0, NewClass("CTableFrame", 2003).size(), NewClass("CTableFrame", 2000));
    bytes.chop(4 + 18 + 1);
    const auto back = Load<CTableFrame>(bytes);
    EXPECT_EQ(back->TableNumber(), 3);
    EXPECT_EQ(back->TableFormat(), -1);
    EXPECT_EQ(back->GetName(), GbkString("Tab3"));
}

TEST_F(TableRecord, ValueFormatMustBeACellAttribute)
{
    // Only a value-format class may stand where the format is stored; any
    // other object there is a damaged file.
    CTableCell cell;
    cell.SetRectRaw(0, 0, 100, 40);
    QByteArray bytes = Store(cell);
    const QByteArray tail = Word(0) + Int(0) + Int(0) + Int(0);
    ASSERT_TRUE(bytes.endsWith(tail));
    bytes.chop(tail.size());
    bytes += NewClass("CAttrib_Int", 2000) + Word(1) + Int(5) + Int(0) + Int(0) + Int(0);
    EXPECT_THROW(Load<CTableCell>(bytes), ArchiveError);
}

} // namespace
} // namespace lanmo::test
