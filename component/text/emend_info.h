#pragma once
// The revision record of one run: its events in order, the last being the
// run's current state. Carried by the run's Emend attribute.

#include "component/text/emend.h"

#include <vector>

namespace lanmo {

class CEmendInfo : public CSerializable {
    LANMO_DECLARE_CLASS(CEmendInfo)
public:
    CEmendInfo() = default;
    ~CEmendInfo() override;

    void Serialize(CArchive& ar) override;
    std::unique_ptr<CEmendInfo> Clone() const;

    // A current deletion is dropped before the new event is appended.
    void AddRevision(const GbkString& author, uint16_t kind, double time);
    const CEmend* CurrentRevision() const { return m_events.empty() ? nullptr : m_events.back().get(); }
    // Same number of events, each pair with the same author and kind.
    bool SameAs(const CEmendInfo& other) const;

    std::vector<std::unique_ptr<CEmend>> m_events;
};

// Records compared as runs compare them: both absent, or both present and
// the same events.
bool SameEmend(const CEmendInfo* a, const CEmendInfo* b);

} // namespace lanmo
