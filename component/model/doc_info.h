#pragma once
// The document information record: title, author and the other fields of the
// "文件信息" page. Element 0 of the data root's list belongs to the document.

#include "component/model/runtime_class.h"
#include "platform/gbk.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lanmo {

class CDocInfo : public CSerializable {
    LANMO_DECLARE_CLASS(CDocInfo)
public:
    CDocInfo();
    ~CDocInfo() override;
    void Serialize(CArchive& ar) override;

    GbkString m_title;
    GbkString m_spare;          // kept as read
    GbkString m_author;
    GbkString m_company;
    GbkString m_lastSavedBy;
    GbkString m_category;
    GbkString m_keywords;
    GbkString m_comment;
    float m_version = 1.0f;
    // Kept as read and written back unchanged.
    std::vector<std::unique_ptr<CSerializable>> m_extra;
    uint32_t m_extraWord = 0;
    GbkString m_extraString;
};

} // namespace lanmo
