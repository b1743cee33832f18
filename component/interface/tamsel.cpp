/*
 * Wraps the document session and the frame that shows it in one Qt widget, and exposes them as a
 * flat set of calls, properties and numbered events. Most editing calls become command ids that
 * Send passes to the active PageViewTarget; with no target set, they do nothing. Other calls work
 * on the session directly or on the frame's active CTableView. The constructor wires things in a
 * fixed order: host, session, formula field source, frame, the frame's event and key sinks, then
 * the page-view seam. The destructor deletes the frame before the session goes. Frame and view
 * events reach the host through RaiseEvent and eventHandler_.
 */
#include "component/interface/tamsel.h"

#include "component/interface/command_ids.h"
#include "component/model/archive.h"
#include "component/model/class_kind.h"
#include "component/model/protection.h"
#include "component/model/tamsel_data.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/table/table_formulas.h"
#include "component/table/table_frame.h"
#include "component/text/char_attributes.h"
#include "component/view/co_frame.h"
#include "component/view/document_session.h"
#include "component/view/page_image.h"
#include "component/view/page_painter.h"
#include "component/view/picture_insert.h"
#include "component/view/print_commands.h"
#include "component/view/register_all.h"
#include "component/view/remote_fetch.h"
#include "component/view/table_view.h"
#include "component/view/tools/group_lock.h"
#include "component/view/tools/table_tool.h"
#include "component/view/tools/stacking.h"
#include "component/view/tools/text_format.h"
#include "platform/draw/font_table.h"
#include "platform/prompt.h"

#include <QDataStream>
#include <QDir>
#include <QKeyEvent>
#include <QPalette>

namespace lanmo {

namespace {

// Magic and version head every saved property block, and LoadProperties rejects a block whose pair
// differs. Changing either value makes every block saved earlier unreadable.
constexpr quint32 kPropertiesMagic = 0x544D5350; // "TMSP"
constexpr quint16 kPropertiesVersion = 1;

} // namespace

// Wraps a '|'-separated list in a '|' at each end, so "a|b" becomes "|a|b|" and "|a|" stays as it
// is. An empty list is returned empty, which SetFieldNames treats as clearing.
QString NormalizeFieldNameList(const QString& names)
{
    if (names.isEmpty())
        return names;
    QString out = names;
    if (!out.startsWith(QLatin1Char('|')))
        out.prepend(QLatin1Char('|'));
    // The size check handles a lone "|": it already starts and ends with the bar, yet gets a
    // second one and becomes "||".
    if (!out.endsWith(QLatin1Char('|')) || out.size() == 1)
        out.append(QLatin1Char('|'));
    return out;
}

// Turns every line break into a single '\r'. CRLF pairs are replaced before lone '\n' so that a
// pair yields one '\r', not two. For example, "a\r\nb\nc" becomes "a\rb\rc".
QString NormalizeFieldValue(const QString& value)
{
    QString out = value;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    out.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return out;
}

// Builds the bytes a stored document begins with: the data format word, then the banner string,
// written through the same archive writer that saves documents.
QByteArray DocumentFileStart()
{
    QByteArray start;
    CArchive ar(CArchive::Mode::Store, start);
    ar.WriteWord(CTamselData::kFormatWord);
    ar.WriteString(DocumentBanner());
    // Flushes what the archive still holds into start before it is returned.
    ar.Flush();
    return start;
}

// Drops every name containing "711". Joining with '|' and splitting with SkipEmptyParts also drops
// empty names. A name that itself contains '|' comes back split into its pieces.
QStringList FilterFontFamilies(const QStringList& families)
{
    QString joined;
    for (const QString& name : families) {
        if (name.contains(QStringLiteral("711")))
            continue;
        joined += name + QLatin1Char('|');
    }
    return joined.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

namespace {

// Hands what the document flows report to the control's host.
class ControlDocumentHost : public DocumentHost {
public:
    // frame_ stays null until the constructor calls SetFrame, so the frame callbacks below do
    // nothing if the session reports before the frame exists.
    explicit ControlDocumentHost(Tamsel& control) : control_(control) {}
    void RaiseEvent(int event) override
    {
        ComponentEvent e;
        e.id = static_cast<ComponentEventId>(event);
        control_.RaiseEvent(e);
    }
    // The document or its pages were replaced: the frame shows the document
    // again (a view shown anew selects nothing).
    void ReinitView() override
    {
        if (frame_)
            frame_->DocumentChanged();
    }
    void CloseExtraViews() override
    {
        if (frame_)
            frame_->CloseExtraViews();
    }
    // The document was replaced or lost pages without a step: no view's undo
    // list may point into it any more.
    void ClearUndo() override
    {
        if (!frame_)
            return;
        // Walks every work form of the current data. Forms the frame shows in no view are skipped.
        for (int i = 0; i < control_.Session().Data().GetWorkFormCount(); ++i)
            if (CTableView* view = frame_->ViewOf(control_.Session().Data().GetWorkForm(i)))
                view->ClearUndo();
    }
    // A page the delete-page command took out: the shown view's undo step
    // keeps it, so the deletion can be taken back.
    void PageRemoved(std::unique_ptr<CTablePage> page, int index) override
    {
        // Without a frame or an active view, nobody takes the page, and it is destroyed when the
        // unique_ptr leaves this scope.
        if (frame_ && frame_->ActiveView())
            frame_->ActiveView()->PageRemoved(std::move(page), index);
    }
    void SetFrame(COFrame* frame) { frame_ = frame; }

private:
    Tamsel& control_;
    COFrame* frame_ = nullptr;
};

// The control's seam into the frame: commands go to the frame first, then
// to the shown page view.
class FramePageView : public PageViewTarget {
public:
    explicit FramePageView(COFrame& frame) : frame_(frame) {}
    void Command(int id) override { frame_.Command(id); }
    int Zoom() const override { return frame_.ActiveView()->Zoom(); }
    void SetZoom(int percent) override { frame_.ActiveView()->SetZoomPercent(percent); }
    void Redraw() override { frame_.ActiveView()->Redraw(); }
    void SetOwnPrintDialog(bool on) override { frame_.SetOwnPrintDialog(on); }

private:
    COFrame& frame_;
};

// What the page objects see of the document while the control changes it
// without a page view: its protection, and the modified flag.
class DocumentObjectView : public OffscreenPageView {
public:
    // Built on the stack for one call by SetPageBackground and InsertPictureFile. It holds a
    // reference to the session, so it must not outlive that session.
    explicit DocumentObjectView(DocumentSession& session) : OffscreenPageView(100, 96), session_(session) {}
    DocProtection Protection() const override { return session_.Data().Protection(); }
    void MarkModified() override { session_.MarkModified(); }

private:
    DocumentSession& session_;
};

// SaveToFtp: saves the document (events 7 and 8) and uploads the file to
// the session's FTP server. A document without a file of its own (new or
// imported) is saved to a copy in a private scratch folder that goes away
// afterwards; it keeps its path, imported flag and modified flag, as after
// any other copy. Nothing is uploaded unless the save succeeded; a failed
// upload is reported through the prompt service.
bool SaveAndUpload(DocumentSession& session, const QString& remoteName)
{
    CTamselData& data = session.Data();
    const QString ownPath = data.m_path;
    const bool imported = data.m_imported;
    const bool modified = data.IsModified();
    // A new document has no path, and an imported one has a path that is not its own file; both
    // are saved to the scratch copy instead.
    const bool toCopy = ownPath.isEmpty() || imported;
    RemoteFetcher scratch;
    QString file = ownPath;
    if (toCopy) {
        const QString folder = scratch.Folder();
        // Without a scratch folder, nothing has been changed yet, so returning here leaves the
        // document untouched.
        if (folder.isEmpty())
            return false;
        file = QDir(folder).filePath(QStringLiteral("tsltemp.tsl"));
        // The imported flag is cleared only for this save and put back just below.
        data.m_imported = false;
    }
    const bool saved = session.SaveDocument(file);
    // Path, imported flag and modified flag are restored whether or not the save worked. For
    // example, a new modified document still has an empty path and is still modified afterwards.
    if (toCopy) {
        data.m_path = ownPath;
        data.m_imported = imported;
        data.SetModified(modified);
    }
    if (!saved)
        return false;
    QString error;
    // The file uploaded is the one just written: the scratch copy or the document's own file.
    if (!UploadFtp(file, remoteName, session.Ftp(), error)) {
        ShowMessage(error, ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
        return false;
    }
    return true;
}

} // namespace

// GETSUBFIELDVALUE of a formula asks the host through event 12.
class Tamsel::FieldRequests final : public FieldValueSource {
public:
    // The host's answer must be stored in fieldAnswer_ while RaiseEvent runs. Whatever that field
    // holds when the handler returns is the value given to the formula.
    explicit FieldRequests(Tamsel& control) : control_(control) {}
    GbkString RecordCondition() const override { return GbkString::FromQString(control_.recordCondition_); }
    GbkString RequestFieldValue(const GbkString& request) override
    {
        // Cleared first, so a host that does not answer yields an empty value rather than the
        // previous request's answer.
        control_.fieldAnswer_.clear();
        ComponentEvent e;
        // The request goes out as a CellClicked event whose text1 is "GetFieldValue", which is how
        // the host tells it apart from real clicks; text2 carries the request.
        e.id = ComponentEventId::CellClicked;
        e.text1 = QStringLiteral("GetFieldValue");
        e.text2 = request.ToQString();
        control_.RaiseEvent(e);
        return GbkString::FromQString(control_.fieldAnswer_);
    }

private:
    Tamsel& control_;
};

Tamsel::Tamsel(QWidget* parent) : QWidget(parent)
{
    RegisterAllClasses();
    InstallComponentDialogs();
    documentHost_ = std::make_unique<ControlDocumentHost>(*this);
    // The session is given the host, so documentHost_ must exist before this line.
    session_ = std::make_unique<DocumentSession>(nullptr, documentHost_.get());
    // The formula engine recalculates dependants while the switch is 0.
    session_->Formulas().SetCalculationEnabled(CalculationSwitch() == 0);
    fieldRequests_ = std::make_unique<FieldRequests>(*this);
    session_->Formulas().SetFieldSource(fieldRequests_.get());
    setObjectName(QStringLiteral("办公组件1"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setCursor(Qt::ArrowCursor);
    // The frame takes the session by reference, so it must be built after the session and
    // destroyed before it.
    frame_ = new COFrame(*session_, this);
    frame_->setGeometry(rect());
    // Until this call, the host's frame-related callbacks are no-ops.
    static_cast<ControlDocumentHost*>(documentHost_.get())->SetFrame(frame_);
    frame_->SetEventSink([this](int event, int value, const QString& text, const QString& text2) {
        // -1 is the view's notice that command states may have changed; the
        // host hears only the numbered events.
        if (event < 0 || event >= kComponentEventCount)
            return;
        ComponentEvent e;
        e.id = static_cast<ComponentEventId>(event);
        e.value = value;
        e.text1 = text;
        e.text2 = text2;
        RaiseEvent(e);
    });
    // The frame asks the same key handler as keyPressEvent, so a key the host consumes never
    // reaches the document.
    frame_->SetKeyFilter([this](int key) { return keyHandler_ && keyHandler_(key); });
    frameTarget_ = std::make_unique<FramePageView>(*frame_);
    // Done last, so the stored ownPrintDialog_ value is pushed into the frame as soon as the seam
    // exists.
    SetActivePageView(frameTarget_.get());
}

// Pushes the stored print-dialog choice into each newly plugged view, so a replacement view
// behaves like the old one. Passing null turns every command call into a no-op.
void Tamsel::SetActivePageView(PageViewTarget* view)
{
    view_ = view;
    if (view_)
        view_->SetOwnPrintDialog(ownPrintDialog_);
}

// The value is kept even without a view, so the next SetActivePageView applies it.
void Tamsel::SetOwnPrintDialog(bool on)
{
    ownPrintDialog_ = on;
    if (view_)
        view_->SetOwnPrintDialog(on);
}

Tamsel::~Tamsel()
{
    // The frame's views refer to the session: they go first.
    delete frame_;
    frame_ = nullptr;
}

void Tamsel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the frame covering the whole control after every resize.
    frame_->setGeometry(rect());
}

void Tamsel::focusInEvent(QFocusEvent*)
{
    // The page view takes the keys.
    if (CTableView* view = frame_->ActiveView())
        view->setFocus(Qt::OtherFocusReason);
}

// Without a handler, events are dropped silently.
void Tamsel::RaiseEvent(const ComponentEvent& event)
{
    if (eventHandler_)
        eventHandler_(event);
}

// Keeps only those selected objects of the active view that belong to the current page of the
// current work form. If there is no work form or page, the result is empty.
std::vector<CBasicObj*> Tamsel::SelectedObjects() const
{
    std::vector<CBasicObj*> selected;
    const CWorkForm* workForm = session_->CurrentWorkForm();
    const CTablePage* page = workForm != nullptr ? workForm->GetPage(session_->CurrentPageIndex()) : nullptr;
    if (page == nullptr)
        return selected;
    for (CBasicObj* obj : frame_->ActiveView()->Selection())
        if (page->IndexOfObject(obj) >= 0)
            selected.push_back(obj);
    return selected;
}

void Tamsel::Select(CBasicObj* obj)
{
    frame_->ActiveView()->Select(obj);
}

void Tamsel::SetHorizontalRuler(bool shown)
{
    frame_->SetRulerShown(Qt::Horizontal, shown);
}

void Tamsel::SetVerticalRuler(bool shown)
{
    frame_->SetRulerShown(Qt::Vertical, shown);
}

// The frame's own ruler commands flip the rulers too: the properties read
// what the frame shows.
bool Tamsel::HorizontalRuler() const { return frame_->RulerShown(Qt::Horizontal); }
bool Tamsel::VerticalRuler() const { return frame_->RulerShown(Qt::Vertical); }

// Stored for PropertyAt and SaveProperties, and forwarded so the frame applies it at once.
void Tamsel::SetWorkFormTabMenu(bool on)
{
    workFormTabMenu_ = on;
    frame_->SetTabMenuEnabled(on);
}

void Tamsel::SetContextMenuMode(int mode)
{
    contextMenu_ = mode;
    frame_->SetContextMenuMode(mode);
}

// The two ruler entries are read back from the frame; the rest come from the control's own fields.
// An unknown index gives an invalid QVariant.
QVariant Tamsel::PropertyAt(int index) const
{
    switch (index) {
    case kFitTextFrameHeight: return fitTextFrameHeight_;
    case kContextMenu: return contextMenu_;
    case kWorkFormTabMenu: return workFormTabMenu_;
    case kHorizontalRuler: return HorizontalRuler();
    case kVerticalRuler: return VerticalRuler();
    case kOwnPrintDialog: return ownPrintDialog_;
    default: return {};
    }
}

// Returns false for an unknown index, leaving every property unchanged.
bool Tamsel::SetPropertyAt(int index, const QVariant& value)
{
    switch (index) {
    case kFitTextFrameHeight: SetFitTextFrameHeight(value.toBool()); return true;
    case kContextMenu: SetContextMenuMode(value.toInt()); return true;
    case kWorkFormTabMenu: SetWorkFormTabMenu(value.toBool()); return true;
    case kHorizontalRuler: SetHorizontalRuler(value.toBool()); return true;
    case kVerticalRuler: SetVerticalRuler(value.toBool()); return true;
    case kOwnPrintDialog: SetOwnPrintDialog(value.toBool()); return true;
    default: return false;
    }
}

// The field order and types here must match the reads in LoadProperties exactly. The ruler states
// written are the ones the frame currently shows.
QByteArray Tamsel::SaveProperties() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << kPropertiesMagic << kPropertiesVersion << fitTextFrameHeight_ << qint32(contextMenu_)
        << workFormTabMenu_ << HorizontalRuler() << VerticalRuler() << ownPrintDialog_;
    return data;
}

bool Tamsel::LoadProperties(const QByteArray& data)
{
    QDataStream in(data);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 magic = 0;
    quint16 version = 0;
    // These starting values never reach the setters: a block too short to fill them leaves the
    // stream status other than Ok, and the load is rejected.
    bool fit = false, tabMenu = true, hRuler = true, vRuler = true, ownPrint = false;
    qint32 menu = 1;
    in >> magic >> version >> fit >> menu >> tabMenu >> hRuler >> vRuler >> ownPrint;
    // A damaged or foreign block leaves every property as it was.
    if (in.status() != QDataStream::Ok || magic != kPropertiesMagic || version != kPropertiesVersion)
        return false;
    // The setters run only after the whole block has been checked, so a load either applies every
    // property or none.
    SetFitTextFrameHeight(fit);
    SetContextMenuMode(menu);
    SetWorkFormTabMenu(tabMenu);
    SetHorizontalRuler(hRuler);
    SetVerticalRuler(vRuler);
    SetOwnPrintDialog(ownPrint);
    return true;
}

void Tamsel::keyPressEvent(QKeyEvent* event)
{
    // A key the host's handler returns true for is consumed; any other goes to the default widget
    // handling.
    if (keyHandler_ && keyHandler_(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Tamsel::focusNextPrevChild(bool)
{
    // Tab belongs to the document (cells, text), never to dialog navigation.
    return false;
}

// Id 0 is never sent. Every call also does nothing while no page view is plugged in.
void Tamsel::Send(int id)
{
    if (view_ != nullptr && id != 0)
        view_->Command(id);
}

// ---- Document and file -----------------------------------------------------

bool Tamsel::OpenDocument(const QString& path, const QString& password, bool askForPath, bool askForPassword)
{
    return session_->OpenDocument(path, password, askForPath, askForPassword);
}

bool Tamsel::SaveDocument(const QString& path) { return session_->SaveDocument(path); }
void Tamsel::NewDocument() { session_->NewDocument(); }
void Tamsel::SaveDocumentAs(const QString& path) { session_->SaveDocumentAs(path); }

bool Tamsel::SaveToFtp(const QString& server, const std::optional<QString>& user,
                       const std::optional<QString>& password, const QString& remoteName)
{
    // The server stays with the document: a later OpenDocument("FTP:...")
    // fetches from it.
    FtpSettings& ftp = session_->Ftp();
    ftp.server = server;
    // Without a user, the login is "anonymous"; without a password, it is empty.
    ftp.user = user.value_or(QStringLiteral("anonymous"));
    ftp.password = password.value_or(QString());
    const bool uploaded = SaveAndUpload(*session_, remoteName);
    // The login is never kept past one upload.
    ftp.user.clear();
    ftp.password.clear();
    return uploaded;
}

QString Tamsel::FtpServer() const { return session_->Ftp().server; }
QString Tamsel::FtpUser() const { return session_->Ftp().user; }
// Reports only whether a password is held. Since SaveToFtp clears it after every upload, this is
// normally false afterwards.
bool Tamsel::HasFtpPassword() const { return !session_->Ftp().password.isEmpty(); }

bool Tamsel::IsModified() { return session_->IsModified(); }
QString Tamsel::GetDocumentPath() { return session_->DocumentPath(); }
void Tamsel::ProtectDocument() { session_->ProtectDocument(); }
void Tamsel::SetFilePassword() { session_->SetFilePassword(); }
int Tamsel::GetPageCount() { return session_->GetPageCount(); }

bool Tamsel::ExportPageImage(const QString& path, int page, int scale, bool mirror)
{
    // The control always holds a document, so the page is rendered from the
    // document itself (path, page and scale are checked there); false
    // whenever no image file was written.
    const CWorkForm* workForm = session_->CurrentWorkForm();
    return workForm != nullptr && lanmo::ExportPageImage(*workForm, path, page, scale, mirror);
}

// Refused for a read-only document or when there is no current work form. The view is redrawn only
// when the background was actually set.
bool Tamsel::SetPageBackground(const QString& path, int mode)
{
    CWorkForm* workForm = session_->CurrentWorkForm();
    if (workForm == nullptr || session_->IsReadOnly())
        return false;
    DocumentObjectView objects(*session_);
    if (!lanmo::SetPageBackground(*workForm, path, mode, &objects))
        return false;
    if (view_ != nullptr)
        view_->Redraw();
    return true;
}

void Tamsel::PageSetup() { Send(cmd::kPageSetup); }

void Tamsel::Print(bool ownSettingsDialog)
{
    // Set before sending, so the print command sees the new choice. The choice stays in effect for
    // later prints too.
    SetOwnPrintDialog(ownSettingsDialog);
    Send(cmd::kPrint);
}

void Tamsel::PrintPreview() { Send(cmd::kPrintPreview); }
// Runs directly with the control as parent, not through the page view, so it works even with no
// view plugged in.
void Tamsel::PrinterSetup() { PrinterSetupCommand(this); }

// ---- Editing, find and view ------------------------------------------------

void Tamsel::Undo() { Send(cmd::kUndo); }
void Tamsel::Redo() { Send(cmd::kRedo); }
void Tamsel::Cut() { Send(cmd::kCut); }
void Tamsel::Copy() { Send(cmd::kCopy); }
void Tamsel::Paste() { Send(cmd::kPaste); }
void Tamsel::Delete() { Send(cmd::kDelete); }
void Tamsel::SelectAll() { Send(cmd::kSelectAll); }
void Tamsel::Find() { Send(cmd::kFind); }
void Tamsel::Replace() { Send(cmd::kReplace); }

int Tamsel::GetZoom()
{
    // Reports 100 while no page view is plugged in.
    return view_ != nullptr ? view_->Zoom() : 100;
}

void Tamsel::SetZoom(int percent)
{
    // A percent outside 10 to 400 is ignored silently, so SetZoom(5) changes nothing.
    if (view_ != nullptr && percent >= 10 && percent <= 400)
        view_->SetZoom(percent);
}

// ---- Insert ----------------------------------------------------------------

void Tamsel::InsertObject(int kind) { Send(cmd::InsertObjectCommand(kind)); }

void Tamsel::InsertPictureFile(int left, int top, int right, int bottom, const QString& path)
{
    // Works on the document directly, through a temporary DocumentObjectView, so the picture is
    // placed even when no page view is plugged in.
    CWorkForm* workForm = session_->CurrentWorkForm();
    if (workForm == nullptr || session_->IsReadOnly())
        return;
    CTablePage* page = workForm->GetPage(session_->CurrentPageIndex());
    if (page == nullptr)
        return;
    // The kind of file and the rectangle are checked and normalised where
    // the picture is placed; nothing placed, nothing selected or redrawn.
    DocumentObjectView objects(*session_);
    CBasicObj* placed = lanmo::InsertPictureFile(objects, *page, Rect{left, top, right, bottom}, path);
    if (placed == nullptr)
        return;
    // The new picture is selected in the frame's active view, then redrawn through the seam.
    Select(placed);
    if (view_ != nullptr)
        view_->Redraw();
}

void Tamsel::InsertDateTime() { Send(cmd::kInsertDateTime); }
void Tamsel::InsertPageNumber() { Send(cmd::kInsertPageNumber); }
void Tamsel::InsertSymbol() {}
void Tamsel::EditHeader() { Send(cmd::kEditHeader); }
void Tamsel::EditFooter() { Send(cmd::kEditFooter); }
// The page commands go through the page view's command table when there is
// one, which lands in the same document flows as the direct calls below.
void Tamsel::AddBlankPage()
{
    // With a view plugged in, the call goes through the command table; without one, it goes to the
    // session directly.
    if (view_ != nullptr)
        Send(cmd::kAddBlankPage);
    else
        session_->AddBlankPage();
}

void Tamsel::DeletePage()
{
    if (view_ != nullptr)
        Send(cmd::kDeletePage);
    else
        session_->DeletePage();
}

// Always runs on the session; it has no command route.
void Tamsel::DeleteTrailingEmptyPages() { session_->DeleteTrailingEmptyPages(); }
void Tamsel::FillData() { Send(cmd::kFillData); }

// ---- Worksheets ------------------------------------------------------------

void Tamsel::InsertWorksheet(int position)
{
    // Position 1 (before the current one) has no command of its own here.
    if (position == 0)
        Send(cmd::kInsertWorksheetAtEnd);
    else if (position == 2)
        Send(cmd::kInsertWorksheetAfter);
}

// 0 pastes at the end and 2 after the current worksheet; any other value does nothing.
void Tamsel::PasteWorksheet(int position)
{
    if (position == 0)
        Send(cmd::kPasteWorksheetAtEnd);
    else if (position == 2)
        Send(cmd::kPasteWorksheetAfter);
}

void Tamsel::CopyWorksheet() { Send(cmd::kCopyWorksheet); }
void Tamsel::DeleteWorksheet() { Send(cmd::kDeleteWorksheet); }
void Tamsel::RenameWorksheet() { Send(cmd::kRenameWorksheet); }

// ---- Drawing objects -------------------------------------------------------
// The selection counts come from the control's selection; the other
// queries wait for the page view's tools.

int Tamsel::GetObjectKind()
{
    // The one object selected in the shown page view, by its class.
    const std::vector<CBasicObj*> selected = SelectedObjects();
    // Only an exact single selection has a kind. None or several selected give 0.
    if (selected.size() != 1)
        return 0;
    // Classes are tested in this order and the first match wins. For example, a selected table
    // frame gives 2, and an object of none of these classes gives 0.
    static const std::pair<const char*, int> kKinds[] = {
        {"CTextFrame", 1}, {"CTableFrame", 2}, {"CImage", 3}, {"CSeal", 4}};
    for (const auto& [name, kind] : kKinds)
        if (IsKindOfName(*selected.front(), name))
            return kind;
    return 0;
}
// The three counts share SelectedObjects, so objects selected off the current page never count.
bool Tamsel::HasSelection() { return !SelectedObjects().empty(); }
bool Tamsel::HasTwoSelected() { return SelectedObjects().size() > 1; }
bool Tamsel::HasThreeSelected() { return SelectedObjects().size() > 2; }
// The z-order tests ask the frame's active view directly and are false when it has none.
bool Tamsel::CanBringForward()
{
    const CTableView* view = frame_->ActiveView();
    return view != nullptr && lanmo::CanBringForward(*view);
}

bool Tamsel::CanSendToBack()
{
    const CTableView* view = frame_->ActiveView();
    return view != nullptr && lanmo::CanSendToBack(*view);
}

bool Tamsel::CanSendBackward()
{
    const CTableView* view = frame_->ActiveView();
    return view != nullptr && lanmo::CanSendBackward(*view);
}
void Tamsel::AlignLeft() { Send(cmd::kAlignLeft); }
void Tamsel::AlignRight() { Send(cmd::kAlignRight); }
void Tamsel::AlignTop() { Send(cmd::kAlignTop); }
void Tamsel::AlignBottom() { Send(cmd::kAlignBottom); }
void Tamsel::AlignCenterHorizontal() { Send(cmd::kAlignCenterHorizontal); }
void Tamsel::AlignCenterVertical() { Send(cmd::kAlignCenterVertical); }
void Tamsel::SameWidth() { Send(cmd::kSameWidth); }
void Tamsel::SameHeight() { Send(cmd::kSameHeight); }
void Tamsel::SameSize() { Send(cmd::kSameSize); }
void Tamsel::SpaceEvenlyHorizontal() { Send(cmd::kSpaceEvenlyHorizontal); }
void Tamsel::SpaceEvenlyVertical() { Send(cmd::kSpaceEvenlyVertical); }
void Tamsel::BringToTop() { Send(cmd::kBringToTop); }
void Tamsel::SendToBottom() { Send(cmd::kSendToBottom); }
void Tamsel::BringForward() { Send(cmd::kBringForward); }
void Tamsel::SendBackward() { Send(cmd::kSendBackward); }
void Tamsel::Group() { Send(cmd::kGroup); }
void Tamsel::Ungroup() { Send(cmd::kUngroup); }
void Tamsel::LockSelection(int state)
{
    // The lock state goes straight to the active view's tool, not through the command table.
    if (CTableView* view = frame_->ActiveView())
        lanmo::LockSelection(*view, state);
}
void Tamsel::LockSelectionAbsolutely() { Send(cmd::kLockSelectionAbsolutely); }
void Tamsel::ShowObjectProperties() { Send(cmd::kShowObjectProperties); }

// ---- Tables ----------------------------------------------------------------

void Tamsel::DrawTable() { Send(cmd::kDrawTable); }
void Tamsel::EraseTableLines() { Send(cmd::kEraseTableLines); }
void Tamsel::MergeCells() { Send(cmd::kMergeCells); }
void Tamsel::SplitCell() { Send(cmd::kSplitCell); }
void Tamsel::SplitTableHorizontal() { Send(cmd::kSplitTableHorizontal); }
void Tamsel::SplitTableVertical() { Send(cmd::kSplitTableVertical); }

void Tamsel::MergeTablesHorizontal()
{
    // The redraw follows the command so the merged table shows at once.
    Send(cmd::kMergeTablesHorizontal);
    if (view_ != nullptr)
        view_->Redraw();
}

void Tamsel::MergeTablesVertical()
{
    Send(cmd::kMergeTablesVertical);
    if (view_ != nullptr)
        view_->Redraw();
}

void Tamsel::InsertRow(int position)
{
    // 1 inserts before and 2 after the current row; 0 or any other value does nothing.
    if (position == 1)
        Send(cmd::kInsertRowBefore);
    else if (position == 2)
        Send(cmd::kInsertRowAfter);
}

void Tamsel::InsertColumn(int position)
{
    if (position == 1)
        Send(cmd::kInsertColumnBefore);
    else if (position == 2)
        Send(cmd::kInsertColumnAfter);
}

bool Tamsel::DeleteRow()
{
    // The command is sent only when the check passes, and the check's result is returned. A
    // one-row table therefore gives false and nothing is sent.
    const bool can = CanDeleteRow();
    if (can)
        Send(cmd::kDeleteRow);
    return can;
}

bool Tamsel::DeleteColumn()
{
    const bool can = CanDeleteColumn();
    if (can)
        Send(cmd::kDeleteColumn);
    return can;
}

void Tamsel::EqualRowHeights() { Send(cmd::kEqualRowHeights); }
void Tamsel::EqualColumnWidths() { Send(cmd::kEqualColumnWidths); }
void Tamsel::TableAppearance() { Send(cmd::kTableAppearance); }
void Tamsel::InsertCellComment() { Send(cmd::kInsertCellComment); }

bool Tamsel::SetCellVerticalAlignment(const QString& fieldName, int alignment)
{
    // Not wired yet: no cell is reached by field name, so nothing changes.
    (void)fieldName;
    (void)alignment;
    return false;
}

void Tamsel::Sort() { Send(cmd::kSort); }

void Tamsel::FillCells(int mode)
{
    // Mode 0 is automatic, 1 repeat, 2 arithmetic and 3 geometric; any other mode is ignored.
    switch (mode) {
    case 0: Send(cmd::kFillAuto); break;
    case 1: Send(cmd::kFillRepeat); break;
    case 2: Send(cmd::kFillArithmetic); break;
    case 3: Send(cmd::kFillGeometric); break;
    default: break;
    }
}

void Tamsel::ShowFillSequence() { Send(cmd::kShowFillSequence); }
void Tamsel::InputFormula() { Send(cmd::kInputFormula); }

void Tamsel::SetFieldNames(const QString& names)
{
    // An empty input clears the list. Otherwise the names are appended to those already held, so
    // "a|b" followed by "c" gives a, b, c, and repeated names are kept.
    const QString list = NormalizeFieldNameList(names);
    if (list.isEmpty()) {
        fieldNames_.clear();
        return;
    }
    fieldNames_ += list.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString Tamsel::GetFieldValue(const QString&) { return {}; }

void Tamsel::SetFieldValue(const QString&, const QString&)
{
    // No object carries a field name while there is no document; carriers
    // receive NormalizeFieldValue(value).
}

void Tamsel::MarkField(const QString&, int) {}
// The table tests ask the shown page view's selected table and its cells.
namespace {
// The table selected in the frame's active view, or null when there is no frame, no view or no
// selected table.
const CTableFrame* ShownTable(const COFrame* frame)
{
    const CTableView* view = frame ? frame->ActiveView() : nullptr;
    return view ? SelectedTable(*view) : nullptr;
}
bool OneCellSelected(const CTableFrame* t) { return t && t->Selection().size() == 1; }
} // namespace

bool Tamsel::CanMergeCells()
{
    const CTableFrame* t = ShownTable(frame_);
    // Merging needs at least two selected cells.
    return t && t->Selection().size() > 1;
}
bool Tamsel::CanSplitCell() { return OneCellSelected(ShownTable(frame_)); }
namespace {
// One cell selected, the current one not in the first row (column), and no
// cell text being edited.
bool CanSplitTable(const CTableFrame* t, bool rows)
{
    // Fails for no table, a selection other than one cell, no current cell, or a cell whose text
    // is being edited.
    if (!OneCellSelected(t) || !t->CurrentCell() || t->EditingCell())
        return false;
    const auto [row, column] = t->CellPosition(t->CurrentCell());
    // For rows, a cell in row 0 cannot split the table, nor can a one-row table. A current cell at
    // row 2 of a 5-row table can.
    return rows ? t->RowCount() > 1 && row > 0 : t->ColumnCount() > 1 && column > 0;
}
bool CanMergeTables(const COFrame* frame, int id)
{
    // Merging asks the view's table tool whether the command is enabled, rather than checking
    // cells here.
    const CTableView* view = frame ? frame->ActiveView() : nullptr;
    return view && TableCommandEnabled(*view, id);
}
} // namespace
bool Tamsel::CanSplitTableHorizontal() { return CanSplitTable(ShownTable(frame_), true); }
bool Tamsel::CanSplitTableVertical() { return CanSplitTable(ShownTable(frame_), false); }
bool Tamsel::CanMergeTablesHorizontal() { return CanMergeTables(frame_, cmd::kMergeTablesHorizontal); }
bool Tamsel::CanMergeTablesVertical() { return CanMergeTables(frame_, cmd::kMergeTablesVertical); }
bool Tamsel::CanDeleteRow()
{
    const CTableFrame* t = ShownTable(frame_);
    // Deleting needs one selected cell and must leave at least one row; the column test below
    // works the same way.
    return OneCellSelected(t) && t->RowCount() > 1;
}
bool Tamsel::CanDeleteColumn()
{
    const CTableFrame* t = ShownTable(frame_);
    return OneCellSelected(t) && t->ColumnCount() > 1;
}
// Any selected table in the active view allows the equalising commands.
bool Tamsel::CanEqualize() { return ShownTable(frame_) != nullptr; }
bool Tamsel::CanFillCells() { return false; }

// ---- Text format -----------------------------------------------------------

TextAttributes Tamsel::GetTextAttributes()
{
    // From the text tool's text, else the current object; the default
    // character format when there is neither.
    TextAttributes record;
    const CTableView* view = frame_->ActiveView();
    // Without an active view, the record keeps its default values.
    if (view == nullptr)
        return record;
    // Only weight 400 counts as not bold, so 600 or 700 both read back as bold.
    record.bold = CurrentCharValue(*view, kAttrWeight) != 400;
    record.italic = CurrentCharValue(*view, kAttrItalic) != 0;
    record.strikeOut = CurrentCharValue(*view, kAttrDeleteLine) != 0;
    record.underline = CurrentCharValue(*view, kAttrUnderLine) != 0;
    record.size = SizeCodeToPoints(CurrentCharValue(*view, kAttrFontNum));
    record.fontName = CurrentFontName(*view).ToQString();
    return record;
}

void Tamsel::SetTextAttributes(const TextAttributes& attributes)
{
    // Bold maps to weight 700 and plain to 400, matching the read side, where anything but 400 is
    // bold.
    std::vector<CharValue> values = {
        {kAttrWeight, attributes.bold ? 700 : 400},
        {kAttrItalic, attributes.italic ? 1 : 0},
        {kAttrUnderLine, attributes.underline ? 1 : 0},
        {kAttrDeleteLine, attributes.strikeOut ? 1 : 0},
    };
    // An invalid size code is reported and left out, but the other attributes are still applied.
    // An empty font name leaves the face unchanged.
    if (IsValidSizeCode(attributes.size))
        values.emplace_back(kAttrFontNum, attributes.size);
    else
        ShowMessage(QStringLiteral("设置的字号不合法！"), ComponentCaption(), PromptIcon::Error);
    if (!attributes.fontName.isEmpty())
        values.emplace_back(kAttrFontName, GbkString::FromQString(attributes.fontName));
    // The values apply only when there is an active view; the size message above appears even
    // without one.
    if (CTableView* view = frame_->ActiveView())
        SetCharAttributes(*view, values);
}

void Tamsel::SetTextColor(int colour)
{
    // 1 asks for the colour in the colour dialog, which does not exist yet.
    if (CTableView* view = frame_->ActiveView(); view != nullptr && colour != 1)
        SetCharAttributes(*view, {{kAttrFontColor, colour}});
}

bool Tamsel::GetCharShading()
{
    const CTableView* view = frame_->ActiveView();
    // Compared as unsigned, so only the exact shading colour counts as on; any other background
    // colour reads as off.
    return view != nullptr && static_cast<uint32_t>(CurrentCharValue(*view, kAttrSenGroundColor)) == kShadingColor;
}

void Tamsel::SetCharShading(bool on)
{
    if (CTableView* view = frame_->ActiveView())
        SetCharAttributes(*view, {{kAttrSenGroundColor, static_cast<int>(on ? kShadingColor : kNoBackColor)}});
}

void Tamsel::GrowFont() { Send(cmd::kGrowFont); }
void Tamsel::ShrinkFont() { Send(cmd::kShrinkFont); }

int Tamsel::GetParagraphAlignment()
{
    const CTableView* view = frame_->ActiveView();
    const CBasicObj* source = view != nullptr ? FormatSource(*view) : nullptr;
    // Reads from the view's format source and gives 0 when there is no view or no source.
    return source != nullptr ? source->GetAlignment() : 0;
}

void Tamsel::SetParagraphAlignment(int alignment)
{
    // Alignments outside 0 to 4 are ignored.
    if (CTableView* view = frame_->ActiveView(); view != nullptr && alignment >= 0 && alignment <= 4)
        SetParagraphAttribute(*view, kAttrAlignment, alignment);
}

bool Tamsel::GetFirstLineIndent()
{
    const CTableView* view = frame_->ActiveView();
    const CBasicObj* source = view != nullptr ? FormatSource(*view) : nullptr;
    // Any nonzero indent counts as on. Setting it on writes the fixed kFirstLineIndentOn value, so
    // a different indent read back is still reported as on.
    return source != nullptr && source->GetFirstLineIndent() != 0;
}

void Tamsel::SetFirstLineIndent(bool on)
{
    if (CTableView* view = frame_->ActiveView())
        SetParagraphAttribute(*view, kAttrFirstLineIndent, on ? kFirstLineIndentOn : 0);
}

int Tamsel::GetScript()
{
    const CTableView* view = frame_->ActiveView();
    // Reports 0 without an active view.
    return view != nullptr ? CurrentCharValue(*view, kAttrSenType) : 0;
}

void Tamsel::SetScript(int script)
{
    // Script values outside 0 to 2 are ignored.
    if (CTableView* view = frame_->ActiveView(); view != nullptr && script >= 0 && script <= 2)
        SetCharAttributes(*view, {{kAttrSenType, script}});
}

void Tamsel::FontDialog() { Send(cmd::kFontDialog); }
void Tamsel::ParagraphDialog() { Send(cmd::kParagraphDialog); }

QStringList Tamsel::GetFontNames()
{
    // The faces documents name (each drawn with the family the font table
    // maps it to), then every family installed here.
    QStringList names = KnownFaceNames() + InstalledFamilies();
    names.removeDuplicates();
    return FilterFontFamilies(names);
}

// ---- Revisions -------------------------------------------------------------

bool Tamsel::IsMarkingRevisions() { return false; }
void Tamsel::SetMarkingRevisions(bool) {}
void Tamsel::ApplyRevisionMarkingOff() {}
void Tamsel::AcceptRejectRevisions() { Send(cmd::kAcceptRejectRevisions); }

} // namespace lanmo
