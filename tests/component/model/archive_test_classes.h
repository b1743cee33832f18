#pragma once
// Small stored classes for the archive and object tests, and helpers to
// build archives in memory.

#include "component/model/archive.h"
#include "component/model/basic_obj.h"
#include "component/model/object_view.h"
#include "component/model/register_model.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model_test {

using namespace lanmo;

// A page object with a number, a name, an owned child, a reference and an
// owned array.
class CTestItem : public CBasicObj {
    LANMO_DECLARE_CLASS(CTestItem)
public:
    int32_t number = 0;
    GbkString name;
    std::unique_ptr<CBasicObj> child;
    CBasicObj* ref = nullptr;
    std::vector<std::unique_ptr<CBasicObj>> items;
    // What the reader saw: StoredSchema() in this class's reader.
    int seenSchema = -1;

    void Serialize(CArchive& ar) override;
};

// Derived class: its base reader must see this class's stored schema.
class CTestDerived : public CTestItem {
    LANMO_DECLARE_CLASS(CTestDerived)
public:
    int32_t extra = 0;
    void Serialize(CArchive& ar) override;
};

// Reads an owned child first, then asks GetObjectSchema twice.
class CTestSchemaProbe : public CSerializable {
    LANMO_DECLARE_CLASS(CTestSchemaProbe)
public:
    std::unique_ptr<CSerializable> child;
    int firstAsk = -99;
    int secondAsk = -99;
    int childFirstAsk = -99;
    void Serialize(CArchive& ar) override;
};

// Not versionable, schema 0 (like undo data).
class CTestFixed : public CSerializable {
    LANMO_DECLARE_CLASS(CTestFixed)
public:
    int32_t value = 0;
    void Serialize(CArchive& ar) override;
};

class CTestAbstract : public CBasicObj {
    LANMO_DECLARE_CLASS(CTestAbstract)
};

// A rotatable object.
class CTestRotor : public CBasicObj {
    LANMO_DECLARE_CLASS(CTestRotor)
public:
    int32_t angle = 0;
    bool CanRotate() const override { return true; }
    void SetAngle(int32_t tenths) override { angle = tenths; }
    int32_t GetAngle() const override { return angle; }
};

// Stands in for the drawing library's line (registered under that name).
class CLine : public CBasicObj {
    LANMO_DECLARE_CLASS(CLine)
};

// Logs its destruction, to check deletion order.
class CTestLogged : public CBasicObj {
    LANMO_DECLARE_CLASS(CTestLogged)
public:
    static std::vector<int>* log;
    int id = 0;
    ~CTestLogged() override
    {
        if (log)
            log->push_back(id);
    }
};

void RegisterTestClasses();

// A view at 100 % on a 254-dpi device: one pixel is one document unit.
class FakeView : public ObjectView {
public:
    int zoom = 100;
    int dpi = 254;
    bool showsSelection = true;
    std::vector<const CBasicObj*> selected;
    DocProtection protection = DocProtection::None;
    int modified = 0;
    std::vector<Rect> invalidated;
    std::vector<CTablePage*> reflowed;
    std::vector<CBasicObj*> undone;
    bool answerProperties = false;
    bool propProtect = false;
    bool propNoPrint = false;

    int Zoom() const override { return zoom; }
    int Dpi() const override { return dpi; }
    void InvalidateDeviceRect(const Rect& r) override { invalidated.push_back(r); }
    bool ShowsSelection() const override { return showsSelection; }
    bool IsSelected(const CBasicObj& obj) const override
    {
        for (const CBasicObj* s : selected)
            if (s == &obj)
                return true;
        return false;
    }
    DocProtection Protection() const override { return protection; }
    void MarkModified() override { ++modified; }
    void ReflowPageText(CTablePage& page) override { reflowed.push_back(&page); }
    void RecordUndo(CBasicObj& obj) override { undone.push_back(&obj); }
    bool AskBasicProperties(bool& protect, bool& noPrint) override
    {
        if (!answerProperties)
            return false;
        protect = propProtect;
        noPrint = propNoPrint;
        return true;
    }
};

// Bytes written by `write` into a memory archive.
QByteArray Store(const std::function<void(CArchive&)>& write);
QByteArray Bytes(std::initializer_list<int> bytes);
// Little-endian helpers for building crafted input.
void AppendWord(QByteArray& b, uint16_t v);
void AppendDword(QByteArray& b, uint32_t v);
void AppendClassRecord(QByteArray& b, uint16_t schema, const std::string& name);
void AppendBasicRecord(QByteArray& b, int32_t l = 0, int32_t t = 0, int32_t r = 0, int32_t bottom = 0);

// The reader of the fuzz target and the corpus replay: a document-like stream
// (count, then owned objects) read to the end. Throws ArchiveError.
void ReadDocumentLike(const char* data, std::size_t size);

} // namespace model_test
