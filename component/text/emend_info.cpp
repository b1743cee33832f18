/*
 * Holds and serializes a run's list of revision events. Writing always stores the whole array, and
 * reading accepts both the older single-event form and the array form. Clone, SameAs and
 * AddRevision work on that one vector.
 */
#include "component/text/emend_info.h"

#include "component/model/archive.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CEmendInfo, CSerializable, 2)

CEmendInfo::~CEmendInfo() = default;

void CEmendInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObjectArray(m_events);
        return;
    }
    m_events.clear();
    // Schema below 2 means the record holds one event's fields inline, with no array around them.
    if (ar.StoredSchema() < 2) {
        // Older files kept a single event inline.
        auto event = std::make_unique<CEmend>();
        event->ReadFields(ar);
        m_events.push_back(std::move(event));
        return;
    }
    m_events = ar.ReadOwnedArray<CEmend>();
    // Null entries are removed, so Clone, SameAs and CurrentRevision can dereference every
    // element.
    std::erase(m_events, nullptr);
}

std::unique_ptr<CEmendInfo> CEmendInfo::Clone() const
{
    auto copy = std::make_unique<CEmendInfo>();
    copy->m_events.reserve(m_events.size());
    for (const auto& e : m_events)
        copy->m_events.push_back(e->Clone());
    return copy;
}

void CEmendInfo::AddRevision(const GbkString& author, uint16_t kind, double time)
{
    // A trailing deletion is replaced, not kept: [insert by A, delete by B] plus an insertion by C
    // becomes [insert by A, insert by C].
    if (!m_events.empty() && m_events.back()->m_kind == CEmend::kDeletion)
        m_events.pop_back();
    m_events.push_back(std::make_unique<CEmend>(author, kind, time));
}

bool CEmendInfo::SameAs(const CEmendInfo& other) const
{
    if (m_events.size() != other.m_events.size())
        return false;
    for (std::size_t i = 0; i < m_events.size(); ++i)
        if (!m_events[i]->SameEvent(*other.m_events[i]))
            return false;
    return true;
}

bool SameEmend(const CEmendInfo* a, const CEmendInfo* b)
{
    // If one pointer is null, they match only when both are null.
    if (!a || !b)
        return a == b;
    return a->SameAs(*b);
}

} // namespace lanmo
