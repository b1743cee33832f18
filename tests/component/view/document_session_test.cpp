// The document flows: new, open, save, the questions they ask, the formats
// and remote paths they accept, protection, passwords and the page commands.
#include "component/model/container_classes.h"
#include "component/model/doc_file.h"
#include "component/model/password.h"
#include "component/model/xml_import.h"
#include "component/view/document_doc_converter.h"
#include "component/view/document_session.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "tests/support/local_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace lanmo {
namespace {

// Test double for the session's dialogs: each method takes the next scripted answer from its queue
// and records what the session passed in, so a test can both steer and inspect every dialog. An
// empty queue acts as a cancelled dialog: path dialogs give no value, and the password and
// protection dialogs return Cancel.
class ScriptedDialogs : public DocumentDialogs {
public:
    // The filter argument is ignored; only the queued open path matters.
    std::optional<QString> GetOpenPath(const QString&) override { return Next(openPaths); }
    // Each call adds one entry, filter and extension joined by a space, so saveFilters.size()
    // counts the save dialogs shown. For example, SaveAndOpenNative expects
    // "Tamsel文件(*.tsl)|*.tsl|| kwd|tsl".
    std::optional<QString> GetSavePath(const QString& filter, const QString& ext) override
    {
        saveFilters << filter + QLatin1Char(' ') + ext;
        return Next(savePaths);
    }
    DialogResult RunSetPassword(SetPasswordData& data) override
    {
        // Records "caption:password" as the session prefilled it, before the scripted value
        // overwrites it. An empty prefill gives "工作表密码:", as checked in FileAndWorkFormPasswords.
        seenPasswords << data.caption + QLatin1Char(':') + data.password;
        return Run(data.password);
    }
    DialogResult RunProtect(ProtectData& data) override
    {
        // Records the incoming "type:new:confirm", which shows what the session prefilled. For
        // example, a document protected as type 1 with "p1" gives "1:p1:p1".
        seenProtect << QStringLiteral("%1:%2:%3").arg(data.type).arg(data.newPassword, data.confirmPassword);
        // With nothing scripted the dialog cancels and leaves data untouched.
        if (protect.empty())
            return DialogResult::Cancel;
        auto [result, value] = protect.front();
        protect.pop_front();
        // The whole ProtectData is replaced, type included, so the script chooses the protection
        // type as well as the passwords.
        data = value;
        return result;
    }
    DialogResult RunDocInfo(DocInfoData& data) override
    {
        // Keeps a copy of the data as shown, so tests can check the defaults the session filled
        // in.
        seenDocInfo = data;
        // The title is always edited. The session must keep it on Ok and drop it on Cancel, as
        // DocumentInformation checks.
        data.title = QStringLiteral("新标题");
        return docInfoResult;
    }

    // Consumed front first. A std::nullopt entry behaves the same as an empty queue, that is, a
    // cancelled path dialog.
    std::deque<std::optional<QString>> openPaths, savePaths;
    // Shared by RunSetPassword for both the file password and the work form password.
    std::deque<std::pair<DialogResult, QString>> passwords;
    std::deque<std::pair<DialogResult, ProtectData>> protect;
    DialogResult docInfoResult = DialogResult::Ok;
    QStringList saveFilters, seenPasswords, seenProtect;
    DocInfoData seenDocInfo;

private:
    // Swaps the front value out instead of copying it, then drops the slot. An empty queue yields
    // std::nullopt.
    static std::optional<QString> Next(std::deque<std::optional<QString>>& q)
    {
        std::optional<QString> v;
        if (!q.empty()) {
            v.swap(q.front());
            q.pop_front();
        }
        return v;
    }
    // Copies the scripted text into value and returns the scripted result. An empty queue returns
    // Cancel and leaves value as the session set it.
    DialogResult Run(QString& value)
    {
        if (passwords.empty())
            return DialogResult::Cancel;
        auto [result, text] = passwords.front();
        passwords.pop_front();
        value = text;
        return result;
    }
};

// Host double: records, in order, the event codes the session raises, counts undo-list clears, and
// takes ownership of the last removed page with its index.
class RecordingHost : public DocumentHost {
public:
    void RaiseEvent(int e) override { events.push_back(e); }
    void ClearUndo() override { ++undoCleared; }
    void PageRemoved(std::unique_ptr<CTablePage> page, int index) override
    {
        removedIndex = index;
        // Each removal replaces the previously held page, which is then destroyed; only the last
        // one is kept.
        removed = std::move(page);
    }
    std::vector<int> events;
    std::unique_ptr<CTablePage> removed;
    int removedIndex = -1;
    int undoCleared = 0;
};

// Shared fixture for the session tests. Each test gets a fresh temporary folder and its own
// profile file, so settings such as the converter command or the owner name stay within that test.
// Members are built in declaration order, so dialogs_ and host_ exist before session_ takes their
// addresses and outlive it.
class DocumentSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before every test body, ahead of any document being built, read or written.
        RegisterContainerClasses();
        oldProfile_ = Profile::Instance().Path();
        // Points the profile at a file inside the temporary folder. TearDown puts back the
        // previous path.
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("profile.ini")).toStdString());
    }
    void TearDown() override { Profile::Instance().SetPath(oldProfile_); }

    // Names are UTF-8, so Chinese file names would also work.
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // An ASSERT inside a void helper only returns from the helper. The calling test carries on and
    // fails later on the missing content.
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare equal.
    static QByteArray FileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A converter for .doc files that writes a small RTF file where it is
    // asked to.
    void InstallStandInDocConverter()
    {
        const QString script = Path("conv.sh");
        WriteFile(script, "#!/bin/sh\nprintf '{\\\\rtf1 x}' > \"$2\"\n");
        // Owner-only read, write and execute, so the session can run the script directly.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The command line puts the input at %IN% and the script's output argument at %OUT%.
        Profile::Instance().WriteString(Gbk("Settings"), Gbk(kDocConverterKey),
                                        GbkString::FromQString(script + QStringLiteral(" %IN% %OUT%")));
    }
    // A fresh document has one page; adding one to work form 0 gives the two pages the tests count
    // on, for example "locked.kwd's two" in RefusedAndEmptyFiles.
    QByteArray SavedDocument(int protectType, const char* openPassword = "")
    {
        CTamselData doc;
        doc.m_protectType = protectType;
        doc.m_openPassword = GbkString(std::string(openPassword));
        doc.GetWorkForm(0)->AddPage();
        return WriteDocumentBytes(doc);
    }

    QTemporaryDir dir_;
    std::string oldProfile_;
    ScriptedDialogs dialogs_;
    RecordingHost host_;
    ScriptedPromptService prompts_;
    DocumentSession session_{&dialogs_, &host_};
};

// A successful save adopts the path, clears the modified flag and raises events 7 then 8. Opening
// raises 5 then 6.
TEST_F(DocumentSessionTest, SaveAndOpenNative)
{
    session_.Data().GetWorkForm(0)->AddPage();
    session_.MarkModified();
    const QString path = Path("a.kwd");
    EXPECT_TRUE(session_.SaveDocument(path));
    EXPECT_FALSE(session_.IsModified());
    EXPECT_EQ(session_.Data().m_path, path);
    EXPECT_EQ(host_.events, (std::vector<int>{7, 8}));

    // A second session opens the file, so the page count of 2 comes from disk and not from memory.
    DocumentSession other(&dialogs_, &host_);
    host_.events.clear();
    ASSERT_TRUE(other.OpenDocument(path));
    EXPECT_EQ(other.GetPageCount(), 2);
    EXPECT_EQ(other.Data().m_path, path);
    EXPECT_EQ(host_.events, (std::vector<int>{5, 6}));

    // A read-only file opens.
    QFile::setPermissions(path, QFile::ReadOwner);
    // The read-only file must open, since only reading is needed.
    EXPECT_TRUE(other.OpenDocument(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // Save with no path asks for one; cancelling fails.
    DocumentSession fresh(&dialogs_, &host_);
    // No path, and savePaths is empty, so the save dialog returns no value and the save fails.
    EXPECT_FALSE(fresh.SaveDocument({}));
    EXPECT_EQ(dialogs_.saveFilters.value(0), QStringLiteral("Tamsel文件(*.tsl)|*.tsl|| kwd|tsl"));

    // A copy keeps the document's own path and modified state.
    other.MarkModified();
    // SaveDocumentAs writes the copy but keeps the path and modified state, so a later Save still
    // goes to a.kwd.
    EXPECT_TRUE(other.SaveDocumentAs(Path("copy.tsl")));
    EXPECT_TRUE(other.IsModified());
    EXPECT_EQ(other.Data().m_path, path);
    EXPECT_TRUE(QFile::exists(Path("copy.tsl")));
}

// The directory makes the save fail. The old file is already removed, so this checks the session
// state only: still modified, a message beginning "保存文档", and event 7 raised without the 8 that a
// successful save adds.
TEST_F(DocumentSessionTest, FailedSaveKeepsTheOldFileAndTheState)
{
    const QString path = Path("keep.kwd");
    WriteFile(path, SavedDocument(0));
    ASSERT_TRUE(session_.OpenDocument(path));
    session_.MarkModified();
    // The target is now a folder: nothing can replace it.
    QFile::remove(path);
    QDir().mkdir(path);
    EXPECT_FALSE(session_.SaveDocument(path));
    EXPECT_TRUE(session_.IsModified());
    ASSERT_FALSE(prompts_.records().empty());
    EXPECT_TRUE(prompts_.records().back().text.startsWith(QStringLiteral("保存文档")));
    EXPECT_EQ(host_.events.back(), 7);   // no 8
}

// NewDocument asks Yes/No. Yes tries to save with no path; the save dialog has no scripted path,
// the save fails and the new document is dropped, so 2 pages and the modified flag remain. No
// discards the changes, which leaves the single page of a fresh document.
TEST_F(DocumentSessionTest, NewAndOpenAskToSaveAndStopWhenTheSaveFails)
{
    struct Case { PromptAnswer answer; bool discarded; };
    for (const Case& c : {Case{PromptAnswer::Yes, false}, Case{PromptAnswer::No, true}}) {
        DocumentSession s(&dialogs_, &host_);
        s.Data().GetWorkForm(0)->AddPage();
        s.MarkModified();
        prompts_.clear();
        prompts_.QueueAnswer(c.answer);
        s.NewDocument();   // Yes: no path, the save dialog is cancelled
        ASSERT_EQ(prompts_.records().size(), 1u);
        EXPECT_EQ(prompts_.records()[0].text, QStringLiteral("文档已修改，是否保存？"));
        EXPECT_EQ(prompts_.records()[0].buttons, PromptButtons::YesNo);
        EXPECT_EQ(s.GetPageCount(), c.discarded ? 1 : 2);
        EXPECT_EQ(s.IsModified(), !c.discarded);
    }

    const QString path = Path("b.kwd");
    WriteFile(path, SavedDocument(0));
    // OpenDocument asks Yes/No/Cancel. Cancel, and Yes whose save fails, both stop before reading,
    // so the 3 pages stay.
    for (PromptAnswer answer : {PromptAnswer::Cancel, PromptAnswer::Yes}) {
        DocumentSession s(&dialogs_, &host_);
        s.Data().GetWorkForm(0)->AddPage();
        s.Data().GetWorkForm(0)->AddPage();
        s.MarkModified();
        prompts_.clear();
        prompts_.QueueAnswer(answer);
        EXPECT_FALSE(s.OpenDocument(path));
        EXPECT_EQ(prompts_.records()[0].buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(s.GetPageCount(), 3);
    }
}

TEST_F(DocumentSessionTest, RefusedAndEmptyFiles)
{
    // A zero-byte native file opens as an empty document: protection resets to 0 and its path is
    // adopted.
    const QString empty = Path("empty.kwd");
    WriteFile(empty, {});
    session_.Data().m_protectType = 1;
    ASSERT_TRUE(session_.OpenDocument(empty));
    EXPECT_EQ(session_.Data().m_protectType, 0);
    EXPECT_EQ(session_.Data().m_path, empty);

    // A refused or broken file leaves the open document as it was: its own
    // path cannot lead a later Save to the refused file.
    const QString locked = Path("locked.kwd");
    WriteFile(locked, SavedDocument(1, "Key"));
    // The password check is case-sensitive: "key" is refused for "Key", and the session keeps
    // empty.kwd's path and protection.
    EXPECT_FALSE(session_.OpenDocument(locked, QStringLiteral("key"), true, false));
    EXPECT_EQ(session_.Data().m_path, empty);
    EXPECT_EQ(session_.Data().m_protectType, 0);
    EXPECT_TRUE(session_.OpenDocument(locked, QStringLiteral("Key"), true, false));

    // Truncating to 40 bytes makes a file that fails to read. It shows exactly one prompt and
    // leaves locked.kwd open.
    const QString broken = Path("broken.tsl");
    WriteFile(broken, SavedDocument(2).left(40));
    prompts_.clear();
    EXPECT_FALSE(session_.OpenDocument(broken));
    EXPECT_EQ(session_.Data().m_path, locked);
    EXPECT_EQ(session_.Data().m_protectType, 1);
    EXPECT_EQ(prompts_.records().size(), 1u);

    // A missing file leaves the document as it was.
    session_.Data().GetWorkForm(0)->AddPage();
    // A missing file fails with a warning-icon prompt and does not touch the pages.
    EXPECT_FALSE(session_.OpenDocument(Path("missing.kwd")));
    EXPECT_EQ(session_.GetPageCount(), 3);   // locked.kwd's two and the one added
    EXPECT_EQ(prompts_.records().back().icon, PromptIcon::Warning);
    EXPECT_FALSE(session_.OpenDocument({}, {}, false));
}

TEST_F(DocumentSessionTest, ExtensionsChooseTheReader)
{
    // The reader is chosen by extension, case-insensitively (.RTF, .XML). A .docx fails without
    // any prompt.
    WriteFile(Path("x.docx"), "abc");
    WriteFile(Path("x.RTF"), "{\\rtf1}");
    WriteFile(Path("x.XML"), Gbk("<Document><WorkFormArray><WorkForm><WorkFormName>表</WorkFormName></WorkForm>"
                                 "</WorkFormArray></Document>").bytes().c_str());
    prompts_.clear();
    EXPECT_FALSE(session_.OpenDocument(Path("x.docx")));
    EXPECT_TRUE(prompts_.records().empty());
    EXPECT_FALSE(session_.OpenDocument(Path("x.RTF")));
    // No RTF reader is registered at this point, so the RTF file is refused with this text.
    EXPECT_EQ(session_.ErrorText(), QStringLiteral("暂不能读入RTF文件。"));
    ASSERT_TRUE(session_.OpenDocument(Path("x.XML")));
    EXPECT_TRUE(session_.Data().m_imported);
    EXPECT_EQ(session_.Data().GetWorkForm(0)->m_name, Gbk("表"));
    // The next save of an imported document asks for a name.
    EXPECT_FALSE(session_.SaveDocument(session_.Data().m_path));
    EXPECT_EQ(dialogs_.saveFilters.size(), 1);

    // The imported document is modified: the usual question comes first.
    WriteFile(Path("bad.xml"), "<Document><a></Document>");
    prompts_.clear();
    prompts_.QueueAnswer(PromptAnswer::No);
    EXPECT_FALSE(session_.OpenDocument(Path("bad.xml")));
    // Two prompts in order: the save question, answered No, then the XML error.
    ASSERT_EQ(prompts_.records().size(), 2u);
    EXPECT_EQ(prompts_.records()[0].text, QStringLiteral("文档已修改，是否保存？"));
    EXPECT_EQ(prompts_.records()[1].text, QStringLiteral("XML文件格式有误！"));
}

// An imported document stays imported when opening another file stops
// before anything is read: the question is cancelled, its Yes finds no name
// to save under, or the file cannot be opened. Its next save still asks for
// a name instead of writing over the file the session had open before.
TEST_F(DocumentSessionTest, FailedOpenKeepsTheImportedDocumentImported)
{
    // Three cases in which opening another file stops before reading it. In each, the imported XML
    // document must stay imported and modified, and base.kwd must keep its bytes.
    const QString base = Path("base.kwd");
    const QByteArray baseBytes = SavedDocument(0);
    WriteFile(base, baseBytes);
    const QString imported = Path("in.xml");
    WriteFile(imported, Gbk("<Document><WorkFormArray><WorkForm><WorkFormName>表</WorkFormName></WorkForm>"
                            "</WorkFormArray></Document>").bytes().c_str());
    WriteFile(Path("other.kwd"), SavedDocument(1));

    struct Case {
        const char* name;
        PromptAnswer answer;
        const char* target;
        // One save dialog appears in the Yes case, when the session tries to save the imported
        // document before opening.
        int saveDialogs;   // save dialogs shown while opening
    };
    const Case cases[] = {
        {"cancelled", PromptAnswer::Cancel, "other.kwd", 0},
        {"yes, save dialog cancelled", PromptAnswer::Yes, "other.kwd", 1},
        {"missing file", PromptAnswer::No, "missing.kwd", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentSession s(&dialogs_, &host_);
        ASSERT_TRUE(s.OpenDocument(base));
        // base.kwd is unmodified after opening, so the import needs no question.
        ASSERT_TRUE(s.OpenDocument(imported));   // unmodified: nothing asked
        ASSERT_TRUE(s.Data().m_imported);
        ASSERT_TRUE(s.IsModified());
        ASSERT_TRUE(s.Data().m_path.isEmpty());
        dialogs_.saveFilters.clear();
        prompts_.clear();
        prompts_.QueueAnswer(c.answer);
        EXPECT_FALSE(s.OpenDocument(Path(c.target)));
        EXPECT_EQ(dialogs_.saveFilters.size(), c.saveDialogs);
        EXPECT_TRUE(s.Data().m_imported);
        // other.kwd is protected as type 1, so a 0 here shows it was never read.
        EXPECT_EQ(s.Data().m_protectType, 0);   // other.kwd was not read
        // The save dialog is shown again, raising the count by one, and since it is cancelled
        // base.kwd is never written.
        EXPECT_FALSE(s.SaveDocument(s.Data().m_path));   // asks; the dialog is cancelled
        EXPECT_EQ(dialogs_.saveFilters.size(), c.saveDialogs + 1);
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), baseBytes);
    }
}

TEST_F(DocumentSessionTest, DocFilesGoThroughTheConverter)
{
    WriteFile(Path("w.DOC"), "word bytes");
    // No converter can run.
    Profile::Instance().WriteString(Gbk("Settings"), Gbk(kDocConverterKey), Gbk("/nonexistent/converter %IN%"));
    prompts_.clear();
    EXPECT_FALSE(session_.OpenDocument(Path("w.DOC")));
    EXPECT_EQ(session_.ErrorText(), QStringLiteral("创建Word服务失败!"));
    EXPECT_EQ(prompts_.records().back().text, QStringLiteral("创建Word服务失败!"));

    InstallStandInDocConverter();
    QString seen;
    // Stands in for the RTF reader and captures what the converter produced, showing that .DOC
    // goes through the converter into the rtf reader.
    RegisterDocumentImporter(QStringLiteral("rtf"), [&](CTamselData&, const QString& path, QString&) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        seen = QString::fromLatin1(f.readAll());
        return true;
    });
    EXPECT_TRUE(session_.OpenDocument(Path("w.DOC")));
    // Registering nullptr removes the reader, so later tests start with no RTF reader.
    RegisterDocumentImporter(QStringLiteral("rtf"), nullptr);
    EXPECT_EQ(seen, QStringLiteral("{\\rtf1 x}"));
    EXPECT_TRUE(session_.Data().m_imported);
}

// An imported document has no file of its own, whatever was open before:
// its Save asks for a name and writes the native file there, never over the
// file it came from nor over the document that was open before it.
TEST_F(DocumentSessionTest, ImportedDocumentIsSavedUnderANewName)
{
    InstallStandInDocConverter();
    // The registered readers name the work form after the format they read.
    const DocumentImporter reader = [](CTamselData& doc, const QString& path, QString&) {
        doc.GetWorkForm(0)->m_name = GbkString::FromQString(QFileInfo(path).suffix());
        return true;
    };
    RegisterDocumentImporter(QStringLiteral("rtf"), reader);
    RegisterDocumentImporter(QStringLiteral("txt"), reader);

    const QString before = Path("before.kwd");
    const QByteArray beforeBytes = SavedDocument(0);
    WriteFile(before, beforeBytes);
    struct Case { const char* source; QByteArray bytes; const char* workForm; };
    const Case cases[] = {
        {"my.xml", QByteArray(Gbk("<Document><WorkFormArray><WorkForm><WorkFormName>表</WorkFormName></WorkForm>"
                                  "</WorkFormArray></Document>").bytes().c_str()), "表"},
        {"my.doc", "word bytes", "rtf"},
        {"my.rtf", "{\\rtf1 x}", "rtf"},
        {"my.txt", "text", "txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = Path(c.source);
        WriteFile(source, c.bytes);
        const QString target = Path("saved.kwd");
        // The target is removed first, so the read-back below reflects only this case.
        QFile::remove(target);
        DocumentSession s(&dialogs_, &host_);
        ASSERT_TRUE(s.OpenDocument(before));
        ASSERT_TRUE(s.OpenDocument(source));
        EXPECT_TRUE(s.Data().m_path.isEmpty());
        EXPECT_TRUE(s.Data().m_imported);
        EXPECT_TRUE(s.IsModified());

        dialogs_.saveFilters.clear();
        // One scripted path, so exactly one save dialog can succeed.
        dialogs_.savePaths = {target};
        EXPECT_TRUE(s.SaveDocument(s.Data().m_path));
        EXPECT_EQ(dialogs_.saveFilters.size(), 1);   // a name was asked
        // The source file and the previously open file keep their bytes; only the target is
        // written.
        EXPECT_EQ(FileBytes(source), c.bytes);
        EXPECT_EQ(FileBytes(before), beforeBytes);
        EXPECT_EQ(s.Data().m_path, target);
        // After a successful save, the document adopts the new path and stops being imported.
        EXPECT_FALSE(s.Data().m_imported);
        CTamselData back;
        ASSERT_TRUE(ReadDocumentFile(back, target, {}, false).ok());
        EXPECT_EQ(back.GetWorkForm(0)->m_name, GbkString::FromQString(QString::fromUtf8(c.workForm)));
    }
    RegisterDocumentImporter(QStringLiteral("rtf"), nullptr);
    RegisterDocumentImporter(QStringLiteral("txt"), nullptr);
}

// Opening a file in another format starts from a new document: nothing of
// the document that was open stays mixed in.
TEST_F(DocumentSessionTest, OpeningAnImportReplacesTheOpenDocument)
{
    const QString a = Path("a.kwd");
    {
        CTamselData doc;
        doc.m_protectType = 2;
        doc.m_protectionPassword = Gbk("p");
        doc.GetWorkForm(0)->m_name = Gbk("甲");
        doc.GetWorkForm(0)->AddPage();
        doc.GetWorkForm(0)->AddPage();
        // a.kwd carries protection, three pages in its first work form and a second work form.
        // None of it may survive opening b.xml.
        doc.AddWorkForm(doc.NextWorkFormId(), Gbk("乙"));
        WriteFile(a, WriteDocumentBytes(doc));
    }
    const QString b = Path("b.xml");
    WriteFile(b, Gbk("<Document><WorkFormArray><WorkForm><WorkFormName>丙</WorkFormName>"
                     "<PageSetup><PageLeftMargin>300</PageLeftMargin></PageSetup></WorkForm>"
                     "</WorkFormArray></Document>").bytes().c_str());
    CTamselData onlyB;
    ASSERT_TRUE(ImportXmlFile(onlyB, b).ok);
    // The session marks an imported document modified. The reference must match that flag for the
    // byte comparison to hold.
    onlyB.SetModified(true);

    ASSERT_TRUE(session_.OpenDocument(a));
    ASSERT_TRUE(session_.OpenDocument(b));
    // Equal serialized bytes prove the session holds exactly what importing b alone produces.
    EXPECT_EQ(WriteDocumentBytes(session_.Data()), WriteDocumentBytes(onlyB));
    EXPECT_EQ(session_.Data().GetWorkFormCount(), 1);
    EXPECT_EQ(session_.GetPageCount(), 1);
    EXPECT_EQ(session_.Data().m_protectType, 0);

    // A modified document is asked about first; Cancel opens nothing.
    prompts_.QueueAnswer(PromptAnswer::No);
    ASSERT_TRUE(session_.OpenDocument(a));
    session_.MarkModified();
    const QByteArray before = WriteDocumentBytes(session_.Data());
    prompts_.clear();
    prompts_.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(session_.OpenDocument(b));
    ASSERT_EQ(prompts_.records().size(), 1u);
    EXPECT_EQ(prompts_.records()[0].text, QStringLiteral("文档已修改，是否保存？"));
    EXPECT_EQ(prompts_.records()[0].buttons, PromptButtons::YesNoCancel);
    // Cancel reads nothing, so the bytes and path of a.kwd remain.
    EXPECT_EQ(WriteDocumentBytes(session_.Data()), before);
    EXPECT_EQ(session_.Data().m_path, a);
}

// A file that cannot be read, in any format, leaves the open document
// exactly as it was, even when the user agreed to discard its changes: its
// bytes, its modified flag and its path.
TEST_F(DocumentSessionTest, FailedOpenLeavesTheOpenDocumentUntouched)
{
    // A reader that fails halfway through.
    RegisterDocumentImporter(QStringLiteral("rtf"), [](CTamselData& doc, const QString&, QString& error) {
        // Changes the document before failing. If the session read straight into the open
        // document, these changes would show in the byte comparison.
        doc.m_protectType = 1;
        doc.AddWorkForm(doc.NextWorkFormId(), Gbk("半"));
        error = QStringLiteral("读入失败。");
        return false;
    });
    const QString a = Path("a.kwd");
    WriteFile(a, SavedDocument(0));
    // written is false only for the file that must not exist.
    struct Case { const char* name; QByteArray bytes; bool written; };
    const Case cases[] = {
        {"malformed.xml",
         QByteArray(Gbk("<Document><ProtectType>2</ProtectType><WorkFormArray>"
                        "<WorkForm><WorkFormName>乙</WorkFormName></WorkForm>"
                        "<WorkForm><WorkFormName>丙</WorkFormName></WorkForm>"
                        "</WorkFormArray><a></Document>").bytes().c_str()),
         true},
        {"half.rtf", "{\\rtf1 x}", true},
        {"broken.kwd", SavedDocument(2).left(40), true},
        {"locked.kwd", SavedDocument(1, "Key"), true},   // no password given, none asked
        {"missing.kwd", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        if (c.written)
            WriteFile(path, c.bytes);
        DocumentSession s(&dialogs_, &host_);
        ASSERT_TRUE(s.OpenDocument(a));
        s.Data().GetWorkForm(0)->AddPage();
        s.MarkModified();
        const QByteArray before = WriteDocumentBytes(s.Data());
        prompts_.clear();
        // No agrees to discard the changes; even so, a failed read must leave them in place.
        prompts_.QueueAnswer(PromptAnswer::No);
        // An empty password is passed, and the locked file fails without prompting for one.
        EXPECT_FALSE(s.OpenDocument(path, {}, true, false));
        ASSERT_FALSE(prompts_.records().empty());
        EXPECT_EQ(prompts_.records()[0].text, QStringLiteral("文档已修改，是否保存？"));
        EXPECT_EQ(WriteDocumentBytes(s.Data()), before);
        EXPECT_TRUE(s.IsModified());
        EXPECT_EQ(s.Data().m_path, a);
        EXPECT_FALSE(s.Data().m_imported);
    }
    RegisterDocumentImporter(QStringLiteral("rtf"), nullptr);
}

using test_support::LocalServer;
using test_support::SystemPython;

// A web server serving the test's folder.
LocalServer HttpServerFor(const QString& folder)
{
    return LocalServer(folder, {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"), QStringLiteral("--bind"),
                                QStringLiteral("127.0.0.1")},
                       QStringLiteral("port (\\d+)"));
}

TEST_F(DocumentSessionTest, HttpPathsAreFetchedFirst)
{
    WriteFile(Path("remote.kwd"), SavedDocument(1));
    WriteFile(Path("notfound.kwd"), "<html><HEAD><TITLE>404 Not Found</TITLE></HEAD></html>");
    const LocalServer server = HttpServerFor(dir_.path());
    // A port of 0 means no server is running, and the test is skipped instead of failed.
    if (server.port() == 0)
        GTEST_SKIP() << "python3 -m http.server did not start";
    // The scheme is written in upper case to show it is matched case-insensitively.
    const QString base = QStringLiteral("HTTP://127.0.0.1:%1/").arg(server.port());

    ASSERT_TRUE(session_.OpenDocument(base + QStringLiteral("remote.kwd"))) << session_.ErrorText().toStdString();
    EXPECT_EQ(session_.Data().m_protectType, 1);
    // The fetched file is a temporary local copy, so the document has no path of its own
    // afterwards.
    EXPECT_TRUE(session_.Data().m_path.isEmpty());   // the fetched copy is gone

    struct Case { const char* path; const char* error; };
    const Case cases[] = {
        {"", "文件名称错误！"}, {"missing.kwd", "文件不存在！"}, {"notfound.kwd", "文件不存在！"},
    };
    for (const Case& c : cases) {
        prompts_.clear();
        EXPECT_FALSE(session_.OpenDocument(base + QString::fromUtf8(c.path))) << c.path;
        EXPECT_EQ(session_.ErrorText(), QString::fromUtf8(c.error)) << c.path;
        EXPECT_TRUE(prompts_.records().empty());
    }
    // The backslashes are dropped and the query is cut: a\..\b.kwd?x=1 gives "a..b.kwd". A bare
    // ".." gives an empty name.
    EXPECT_EQ(RemoteFetcher::LocalName(QStringLiteral("http://h/a\\..\\b.kwd?x=1")), QStringLiteral("a..b.kwd"));
    EXPECT_EQ(RemoteFetcher::LocalName(QStringLiteral("http://h/..")), QString());
}

TEST_F(DocumentSessionTest, FtpPathsUseTheStoredServer)
{
    // With no FTP server stored, the open fails before any network use.
    EXPECT_FALSE(session_.OpenDocument(QStringLiteral("ftp:/a.kwd")));
    EXPECT_EQ(session_.ErrorText(), QStringLiteral("没指定服务器IP地址。"));
    // Skips when the Python FTP library cannot be imported by the system interpreter.
    if (QProcess::execute(SystemPython(), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")}) != 0)
        GTEST_SKIP() << "pyftpdlib is not installed (Debian package python3-pyftpdlib)";

    QDir(dir_.path()).mkdir(QStringLiteral("ftp"));
    WriteFile(Path("ftp/remote.kwd"), SavedDocument(1));
    // An FTP server serving that folder to one user.
    const test_support::FtpServer server({Path("ftp"), QStringLiteral("tester"), QStringLiteral("secret"), false, {}});
    ASSERT_NE(server.port(), 0) << "the FTP server did not start";

    // The server is stored as "host:port" together with the user name and password; later FTP
    // paths name only the file.
    session_.Ftp() = {QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("tester"),
                      QStringLiteral("secret")};
    ASSERT_TRUE(session_.OpenDocument(QStringLiteral("FTP:/remote.kwd"))) << session_.ErrorText().toStdString();
    EXPECT_EQ(session_.Data().m_protectType, 1);
    EXPECT_TRUE(session_.Data().m_path.isEmpty());   // the fetched copy is gone

    // A missing file and a refused login both fail before anything is read,
    // so the open document stays as it was.
    struct Case { const char* path; const char* password; };
    // Both failures happen before any read, so the protection type 1 from remote.kwd stays.
    for (const Case c : {Case{"FTP:/missing.kwd", "secret"}, Case{"FTP:/remote.kwd", "wrong"}}) {
        session_.Ftp().password = QString::fromUtf8(c.password);
        EXPECT_FALSE(session_.OpenDocument(QString::fromUtf8(c.path))) << c.path;
        EXPECT_FALSE(session_.ErrorText().isEmpty()) << c.path;
        EXPECT_EQ(session_.Data().m_protectType, 1) << c.path;
    }
}

TEST_F(DocumentSessionTest, ProtectDocument)
{
    ProtectData readOnly{1, QStringLiteral("p1"), QStringLiteral("p1")};
    ProtectData mismatch{2, QStringLiteral("a"), QStringLiteral("b")};
    // The mismatching entry brings a prompt and the dialog again; the second entry is then
    // applied.
    dialogs_.protect = {{DialogResult::Ok, mismatch}, {DialogResult::Ok, readOnly}};
    session_.ProtectDocument();
    EXPECT_EQ(session_.Data().m_protectType, 1);
    EXPECT_TRUE(session_.IsReadOnly());
    EXPECT_EQ(session_.Data().m_protectionPassword, GbkString(std::string("p1")));
    EXPECT_EQ(prompts_.records().at(0).text, QStringLiteral("新密码与确认密码不一致。请重新输入。"));

    // The password is asked first; a wrong one ends with the message.
    prompts_.clear();
    // The document is now protected with "p1". The password is asked before the dialog, and "P1"
    // fails on case, so the dialog is not shown.
    prompts_.QueueInput(QStringLiteral("P1"));
    session_.ProtectDocument();
    ASSERT_EQ(prompts_.records().size(), 2u);
    EXPECT_EQ(prompts_.records()[0].input.caption, QStringLiteral("请输入密码"));
    EXPECT_EQ(prompts_.records()[1].text, QStringLiteral("错误的密码，不能撤消保护!"));

    // Right password, then "撤消保护" empties the password whatever was typed.
    prompts_.clear();
    prompts_.QueueInput(QStringLiteral("p1"));
    // The prefill "1:p1:p1" shows the current state. Clear removes protection and empties the
    // password, ignoring the "new" in the data.
    dialogs_.protect = {{DialogResult::Clear, ProtectData{2, QStringLiteral("new"), QStringLiteral("new")}}};
    session_.ProtectDocument();
    EXPECT_EQ(session_.Data().m_protectType, 0);
    EXPECT_TRUE(session_.Data().m_protectionPassword.empty());
    EXPECT_EQ(dialogs_.seenProtect.back(), QStringLiteral("1:p1:p1"));

    // Protection without a password: the dialog comes at once.
    dialogs_.protect = {{DialogResult::Ok, ProtectData{2, {}, {}}}};
    session_.ProtectDocument();
    EXPECT_TRUE(session_.IsFillForm());
    prompts_.clear();
    // With no stored password, nothing is asked before the dialog, which is prefilled "2::".
    session_.ProtectDocument();
    EXPECT_TRUE(prompts_.records().empty());
    EXPECT_EQ(dialogs_.seenProtect.back(), QStringLiteral("2::"));
}

TEST_F(DocumentSessionTest, FileAndWorkFormPasswords)
{
    // Empty entry, then a Chinese one, then a good one confirmed on the
    // second try.
    dialogs_.passwords = {{DialogResult::Ok, {}}, {DialogResult::Ok, QStringLiteral("密码")},
                          {DialogResult::Ok, QStringLiteral("abc")}};
    prompts_.QueueInput(QStringLiteral("密码"));
    prompts_.QueueInput(QStringLiteral("abd"));
    prompts_.QueueInput(QStringLiteral("abc"));
    session_.SetFilePassword();
    EXPECT_EQ(session_.Data().m_openPassword, GbkString(std::string("abc")));
    EXPECT_TRUE(session_.IsModified());
    QStringList texts;
    for (const auto& r : prompts_.records())
        texts << (r.isInput ? QStringLiteral("?") + r.input.caption : r.text);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("密码不能为空！"), QStringLiteral("?确认密码"), QStringLiteral("加密失败!"),
                                  QStringLiteral("?确认密码"), QStringLiteral("新密码与确认密码不一致。请重新输入。"),
                                  QStringLiteral("?确认密码")}));
    // QStringList::value returns an empty string past the end, so this shows no fourth password
    // dialog was opened.
    EXPECT_EQ(dialogs_.seenPasswords.value(3), QString());

    // Clearing.
    dialogs_.passwords = {{DialogResult::Clear, {}}};
    session_.SetFilePassword();
    EXPECT_TRUE(session_.Data().m_openPassword.empty());

    // The work form password is checked the same way.
    prompts_.clear();
    dialogs_.passwords = {{DialogResult::Ok, QStringLiteral("表")}};
    prompts_.QueueInput(QStringLiteral("表"));
    session_.SetWorkFormPassword();
    // The same rule refuses "表" for the work form, which stays without a password.
    EXPECT_TRUE(session_.Data().GetWorkForm(0)->m_password.empty());
    EXPECT_EQ(prompts_.records().back().text, QStringLiteral("加密失败!"));
    dialogs_.passwords = {{DialogResult::Ok, QStringLiteral("w1")}};
    prompts_.QueueInput(QStringLiteral("w1"));
    session_.SetWorkFormPassword();
    EXPECT_EQ(session_.Data().GetWorkForm(0)->m_password, GbkString(std::string("w1")));
    EXPECT_EQ(dialogs_.seenPasswords.back(), QStringLiteral("工作表密码:"));

    prompts_.clear();
    prompts_.QueueInput(QStringLiteral("W1"));
    prompts_.QueueInput(QStringLiteral("w1"));
    // A wrong password brings "密码错误!" and another request; the second, correct entry unlocks.
    EXPECT_TRUE(session_.UnlockWorkForm(0));
    EXPECT_EQ(prompts_.records()[1].text, QStringLiteral("密码错误!"));
    // No input is queued, so the request is cancelled and the unlock fails.
    EXPECT_FALSE(session_.UnlockWorkForm(0));   // cancelled
}

TEST_F(DocumentSessionTest, DocumentInformation)
{
    // The Owner and CompanyName settings give the author and company shown when the document has
    // no information record.
    Profile::Instance().WriteString(Gbk("Settings"), Gbk("Owner"), Gbk("张三"));
    Profile::Instance().WriteString(Gbk("Settings"), Gbk("CompanyName"), Gbk("公司"));
    session_.Data().Reset();
    // Each pass serializes the document, cuts it at the last four-byte marker, appends two zero
    // bytes and reads the result back into the same document. The read result is not checked, so
    // only an empty DocInfos() ends the loop.
    while (!session_.Data().DocInfos().empty()) {
        // A document read from a file may have no information record.
        CTamselData& d = session_.Data();
        const QByteArray bytes = [&] {
            QByteArray b = WriteDocumentBytes(d);
            // Drop the record: the count of the last array becomes 0.
            const auto at = b.lastIndexOf(QByteArray("\x01\x00\xff\xff", 4));
            return b.left(at) + QByteArray("\x00\x00", 2);
        }();
        ReadDocumentBytes(d, bytes, {}, false);
    }
    session_.ShowDocumentInfo();
    EXPECT_EQ(dialogs_.seenDocInfo.author, QStringLiteral("张三"));
    EXPECT_EQ(dialogs_.seenDocInfo.company, QStringLiteral("公司"));
    // Confirming the dialog creates the information record and stores the edited title.
    ASSERT_NE(session_.Data().GetDocInfo(), nullptr);
    EXPECT_EQ(session_.Data().GetDocInfo()->m_title, Gbk("新标题"));

    // Saving a modified document records who saved it.
    const QByteArray saved = WriteDocumentBytes(session_.Data());
    CTamselData back;
    ReadDocumentBytes(back, saved, {}, false);
    // Writing the document fills m_lastSavedBy from the Owner setting.
    EXPECT_EQ(back.GetDocInfo()->m_lastSavedBy, Gbk("张三"));

    dialogs_.docInfoResult = DialogResult::Cancel;
    session_.Data().GetDocInfo()->m_title = Gbk("旧");
    // A cancelled dialog drops the title the scripted dialog set.
    session_.ShowDocumentInfo();
    EXPECT_EQ(session_.Data().GetDocInfo()->m_title, Gbk("旧"));
}

TEST_F(DocumentSessionTest, PageCommands)
{
    // Each new page is added to the current work form and becomes current, so with 3 pages the
    // current index is 2.
    session_.AddBlankPage();
    session_.AddBlankPage();
    EXPECT_EQ(session_.GetPageCount(), 3);
    EXPECT_EQ(session_.CurrentPageIndex(), 2);
    // Protection type 1 blocks both adding and deleting pages.
    session_.Data().m_protectType = 1;
    session_.AddBlankPage();
    session_.DeletePage();
    EXPECT_EQ(session_.GetPageCount(), 3);
    session_.Data().m_protectType = 0;

    CWorkForm* wf = session_.CurrentWorkForm();
    // Page 1 now holds an object. Deleting page 0 moves it to index 0.
    wf->GetPage(1)->AppendObject(std::make_unique<CBasicObj>());
    session_.SetCurrentPage(0);
    session_.DeletePage();
    // The removed page goes to the host together with the index it had.
    EXPECT_EQ(host_.removedIndex, 0);
    EXPECT_EQ(session_.GetPageCount(), 2);
    EXPECT_EQ(session_.CurrentPageIndex(), 0);

    for (int i = 0; i < 3; ++i)
        session_.AddBlankPage();
    EXPECT_EQ(session_.GetPageCount(), 5);
    const int cleared = host_.undoCleared;
    // The 4 empty pages after the page with the object are removed, leaving 1 page. The undo lists
    // are cleared once for the whole removal.
    session_.DeleteTrailingEmptyPages();
    // The page with an object stops the deletion (it is now page 0). The
    // pages went without an undo step, so the undo lists are emptied.
    EXPECT_EQ(session_.GetPageCount(), 1);
    EXPECT_EQ(host_.undoCleared, cleared + 1);
    EXPECT_EQ(wf->GetPage(0)->Objects().size(), 1u);

    // A fresh session has one page; after one more is added, removing trailing empty pages keeps
    // the first page.
    DocumentSession empty(&dialogs_, &host_);
    empty.AddBlankPage();
    empty.DeleteTrailingEmptyPages();
    EXPECT_EQ(empty.GetPageCount(), 1);   // the first page stays
    // Deleting the only page is refused.
    empty.DeletePage();
    EXPECT_EQ(empty.GetPageCount(), 1);
}

// Removing the trailing empty pages changes the document: protection stops
// it as it stops the other page commands.
TEST_F(DocumentSessionTest, ProtectedDocumentKeepsItsTrailingEmptyPages)
{
    struct Case { int protectType; int pagesLeft; bool modified; };
    // Only the unprotected document loses its two empty trailing pages and becomes modified. Types
    // 1 and 2 keep all 3 pages, and the modified flag stays as set.
    for (const Case c : {Case{0, 1, true}, Case{1, 3, false}, Case{2, 3, false}}) {
        SCOPED_TRACE(c.protectType);
        DocumentSession s(&dialogs_, &host_);
        s.AddBlankPage();
        s.AddBlankPage();
        s.Data().m_protectType = c.protectType;
        // The flag is cleared first, so only the command itself can set it.
        s.Data().SetModified(false);
        s.DeleteTrailingEmptyPages();
        EXPECT_EQ(s.GetPageCount(), c.pagesLeft);
        EXPECT_EQ(s.IsModified(), c.modified);
    }
}

} // namespace
} // namespace lanmo
