#pragma once
// CTamselData: the data root of a document. It holds the document-wide
// settings, the passwords, the work forms and the document information, and
// reads and writes the whole document file.

#include "component/model/doc_info.h"
#include "component/model/object_view.h"
#include "component/model/work_form.h"
#include "platform/gbk.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace lanmo {

class CArchive;

class CTamselData {
public:
    static constexpr uint16_t kFormatWord = 1;
    static constexpr uint16_t kFileVersion = 2005;
    static constexpr uint16_t kCodePage = 134;

    CTamselData();
    ~CTamselData();
    CTamselData(const CTamselData&) = delete;
    CTamselData& operator=(const CTamselData&) = delete;

    // Back to a new document: one work form "工作表1" with one page, one empty
    // document information record, default settings.
    void Reset();
    // Exchanges the whole document, settings, path and flags included, with
    // `other`. A document is read or imported on the side and swapped in only
    // once it is complete, so a failed open leaves the open one as it was.
    void Swap(CTamselData& other) noexcept;

    // Work forms.
    CWorkForm* AddWorkForm(int32_t id, const GbkString& name);
    // Takes a work form (a pasted or read one) and appends it.
    CWorkForm* AppendWorkForm(std::unique_ptr<CWorkForm> workForm);
    // Takes a work form and puts it at `index` (limited to 0..count).
    CWorkForm* InsertWorkForm(int index, std::unique_ptr<CWorkForm> workForm);
    bool RemoveWorkForm(int index);
    CWorkForm* GetWorkForm(int index) const;
    int GetWorkFormCount() const { return static_cast<int>(workForms_.size()); }
    const std::vector<std::unique_ptr<CWorkForm>>& WorkForms() const { return workForms_; }
    // Refused (false) when another work form has that identifier.
    bool SetWorkFormId(int index, int32_t id);
    // Ignored (false) for an empty name.
    bool RenameWorkForm(int index, const GbkString& name);
    // The identifier for a work form added now: the largest in use plus one,
    // never below 0xE900.
    int32_t NextWorkFormId() const;
    CWorkForm* GetActiveWorkForm() const { return activeWorkForm_; }
    void SetActiveWorkForm(CWorkForm* workForm) { activeWorkForm_ = workForm; }

    // Document information; element 0 belongs to the document.
    const std::vector<std::unique_ptr<CDocInfo>>& DocInfos() const { return docInfos_; }
    CDocInfo* GetDocInfo() const { return docInfos_.empty() ? nullptr : docInfos_.front().get(); }
    CDocInfo* AddDocInfo(std::unique_ptr<CDocInfo> info);

    // Writes the document, or reads it (false when the file is refused: a
    // newer version, a wrong password without `mayPrompt`, or the password
    // prompt cancelled; the document has then been reset). Archive errors
    // are raised to the caller. `password` is not used when writing.
    bool Serialize(CArchive& ar, const GbkString& password, bool mayPrompt);

    // The modified flag and its companion change flag; saving clears both.
    void SetModified(bool modified);
    bool IsModified() const { return modified_; }
    bool IsChanged() const { return changed_; }

    DocProtection Protection() const;
    bool IsReadOnly() const { return m_protectType == 1; }
    bool IsFillForm() const { return m_protectType == 2; }

    // Document settings.
    uint16_t m_formatWord = kFormatWord;
    uint16_t m_fileVersion = kFileVersion;
    GbkString m_banner;
    uint16_t m_codePage = kCodePage;
    int32_t m_workFormCounter = 1;
    int32_t m_protectType = 0;
    GbkString m_protectionPassword;
    GbkString m_openPassword;
    QString m_path;           // the file read from or saved to
    bool m_imported = false;

private:
    void Load(CArchive& ar);
    void GiveIdentifiers();
    // Deletes the work forms and the document information.
    void DropContents();

    std::vector<std::unique_ptr<CWorkForm>> workForms_;
    std::vector<std::unique_ptr<CDocInfo>> docInfos_;
    CWorkForm* activeWorkForm_ = nullptr;
    bool modified_ = false;
    bool changed_ = false;
};

// The banner every file carries.
GbkString DocumentBanner();
// The name a new work form gets: "工作表" and its number.
GbkString WorkFormName(int number);

} // namespace lanmo
