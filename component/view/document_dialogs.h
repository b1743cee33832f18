#pragma once
// The document dialogs that have more than one field. Each works on a data
// struct; the flows in DocumentSession run them through a DocumentDialogs
// object, so tests fill the data without showing widgets. Single-entry
// questions (confirm a password, enter the protection password) go through
// the prompt service instead.

#include <QString>

#include <optional>

namespace lanmo {

enum class DialogResult { Ok, Cancel, Clear };

// TAMSEL_IDD_SET_FILE_PASSWORD_DLG: "&P.密码:" with "清除密码", "确定", "取消".
struct SetPasswordData {
    QString caption;   // "文件密码", "工作表密码", "印章密码"
    QString password;  // preloaded with the current password
};

// TAMSEL_IDD_MODIFY_POWER_DLG ("保护文档"). Clear is "&C.撤消保护".
struct ProtectData {
    int type = 1;                // 1 "&O.只读保护", 2 "&F.填表式保护"
    QString newPassword;         // "&N.新密码:"
    QString confirmPassword;     // "&C.确认新密码:"
};

// TAMSEL_IDD_DOCINFO_PAGE ("文件信息").
struct DocInfoData {
    QString title, author, company, keywords, comment, lastSavedBy, category;
    double version = 1.0;
};

class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;
    // The open and save file dialogs; filters are in the "text|pattern||" form.
    virtual std::optional<QString> GetOpenPath(const QString& filter) = 0;
    virtual std::optional<QString> GetSavePath(const QString& filter, const QString& defaultExtensions) = 0;
    virtual DialogResult RunSetPassword(SetPasswordData& data) = 0;
    virtual DialogResult RunProtect(ProtectData& data) = 0;
    virtual DialogResult RunDocInfo(DocInfoData& data) = 0;
};

// Where nobody can answer (the lanmo tool, tests, benchmarks): no path is
// chosen and every dialog is cancelled.
class HeadlessDocumentDialogs : public DocumentDialogs {
public:
    std::optional<QString> GetOpenPath(const QString&) override { return std::nullopt; }
    std::optional<QString> GetSavePath(const QString&, const QString&) override { return std::nullopt; }
    DialogResult RunSetPassword(SetPasswordData&) override { return DialogResult::Cancel; }
    DialogResult RunProtect(ProtectData&) override { return DialogResult::Cancel; }
    DialogResult RunDocInfo(DocInfoData&) override { return DialogResult::Cancel; }
};

// Real widgets (component/view/password_dialogs.cpp, doc_info_dialog.cpp).
class QtDocumentDialogs : public DocumentDialogs {
public:
    std::optional<QString> GetOpenPath(const QString& filter) override;
    std::optional<QString> GetSavePath(const QString& filter, const QString& defaultExtensions) override;
    DialogResult RunSetPassword(SetPasswordData& data) override;
    DialogResult RunProtect(ProtectData& data) override;
    DialogResult RunDocInfo(DocInfoData& data) override;
};

// Converts "text|pattern|text|pattern||" to the Qt filter form.
QString QtFileFilter(const QString& filter);

} // namespace lanmo
