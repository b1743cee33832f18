// The document side of the work-form commands: the database path beside the
// document and the names it refuses, the name checks of a rename, where a
// work form is placed, and the clipboard bytes of a copied work form.
#include "component/model/archive_error.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/view/register_all.h"
#include "component/view/work_form_commands.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Each case gives a path only when the document has both a folder and an extension after its last
// separator, and the name is a plain file name. Otherwise the result is an empty string. For
// "/a/b.c.kwd" only the last extension is dropped, so the result is "/a/b.c.files/x.mdb". "..x"
// passes because it is neither "." nor ".." and holds no separator.
TEST(WorkFormCommandsTest, DatabasePathLiesBesideTheDocumentAndStaysThere)
{
    struct Case { const char* document; const char* name; const char* path; };
    const Case cases[] = {
        {"/a/b.kwd", "工作表1", "/a/b.files/工作表1.mdb"},
        {"/a/b.c.kwd", "x", "/a/b.c.files/x.mdb"},
        {"b.kwd", "x", ""},              // no folder
        {"/a.d/b", "x", ""},             // no extension after the last separator
        {"", "x", ""},
        {"/a/b.kwd", "../x", ""},
        {"/a/b.kwd", "a/b", ""},
        {"/a/b.kwd", "a\\b", ""},
        {"/a/b.kwd", "..", ""},
        {"/a/b.kwd", ".", ""},
        {"/a/b.kwd", "", ""},
        {"/a/b.kwd", "..x", "/a/b.files/..x.mdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkFormDatabasePath(QString::fromUtf8(c.document), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.path))
            << c.document << " " << c.name;
}

TEST(WorkFormCommandsTest, RenameRefusesAnotherWorkFormsNameInAnyCase)
{
    // A fresh CTamselData holds one work form at index 0. After the rename and the add, index 0 is
    // "Plan" and index 1 is "工作表2".
    CTamselData data;
    data.RenameWorkForm(0, Gbk("Plan"));
    data.AddWorkForm(data.NextWorkFormId(), Gbk("工作表2"));
    struct Case { int index; const char* name; bool ok; };
    // The comparison ignores case but skips the form being renamed. So index 0 may take "PLAN" and
    // index 1 may keep "工作表2", while index 1 may not take any casing of "Plan". Names with a
    // separator and ".." are refused, as in the path test.
    const Case cases[] = {
        {1, "plan", false}, {1, "PLAN", false}, {1, "Plan", false}, {0, "PLAN", true},
        {0, "工作表2", false}, {1, "工作表2", true}, {1, "新表", true}, {1, "a/b", false}, {1, "..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkFormNameProblem(data, c.index, QString::fromUtf8(c.name)).isEmpty(), c.ok) << c.name;
}

TEST(WorkFormCommandsTest, PlacedWorkFormsGoWhereAsked)
{
    CTamselData data;   // 工作表1
    struct Step { int index; const char* name; std::vector<const char*> names; };
    // Each step inserts into the list the previous step left. An index past the end (5 into one
    // form) appends, and a negative index (-3) lands at the front.
    const Step steps[] = {
        {5, "a", {"工作表1", "a"}},            // clamped to the end
        {0, "b", {"b", "工作表1", "a"}},
        {1, "c", {"b", "c", "工作表1", "a"}},
        {-3, "d", {"d", "b", "c", "工作表1", "a"}},
    };
    for (const Step& s : steps) {
        auto wf = std::make_unique<CWorkForm>();
        wf->m_name = Gbk(s.name);
        // InsertWorkForm takes the unique_ptr and returns the stored form, which the check below
        // expects to carry the inserted name.
        CWorkForm* placed = data.InsertWorkForm(s.index, std::move(wf));
        ASSERT_EQ(data.GetWorkFormCount(), int(s.names.size()));
        for (int i = 0; i < data.GetWorkFormCount(); ++i)
            EXPECT_EQ(data.GetWorkForm(i)->m_name, Gbk(s.names[std::size_t(i)])) << s.name << i;
        EXPECT_EQ(placed->m_name, Gbk(s.name));
    }
}

TEST(WorkFormCommandsTest, ClipboardBytesCarryAWholeWorkForm)
{
    // Classes are registered before any bytes are turned back into a work form.
    RegisterAllClasses();
    CTamselData data;
    CWorkForm* wf = data.GetWorkForm(0);
    // After one added page the form holds the two pages the copy is expected to have.
    wf->BuildColumnTexts(*wf->AddPage());
    wf->m_name = Gbk("账目");
    wf->m_password = Gbk("pw");
    // The third value set here is the one read back as the right margin of the copy.
    ASSERT_TRUE(wf->SetMargins(100, 150, 250, 300));
    const std::unique_ptr<CWorkForm> copy = WorkFormFromBytes(WorkFormBytes(*wf));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_name, Gbk("账目"));
    EXPECT_EQ(copy->m_password, Gbk("pw"));
    EXPECT_EQ(copy->GetPageCount(), 2);
    EXPECT_EQ(copy->GetMargins().right, 250);
    // Bytes that are no work form raise the archive's error.
    EXPECT_THROW(WorkFormFromBytes(QByteArray("not a work form")), ArchiveError);
    // An empty array is refused with the same exception as bytes that hold no work form.
    EXPECT_THROW(WorkFormFromBytes(QByteArray()), ArchiveError);
}

} // namespace
} // namespace lanmo
