/*
 * Implements the attribute classes' archive format, copying and comparison. Each Serialize writes
 * the 16-bit code first and then the subclass's own value, and reads them back in the same order,
 * so writing and reading must stay in step. Clone builds an empty object of the same runtime class
 * and fills it with CopyFrom. The follow-object and revision attributes either borrow an object
 * for writing or own the one they read. AttributeListBuilder puts attributes into the order they
 * are written in, and the list functions hand each list to the archive to keep alive.
 */
#include "component/text/attribute.h"

#include "component/model/archive.h"
#include "component/model/basic_obj.h"
#include "component/text/emend_info.h"

#include <algorithm>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CAttribute, CSerializable, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_String, CAttribute, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Int, CAttribute, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Color, CAttrib_Int, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_ToNxtRow, CAttrib_Int, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_HyperLink, CAttribute, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_FollowObj, CAttribute, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Emend, CAttribute, 2000)

// ---------------------------------------------------------------- CAttribute

CAttribute::~CAttribute() = default;

void CAttribute::Serialize(CArchive& ar)
{
    // The code comes before every subclass's payload.
    if (ar.IsStoring())
        ar.WriteWord(m_code);
    else
        m_code = ar.ReadWord();
}

std::unique_ptr<CAttribute> CAttribute::Clone() const
{
    // The object comes from the runtime class, so a subclass clones as itself; if the new object
    // is not a CAttribute, nullptr is returned.
    std::unique_ptr<CSerializable> obj = GetRuntimeClass().CreateObject();
    auto* attr = dynamic_cast<CAttribute*>(obj.get());
    if (!attr)
        return nullptr;
    // Ownership passes from obj to copy by release, so the object is freed only once.
    obj.release();
    std::unique_ptr<CAttribute> copy(attr);
    copy->CopyFrom(*this);
    return copy;
}

void CAttribute::CopyFrom(const CAttribute& other)
{
    m_code = other.m_code;
}

bool CAttribute::Differs(const CAttribute& other) const
{
    // Compares only GetValue, not m_code, so two attributes without a value always compare equal.
    return GetValue() != other.GetValue();
}

// ---------------------------------------------------------------- values

void CAttrib_String::Serialize(CArchive& ar)
{
    CAttribute::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteString(m_text);
    else
        m_text = ar.ReadString();
}

void CAttrib_String::CopyFrom(const CAttribute& other)
{
    CAttribute::CopyFrom(other);
    if (const auto* s = dynamic_cast<const CAttrib_String*>(&other))
        m_text = s->m_text;
}

bool CAttrib_String::Differs(const CAttribute& other) const
{
    const auto* s = dynamic_cast<const CAttrib_String*>(&other);
    // An attribute of any other class counts as different.
    return !s || s->m_text != m_text;
}

void CAttrib_Int::Serialize(CArchive& ar)
{
    CAttribute::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteInt32(m_value);
    else
        m_value = ar.ReadInt32();
}

void CAttrib_Int::CopyFrom(const CAttribute& other)
{
    CAttribute::CopyFrom(other);
    // Takes GetValue, so copying from a hyperlink takes its 16-bit value, and copying from a
    // string attribute takes 0.
    m_value = other.GetValue();
}

bool CAttrib_Int::Differs(const CAttribute& other) const
{
    // Only the value counts, so an Int of 0 does not differ from a string attribute, whose
    // GetValue is 0.
    return other.GetValue() != m_value;
}

void CAttrib_HyperLink::Serialize(CArchive& ar)
{
    CAttribute::Serialize(ar);
    if (ar.IsStoring()) {
        // Writes the value as a word, then the text.
        ar.WriteWord(m_value);
        ar.WriteString(m_text);
    } else {
        m_value = ar.ReadWord();
        m_text = ar.ReadString();
    }
}

void CAttrib_HyperLink::CopyFrom(const CAttribute& other)
{
    CAttribute::CopyFrom(other);
    if (const auto* h = dynamic_cast<const CAttrib_HyperLink*>(&other)) {
        m_value = h->m_value;
        m_text = h->m_text;
    }
}

bool CAttrib_HyperLink::Differs(const CAttribute& other) const
{
    const auto* h = dynamic_cast<const CAttrib_HyperLink*>(&other);
    return !h || h->m_value != m_value || h->m_text != m_text;
}

// ---------------------------------------------------------------- owned objects

CAttrib_FollowObj::CAttrib_FollowObj() : CAttribute(kCode) {}
CAttrib_FollowObj::CAttrib_FollowObj(const CBasicObj* borrowed) : CAttribute(kCode), borrowed_(borrowed) {}
CAttrib_FollowObj::~CAttrib_FollowObj() = default;

const CBasicObj* CAttrib_FollowObj::Object() const
{
    // A borrowed object, when set, hides an owned one.
    return borrowed_ ? borrowed_ : owned_.get();
}

std::unique_ptr<CBasicObj> CAttrib_FollowObj::TakeObject()
{
    // Leaves the attribute owning nothing; a borrowed pointer is not touched.
    return std::move(owned_);
}

void CAttrib_FollowObj::Serialize(CArchive& ar)
{
    CAttribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(Object());
    } else {
        // Reading drops any borrowed pointer, so Object() returns the object just read.
        borrowed_ = nullptr;
        owned_ = ar.ReadOwned<CBasicObj>();
    }
}

void CAttrib_FollowObj::CopyFrom(const CAttribute& other)
{
    CAttribute::CopyFrom(other);
    const auto* f = dynamic_cast<const CAttrib_FollowObj*>(&other);
    borrowed_ = nullptr;
    // A copy deep-clones the other attribute's object, so it owns its object and never borrows; if
    // there is no object, the copy gets nullptr.
    owned_ = f && f->Object() ? f->Object()->Clone() : nullptr;
}

bool CAttrib_FollowObj::Differs(const CAttribute& other) const
{
    const auto* f = dynamic_cast<const CAttrib_FollowObj*>(&other);
    // Compares addresses, so two attributes holding separate but equal objects differ.
    return !f || f->Object() != Object();
}

CAttrib_Emend::CAttrib_Emend() : CAttribute(kCode) {}
CAttrib_Emend::CAttrib_Emend(const CEmendInfo* borrowed) : CAttribute(kCode), borrowed_(borrowed) {}
CAttrib_Emend::~CAttrib_Emend() = default;

const CEmendInfo* CAttrib_Emend::Record() const
{
    return borrowed_ ? borrowed_ : owned_.get();
}

std::unique_ptr<CEmendInfo> CAttrib_Emend::TakeRecord()
{
    return std::move(owned_);
}

void CAttrib_Emend::Serialize(CArchive& ar)
{
    CAttribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(Record());
    } else {
        borrowed_ = nullptr;
        owned_ = ar.ReadOwned<CEmendInfo>();
    }
}

void CAttrib_Emend::CopyFrom(const CAttribute& other)
{
    CAttribute::CopyFrom(other);
    const auto* e = dynamic_cast<const CAttrib_Emend*>(&other);
    borrowed_ = nullptr;
    owned_ = e && e->Record() ? e->Record()->Clone() : nullptr;
}

bool CAttrib_Emend::Differs(const CAttribute& other) const
{
    const auto* e = dynamic_cast<const CAttrib_Emend*>(&other);
    // Unlike the follow-object, revision records are compared with SameEmend rather than by
    // address.
    return !e || !SameEmend(e->Record(), Record());
}

// ---------------------------------------------------------------- lists

void AttributeListBuilder::AddInt(uint16_t code, int32_t value)
{
    // Appending here and reversing in Take gives the list in reverse call order: AddInt followed
    // by AddColor yields the colour first.
    reversed_.push_back(std::make_unique<CAttrib_Int>(code, value));
}

void AttributeListBuilder::AddColor(uint16_t code, uint32_t colour)
{
    reversed_.push_back(std::make_unique<CAttrib_Color>(code, colour));
}

void AttributeListBuilder::AddString(uint16_t code, const GbkString& text)
{
    reversed_.push_back(std::make_unique<CAttrib_String>(code, text));
}

void AttributeListBuilder::AddLineSpace(int32_t value)
{
    reversed_.push_back(std::make_unique<CAttrib_ToNxtRow>(value));
}

void AttributeListBuilder::AddFollowObj(const CBasicObj* obj)
{
    reversed_.push_back(std::make_unique<CAttrib_FollowObj>(obj));
}

void AttributeListBuilder::AddEmend(const CEmendInfo* record)
{
    reversed_.push_back(std::make_unique<CAttrib_Emend>(record));
}

AttributeList AttributeListBuilder::Take()
{
    std::reverse(reversed_.begin(), reversed_.end());
    return std::move(reversed_);
}

void WriteAttributeList(CArchive& ar, const AttributeList& list)
{
    ar.WriteObjectArray(list);
}

AttributeList ReadAttributeList(CArchive& ar)
{
    AttributeList list = ar.ReadOwnedArray<CAttribute>();
    // Null entries are removed, so every element of the returned list is a real attribute.
    std::erase(list, nullptr);
    return list;
}

void KeepListForArchive(CArchive& ar, AttributeList list)
{
    // An empty list holds no objects, so there is nothing to keep.
    if (!list.empty())
        ar.KeepAlive(std::make_unique<AttributeList>(std::move(list)));
}

} // namespace lanmo
