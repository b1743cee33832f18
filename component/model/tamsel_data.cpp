/*
 * Holds a document's settings, passwords, work forms and document information, and moves them
 * between memory and an archive. Reset builds the new-document state: one work form with one page,
 * one empty information record, and that work form active. Reading resets first, checks the
 * version and the open password, then replaces the contents with the archive's lists and renumbers
 * the work forms. A refused file resets the document again. Writing stores the settings in the
 * order the reader takes them, with the open password scrambled.
 */
#include "component/model/tamsel_data.h"

#include "component/model/archive.h"
#include "component/model/password.h"
#include "component/model/protection.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <algorithm>
#include <utility>

namespace lanmo {

GbkString WorkFormName(int number)
{
    return Gbk("工作表") + GbkString(std::to_string(number));
}

GbkString DocumentBanner()
{
    return GbkString(std::string("Lanmo Tamsel Document"));
}

CTamselData::CTamselData()
{
    Reset();
}

CTamselData::~CTamselData()
{
    DropContents();
}

void CTamselData::DropContents()
{
    // Last first, as owners delete what they own.
    activeWorkForm_ = nullptr;
    while (!docInfos_.empty())
        docInfos_.pop_back();
    while (!workForms_.empty())
        workForms_.pop_back();
}

void CTamselData::Reset()
{
    DropContents();
    m_formatWord = kFormatWord;
    m_fileVersion = kFileVersion;
    m_banner = DocumentBanner();
    m_codePage = kCodePage;
    m_workFormCounter = 1;
    m_protectType = 0;
    m_protectionPassword.clear();
    m_openPassword.clear();
    m_path.clear();
    m_imported = false;
    modified_ = false;
    changed_ = false;
    AddWorkForm(CWorkForm::kFirstId, WorkFormName(1));
    docInfos_.push_back(std::make_unique<CDocInfo>());
    activeWorkForm_ = workForms_.front().get();
}

void CTamselData::Swap(CTamselData& other) noexcept
{
    using std::swap;
    swap(m_formatWord, other.m_formatWord);
    swap(m_fileVersion, other.m_fileVersion);
    swap(m_banner, other.m_banner);
    swap(m_codePage, other.m_codePage);
    swap(m_workFormCounter, other.m_workFormCounter);
    swap(m_protectType, other.m_protectType);
    swap(m_protectionPassword, other.m_protectionPassword);
    swap(m_openPassword, other.m_openPassword);
    swap(m_path, other.m_path);
    swap(m_imported, other.m_imported);
    // The work forms stay where they are on the heap: the active one is
    // still one of them after the swap.
    swap(workForms_, other.workForms_);
    swap(docInfos_, other.docInfos_);
    swap(activeWorkForm_, other.activeWorkForm_);
    swap(modified_, other.modified_);
    swap(changed_, other.changed_);
}

CWorkForm* CTamselData::AddWorkForm(int32_t id, const GbkString& name)
{
    auto workForm = std::make_unique<CWorkForm>();
    workForm->m_id = id;
    workForm->m_name = name;
    if (!workForm->AddPage())
        return nullptr;
    workForms_.push_back(std::move(workForm));
    return workForms_.back().get();
}

CWorkForm* CTamselData::AppendWorkForm(std::unique_ptr<CWorkForm> workForm)
{
    if (!workForm)
        return nullptr;
    workForms_.push_back(std::move(workForm));
    return workForms_.back().get();
}

CWorkForm* CTamselData::InsertWorkForm(int index, std::unique_ptr<CWorkForm> workForm)
{
    if (!workForm)
        return nullptr;
    // With two work forms, index -3 inserts at 0 and index 9 appends at 2.
    const auto at = std::clamp<std::ptrdiff_t>(index, 0, std::ptrdiff_t(workForms_.size()));
    return workForms_.insert(workForms_.begin() + at, std::move(workForm))->get();
}

bool CTamselData::RemoveWorkForm(int index)
{
    if (index < 0 || index >= GetWorkFormCount())
        return false;
    // Removing the active work form makes the first remaining one active; with none left it stays
    // null.
    if (activeWorkForm_ == workForms_[static_cast<std::size_t>(index)].get())
        activeWorkForm_ = nullptr;
    workForms_.erase(workForms_.begin() + index);
    if (!activeWorkForm_ && !workForms_.empty())
        activeWorkForm_ = workForms_.front().get();
    return true;
}

CWorkForm* CTamselData::GetWorkForm(int index) const
{
    if (index < 0 || index >= GetWorkFormCount())
        return nullptr;
    return workForms_[static_cast<std::size_t>(index)].get();
}

bool CTamselData::SetWorkFormId(int index, int32_t id)
{
    CWorkForm* target = GetWorkForm(index);
    if (!target)
        return false;
    // The target may keep its own identifier; only a clash with another work form refuses.
    for (const auto& wf : workForms_)
        if (wf.get() != target && wf->m_id == id)
            return false;
    target->m_id = id;
    return true;
}

bool CTamselData::RenameWorkForm(int index, const GbkString& name)
{
    CWorkForm* target = GetWorkForm(index);
    if (!target || name.empty())
        return false;
    target->m_name = name;
    return true;
}

int32_t CTamselData::NextWorkFormId() const
{
    // Starting one below kFirstId, an empty list gives kFirstId; identifiers kFirstId and kFirstId
    // + 5 give kFirstId + 6.
    int32_t largest = CWorkForm::kFirstId - 1;
    for (const auto& wf : workForms_)
        largest = std::max(largest, wf->m_id);
    return largest + 1;
}

CDocInfo* CTamselData::AddDocInfo(std::unique_ptr<CDocInfo> info)
{
    if (!info)
        return nullptr;
    docInfos_.push_back(std::move(info));
    return docInfos_.back().get();
}

void CTamselData::SetModified(bool modified)
{
    modified_ = modified;
    changed_ = modified;
}

DocProtection CTamselData::Protection() const
{
    switch (m_protectType) {
    case 1: return DocProtection::ReadOnly;
    case 2: return DocProtection::FillForm;
    default: return DocProtection::None;
    }
}

void CTamselData::GiveIdentifiers()
{
    // Stored identifiers are replaced: three work forms get kFirstId, kFirstId + 1 and kFirstId +
    // 2 in list order.
    for (std::size_t k = 0; k < workForms_.size(); ++k)
        workForms_[k]->m_id = CWorkForm::kFirstId + static_cast<int32_t>(k);
    activeWorkForm_ = workForms_.empty() ? nullptr : workForms_.front().get();
}

bool CTamselData::Serialize(CArchive& ar, const GbkString& password, bool mayPrompt)
{
    if (ar.IsStoring()) {
        // The version written is always kFileVersion and the banner always DocumentBanner(),
        // whatever m_fileVersion and m_banner hold after a read.
        ar.WriteWord(m_formatWord);
        ar.WriteString(DocumentBanner());
        ar.WriteWord(kFileVersion);
        ar.WriteWord(m_codePage);
        ar.WriteInt32(m_workFormCounter);
        // Only the open password is scrambled; the protection password is written as it is.
        ar.WriteString(ScramblePassword(m_openPassword));
        ar.WriteInt32(m_protectType);
        ar.WriteString(m_protectionPassword);
        ar.WriteObjectArray(workForms_);
        if (modified_ && !docInfos_.empty())
            docInfos_.front()->m_lastSavedBy = Profile::Instance().Owner();
        ar.WriteObjectArray(docInfos_);
        return true;
    }

    // Reading starts from a new document, so settings that older versions lack keep their
    // defaults.
    Reset();
    m_formatWord = ar.ReadWord();
    ar.ReadString();   // the writer's banner says nothing the reader needs
    const uint16_t version = ar.ReadWord();
    m_fileVersion = version;
    if (version > kFileVersion) {
        ShowMessage(QStringLiteral("低版本办公组件不能打开高版本办公组件做的文件！\n办公组件将自动关闭。"),
                    ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
        Reset();
        return false;
    }
    // Up to 2000 the code page and counter are absent; up to 2001 the open password is absent too.
    if (version > 2000) {
        m_codePage = ar.ReadWord();
        m_workFormCounter = ar.ReadInt32();
    }
    if (version > 2001) {
        const GbkString stored = UnscramblePassword(ar.ReadString());
        // An empty stored password means none. A caller passing the right password skips the
        // dialog; otherwise only a correct answer to the prompt lets the read go on.
        if (!stored.empty() && stored != password) {
            if (!mayPrompt || !AskExistingPassword(QStringLiteral("文件密码"), stored)) {
                Reset();
                return false;
            }
        }
        m_openPassword = stored;
    }
    const int32_t protect = ar.ReadInt32();
    // Files of the first version stored the flag the other way round.
    m_protectType = version == 2000 ? (protect == 0 ? 1 : 0) : protect;
    m_protectionPassword = ar.ReadString();

    // Deletes the default work form and record that Reset made, before the archive's lists replace
    // them.
    DropContents();
    workForms_ = ar.ReadOwnedArray<CWorkForm>();
    std::erase_if(workForms_, [](const auto& wf) { return !wf; });
    docInfos_ = ar.ReadOwnedArray<CDocInfo>();
    std::erase_if(docInfos_, [](const auto& info) { return !info; });
    // A document always has a work form to show.
    if (workForms_.empty())
        AddWorkForm(CWorkForm::kFirstId, WorkFormName(1));
    GiveIdentifiers();
    return true;
}

} // namespace lanmo
