/*
 * The session owns one CTamselData and runs the user flows over it: new, open, save, protection,
 * passwords, document information and the page commands. Open first downloads http and ftp paths
 * to a local file. It then picks by extension between the native reader and the import path. Both
 * read into a fresh CTamselData and hand it over through Take only on success, so a failure leaves
 * the open document as it was. Import reads xml and xst itself, converts doc to RTF and calls
 * itself again for rtf, and otherwise uses the readers kept in a process-wide map by
 * RegisterDocumentImporter. The host hears numbered events around open (5, then 6) and save (7,
 * then 8), and is asked to redraw the view after each load.
 */
#include "component/view/document_session.h"

#include "component/model/doc_file.h"
#include "component/model/password.h"
#include "component/model/protection.h"
#include "component/model/xml_import.h"
#include "component/table/table_formulas.h"
#include "component/view/document_doc_converter.h"
#include "component/view/file_extension.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <map>

namespace lanmo {
namespace {

// A function-local static is built on first use, so it already exists when a registration runs
// during another file's static initialization. Its keys are the lower-case extensions that
// RegisterDocumentImporter stores.
std::map<QString, DocumentImporter>& Importers()
{
    static std::map<QString, DocumentImporter> importers;
    return importers;
}

// "<verb>文档“path”失败。" with the reason on a line of its own when known.
QString FailedText(const QString& verb, const QString& path, const QString& reason)
{
    QString text = QStringLiteral("%1文档“%2”失败。").arg(verb, path);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

// A masked input capped at kMaxPasswordLength characters. It is used both to check the protection
// password and to confirm a new password.
InputRequest PasswordRequest(const QString& caption, const QString& label)
{
    InputRequest request;
    request.caption = caption;
    request.label = label;
    request.password = true;
    request.maxLength = kMaxPasswordLength;
    return request;
}

// The foreign formats the open command reads.
bool IsImportExtension(const QString& extension)
{
    // Extensions are compared as FileExtension returns them, in lower case. Besides the doc, rtf
    // and txt entries of kOpenFilter, xml and xst are accepted too.
    for (const char* known : {"xml", "xst", "doc", "rtf", "txt"})
        if (extension == QLatin1String(known))
            return true;
    return false;
}

// RTF and plain text are read by readers that register themselves; null
// when none has.
const DocumentImporter* RegisteredImporter(const QString& extension)
{
    const auto importer = Importers().find(extension);
    // A registered but empty std::function counts as no reader at all.
    return importer == Importers().end() || !importer->second ? nullptr : &importer->second;
}

bool NeedsRegisteredImporter(const QString& extension)
{
    // Only these two must have a reader before the open starts. A doc file is turned into RTF and
    // also needs the rtf reader, but that lack is only found inside Import, after the conversion.
    return extension == QLatin1String("rtf") || extension == QLatin1String("txt");
}

QString NoReaderText(const QString& extension)
{
    // For example, "rtf" gives "暂不能读入RTF文件。".
    return QStringLiteral("暂不能读入%1文件。").arg(extension.toUpper());
}

} // namespace

void RegisterDocumentImporter(const QString& extension, DocumentImporter importer)
{
    // Lower-casing the key lets the lower-case result of FileExtension find it. A second
    // registration for the same extension replaces the first.
    Importers()[extension.toLower()] = std::move(importer);
}

// dialogs_ starts null and SetDialogs picks the real dialogs, so the fallback to the Qt ones lives
// in one place. A null host becomes defaultHost_, whose methods do nothing.
DocumentSession::DocumentSession(DocumentDialogs* dialogs, DocumentHost* host)
    : dialogs_(nullptr), host_(host ? host : &defaultHost_)
{
    SetDialogs(dialogs);
}

DocumentSession::~DocumentSession() = default;

DocumentFormulas& DocumentSession::Formulas()
{
    // The engine is made on first use and bound to data_. Loads swap new contents into that same
    // object, so the reference never dangles.
    if (!formulas_)
        formulas_ = std::make_unique<DocumentFormulas>(data_);
    return *formulas_;
}

void DocumentSession::SetDialogs(DocumentDialogs* dialogs)
{
    // The Qt dialogs are made once and kept. A later call with non-null dialogs does not destroy
    // them, so going back to null reuses them.
    if (!dialogs && !ownDialogs_)
        ownDialogs_ = std::make_unique<QtDocumentDialogs>();
    dialogs_ = dialogs ? dialogs : ownDialogs_.get();
}

CWorkForm* DocumentSession::CurrentWorkForm() const
{
    // With no active work form the first one is used. The result is null only when the document
    // has no work form at all.
    CWorkForm* wf = data_.GetActiveWorkForm();
    return wf ? wf : data_.GetWorkForm(0);
}

void DocumentSession::SetCurrentPage(int index)
{
    const CWorkForm* wf = CurrentWorkForm();
    // An index out of range, or any index when there is no work form, is ignored and currentPage_
    // keeps its value.
    if (wf && index >= 0 && index < wf->GetPageCount())
        currentPage_ = index;
}

void DocumentSession::AfterLoad()
{
    currentPage_ = 0;
    host_->ReinitView();
}

// --- Save ------------------------------------------------------------------

bool DocumentSession::WriteTo(const QString& path)
{
    // This only writes the file and reports a failure. The path and the modified flag are updated
    // only by the callers that need them.
    const DocFileResult r = WriteDocumentFile(data_, path);
    if (!r.ok()) {
        ShowMessage(FailedText(QStringLiteral("保存"), path, r.error), ComponentCaption(), PromptIcon::Warning,
                    PromptButtons::Ok);
        return false;
    }
    return true;
}

bool DocumentSession::SaveDocument(const QString& pathIn)
{
    QString path = pathIn;
    // Saving to any path other than the current one clears the imported flag. So an imported
    // document, whose path is empty, is written straight to a path the caller gives, without a
    // dialog.
    if (path != data_.m_path)
        data_.m_imported = false;
    // A document still marked imported, or an empty path, goes through the save dialog. Cancel or
    // an empty choice returns false and changes nothing.
    if (data_.m_imported || path.isEmpty()) {
        const std::optional<QString> chosen =
            dialogs_->GetSavePath(QString::fromUtf8(kNativeFilter), QStringLiteral("kwd|tsl"));
        if (!chosen || chosen->isEmpty())
            return false;
        path = *chosen;
    }
    // Event 7 comes before writing, and event 8 only after the write succeeds. On failure the host
    // sees 7 without 8, and the document keeps its old path and flags.
    host_->RaiseEvent(7);
    if (!WriteTo(path))
        return false;
    data_.m_imported = false;
    data_.SetModified(false);
    data_.m_path = path;
    host_->RaiseEvent(8);
    return true;
}

bool DocumentSession::SaveDocumentAs(const QString& pathIn)
{
    QString path = pathIn;
    // Unlike SaveDocument, a given path is always used as it is, even for an imported document.
    if (path.isEmpty()) {
        const std::optional<QString> chosen =
            dialogs_->GetSavePath(QString::fromUtf8(kNativeFilter), QStringLiteral("kwd|tsl"));
        if (!chosen || chosen->isEmpty())
            return false;
        path = *chosen;
    }
    // A copy: the document's own path and modified state stay as they are.
    return WriteTo(path);
}

// Asks whether to save a modified document. False when the caller must stop:
// Cancel, or a Yes whose save failed or was cancelled.
bool DocumentSession::AskSaveBeforeDiscard(bool withCancel)
{
    // An unmodified document needs no question. With withCancel false only Yes and No are offered,
    // so the caller stops only when the Yes save fails or is cancelled. Example: Yes on an
    // imported document calls SaveDocument with its empty path; that opens the save dialog, and
    // cancelling it returns false here.
    if (!data_.IsModified())
        return true;
    const PromptAnswer answer =
        ShowMessage(QStringLiteral("文档已修改，是否保存？"), ComponentCaption(), PromptIcon::Question,
                    withCancel ? PromptButtons::YesNoCancel : PromptButtons::YesNo);
    if (answer == PromptAnswer::Cancel)
        return false;
    if (answer == PromptAnswer::Yes)
        return SaveDocument(data_.m_path);
    return true;
}

void DocumentSession::NewDocument()
{
    // The question offers no Cancel. New goes ahead unless a chosen save fails or its dialog is
    // cancelled.
    if (!AskSaveBeforeDiscard(false))
        return;
    // As in Take, extra views are closed before the contents are reset.
    host_->CloseExtraViews();
    data_.Reset();
    data_.SetModified(false);
    data_.m_path.clear();
    AfterLoad();
}

// --- Open ------------------------------------------------------------------

bool DocumentSession::OpenDocument(const QString& pathIn, const QString& password, bool askForPath,
                                   bool askForPassword)
{
    // Cleared first so that ErrorText reports only this attempt. Failures that only show a message
    // box, such as CannotOpen, a refused password or a stop at the save question, leave it empty.
    errorText_.clear();
    QString path = pathIn;
    if (path.isEmpty()) {
        // With askForPath false, an empty path fails quietly and no event is raised.
        if (!askForPath)
            return false;
        const std::optional<QString> chosen = dialogs_->GetOpenPath(QString::fromUtf8(kOpenFilter));
        if (!chosen || chosen->isEmpty())
            return false;
        path = *chosen;
    }
    // Event 5 is raised once a path is known, before any download. A later failure is never
    // followed by event 6.
    host_->RaiseEvent(5);

    RemoteFetcher fetcher;
    bool remote = false;
    // http and ftp paths are downloaded first, ftp using the ftp_ settings that callers set
    // through Ftp(). An empty local path means the fetch failed, and the fetcher's error text
    // becomes ErrorText.
    if (RemoteFetcher::IsHttpPath(path) || RemoteFetcher::IsFtpPath(path)) {
        const QString local = RemoteFetcher::IsHttpPath(path) ? fetcher.FetchHttp(path) : fetcher.FetchFtp(path, ftp_);
        if (local.isEmpty()) {
            errorText_ = fetcher.ErrorText();
            return false;
        }
        path = local;
        remote = true;
    }

    // The extension is taken from the local path, after any download.
    const QString extension = FileExtension(path);
    bool ok = false;
    // An unknown extension falls through with ok still false, no message and an empty ErrorText.
    if (extension == QLatin1String("kwd") || extension == QLatin1String("tsl")) {
        ok = OpenNative(path, password, askForPassword);
        // A fetched file lives in a folder that goes away: the document has
        // no file of its own to be saved back to.
        if (ok && remote)
            data_.m_path.clear();
    } else if (IsImportExtension(extension)) {
        ok = OpenImported(extension, path);
    }
    // Take reset the page index but did not redraw, so the view is shown again here, only on
    // success.
    if (ok) {
        host_->RaiseEvent(6);
        host_->ReinitView();
    }
    return ok;
}

void DocumentSession::Take(CTamselData& loaded)
{
    // No undo step and no other view may refer to what goes away.
    host_->ClearUndo();
    // Undo is cleared and views are closed before the swap. Afterwards the old contents sit in the
    // caller's local object and go away with it.
    host_->CloseExtraViews();
    data_.Swap(loaded);
    currentPage_ = 0;
}

// Both readers fill a new document of their own, which replaces the open one
// only when it was read completely: a cancelled question, an unreadable file
// or a refused password keeps the open document exactly as it was, its path
// and its flags included.
bool DocumentSession::OpenNative(const QString& path, const QString& password, bool askForPassword)
{
    if (!AskSaveBeforeDiscard(true))
        return false;
    CTamselData loaded;
    const DocFileResult r = ReadDocumentFile(loaded, path, GbkString::FromQString(password), askForPassword);
    // CannotOpen shows a warning but leaves ErrorText empty. Corrupt sets ErrorText and shows it
    // as an error. Refused returns without a message. Every other status counts as success.
    switch (r.status) {
    case DocFileStatus::CannotOpen:
        ShowMessage(FailedText(QStringLiteral("打开"), path, r.error), ComponentCaption(), PromptIcon::Warning,
                    PromptButtons::Ok);
        return false;
    case DocFileStatus::Corrupt:
        errorText_ = FailedText(QStringLiteral("打开"), path, r.error);
        ShowMessage(errorText_, ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
        return false;
    case DocFileStatus::Refused:
        return false;
    default:
        break;
    }
    // The path and the clean state are set on the new document before the swap, so they arrive
    // together with its contents.
    loaded.SetModified(false);
    loaded.m_path = path;
    Take(loaded);
    return true;
}

// An imported document has no file of its own: its path stays empty, so the
// next Save asks for a name instead of writing native bytes over the file it
// came from, and it counts as modified until it is saved.
bool DocumentSession::OpenImported(const QString& extension, const QString& path)
{
    // The reader check comes before the save question, so the user is not asked to save for an
    // open that cannot happen.
    if (NeedsRegisteredImporter(extension) && !RegisteredImporter(extension)) {
        errorText_ = NoReaderText(extension);
        ShowMessage(errorText_, ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
        return false;
    }
    if (!AskSaveBeforeDiscard(true))
        return false;
    CTamselData imported;
    // Import may leave text in errorText_ even when it succeeds, because the xml path copies its
    // error field either way. The text is shown whenever present, and only then does the result
    // decide.
    const bool ok = Import(extension, path, imported);
    if (!errorText_.isEmpty())
        ShowMessage(errorText_, ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
    if (!ok)
        return false;
    imported.m_path.clear();
    imported.m_imported = true;
    imported.SetModified(true);
    Take(imported);
    return true;
}

bool DocumentSession::Import(const QString& extension, const QString& path, CTamselData& doc)
{
    if (extension == QLatin1String("xml") || extension == QLatin1String("xst")) {
        // Warnings are shown at once in a warning box of their own, apart from any error that
        // OpenImported shows afterwards.
        const XmlImportResult r = ImportXmlFile(doc, path);
        errorText_ = r.error;
        if (!r.warnings.isEmpty())
            ShowMessage(r.warnings.join(QLatin1Char('\n')), ComponentCaption(), PromptIcon::Warning, PromptButtons::Ok);
        return r.ok;
    }
    if (extension == QLatin1String("doc")) {
        // scratch is used only for its folder. It stays alive across the call below, so the RTF is
        // still in place while the rtf reader reads it.
        RemoteFetcher scratch;   // a private folder for the copy and the RTF
        const QString folder = scratch.Folder();
        const DocConversion conversion = ConvertDocToRtf(path, folder);
        if (!conversion.ok) {
            errorText_ = conversion.error;
            return false;
        }
        // The RTF goes through the rtf reader by calling Import again. So a doc needs a registered
        // rtf reader as well as a converter; without one, ErrorText becomes "暂不能读入RTF文件。".
        return Import(QStringLiteral("rtf"), conversion.rtfPath, doc);
    }
    const DocumentImporter* importer = RegisteredImporter(extension);
    if (!importer) {
        errorText_ = NoReaderText(extension);
        return false;
    }
    // The reader writes its failure text straight into errorText_.
    return (*importer)(doc, path, errorText_);
}

// --- Protection and passwords ------------------------------------------------

void DocumentSession::ProtectDocument()
{
    // The current password must be typed first only when protection is on and a password is set.
    // Cancel ends quietly; a wrong entry shows an error and stops. The two values are compared as
    // GbkString.
    if (data_.m_protectType != 0 && !data_.m_protectionPassword.empty()) {
        const std::optional<QString> entry = AskInput(PasswordRequest(QStringLiteral("请输入密码"), QStringLiteral("密码:")));
        if (!entry)
            return;
        if (GbkString::FromQString(*entry) != data_.m_protectionPassword) {
            ShowMessage(QStringLiteral("错误的密码，不能撤消保护!"), ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
            return;
        }
    }
    ProtectData dialog;
    // Any type other than 2, including 0 when unprotected, opens the dialog as type 1. Both
    // password fields start with the current password.
    dialog.type = data_.m_protectType == 2 ? 2 : 1;
    dialog.newPassword = dialog.confirmPassword = data_.m_protectionPassword.ToQString();
    // The loop leaves only on Cancel, on Clear or when the two fields match. A mismatch shows a
    // message and runs the dialog again with what was typed.
    for (;;) {
        const DialogResult r = dialogs_->RunProtect(dialog);
        if (r == DialogResult::Cancel)
            return;
        if (r == DialogResult::Clear) {
            data_.m_protectType = 0;
            data_.m_protectionPassword.clear();
            MarkModified();
            return;
        }
        if (dialog.newPassword != dialog.confirmPassword) {
            ShowMessage(QStringLiteral("新密码与确认密码不一致。请重新输入。"), ComponentCaption(), PromptIcon::Error,
                        PromptButtons::Ok);
            continue;
        }
        data_.m_protectType = dialog.type == 2 ? 2 : 1;
        // Characters past kMaxPasswordLength are dropped. This happens only after the two fields
        // were compared in full.
        data_.m_protectionPassword = GbkString::FromQString(dialog.newPassword.left(kMaxPasswordLength));
        MarkModified();
        return;
    }
}

// The set-password dialog with its confirmation; true when `password` changed.
bool DocumentSession::RunPasswordDialog(const QString& caption, GbkString& password)
{
    SetPasswordData dialog{caption, password.ToQString()};
    for (;;) {
        const DialogResult r = dialogs_->RunSetPassword(dialog);
        if (r == DialogResult::Cancel)
            return false;
        if (r == DialogResult::Clear) {
            password.clear();
            return true;
        }
        // The text is cut before the empty check and the confirmation. So the confirmation must
        // match the cut text: retyping a longer password in full fails the match.
        const QString entry = dialog.password.left(kMaxPasswordLength);
        if (entry.isEmpty()) {
            ShowMessage(QStringLiteral("密码不能为空！"), ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
            continue;
        }
        bool confirmed = false;
        // The confirmation prompt repeats until it matches. Cancel there goes back to the password
        // dialog instead of leaving it.
        for (;;) {
            const std::optional<QString> again =
                AskInput(PasswordRequest(QStringLiteral("确认密码"), QStringLiteral("请再输入一次密码:")));
            if (!again)
                break;
            if (*again == entry) {
                confirmed = true;
                break;
            }
            ShowMessage(QStringLiteral("新密码与确认密码不一致。请重新输入。"), ComponentCaption(),
                        PromptIcon::Information, PromptButtons::Ok);
        }
        if (!confirmed)
            continue;
        const GbkString value = GbkString::FromQString(entry);
        // A value that cannot be stored, or that does not come back unchanged from scrambling and
        // unscrambling, is refused. The dialog then opens again with its field cleared.
        if (!CanStorePassword(value) || UnscramblePassword(ScramblePassword(value)) != value) {
            ShowMessage(QStringLiteral("加密失败!"), ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
            dialog.password.clear();
            continue;
        }
        password = value;
        return true;
    }
}

void DocumentSession::SetFilePassword()
{
    // The document is marked modified only when the dialog set or cleared the password.
    if (RunPasswordDialog(QStringLiteral("文件密码"), data_.m_openPassword))
        MarkModified();
}

void DocumentSession::SetWorkFormPassword()
{
    CWorkForm* wf = CurrentWorkForm();
    if (wf && RunPasswordDialog(QStringLiteral("工作表密码"), wf->m_password))
        MarkModified();
}

bool DocumentSession::UnlockWorkForm(int index)
{
    const CWorkForm* wf = data_.GetWorkForm(index);
    if (!wf)
        return false;
    // A work form without a password unlocks at once. An index that has no work form is refused.
    return wf->m_password.empty() || AskExistingPassword(QStringLiteral("工作表密码"), wf->m_password);
}

void DocumentSession::ShowDocumentInfo()
{
    // A document without information gets a new block filled from the profile's owner and company.
    // It is added to the document before the dialog runs, so it stays there even on Cancel, and
    // the document is not marked modified then. info keeps pointing at the same object, which
    // data_ now holds.
    CDocInfo* info = data_.GetDocInfo();
    std::unique_ptr<CDocInfo> made;
    if (!info) {
        made = std::make_unique<CDocInfo>();
        made->m_author = Profile::Instance().Owner();
        made->m_company = Profile::Instance().CompanyName();
        info = made.get();
    }
    DocInfoData dialog;
    dialog.title = info->m_title.ToQString();
    dialog.author = info->m_author.ToQString();
    dialog.company = info->m_company.ToQString();
    dialog.keywords = info->m_keywords.ToQString();
    dialog.comment = info->m_comment.ToQString();
    dialog.lastSavedBy = info->m_lastSavedBy.ToQString();
    dialog.category = info->m_category.ToQString();
    dialog.version = info->m_version;
    if (made)
        data_.AddDocInfo(std::move(made));
    if (dialogs_->RunDocInfo(dialog) != DialogResult::Ok)
        return;
    info->m_title = GbkString::FromQString(dialog.title);
    info->m_author = GbkString::FromQString(dialog.author);
    info->m_company = GbkString::FromQString(dialog.company);
    info->m_keywords = GbkString::FromQString(dialog.keywords);
    info->m_comment = GbkString::FromQString(dialog.comment);
    info->m_lastSavedBy = GbkString::FromQString(dialog.lastSavedBy);
    info->m_category = GbkString::FromQString(dialog.category);
    info->m_version = static_cast<float>(dialog.version);
    MarkModified();
}

// --- Pages -----------------------------------------------------------------

int DocumentSession::GetPageCount() const
{
    const CWorkForm* wf = CurrentWorkForm();
    return wf ? wf->GetPageCount() : 0;
}

void DocumentSession::AddBlankPage()
{
    CWorkForm* wf = CurrentWorkForm();
    // Every page command does nothing while any protection type is set.
    if (!wf || data_.m_protectType != 0)
        return;
    // The blank page goes in after the current one and becomes current. IndexOfPage finds where it
    // ended up, and BuildColumnTexts runs on it before the view is shown.
    CTablePage* page = wf->InsertPage(std::make_unique<CTablePage>(), currentPage_ + 1);
    wf->BuildColumnTexts(*page);
    currentPage_ = wf->IndexOfPage(page);
    MarkModified();
    host_->ReinitView();
}

void DocumentSession::DeletePage()
{
    CWorkForm* wf = CurrentWorkForm();
    // At least two pages are needed, so the last remaining page can never be deleted.
    if (!wf || data_.m_protectType != 0 || wf->GetPageCount() <= 1)
        return;
    CTablePage* current = wf->GetPage(currentPage_);
    std::unique_ptr<CTablePage> removed;
    const int index = currentPage_;
    // With false, the removed page is handed out through `removed` for the host to keep or drop,
    // along with its old index. The returned page becomes current. A null return skips the
    // handover and the modified mark, but the view is still redrawn.
    if (CTablePage* before = wf->RemovePage(current, false, &removed)) {
        currentPage_ = wf->IndexOfPage(before);
        host_->PageRemoved(std::move(removed), index);
        MarkModified();
    }
    host_->ReinitView();
}

void DocumentSession::DeleteTrailingEmptyPages()
{
    CWorkForm* wf = CurrentWorkForm();
    if (!wf || data_.m_protectType != 0)
        return;
    bool removedAny = false;
    // Only pages with no body text and no objects go; the first page stays.
    while (wf->GetPageCount() > 1) {
        CTablePage* last = wf->GetPage(wf->GetPageCount() - 1);
        if (!last->IsEmptyPage())
            break;
        // With true, the page is dropped here instead of being handed to the host.
        wf->RemovePage(last, true);
        removedAny = true;
    }
    if (!removedAny)
        return;
    // The pages went without an undo step: no step may point to them.
    host_->ClearUndo();
    // AttachPages runs once, after all the removals.
    wf->AttachPages();
    // The current index is clamped to the pages left. Example: with 5 pages and page 4 current,
    // removing two empty pages leaves 3 pages and page 2 current.
    currentPage_ = std::min(currentPage_, wf->GetPageCount() - 1);
    MarkModified();
    host_->ReinitView();
}

} // namespace lanmo
