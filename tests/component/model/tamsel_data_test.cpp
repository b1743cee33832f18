// The document file: exact bytes of a new document, round trips, the version
// rules, the records by schema, the two object lists and the passwords.
#include "component/model/doc_file.h"
#include "component/model/password.h"
#include "component/model/tamsel_data.h"
#include "document_test_support.h"
#include "platform/prompt.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using test::Bytes;

// Each test writes to its own profile file, so values such as PasswordOffset never reach the
// user's profile. Container classes and CDocTestShape are registered before any read.
class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterTestClasses(); }
    test::ScopedProfile profile_;
};

// Converts UTF-8 literals into the GBK bytes the file stores, so expected bytes can be written as
// readable text.
std::string G(const char* utf8) { return Gbk(utf8).bytes(); }

// The work form record as a new document writes it, after its class tag.
Bytes& NewWorkFormBody(Bytes& b, uint16_t pageTag)
{
    // With pageTag 0 the page's full class record is written, as in a new document; any other
    // value is written as a bare 16-bit tag in its place.
    b.u16(1);
    if (pageTag == 0)
        b.classRecord(2002, "CTablePage");
    else
        b.u16(pageTag);
    // Schema 2002 page body: 24 zero bytes, then three zero 16-bit values. That is one more than
    // schema 2001 and two more than 2000, as OldFile builds them.
    b.zeros(24).u16(0).u16(0).u16(0);
    // 0xE900 is the id written for the first work form, and it is also the id a read work form
    // receives, whatever number was stored.
    b.u32(0xE900).str(G("工作表1")).u16(0).u32(2100).u32(2970).u32(1);
    b.u32(200).u32(200).u32(200).u32(200).u32(0xFFFFFF).u32(1).u32(100).u16(0).u16(0);
    b.u32(0).u32(5).u32(1).u32(0).u32(150).u32(170).u32(0);
    b.u32(1).u32(65).u32(0).u32(1).u32(0xC0C0C0).u32(1);
    // The watermark font, size 5000 and colour 0xE1E1E1 are the same defaults a reader gives a
    // schema 2001 work form, which has no watermark fields.
    b.u8(0).u8(0).str(G("宋体")).u16(5000).u32(0xE1E1E1).u32(0).u32(0).u32(0).u32(0);
    return b;
}

TEST_F(DocumentFileTest, NewDocumentHasTheExactBytes)
{
    CTamselData doc;
    Bytes b;
    // Header: version 2005, then 134 and the work form counter 1, an empty open-password string,
    // protect type 0 and one more empty string. OldFile drops the counter for version 2000 and the
    // password before 2002.
    b.u16(1).str("Lanmo Tamsel Document").u16(2005).u16(134).u32(1).u8(0).u32(0).u8(0);
    b.u16(1).classRecord(2005, "CWorkForm");
    NewWorkFormBody(b, 0);
    b.u16(1).classRecord(2002, "CDocInfo").u32(0x3F800000).zeros(8).u16(0).u32(0).u8(0);
    // Comparing hex dumps rather than byte arrays makes a failure print both sequences readably.
    EXPECT_EQ(WriteDocumentBytes(doc).toHex(' ').toStdString(), b.data().toHex(' ').toStdString());
}

// A document with everything the container keeps.
void FillDocument(CTamselData& doc)
{
    // Sets a value in every field the round trip checks. The first work form gets two pages of
    // three shapes each, and a second work form gets its own margins.
    doc.m_workFormCounter = 3;
    doc.m_protectType = 2;
    doc.m_protectionPassword = Gbk("保护");
    doc.m_openPassword = GbkString(std::string("Secret1"));
    CWorkForm* first = doc.GetWorkForm(0);
    first->m_password = GbkString(std::string("wf"));
    first->m_watermarkText = Gbk("机密");
    first->m_columnCount = 2;
    first->m_showTotalPages = 1;
    // AddPage gives the first form a second page, so the loop fills two pages with tags 1 to 6,
    // and page 1 holds tags 4, 5 and 6.
    first->AddPage();
    int tag = 0;
    for (const auto& page : first->Pages()) {
        for (int i = 0; i < 3; ++i) {
            auto shape = std::make_unique<test::CDocTestShape>();
            shape->SetBounds(10 * i, 20, 100 + i, 200);
            shape->m_tag = ++tag;
            // On each page the third shape gets protect 2 and the second goes behind text. After
            // reading, page 1 is ordered 4, 6, 5, so protect 2 is found at index 1.
            shape->SetProtect(i == 2 ? 2 : 0);
            if (i == 1)
                shape->SetBehindText();
            page->AppendObject(std::move(shape));
        }
    }
    // The second form's id reads back as 0xE901.
    CWorkForm* second = doc.AddWorkForm(doc.NextWorkFormId(), Gbk("工作表2"));
    second->SetMargins(100, 110, 120, 130);
    doc.GetDocInfo()->m_title = Gbk("标题");
    doc.GetDocInfo()->m_version = 2.5f;
}

TEST_F(DocumentFileTest, SaveOpenSaveIsByteIdentical)
{
    CTamselData doc;
    FillDocument(doc);
    const QByteArray first = WriteDocumentBytes(doc);

    CTamselData again;
    // Secret1 is the open password FillDocument set, and the read succeeds only when it is given.
    ASSERT_TRUE(ReadDocumentBytes(again, first, GbkString(std::string("Secret1")), false).ok());
    EXPECT_EQ(again.m_openPassword, GbkString(std::string("Secret1")));
    EXPECT_EQ(again.m_protectionPassword, Gbk("保护"));
    EXPECT_EQ(again.m_protectType, 2);
    EXPECT_EQ(again.m_workFormCounter, 3);
    ASSERT_EQ(again.GetWorkFormCount(), 2);
    EXPECT_EQ(again.GetWorkForm(0)->m_password, GbkString(std::string("wf")));
    EXPECT_EQ(again.GetWorkForm(1)->m_id, 0xE901);
    EXPECT_EQ(again.GetWorkForm(1)->GetMargins(), (Rect{100, 110, 120, 130}));
    EXPECT_EQ(again.GetDocInfo()->m_title, Gbk("标题"));
    EXPECT_FLOAT_EQ(again.GetDocInfo()->m_version, 2.5f);
    const auto& objects = again.GetWorkForm(0)->GetPage(1)->Objects();
    ASSERT_EQ(objects.size(), 3u);
    // Objects read back are attached to their page: both the page pointer and the page index name
    // page 1 of the first work form.
    EXPECT_EQ(objects[2]->GetPage(), again.GetWorkForm(0)->GetPage(1));
    EXPECT_EQ(objects[2]->GetPageIndex(), 1);
    EXPECT_EQ(dynamic_cast<test::CDocTestShape&>(*objects[0]).m_tag, 4);
    EXPECT_EQ(objects[1]->GetProtect(), 2);

    // Writing the reread document must reproduce the first bytes exactly, including the object
    // order that reading changed.
    EXPECT_EQ(WriteDocumentBytes(again), first);
}

TEST_F(DocumentFileTest, AboveTextObjectsAreWrittenBeforeBehindTextOnes)
{
    CTamselData doc;
    CTablePage* page = doc.GetWorkForm(0)->GetPage(0);
    for (int i = 0; i < 3; ++i) {
        auto shape = std::make_unique<test::CDocTestShape>();
        shape->m_tag = i;
        if (i == 1)
            shape->SetBehindText();
        page->AppendObject(std::move(shape));
    }
    const QByteArray bytes = WriteDocumentBytes(doc);
    // Column texts (none); list A: the two above-text objects (tags 0 and 2);
    // list B: the behind-text one. The shape class is entry 5, so later
    // objects of it refer back with 0x8005.
    Bytes exact;
    // Each shape is 24 zero bytes of CBasicObj's default part followed by m_tag as a 32-bit value
    // from CDocTestShape::Serialize, so the tags appear in the order 0, 2, 1.
    exact.u16(0).u16(2).classRecord(2000, "CDocTestShape").zeros(24).u32(0).u16(0x8005).zeros(24).u32(2);
    exact.u16(1).u16(0x8005).zeros(24).u32(1);
    // The lists are searched for rather than compared whole, because the bytes before them depend
    // on the rest of the page.
    EXPECT_NE(bytes.indexOf(exact.data()), -1) << bytes.toHex(' ').toStdString();

    CTamselData again;
    ASSERT_TRUE(ReadDocumentBytes(again, bytes, {}, false).ok());
    const auto& objects = again.GetWorkForm(0)->GetPage(0)->Objects();
    ASSERT_EQ(objects.size(), 3u);
    // Reading keeps the written order, so the behind-text shape with tag 1 comes last and reports
    // IsAboveText false.
    const int tags[] = {0, 2, 1};
    const bool above[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dynamic_cast<test::CDocTestShape&>(*objects[static_cast<std::size_t>(i)]).m_tag, tags[i]);
        EXPECT_EQ(objects[static_cast<std::size_t>(i)]->IsAboveText(), above[i]);
    }
}

// A file of an older version, built by hand.
QByteArray OldFile(uint16_t version, uint32_t protect, uint16_t workFormSchema, uint16_t pageSchema)
{
    // Each field is added only from the version or schema that carries it: the counter after
    // version 2000, the open password after 2001, and work form fields in steps from schema 2001
    // to 2005.
    Bytes b;
    b.u16(1).str("old").u16(version);
    if (version > 2000)
        b.u16(134).u32(7);
    if (version > 2001)
        b.u8(0);
    b.u32(protect).u8(0);
    b.u16(1).classRecord(workFormSchema, "CWorkForm");
    // The page body grows with its schema: one 16-bit value at 2000, two at 2001 and three at
    // later schemas, each after 24 zero bytes.
    b.u16(1).classRecord(pageSchema, "CTablePage").zeros(24);
    if (pageSchema == 2000)
        b.u16(0);
    else if (pageSchema == 2001)
        b.u16(0).u16(0);
    else
        b.u16(0).u16(0).u16(0);
    // The stored id 5 and the name "wf" open the work form body. The damaged-file test finds this
    // spot by the length-prefixed name and the two zero bytes after it.
    b.u32(5).str("wf").u16(0).u32(2100).u32(2970).u32(1).u32(200).u32(200).u32(200).u32(200);
    b.u32(0xFFFFFF).u32(1).u32(100).u16(0).u16(0).u32(0).u32(5).u32(1).u32(0).u32(150).u32(170).u32(0);
    if (workFormSchema > 2000)
        b.u32(0).u32(65).u32(0).u32(1).u32(0xC0C0C0).u32(1);   // stored column count 0
    if (workFormSchema > 2001)
        b.u8(0);
    // Schema 2003 adds watermark text "wm", font "x", size 7 and two more values. The reads below
    // expect font x, size 7 and horizontal 1 from this record.
    if (workFormSchema > 2002)
        b.str("wm").str("x").u16(7).u32(3).u32(1);
    if (workFormSchema > 2003)
        b.u32(0);
    if (workFormSchema > 2004)
        b.u32(0).u32(0);
    b.u16(1).classRecord(2000, "CDocInfo").u32(0x3F800000).zeros(8);
    return b.data();
}

TEST_F(DocumentFileTest, OlderVersionsAndSchemasAreRead)
{
    struct Case { uint16_t version; uint32_t stored; int protect; int counter; };
    // Version 2000 has no counter, so it reads as 1, while later versions give the stored 7.
    // Version 2000 also inverts the stored protect value (0 reads as 1, 1 as 0), while 2001 and
    // 2005 keep it as stored.
    const Case cases[] = {
        {2000, 0, 1, 1}, {2000, 1, 0, 1}, {2001, 0, 0, 7}, {2001, 1, 1, 7}, {2005, 2, 2, 7},
    };
    for (const Case& c : cases) {
        CTamselData doc;
        ASSERT_TRUE(ReadDocumentBytes(doc, OldFile(c.version, c.stored, 2005, 2002), {}, false).ok()) << c.version;
        EXPECT_EQ(doc.m_protectType, c.protect) << c.version << " " << c.stored;
        EXPECT_EQ(doc.m_workFormCounter, c.counter) << c.version;
    }

    CTamselData doc;
    ASSERT_TRUE(ReadDocumentBytes(doc, OldFile(2005, 0, 2001, 2001), {}, false).ok());
    const CWorkForm* wf = doc.GetWorkForm(0);
    EXPECT_EQ(wf->m_id, 0xE900);   // given on reading, not the stored 5
    // The stored column count 0 reads as 1. Schema 2001 lacks the password and watermark fields,
    // so they take empty or default values.
    EXPECT_EQ(wf->m_columnCount, 1);
    EXPECT_TRUE(wf->m_password.empty());
    EXPECT_EQ(wf->m_watermarkFont, Gbk("宋体"));
    EXPECT_EQ(wf->m_watermarkSize, 5000);
    EXPECT_EQ(wf->m_watermarkColor, 0xE1E1E1u);

    // Reading into the same document replaces its work form, whose watermark now comes from the
    // schema 2003 record.
    ASSERT_TRUE(ReadDocumentBytes(doc, OldFile(2005, 0, 2003, 2000), {}, false).ok());
    EXPECT_EQ(doc.GetWorkForm(0)->m_watermarkFont, GbkString(std::string("x")));
    EXPECT_EQ(doc.GetWorkForm(0)->m_watermarkSize, 7);
    EXPECT_EQ(doc.GetWorkForm(0)->m_watermarkHorizontal, 1);
}

TEST_F(DocumentFileTest, NewerVersionIsRefusedWithItsMessage)
{
    // While prompts exists, messages are recorded in it rather than shown, so the text and icon of
    // the refusal can be checked.
    ScriptedPromptService prompts;
    CTamselData doc;
    doc.m_protectType = 1;
    // Version 2006 is above the 2005 the writer emits, so the file is refused. The preset protect
    // type 1 drops to 0 and one work form remains, so a refused read leaves a reset document.
    const DocFileResult r = ReadDocumentBytes(doc, OldFile(2006, 0, 2005, 2002), {}, false);
    EXPECT_EQ(r.status, DocFileStatus::Refused);
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text,
              QStringLiteral("低版本办公组件不能打开高版本办公组件做的文件！\n办公组件将自动关闭。"));
    EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Error);
    EXPECT_EQ(doc.m_protectType, 0);
    EXPECT_EQ(doc.GetWorkFormCount(), 1);
}

TEST_F(DocumentFileTest, OpenPasswordIsCheckedExactly)
{
    CTamselData doc;
    doc.m_openPassword = GbkString(std::string("Abc"));
    doc.m_protectType = 1;
    const QByteArray bytes = WriteDocumentBytes(doc);
    // The stored password is scrambled: the plain text is not in the file.
    EXPECT_EQ(bytes.indexOf("Abc"), -1);

    struct Case { const char* given; bool ok; };
    // Only the exact bytes open the file: a case change, empty input or an extra character all
    // fail. With prompting off, no message appears in any case.
    for (const Case& c : {Case{"Abc", true}, Case{"abc", false}, Case{"", false}, Case{"Abcd", false}}) {
        ScriptedPromptService prompts;
        CTamselData read;
        const DocFileResult r = ReadDocumentBytes(read, bytes, GbkString(std::string(c.given)), false);
        EXPECT_EQ(r.ok(), c.ok) << c.given;
        EXPECT_TRUE(prompts.records().empty());
        EXPECT_EQ(read.m_protectType, c.ok ? 1 : 0) << "refused documents are reset";
    }

    // With the prompt: a wrong entry is told off and asked again; Cancel refuses.
    {
        ScriptedPromptService prompts;
        // The first queued answer, ABC, is wrong, giving an input record and then the error
        // message. The second input, answered with Abc, makes the third record.
        prompts.QueueInput(QStringLiteral("ABC"));
        prompts.QueueInput(QStringLiteral("Abc"));
        CTamselData read;
        EXPECT_TRUE(ReadDocumentBytes(read, bytes, {}, true).ok());
        ASSERT_EQ(prompts.records().size(), 3u);
        EXPECT_EQ(prompts.records()[0].input.caption, QStringLiteral("文件密码"));
        EXPECT_TRUE(prompts.records()[0].input.password);
        EXPECT_EQ(prompts.records()[0].input.maxLength, 20);
        EXPECT_EQ(prompts.records()[1].text, QStringLiteral("密码错误!"));
    }
    {
        ScriptedPromptService prompts;
        CTamselData read;
        // Nothing is queued, so the prompt gets no answer and the read ends Refused.
        EXPECT_EQ(ReadDocumentBytes(read, bytes, {}, true).status, DocFileStatus::Refused);
    }
}

TEST_F(DocumentFileTest, PasswordsTheFileCannotHoldAreWrittenEmpty)
{
    struct Case { std::string password; std::string stored; };
    // Text outside single bytes stores as empty, and a leading CR LF is dropped, leaving abc. A
    // 0x1F control character empties the whole password, a leading space is kept, and empty stays
    // empty. CanStorePassword holds only when nothing changes.
    const Case cases[] = {
        {G("中文"), ""}, {"\r\nabc", "abc"}, {"\x1F" "abc", ""}, {" x", " x"}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorablePassword(GbkString(c.password)).bytes(), c.stored);
        EXPECT_EQ(CanStorePassword(GbkString(c.password)), c.password == c.stored);
        CTamselData doc;
        doc.m_openPassword = GbkString(c.password);
        CTamselData read;
        // The read is given the stored form, which shows the file holds exactly that.
        ASSERT_TRUE(ReadDocumentBytes(read, WriteDocumentBytes(doc), GbkString(c.stored), false).ok());
        EXPECT_EQ(read.m_openPassword.bytes(), c.stored);
    }
}

// The scrambling offsets are part of the file format: a "PasswordOffset"
// value in the profile (which an earlier build read) changes nothing, and a
// file scrambled with the offsets 23 + 7 i, as every file so far was, opens.
TEST_F(DocumentFileTest, ScramblingIsFixedByTheFileFormat)
{
    ASSERT_TRUE(Profile::Instance().WriteInt(Gbk("Settings"), Gbk("PasswordOffset"), 24));
    const GbkString plain(std::string("pass"));
    // 'p' - 30, 'a' - 37, 's' - 44, 's' - 51.
    const std::string stored("\x52\x3C\x47\x40");
    EXPECT_EQ(ScramblePassword(plain).bytes(), stored);
    EXPECT_EQ(UnscramblePassword(GbkString(stored)), plain);
    // The offset for position i is 23 + 7 i as a byte: 30, 37, 44 and 51 for i = 1 to 4, matching
    // the subtractions above. At i = 40 it is 303, which the cast wraps to 47.
    for (std::size_t i = 1; i <= 40; ++i)
        EXPECT_EQ(PasswordOffset(i), static_cast<uint8_t>(23 + 7 * i)) << i;

    Bytes b;
    // This is the same as a new document's header except for the open-password slot, which holds
    // the four scrambled bytes with their length prefix.
    b.u16(1).str("Lanmo Tamsel Document").u16(2005).u16(134).u32(1).str(stored).u32(0).u8(0);
    b.u16(1).classRecord(2005, "CWorkForm");
    NewWorkFormBody(b, 0);
    b.u16(1).classRecord(2002, "CDocInfo").u32(0x3F800000).zeros(8).u16(0).u32(0).u8(0);
    CTamselData doc;
    doc.m_openPassword = plain;
    EXPECT_EQ(WriteDocumentBytes(doc).toHex(' ').toStdString(), b.data().toHex(' ').toStdString());
    CTamselData read;
    ASSERT_TRUE(ReadDocumentBytes(read, b.data(), plain, false).ok());
    EXPECT_EQ(read.m_openPassword, plain);
    // A case change in the last letter must be refused.
    CTamselData refused;
    EXPECT_EQ(ReadDocumentBytes(refused, b.data(), GbkString(std::string("pasS")), false).status,
              DocFileStatus::Refused);

    // A work form password goes through the same offsets.
    CTamselData withSheetPassword;
    withSheetPassword.GetWorkForm(0)->m_password = plain;
    const QByteArray bytes = WriteDocumentBytes(withSheetPassword);
    // The work form password appears as its length 4 followed by the same scrambled bytes.
    EXPECT_TRUE(bytes.contains(QByteArray("\x04\x52\x3C\x47\x40", 5)));
    CTamselData sheet;
    ASSERT_TRUE(ReadDocumentBytes(sheet, bytes, {}, false).ok());
    EXPECT_EQ(sheet.GetWorkForm(0)->m_password, plain);
}

TEST_F(DocumentFileTest, DamagedFilesResetTheDocument)
{
    CTamselData doc;
    FillDocument(doc);
    const QByteArray good = WriteDocumentBytes(doc);
    // The cuts fall at 1, 5 and 30 bytes, at half, and one byte short of the end. Each must give
    // Corrupt with an error text and a reset document: protect 0 and one work form.
    for (qsizetype cut : {qsizetype(1), qsizetype(5), qsizetype(30), good.size() / 2, good.size() - 1}) {
        CTamselData read;
        read.m_protectType = 2;
        const DocFileResult r = ReadDocumentBytes(read, good.left(cut), GbkString(std::string("Secret1")), false);
        EXPECT_EQ(r.status, DocFileStatus::Corrupt) << cut;
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(read.m_protectType, 0);
        EXPECT_EQ(read.GetWorkFormCount(), 1);
    }
    // A work form whose background slot holds a page object is refused.
    Bytes b;
    b.raw(OldFile(2005, 0, 2005, 2002));
    QByteArray bad = b.data();
    // at + 3 is the first zero byte after "wf". Its two bytes are replaced by a CDocTestShape
    // record and 28 zeros (24 for CBasicObj and 4 for the tag), so a page object stands where the
    // work form expects its background object.
    const auto at = bad.indexOf(QByteArray("\x02wf\x00\x00", 5));
    ASSERT_GT(at, 0);
    Bytes shape;
    shape.classRecord(2000, "CDocTestShape").zeros(28);
    bad.replace(at + 3, 2, shape.data());
    CTamselData read;
    EXPECT_EQ(ReadDocumentBytes(read, bad, {}, false).status, DocFileStatus::Corrupt);
}

TEST_F(DocumentFileTest, FilesAreReadOnlyOpenedAndSavedAtomically)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.kwd"));
    CTamselData doc;
    FillDocument(doc);
    ASSERT_TRUE(WriteDocumentFile(doc, path).ok());
    // The file is made readable by its owner only, which shows that reading needs no write access.
    QFile::setPermissions(path, QFile::ReadOwner);
    CTamselData read;
    EXPECT_TRUE(ReadDocumentFile(read, path, GbkString(std::string("Secret1")), false).ok());
    EXPECT_EQ(read.GetWorkFormCount(), 2);

    // An empty file is a new document.
    const QString empty = dir.filePath(QStringLiteral("empty.kwd"));
    { QFile f(empty); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    // A zero-length file reads successfully as a new document with one work form.
    EXPECT_TRUE(ReadDocumentFile(read, empty, {}, false).ok());
    EXPECT_EQ(read.GetWorkFormCount(), 1);

    EXPECT_EQ(ReadDocumentFile(read, dir.filePath(QStringLiteral("missing.kwd")), {}, false).status,
              DocFileStatus::CannotOpen);

    // Saving into a folder that cannot be written leaves the old file alone.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The folder loses write permission, so the save cannot create anything beside the target. The
    // test expects the failure to leave the old file byte-identical.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    CTamselData other;
    const DocFileResult w = WriteDocumentFile(other, path);
    // Permissions are restored before the checks, so an assertion failure cannot leave a folder
    // that QTemporaryDir cannot remove.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root ignores permission bits and the save could succeed, so the checks run only for other
    // users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(w.ok());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

} // namespace
} // namespace lanmo
