#pragma once
// Tagged attribute values: a 16-bit code with one typed value. Attribute
// lists of runs, rows, text boxes and cells are written as object lists of
// these, one object per attribute that differs from its default.

#include "component/model/runtime_class.h"
#include "platform/gbk.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lanmo {

class CBasicObj;
class CEmendInfo;

class CAttribute : public CSerializable {
    LANMO_DECLARE_CLASS(CAttribute)
public:
    CAttribute() = default;
    explicit CAttribute(uint16_t code) : m_code(code) {}
    ~CAttribute() override;

    void Serialize(CArchive& ar) override;
    // A new object of the same class, then CopyFrom.
    std::unique_ptr<CAttribute> Clone() const;
    virtual void CopyFrom(const CAttribute& other);
    // The 32-bit value; 0 for classes without one.
    virtual int32_t GetValue() const { return 0; }
    virtual bool Differs(const CAttribute& other) const;

    uint16_t m_code = 0;
};

class CAttrib_String : public CAttribute {
    LANMO_DECLARE_CLASS(CAttrib_String)
public:
    CAttrib_String() = default;
    CAttrib_String(uint16_t code, GbkString text) : CAttribute(code), m_text(std::move(text)) {}
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CAttribute& other) override;
    bool Differs(const CAttribute& other) const override;

    GbkString m_text;
};

class CAttrib_Int : public CAttribute {
    LANMO_DECLARE_CLASS(CAttrib_Int)
public:
    CAttrib_Int() = default;
    CAttrib_Int(uint16_t code, int32_t value) : CAttribute(code), m_value(value) {}
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CAttribute& other) override;
    int32_t GetValue() const override { return m_value; }
    bool Differs(const CAttribute& other) const override;

    int32_t m_value = 0;
};

class CAttrib_Color : public CAttrib_Int {
    LANMO_DECLARE_CLASS(CAttrib_Color)
public:
    CAttrib_Color() = default;
    CAttrib_Color(uint16_t code, uint32_t colour) : CAttrib_Int(code, static_cast<int32_t>(colour)) {}
};

// Line spacing of a row (code 15).
class CAttrib_ToNxtRow : public CAttrib_Int {
    LANMO_DECLARE_CLASS(CAttrib_ToNxtRow)
public:
    static constexpr uint16_t kCode = 15;
    CAttrib_ToNxtRow() : CAttrib_Int(kCode, 10) {}
    explicit CAttrib_ToNxtRow(int32_t value) : CAttrib_Int(kCode, value) {}
};

// Read from documents that contain it; nothing creates one.
class CAttrib_HyperLink : public CAttribute {
    LANMO_DECLARE_CLASS(CAttrib_HyperLink)
public:
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CAttribute& other) override;
    int32_t GetValue() const override { return m_value; }
    bool Differs(const CAttribute& other) const override;

    uint16_t m_value = 0;
    GbkString m_text;
};

// A drawing object that stands in the text as one character (code 29). The
// attribute owns the object it read; for writing it may point at an object
// that a run owns.
class CAttrib_FollowObj : public CAttribute {
    LANMO_DECLARE_CLASS(CAttrib_FollowObj)
public:
    static constexpr uint16_t kCode = 29;
    CAttrib_FollowObj();
    explicit CAttrib_FollowObj(const CBasicObj* borrowed);
    ~CAttrib_FollowObj() override;
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CAttribute& other) override;
    bool Differs(const CAttribute& other) const override;

    const CBasicObj* Object() const;
    std::unique_ptr<CBasicObj> TakeObject();

private:
    std::unique_ptr<CBasicObj> owned_;
    const CBasicObj* borrowed_ = nullptr;
};

// The revision record of a run (code 36); owned or borrowed as above.
class CAttrib_Emend : public CAttribute {
    LANMO_DECLARE_CLASS(CAttrib_Emend)
public:
    static constexpr uint16_t kCode = 36;
    CAttrib_Emend();
    explicit CAttrib_Emend(const CEmendInfo* borrowed);
    ~CAttrib_Emend() override;
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CAttribute& other) override;
    bool Differs(const CAttribute& other) const override;

    const CEmendInfo* Record() const;
    std::unique_ptr<CEmendInfo> TakeRecord();

private:
    std::unique_ptr<CEmendInfo> owned_;
    const CEmendInfo* borrowed_ = nullptr;
};

// An attribute list as it is written: the objects in list order.
//
// The archive recognises objects it has written by their address, so the
// attribute objects of a list must outlive the archive they were written to;
// a freed one whose memory came back for the next attribute would be written
// as a back-reference to the first. Writers and readers therefore hand their
// list to the archive (KeepListForArchive) instead of freeing it at once.
using AttributeList = std::vector<std::unique_ptr<CAttribute>>;

// Builds a list by adding at the head, as the writers do, so that the list
// is written in the reverse order of the calls.
class AttributeListBuilder {
public:
    void AddInt(uint16_t code, int32_t value);
    void AddColor(uint16_t code, uint32_t colour);
    void AddString(uint16_t code, const GbkString& text);
    void AddLineSpace(int32_t value);
    void AddFollowObj(const CBasicObj* obj);
    void AddEmend(const CEmendInfo* record);
    AttributeList Take();

private:
    AttributeList reversed_;
};

// Writes `list` (count, then each attribute as an object). Raises the
// archive's error when writing fails, so that the save fails with it.
void WriteAttributeList(CArchive& ar, const AttributeList& list);
// Reads a list; every element must be an attribute. Null elements, which a
// file may hold, are dropped.
AttributeList ReadAttributeList(CArchive& ar);

// Hands a list that was just written or read to the archive, which frees it
// when it ends (see above).
void KeepListForArchive(CArchive& ar, AttributeList list);

} // namespace lanmo
