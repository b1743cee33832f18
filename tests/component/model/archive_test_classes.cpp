/*
 * Implements the stored test classes' readers and writers, registers them with the model classes,
 * and supplies helpers that build archive bytes in memory. Each Serialize writes and reads its
 * fields in the same order, and a derived class runs its base's Serialize first, so bytes written
 * by one side read back on the other. Store produces bytes through a storing CArchive. The Append
 * helpers lay out little-endian words and records by hand, for crafted input. ReadDocumentLike
 * registers every class it may meet before it reads.
 */
#include "archive_test_classes.h"

#include "component/model/container_classes.h"

namespace model_test {

LANMO_IMPLEMENT_CLASS(CTestItem, CBasicObj, 2001)
LANMO_IMPLEMENT_CLASS(CTestDerived, CTestItem, 2003)
LANMO_IMPLEMENT_CLASS(CTestSchemaProbe, CSerializable, 2002)
LANMO_IMPLEMENT_CLASS_FIXED_SCHEMA(CTestFixed, CSerializable, 0)
LANMO_IMPLEMENT_ABSTRACT_CLASS(CTestAbstract, CBasicObj, 2000)
LANMO_IMPLEMENT_CLASS(CTestRotor, CBasicObj, 2000)
LANMO_IMPLEMENT_CLASS(CLine, CBasicObj, 2001)
LANMO_IMPLEMENT_CLASS(CTestLogged, CBasicObj, 2000)

std::vector<int>* CTestLogged::log = nullptr;

// The base record comes first, then the fields in one fixed order on both sides; child and items
// are read as owned objects, and ref is read as a reference.
void CTestItem::Serialize(CArchive& ar)
{
    CBasicObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt32(number);
        ar.WriteString(name);
        ar.WriteObject(child.get());
        ar.WriteObject(ref);
        ar.WriteObjectArray(items);
    } else {
        // Taken before any field is read, so the test sees the schema stored for the object now
        // being read; for a CTestDerived, that is the derived class's schema.
        seenSchema = ar.StoredSchema();
        number = ar.ReadInt32();
        name = ar.ReadString();
        child = ar.ReadOwned<CBasicObj>();
        ref = ar.ReadReference<CBasicObj>();
        items = ar.ReadOwnedArray<CBasicObj>();
    }
}

void CTestDerived::Serialize(CArchive& ar)
{
    // Base fields come first, so extra lies after everything CTestItem writes.
    CTestItem::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteInt32(extra);
    else
        extra = ar.ReadInt32();
}

void CTestSchemaProbe::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(child.get());
    } else {
        child = ar.ReadOwned<CSerializable>();
        // ReadOwned runs the child's whole reader, so the child's first answer is copied out
        // before this object asks GetObjectSchema itself.
        if (auto* probe = dynamic_cast<CTestSchemaProbe*>(child.get()))
            childFirstAsk = probe->firstAsk;
        // Asked twice in a row, so a test can compare the two answers.
        firstAsk = ar.GetObjectSchema();
        secondAsk = ar.GetObjectSchema();
    }
}

void CTestFixed::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar.WriteInt32(value);
    else
        value = ar.ReadInt32();
}

void RegisterTestClasses()
{
    RegisterModelClasses();
    for (const RuntimeClass* cls :
         {&CTestItem::StaticClass(), &CTestDerived::StaticClass(), &CTestSchemaProbe::StaticClass(),
          &CTestFixed::StaticClass(), &CTestAbstract::StaticClass(), &CTestRotor::StaticClass(),
          &CLine::StaticClass(), &CTestLogged::StaticClass()})
        RegisterClass(*cls);
}

QByteArray Store(const std::function<void(CArchive&)>& write)
{
    QByteArray out;
    CArchive ar(CArchive::Mode::Store, out);
    write(ar);
    // Flush comes before returning, so the bytes the test gets include everything write produced.
    ar.Flush();
    return out;
}

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(static_cast<char>(v));
    return b;
}

void AppendWord(QByteArray& b, uint16_t v)
{
    b.append(static_cast<char>(v & 0xFF));
    // Low byte first: 0x1234 becomes 0x34, 0x12.
    b.append(static_cast<char>(v >> 8));
}

void AppendDword(QByteArray& b, uint32_t v)
{
    AppendWord(b, static_cast<uint16_t>(v));
    AppendWord(b, static_cast<uint16_t>(v >> 16));
}

void AppendClassRecord(QByteArray& b, uint16_t schema, const std::string& name)
{
    // The record is a 0xFFFF tag, then the schema, then the name length as a word, then the name
    // bytes without a terminator.
    AppendWord(b, 0xFFFF);
    AppendWord(b, schema);
    AppendWord(b, static_cast<uint16_t>(name.size()));
    b.append(name.data(), static_cast<qsizetype>(name.size()));
}

void AppendBasicRecord(QByteArray& b, int32_t l, int32_t t, int32_t r, int32_t bottom)
{
    // Four coordinates, then two zero dwords: 24 bytes in all.
    for (int32_t v : {l, t, r, bottom, 0, 0})
        AppendDword(b, static_cast<uint32_t>(v));
}

void ReadDocumentLike(const char* data, std::size_t size)
{
    RegisterTestClasses();
    RegisterContainerClasses();
    CArchive ar(data, size);
    std::vector<std::unique_ptr<CSerializable>> objects = ar.ReadOwnedArray<CSerializable>();
    // After the counted array, any bytes left are read as further owned objects until the archive
    // is empty.
    while (ar.RemainingBytes() > 0)
        objects.push_back(ar.ReadOwned<CSerializable>());
}

} // namespace model_test
