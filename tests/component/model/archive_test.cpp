// Byte encoding, object records, schema queries and the rejection of
// malformed input.

#include "archive_test_classes.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace model_test {
namespace {

using Cause = ArchiveError::Cause;

// Registers the test classes before each test, so class records that name them resolve on load.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
};

// Hex dumps with spaces make a failing byte comparison readable in the gtest message.
std::string Hex(const QByteArray& b) { return b.toHex(' ').toStdString(); }

TEST_F(ArchiveTest, NumbersAreLittleEndian)
{
    struct Case {
        const char* what;
        std::function<void(CArchive&)> write;
        QByteArray expected;
    };
    // Counts up to 0xFFFE fit one word; 0xFFFF is the escape and is followed by the real count as
    // a dword, so 0xFFFF itself becomes FF FF FF FF 00 00. A null object is the word 0.
    const Case cases[] = {
        {"byte", [](CArchive& a) { a.WriteByte(0xAB); }, Bytes({0xAB})},
        {"word", [](CArchive& a) { a.WriteWord(0x1234); }, Bytes({0x34, 0x12})},
        {"int32", [](CArchive& a) { a.WriteInt32(-2); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {"uint32", [](CArchive& a) { a.WriteUInt32(0x01020304); }, Bytes({4, 3, 2, 1})},
        {"rect", [](CArchive& a) { a.WriteRect({1, -1, 0x100, 2}); },
         Bytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 2, 0, 0, 0})},
        {"raw", [](CArchive& a) { a.WriteBytes("ab\0c", 4); }, Bytes({'a', 'b', 0, 'c'})},
        {"count small", [](CArchive& a) { a.WriteCount(0xFFFE); }, Bytes({0xFE, 0xFF})},
        {"count large", [](CArchive& a) { a.WriteCount(0xFFFF); }, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
        {"null object", [](CArchive& a) { a.WriteObject(nullptr); }, Bytes({0, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Store(c.write)), Hex(c.expected)) << c.what;
}

TEST_F(ArchiveTest, NumbersReadBack)
{
    const QByteArray data = Store([](CArchive& a) {
        a.WriteByte(7);
        a.WriteWord(0xBEEF);
        a.WriteInt32(-123456);
        a.WriteUInt32(0xDEADBEEF);
        a.WriteRect({-5, 6, 70000, -80000});
        a.WriteCount(3);
        // 3 takes the word form of a count and 70000 the escaped dword form, so reading both back
        // checks that the reader switches on the escape.
        a.WriteCount(70000);
    });
    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    EXPECT_EQ(ar.ReadByte(), 7);
    EXPECT_EQ(ar.ReadWord(), 0xBEEF);
    EXPECT_EQ(ar.ReadInt32(), -123456);
    EXPECT_EQ(ar.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(ar.ReadRect(), (Rect{-5, 6, 70000, -80000}));
    EXPECT_EQ(ar.ReadCount(0), 3u);
    EXPECT_EQ(ar.ReadCount(0), 70000u);
    // Zero remaining bytes shows that each reader used exactly the bytes its writer produced.
    EXPECT_EQ(ar.RemainingBytes(), 0u);
}

TEST_F(ArchiveTest, StringLengthForms)
{
    struct Case {
        std::size_t length;
        QByteArray header;
    };
    // Lengths up to 254 take one byte; 255 to 0xFFFD take FF and a word; from 0xFFFE on, FF, FF FF
    // and a dword, so 70000 = 0x11170 is written as 70 11 01 00. A word of 0xFFFE would give FF FE
    // FF, the bytes that open a UTF-16 string.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {1, Bytes({0x01})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        // A cycling alphabet, rather than one letter, makes a shifted or cut-off read show up as a
        // mismatch.
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        const QByteArray data = Store([&](CArchive& a) { a.WriteString(text); });
        ASSERT_EQ(static_cast<std::size_t>(data.size()), c.header.size() + c.length) << c.length;
        EXPECT_EQ(Hex(data.left(c.header.size())), Hex(c.header)) << c.length;
        CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
        EXPECT_EQ(ar.ReadString().bytes(), text) << c.length;
        EXPECT_EQ(ar.RemainingBytes(), 0u);
    }
}

// After the FF FE FF marker the length counts UTF-16 units in the same one-byte, word and dword
// forms, and the result is compared with GBK text, so the reader converts on load.
TEST_F(ArchiveTest, ReadsUtf16StringsAsGbk)
{
    struct Case {
        const char* what;
        QByteArray data;
        const char* utf8;
    };
    // Marker, then FF and FF FF to select the dword length form, then a length of 1 and one unit.
    QByteArray longForm = Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF});
    AppendDword(longForm, 1);
    longForm += Bytes({0x41, 0x00});
    const Case cases[] = {
        {"short length", Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x4E, 0x41, 0x00}), "中A"},
        {"word length", Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x87, 0x65}), "文"},
        {"dword length", longForm, "A"},
        {"empty", Bytes({0xFF, 0xFE, 0xFF, 0x00}), ""},
    };
    for (const Case& c : cases) {
        CArchive ar(c.data.constData(), static_cast<std::size_t>(c.data.size()));
        EXPECT_EQ(ar.ReadString(), Gbk(c.utf8)) << c.what;
        EXPECT_EQ(ar.RemainingBytes(), 0u) << c.what;
    }
}

// The first write of a stores the class record (class index 1), and a takes object index 2; b's
// class is already known, so its tag is 0x8001 (high bit plus class index 1) and it takes index 3.
// The later writes are just the object indexes 2 and 3.
TEST_F(ArchiveTest, ClassRecordsAndBackReferencesHaveTheirBytes)
{
    CBasicObj a;
    a.SetRectRaw(1, 2, 3, 4);
    a.SetProtect(1);
    a.SetNoPrint(1);
    CBasicObj b;
    const QByteArray data = Store([&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&a);
        ar.WriteObject(&b);
    });
    QByteArray expected;
    AppendClassRecord(expected, 2000, "CBasicObj");  // class index 1
    for (int v : {1, 2, 3, 4, 1, 1})                // object index 2
        AppendDword(expected, static_cast<uint32_t>(v));
    AppendWord(expected, 0x8001);                   // known class; object index 3
    // b has default fields, so it has the basic record with no arguments.
    AppendBasicRecord(expected);
    AppendWord(expected, 0x0002);
    AppendWord(expected, 0x0003);
    EXPECT_EQ(Hex(data), Hex(expected));

    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    // ReadOwned creates the objects and hands them over; the two ReadReference calls must return
    // those same pointers for indexes 2 and 3, not new objects.
    std::unique_ptr<CBasicObj> first = ar.ReadOwned<CBasicObj>();
    std::unique_ptr<CBasicObj> second = ar.ReadOwned<CBasicObj>();
    EXPECT_EQ(ar.ReadReference<CBasicObj>(), first.get());
    EXPECT_EQ(ar.ReadReference<CBasicObj>(), second.get());
    EXPECT_EQ(first->GetBounds(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(first->GetProtect(), 1);
    EXPECT_EQ(first->GetNoPrint(), 1);
    EXPECT_EQ(second->GetBounds(), Rect{});
}

TEST_F(ArchiveTest, IndexesFromTheEscapeOnAreWrittenAsDwords)
{
    // 0x8000 objects of one class: class index 1, objects 2 .. 0x8001.
    std::vector<std::unique_ptr<CBasicObj>> many;
    // 0x8000 objects of one class take object indexes 2 to 0x8001, so everything written
    // afterwards gets an index at or past 0x8002.
    for (int i = 0; i < 0x8000; ++i) {
        many.push_back(std::make_unique<CBasicObj>());
        many.back()->SetRectRaw(i, 0, 0, 0);
    }
    CTestFixed late1;
    late1.value = 11;
    CTestFixed late2;
    late2.value = 22;
    const QByteArray data = Store([&](CArchive& ar) {
        ar.WriteObjectArray(many);
        ar.Flush();
        ar.WriteObject(&late1);          // new class 0x8002, object 0x8003
        ar.WriteObject(&late2);          // class back-reference 0x8002, object 0x8004
        ar.WriteObject(many[0x7FFC].get()); // index 0x7FFE
        ar.WriteObject(many[0x7FFD].get()); // index 0x7FFF
        ar.WriteObject(&late2);
    });
    // A word count (0x8000 still fits), then the first object with a class record of 6 bytes plus
    // the 9-byte name and a 24-byte basic record, then each of the other 0x7FFF objects as a
    // 2-byte class tag and 24 bytes.
    const qsizetype arrayBytes = 2 + (6 + 9 + 24) + (0x8000 - 1) * (2 + 24);
    QByteArray expected;
    // CTestFixed is stored with schema 0 and is a new class, so it takes class index 0x8002 and
    // late1 takes 0x8003.
    AppendClassRecord(expected, 0, "CTestFixed");
    AppendDword(expected, 11);
    // 0x8002 cannot carry the class bit in a word, so the escape 0x7FFF comes first and then the
    // dword 0x80008002, whose top bit marks a class index.
    AppendWord(expected, 0x7FFF);
    AppendDword(expected, 0x80008002u);
    AppendDword(expected, 22);
    // many[0x7FFC] has object index 0x7FFC + 2 = 0x7FFE, which still fits a word.
    AppendWord(expected, 0x7FFE);
    AppendWord(expected, 0x7FFF);
    // Index 0x7FFF equals the escape itself, so it is written as 0x7FFF followed by the dword
    // 0x7FFF.
    AppendDword(expected, 0x7FFF);
    AppendWord(expected, 0x7FFF);
    AppendDword(expected, 0x8004);
    ASSERT_EQ(data.size(), arrayBytes + expected.size());
    EXPECT_EQ(Hex(data.mid(arrayBytes)), Hex(expected));

    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    auto loaded = ar.ReadOwnedArray<CBasicObj>();
    ASSERT_EQ(loaded.size(), 0x8000u);
    // Left was set to the loop counter, so the last element reading 0x7FFF shows no object was
    // skipped or reordered.
    EXPECT_EQ(loaded[0x7FFF]->GetLeft(), 0x7FFF);
    auto l1 = ar.ReadOwned<CTestFixed>();
    auto l2 = ar.ReadOwned<CTestFixed>();
    EXPECT_EQ(ar.ReadReference<CBasicObj>(), loaded[0x7FFC].get());
    EXPECT_EQ(ar.ReadReference<CBasicObj>(), loaded[0x7FFD].get());
    EXPECT_EQ(ar.ReadReference<CTestFixed>(), l2.get());
    EXPECT_EQ(l1->value, 11);
    EXPECT_EQ(l2->value, 22);
}

TEST_F(ArchiveTest, TreeRoundTripKeepsSharingNullsAndOrder)
{
    auto root = std::make_unique<CTestItem>();
    root->SetRectRaw(10, 20, 5, 7);  // not normalised, as lines store them
    root->number = -42;
    root->name = Gbk("标题 title");
    auto child = std::make_unique<CTestDerived>();
    child->extra = 99;
    child->name = GbkString(std::string(300, 'z'));
    CBasicObj* childRaw = child.get();
    root->child = std::move(child);
    root->ref = childRaw;
    root->items.push_back(std::make_unique<CBasicObj>());
    root->items.push_back(nullptr);
    root->items.push_back(std::make_unique<CTestItem>());
    // This item refers back to root while root is still being read, so the loader must give root
    // its index before reading root's fields.
    static_cast<CTestItem*>(root->items[2].get())->ref = root.get();

    const QByteArray data = Store([&](CArchive& ar) { ar.WriteObject(root.get()); });
    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    std::unique_ptr<CTestItem> back = ar.ReadOwned<CTestItem>();
    ASSERT_TRUE(back);
    // Nothing may be left over after a single root record.
    EXPECT_EQ(ar.RemainingBytes(), 0u);
    EXPECT_EQ(back->GetBounds(), (Rect{10, 20, 5, 7}));
    EXPECT_EQ(back->number, -42);
    EXPECT_EQ(back->name, Gbk("标题 title"));
    auto* d = dynamic_cast<CTestDerived*>(back->child.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->extra, 99);
    EXPECT_EQ(d->name.size(), 300u);
    EXPECT_EQ(back->ref, d);
    ASSERT_EQ(back->items.size(), 3u);
    // The runtime class name shows the first item came back as a plain CBasicObj, not as a derived
    // type.
    EXPECT_EQ(back->items[0]->GetRuntimeClass().name, std::string("CBasicObj"));
    EXPECT_EQ(back->items[1], nullptr);
    EXPECT_EQ(static_cast<CTestItem*>(back->items[2].get())->ref, back.get());
}

TEST_F(ArchiveTest, ObjectReadOnlyByReferenceBelongsToTheArchive)
{
    CBasicObj shared;
    const QByteArray data = Store([&](CArchive& ar) {
        ar.WriteObject(&shared);
        ar.WriteObject(&shared);
    });
    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    // The first read only references the object, so the archive creates it and holds it; the later
    // ReadOwned of the same index hands that same object to the caller.
    CBasicObj* first = ar.ReadReference<CBasicObj>();
    // A later owner may still take it over.
    std::unique_ptr<CBasicObj> owned = ar.ReadOwned<CBasicObj>();
    EXPECT_EQ(owned.get(), first);
}

// The outer probe asks for its schema only after reading its child and still gets the stored
// value, so nested records restore the outer one; a second ask returns -1, and so does asking
// outside any record.
TEST_F(ArchiveTest, SchemaIsAnsweredOnceAndNestedRecordsRestoreIt)
{
    auto outer = std::make_unique<CTestSchemaProbe>();
    outer->child = std::make_unique<CTestSchemaProbe>();
    const QByteArray data = Store([&](CArchive& ar) { ar.WriteObject(outer.get()); });
    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    auto back = ar.ReadOwned<CTestSchemaProbe>();
    EXPECT_EQ(back->childFirstAsk, 2002);
    EXPECT_EQ(back->firstAsk, 2002);   // asked after the child was read
    EXPECT_EQ(back->secondAsk, -1);
    EXPECT_EQ(ar.GetObjectSchema(), -1);  // outside any record
    EXPECT_EQ(ar.StoredSchema(), -1);
}

// Layout: basic record, number 5, empty name, the child record (number 6, empty name, three null
// words), then the outer ref and items and, last, the CTestDerived extra dword 77. The base-class
// reads of CTestDerived must see 2000, while the child's reads see its own 2001.
TEST_F(ArchiveTest, BaseReadersSeeTheStoredSchemaOfTheConcreteClass)
{
    // A CTestDerived stored by an older writer with schema 2000, holding a
    // CTestItem child stored with 2001.
    QByteArray data;
    AppendClassRecord(data, 2000, "CTestDerived");
    AppendBasicRecord(data);
    AppendDword(data, 5);
    data += Bytes({0});
    AppendClassRecord(data, 2001, "CTestItem");
    AppendBasicRecord(data);
    AppendDword(data, 6);
    data += Bytes({0});
    AppendWord(data, 0);  // child's child
    AppendWord(data, 0);  // child's ref
    AppendWord(data, 0);  // child's items
    AppendWord(data, 0);  // ref
    AppendWord(data, 0);  // items
    AppendDword(data, 77);
    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    auto back = ar.ReadOwned<CTestDerived>();
    EXPECT_EQ(back->seenSchema, 2000);
    EXPECT_EQ(static_cast<CTestItem*>(back->child.get())->seenSchema, 2001);
    EXPECT_EQ(back->extra, 77);
}

TEST_F(ArchiveTest, DeviceArchivesCrossBufferBoundaries)
{
    std::vector<std::unique_ptr<CBasicObj>> items;
    // 500 items with names up to 299 bytes plus a 9000-byte string run past three buffers, so both
    // writing and reading cross buffer refills.
    for (int i = 0; i < 500; ++i) {
        auto item = std::make_unique<CTestItem>();
        item->number = i;
        item->name = GbkString(std::string(static_cast<std::size_t>(i % 300), static_cast<char>('A' + i % 26)));
        items.push_back(std::move(item));
    }
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    {
        CArchive ar(CArchive::Mode::Store, file);
        ar.WriteObjectArray(items);
        ar.WriteString(std::string(9000, 'q'));
        // Flush before the archive ends; MemoryKeepsOnlyFlushedBytes shows that unflushed bytes
        // are dropped for memory archives.
        ar.Flush();
    }
    const qint64 size = file.size();
    EXPECT_GT(size, 3 * static_cast<qint64>(CArchive::kBufferSize));
    // Writing left the file position at the end, and the load archive starts from the current
    // position, so it must be rewound.
    file.seek(0);
    QByteArray viaMemory;
    {
        CArchive ar(CArchive::Mode::Load, file);
        EXPECT_EQ(ar.RemainingBytes(), static_cast<uint64_t>(size));
        auto back = ar.ReadOwnedArray<CTestItem>();
        ASSERT_EQ(back.size(), items.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i]->number, static_cast<int>(i));
            EXPECT_EQ(back[i]->name, static_cast<CTestItem*>(items[i].get())->name);
        }
        EXPECT_EQ(ar.ReadString().bytes(), std::string(9000, 'q'));
        EXPECT_EQ(ar.RemainingBytes(), 0u);
        // Reading past the end throws instead of returning a value.
        EXPECT_THROW(ar.ReadByte(), ArchiveError);
    }
    file.seek(0);
    QBuffer buffer;
    // A QBuffer holding the same bytes checks that a non-file device loads the same array.
    buffer.setData(file.readAll());
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CArchive ar(CArchive::Mode::Load, buffer);
    EXPECT_EQ(ar.ReadOwnedArray<CTestItem>().size(), items.size());
}

TEST_F(ArchiveTest, MemoryArchivesWriteTheSameBytesAsDevicesAndAppend)
{
    // Enough objects, shared references and long strings to grow the memory
    // many times, with a Flush in the middle.
    std::vector<std::unique_ptr<CBasicObj>> items;
    for (int i = 0; i < 3000; ++i) {
        auto item = std::make_unique<CTestItem>();
        item->number = i;
        item->name = GbkString(std::string(static_cast<std::size_t>(i % 700), static_cast<char>('a' + i % 26)));
        items.push_back(std::move(item));
    }
    std::vector<CBasicObj*> refs;
    for (int i = 0; i < 3000; i += 7)
        refs.push_back(items[static_cast<std::size_t>(i)].get());
    // The same sequence is run against a device and against memory, so any difference comes from
    // the sink.
    auto write = [&](CArchive& ar) {
        ar.WriteObjectArray(items);
        ar.Flush();
        // Every seventh item was already written in the array, so this list goes out as
        // back-references only.
        ar.WriteObjectList(refs);
        ar.WriteString(std::string(70000, 'z'));
        ar.Flush();
    };
    QBuffer device;
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    {
        CArchive ar(CArchive::Mode::Store, device);
        write(ar);
    }
    // The memory archive appends to what the array already holds, so after the "head" prefix the
    // bytes must equal the device's.
    QByteArray memory("head");
    {
        CArchive ar(CArchive::Mode::Store, memory);
        write(ar);
    }
    // Over a million bytes makes sure the memory had to grow many times.
    ASSERT_GT(device.data().size(), 1000000);
    EXPECT_TRUE(memory.startsWith("head"));
    EXPECT_EQ(memory.mid(4), device.data());
}

TEST_F(ArchiveTest, MemoryKeepsOnlyFlushedBytes)
{
    QByteArray memory("x");
    {
        CArchive ar(CArchive::Mode::Store, memory);
        ar.WriteWord(0x0201);
        ar.Flush();
        // After each Flush the array holds the prefix plus exactly the flushed bytes,
        // little-endian.
        EXPECT_EQ(memory, QByteArray("x\x01\x02"));
        ar.WriteUInt32(0x06050403);
        ar.Flush();
        EXPECT_EQ(memory, QByteArray("x\x01\x02\x03\x04\x05\x06"));
        // Never flushed: dropped when the archive ends.
        ar.WriteString(std::string(10000, 'n'));
    }
    EXPECT_EQ(memory, QByteArray("x\x01\x02\x03\x04\x05\x06"));
}

TEST_F(ArchiveTest, WritingPastTheIndexLimitFails)
{
    CBasicObj a, b;
    QByteArray out;
    CArchive ar(CArchive::Mode::Store, out);
    // Starting one below kMaxIndex leaves two indexes: the class and a use both, so b, whose class
    // is known, has no object index left and must fail with BadIndex.
    ar.StartIndexAtForTesting(CArchive::kMaxIndex - 1);
    ar.WriteObject(&a);  // class and object take the last two indexes
    try {
        ar.WriteObject(&b);
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), Cause::BadIndex);
    }
}

// --- Malformed input ------------------------------------------------------------

QByteArray BasicObject()
{
    // On a fresh archive this record gives the class index 1 and the object index 2, which the
    // malformed cases below rely on.
    QByteArray b;
    AppendClassRecord(b, 2000, "CBasicObj");
    AppendBasicRecord(b);
    return b;
}

// A CTestItem record (class new or by index) with the given child, ref and
// item bytes.
QByteArray Item(const QByteArray& child, const QByteArray& ref, const QByteArray& items, bool newClass = true)
{
    QByteArray b;
    // The by-index form writes 0x8001, so it is only right when CTestItem was the first class
    // read.
    if (newClass)
        AppendClassRecord(b, 2001, "CTestItem");
    else
        AppendWord(b, 0x8001);
    AppendBasicRecord(b);
    // Number 0 and an empty name, the fixed fields before child, ref and items.
    AppendDword(b, 0);
    b += Bytes({0});
    return b + child + ref + items;
}

QByteArray Word(uint16_t v)
{
    QByteArray b;
    AppendWord(b, v);
    return b;
}

QByteArray DeepChain(int depth)
{
    // Each level: an item whose child is the next level.
    QByteArray b;
    // Levels nest as each other's child; the first introduces the class and the rest use class
    // index 1. One null word then ends the innermost child, and each level's ref and items follow
    // as null words, innermost first.
    for (int i = 0; i < depth; ++i) {
        if (i == 0)
            AppendClassRecord(b, 2001, "CTestItem");
        else
            AppendWord(b, 0x8001);
        AppendBasicRecord(b);
        AppendDword(b, 0);
        b += Bytes({0});
    }
    b += Word(0);
    for (int i = 0; i < depth; ++i)
        b += Word(0) + Word(0);  // ref, items
    return b;
}

// How ReadOne reads the next value; the Item variants ask for CTestItem so a record of another
// class fails with BadClass.
enum class ReadAs { Owned, OwnedItem, Reference, String, OwnedArray, ReferenceItem };

// Owned results are kept: objects handed out must outlive the archive's use
// of them.
void ReadOne(CArchive& ar, ReadAs how, std::vector<std::unique_ptr<CSerializable>>& keep)
{
    switch (how) {
    case ReadAs::Owned: keep.push_back(ar.ReadOwned<CSerializable>()); break;
    case ReadAs::OwnedItem: keep.push_back(ar.ReadOwned<CTestItem>()); break;
    // References are not owned by the caller, so their results are dropped.
    case ReadAs::Reference: (void)ar.ReadReference<CSerializable>(); break;
    case ReadAs::ReferenceItem: (void)ar.ReadReference<CTestItem>(); break;
    case ReadAs::String: (void)ar.ReadString(); break;
    case ReadAs::OwnedArray:
        for (auto& o : ar.ReadOwnedArray<CSerializable>())
            keep.push_back(std::move(o));
        break;
    }
}

TEST_F(ArchiveTest, MalformedInputRaisesTheCause)
{
    QByteArray longName;
    // A 64-byte class name must fail with BadClass.
    AppendClassRecord(longName, 2000, std::string(64, 'C'));
    QByteArray unknown;
    AppendClassRecord(unknown, 2000, "CNoSuchClass");
    // Class lookup is case-sensitive: CBASICOBJ does not match CBasicObj.
    QByteArray caseDiffers;
    AppendClassRecord(caseDiffers, 2000, "CBASICOBJ");
    QByteArray abstractClass;
    AppendClassRecord(abstractClass, 2000, "CTestAbstract");
    AppendBasicRecord(abstractClass);
    // CTestFixed is stored with schema 0; a record claiming 1 fails with BadSchema, while 0 with
    // no body fails only at end of data.
    QByteArray fixedWrongSchema;
    AppendClassRecord(fixedWrongSchema, 1, "CTestFixed");
    AppendDword(fixedWrongSchema, 0);
    QByteArray fixedRightSchema;
    AppendClassRecord(fixedRightSchema, 0, "CTestFixed");
    // The count escape followed by 0xFFFFFFFF must end in EndOfFile.
    QByteArray hugeCount = Word(0xFFFF);
    AppendDword(hugeCount, 0xFFFFFFFFu);

    struct Case {
        const char* what;
        QByteArray data;
        ReadAs how;
        std::vector<ReadAs> before;  // reads that succeed first
        Cause cause;
    };
    // In "second owner" the item is index 2 and its new CBasicObj child index 4 (class 3); the
    // items array then holds 0x0004 again, a second owner. "Owned after owned elsewhere" asks for
    // index 4 at top level once the item owns it, unlike
    // ObjectReadOnlyByReferenceBelongsToTheArchive, where the first read was only a reference.
    const Case cases[] = {
        {"empty input", {}, ReadAs::Owned, {}, Cause::EndOfFile},
        {"half a tag", Bytes({0xFF}), ReadAs::Owned, {}, Cause::EndOfFile},
        {"record cut short", BasicObject().left(30), ReadAs::Owned, {}, Cause::EndOfFile},
        {"class name cut short", BasicObject().left(10), ReadAs::Owned, {}, Cause::EndOfFile},
        {"string longer than data", Bytes({0x05, 'a', 'b'}), ReadAs::String, {}, Cause::EndOfFile},
        {"word string longer than data", Bytes({0xFF, 0x00, 0x10, 'a'}), ReadAs::String, {}, Cause::EndOfFile},
        {"dword string of 4 GB", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), ReadAs::String, {}, Cause::EndOfFile},
        {"utf-16 string longer than data", Bytes({0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00}), ReadAs::String, {}, Cause::EndOfFile},
        {"utf-16 marker twice", Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF}), ReadAs::String, {}, Cause::Malformed},
        {"count beyond data", hugeCount, ReadAs::OwnedArray, {}, Cause::EndOfFile},
        {"object index not read yet", Word(0x0005), ReadAs::Reference, {}, Cause::BadIndex},
        {"class index not read yet", Word(0x8001), ReadAs::Owned, {}, Cause::BadIndex},
        {"class index 0", Word(0x8000), ReadAs::Owned, {}, Cause::BadIndex},
        {"escaped index 0", Bytes({0xFF, 0x7F, 0, 0, 0, 0}), ReadAs::Reference, {}, Cause::BadIndex},
        {"escaped class index too big", Bytes({0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}), ReadAs::Owned, {}, Cause::BadIndex},
        {"object index naming a class", BasicObject() + Word(0x0001), ReadAs::Reference, {ReadAs::Owned}, Cause::BadIndex},
        {"class index naming an object", BasicObject() + Word(0x8002), ReadAs::Owned, {ReadAs::Owned}, Cause::BadIndex},
        {"unregistered class", unknown, ReadAs::Owned, {}, Cause::BadClass},
        {"class name differs in case", caseDiffers, ReadAs::Owned, {}, Cause::BadClass},
        {"class name of 64 bytes", longName, ReadAs::Owned, {}, Cause::BadClass},
        {"abstract class", abstractClass, ReadAs::Owned, {}, Cause::BadClass},
        {"new object of the wrong kind", BasicObject(), ReadAs::OwnedItem, {}, Cause::BadClass},
        {"back-reference of the wrong kind", BasicObject() + Word(0x0002), ReadAs::ReferenceItem, {ReadAs::Owned}, Cause::BadClass},
        {"fixed schema differs", fixedWrongSchema, ReadAs::Owned, {}, Cause::BadSchema},
        {"fixed schema matches, data missing", fixedRightSchema, ReadAs::Owned, {}, Cause::EndOfFile},
        {"second owner", Item(BasicObject(), Word(0), Word(1) + Word(0x0004)), ReadAs::Owned, {}, Cause::Malformed},
        {"object owns its ancestor", Item(Word(0x0002), Word(0), Word(0)), ReadAs::Owned, {}, Cause::Malformed},
        {"owned after owned elsewhere", Item(BasicObject(), Word(0), Word(0)) + Word(0x0004), ReadAs::Owned, {ReadAs::Owned}, Cause::Malformed},
        {"nesting too deep", DeepChain(CArchive::kMaxDepth + 1), ReadAs::Owned, {}, Cause::TooDeep},
    };
    // A fresh archive and keep list per case, so indexes and owned objects from one case never
    // reach the next.
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CSerializable>> keep;
        CArchive ar(c.data.constData(), static_cast<std::size_t>(c.data.size()));
        try {
            // These earlier reads must succeed; they register the indexes the failing read refers
            // to.
            for (ReadAs how : c.before)
                ReadOne(ar, how, keep);
            ReadOne(ar, c.how, keep);
            // Reaching this line means the read returned without throwing.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), c.cause) << c.what << ": " << e.what();
        }
    }
}

TEST_F(ArchiveTest, DeepButAllowedNestingReads)
{
    // Exactly kMaxDepth levels must load; one more fails with TooDeep in the table above.
    const QByteArray data = DeepChain(CArchive::kMaxDepth);
    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    auto top = ar.ReadOwned<CTestItem>();
    // Following the child chain counts the levels that were really built, so no level can be
    // dropped silently.
    int depth = 0;
    for (const CBasicObj* o = top.get(); o; o = static_cast<const CTestItem*>(o)->child.get())
        ++depth;
    EXPECT_EQ(depth, CArchive::kMaxDepth);
}

TEST_F(ArchiveTest, ReadingPastTheIndexLimitFails)
{
    const QByteArray data = BasicObject() + Word(0x8000 | 0x7FFE);
    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    // Starting at kMaxIndex leaves only one index, which the class record takes, so the object has
    // none and must fail with BadIndex.
    ar.StartIndexAtForTesting(CArchive::kMaxIndex);
    try {
        (void)ar.ReadOwned<CBasicObj>();  // the class takes the last index
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), Cause::BadIndex);
    }
}

TEST_F(ArchiveTest, ErrorsNameTheirCause)
{
    const ArchiveError e(Cause::BadClass, "unknown class \"X\"");
    // what() puts the cause's name before the message.
    EXPECT_STREQ(e.what(), "bad class: unknown class \"X\"");
}

} // namespace
} // namespace model_test
