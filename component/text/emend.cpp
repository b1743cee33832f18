/*
 * Stores and loads one revision event; Serialize picks WriteFields or ReadFields by the archive's
 * direction, and the pair can also be called alone.
 */
#include "component/text/emend.h"

#include "component/model/archive.h"

#include <bit>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CEmend, CSerializable, 1)

void CEmend::WriteFields(CArchive& ar) const
{
    ar.WriteString(m_author);
    ar.WriteWord(m_kind);
    // The time is written as its raw 64 bits, low half first, and ReadFields joins the halves in
    // the same order, so the double round-trips bit for bit.
    const auto bits = std::bit_cast<uint64_t>(m_time);
    ar.WriteUInt32(static_cast<uint32_t>(bits));
    ar.WriteUInt32(static_cast<uint32_t>(bits >> 32));
}

void CEmend::ReadFields(CArchive& ar)
{
    m_author = ar.ReadString();
    m_kind = ar.ReadWord();
    const uint64_t low = ar.ReadUInt32();
    const uint64_t high = ar.ReadUInt32();
    m_time = std::bit_cast<double>(low | (high << 32));
}

void CEmend::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        WriteFields(ar);
    else
        ReadFields(ar);
}

} // namespace lanmo
