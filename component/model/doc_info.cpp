/*
 * Stores and loads the document information record in a fixed field order. Loading checks the
 * stored schema, so older records without the trailing fields still read.
 */
#include "component/model/doc_info.h"

#include "component/model/archive.h"

#include <bit>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CDocInfo, CSerializable, 2002)

CDocInfo::CDocInfo() = default;

CDocInfo::~CDocInfo()
{
    while (!m_extra.empty())
        m_extra.pop_back();
}

void CDocInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The float version is stored as its raw 32-bit pattern and read back the same way, so it
        // round-trips exactly.
        ar.WriteUInt32(std::bit_cast<uint32_t>(m_version));
        ar.WriteString(m_comment);
        ar.WriteString(m_keywords);
        ar.WriteString(m_category);
        ar.WriteString(m_lastSavedBy);
        ar.WriteString(m_company);
        ar.WriteString(m_author);
        ar.WriteString(m_spare);
        ar.WriteString(m_title);
        ar.WriteObjectArray(m_extra);
        ar.WriteUInt32(m_extraWord);
        ar.WriteString(m_extraString);
        return;
    }
    const int schema = ar.StoredSchema();
    m_version = std::bit_cast<float>(ar.ReadUInt32());
    m_comment = ar.ReadString();
    m_keywords = ar.ReadString();
    m_category = ar.ReadString();
    m_lastSavedBy = ar.ReadString();
    m_company = ar.ReadString();
    m_author = ar.ReadString();
    m_spare = ar.ReadString();
    m_title = ar.ReadString();
    // Schema 2000 records end after the title, 2001 adds the extra array and word, and 2002 adds
    // the trailing string. For older records the missing fields keep the values they already held.
    if (schema > 2000) {
        m_extra = ar.ReadOwnedArray<CSerializable>();
        m_extraWord = ar.ReadUInt32();
    }
    if (schema > 2001)
        m_extraString = ar.ReadString();
}

} // namespace lanmo
