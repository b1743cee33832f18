#pragma once
// The document flows of the component: new, open (native, XML, .doc and the
// registered importers, local or fetched), save, protection, passwords,
// document information and the page commands. The interface operations call
// these one to one; the frame and view are told through DocumentHost.

#include "component/model/tamsel_data.h"
#include "component/view/document_dialogs.h"
#include "component/view/remote_fetch.h"

#include <QString>

#include <functional>
#include <memory>

namespace lanmo {

class DocumentFormulas;

// What the flows tell the frame, the view and the host program.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual void RaiseEvent(int /*event*/) {}
    virtual void ClearUndo() {}
    virtual void CloseExtraViews() {}
    // The view shows the (new, loaded or changed) document again.
    virtual void ReinitView() {}
    // A page left the work form by the delete-page command; an undo manager
    // keeps it, otherwise it is dropped.
    virtual void PageRemoved(std::unique_ptr<CTablePage> /*page*/, int /*index*/) {}
};

// A reader for a foreign format: fills `doc`, a new document made for the
// import, from the file. The session swaps it in only when the reader
// succeeds. Returns false on failure with `error` set (shown to the user when
// set).
using DocumentImporter = std::function<bool(CTamselData& doc, const QString& path, QString& error)>;
// Registers the reader for a lower-case extension ("rtf", "txt").
void RegisterDocumentImporter(const QString& extension, DocumentImporter importer);

class DocumentSession {
public:
    static constexpr const char* kOpenFilter =
        "织文办公组件文件(*.kwd)|*.kwd|文枢文件(*.tsl)|*.tsl|Word文件(*.doc)|*.doc|RTF文件(*.rtf)|*.rtf|文本文件(*.txt)|*.txt||";
    static constexpr const char* kNativeFilter = "Tamsel文件(*.tsl)|*.tsl||";

    // Dialogs and host are not owned; null dialogs use the Qt ones, a null
    // host ignores what the flows report.
    explicit DocumentSession(DocumentDialogs* dialogs = nullptr, DocumentHost* host = nullptr);
    ~DocumentSession();

    CTamselData& Data() { return data_; }
    const CTamselData& Data() const { return data_; }
    // The file the document was read from or last saved to; empty for a new
    // document and for an imported one, which has no file of its own until
    // it is saved under a name.
    const QString& DocumentPath() const { return data_.m_path; }
    const QString& ErrorText() const { return errorText_; }
    // Replaces the dialogs the flows run (not owned; null: the Qt ones).
    void SetDialogs(DocumentDialogs* dialogs);
    FtpSettings& Ftp() { return ftp_; }
    void MarkModified() { data_.SetModified(true); }
    // The formula engine of the document (its index follows the document's
    // tables by itself, also after another document was loaded).
    DocumentFormulas& Formulas();

    // File operations.
    bool OpenDocument(const QString& path, const QString& password = {}, bool askForPath = true,
                      bool askForPassword = true);
    bool SaveDocument(const QString& path);
    // A copy in the native format; the document keeps its path and state.
    bool SaveDocumentAs(const QString& path);
    void NewDocument();
    bool IsModified() const { return data_.IsModified(); }

    // Protection and passwords.
    void ProtectDocument();
    void SetFilePassword();
    void SetWorkFormPassword();
    void ShowDocumentInfo();
    // Asked when a work form is shown for the first time; false: not shown.
    bool UnlockWorkForm(int index);
    bool IsReadOnly() const { return data_.IsReadOnly(); }
    bool IsFillForm() const { return data_.IsFillForm(); }

    // Pages of the current work form.
    int GetPageCount() const;
    void AddBlankPage();
    void DeletePage();
    void DeleteTrailingEmptyPages();
    CWorkForm* CurrentWorkForm() const;
    int CurrentPageIndex() const { return currentPage_; }
    void SetCurrentPage(int index);

private:
    bool OpenNative(const QString& path, const QString& password, bool askForPassword);
    bool OpenImported(const QString& extension, const QString& path);
    bool Import(const QString& extension, const QString& path, CTamselData& doc);
    // Makes `loaded` the open document; the one that was open ends in `loaded`.
    void Take(CTamselData& loaded);
    bool WriteTo(const QString& path);
    bool AskSaveBeforeDiscard(bool withCancel);
    bool RunPasswordDialog(const QString& caption, GbkString& password);
    void AfterLoad();

    CTamselData data_;
    std::unique_ptr<DocumentDialogs> ownDialogs_;
    DocumentDialogs* dialogs_;
    DocumentHost defaultHost_;
    DocumentHost* host_;
    QString errorText_;
    FtpSettings ftp_;
    int currentPage_ = 0;
    std::unique_ptr<DocumentFormulas> formulas_;
};

} // namespace lanmo
