#pragma once
// One revision event of a run: who deleted or inserted it, and when.

#include "component/model/runtime_class.h"
#include "platform/gbk.h"

#include <cstdint>
#include <memory>

namespace lanmo {

class CEmend : public CSerializable {
    LANMO_DECLARE_CLASS(CEmend)
public:
    static constexpr uint16_t kDeletion = 1;
    static constexpr uint16_t kInsertion = 2;

    CEmend() = default;
    CEmend(GbkString author, uint16_t kind, double time)
        : m_author(std::move(author)), m_kind(kind), m_time(time) {}

    void Serialize(CArchive& ar) override;
    // Author, 16-bit kind and 8-byte time, as both record forms keep them.
    void WriteFields(CArchive& ar) const;
    void ReadFields(CArchive& ar);
    std::unique_ptr<CEmend> Clone() const { return std::make_unique<CEmend>(m_author, m_kind, m_time); }
    // Same author and kind; times do not count.
    bool SameEvent(const CEmend& o) const { return m_author == o.m_author && m_kind == o.m_kind; }

    GbkString m_author;
    uint16_t m_kind = kInsertion;
    double m_time = 0.0;   // days since 30 December 1899
};

} // namespace lanmo
