// Work forms and pages: margins, columns, page numbers, pages, identifiers,
// object numbering, the header and the hit order of objects.
#include "component/model/doc_file.h"
#include "component/model/tamsel_data.h"
#include "document_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace lanmo {
namespace {

class WorkFormTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterTestClasses(); }
    test::ScopedProfile profile_;
};

TEST_F(WorkFormTest, MarginsMustLeaveTenUnits)
{
    struct Case { int32_t l, t, r, b; bool ok; };
    const Case cases[] = {
        {1000, 200, 1095, 200, false}, {1000, 200, 1090, 200, true},
        {200, 1500, 200, 1461, false}, {200, 1500, 200, 1460, true}, {0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        CWorkForm wf;
        EXPECT_EQ(wf.SetMargins(c.l, c.t, c.r, c.b), c.ok) << c.l << "," << c.t << "," << c.r << "," << c.b;
        EXPECT_EQ(wf.GetMargins(), c.ok ? (Rect{c.l, c.t, c.r, c.b}) : (Rect{200, 200, 200, 200}));
    }
    CWorkForm wf;
    EXPECT_EQ(wf.GetTextArea(), (Rect{200, 200, 1900, 2770}));
}

TEST_F(WorkFormTest, ColumnRectanglesFollowTheColumnSettings)
{
    CWorkForm wf;
    wf.m_columnCount = 3;
    wf.m_columnGap = 50;
    wf.SetMargins(100, 120, 200, 130);
    wf.m_headerDistance = 300;
    wf.m_footerDistance = 100;
    // width = (2100 - 2*50 - 200 - 100) / 3 = 566; top = max(120, 300);
    // height = 2970 - max(130, 100) - 120.
    EXPECT_EQ(wf.ColumnRect(0), (Rect{100, 300, 666, 300 + 2720}));
    EXPECT_EQ(wf.ColumnRect(2), (Rect{100 + 2 * 616, 300, 100 + 2 * 616 + 566, 300 + 2720}));
}

TEST_F(WorkFormTest, PageNumbers)
{
    struct Case { int pages, first, unnumbered, total; std::vector<int> formats, numbers; std::string totalText; };
    const Case cases[] = {
        {3, 1, 1, 1, {0, 1, 1}, {0, 1, 2}, "2"},
        {3, 1, 0, 1, {1, 1, 1}, {1, 2, 3}, "3"},
        {2, 5, 0, 0, {1, 1}, {5, 6}, ""},
        {1, -3, 0, 1, {1}, {-3}, ""},
    };
    for (const Case& c : cases) {
        CWorkForm wf;
        for (int i = 0; i < c.pages; ++i)
            wf.AddPage();
        wf.m_pageNumberFormat = 1;
        wf.m_firstPageNumber = c.first;
        wf.m_firstPageUnnumbered = c.unnumbered;
        wf.m_showTotalPages = c.total;
        const auto numbers = wf.NumberPages();
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(c.pages));
        for (int i = 0; i < c.pages; ++i) {
            EXPECT_EQ(numbers[i].format, c.formats[i]) << i;
            if (c.formats[i]) {
                EXPECT_EQ(numbers[i].number, c.numbers[i]) << i;
            }
        }
        EXPECT_EQ(numbers.back().total.bytes(), c.totalText);
    }
}

TEST_F(WorkFormTest, PagesAreInsertedAndRemoved)
{
    CWorkForm wf;
    CTablePage* only = wf.AddPage();
    EXPECT_EQ(wf.RemovePage(only, true), nullptr);   // the only page stays
    EXPECT_EQ(wf.GetPageCount(), 1);
    CTablePage* second = wf.AddPage();
    CTablePage* third = wf.AddPage();
    CTablePage other;
    EXPECT_EQ(wf.RemovePage(&other, true), nullptr);
    std::unique_ptr<CTablePage> removed;
    EXPECT_EQ(wf.RemovePage(second, false, &removed), only);
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(third->GetPageIndex(), 1);
    EXPECT_EQ(wf.RemovePage(only, true), third);   // the new first page
    EXPECT_EQ(wf.IndexOfPage(third), 0);
    EXPECT_EQ(wf.IndexOfPage(only), -1);
    EXPECT_EQ(wf.GetPage(1), nullptr);
    EXPECT_EQ(wf.GetPage(-1), nullptr);
    wf.InsertPage(std::move(removed), 0);
    EXPECT_EQ(wf.GetPage(0), second);
    EXPECT_EQ(second->GetWorkForm(), &wf);
}

TEST_F(WorkFormTest, WorkFormIdentifiers)
{
    CTamselData doc;
    EXPECT_EQ(doc.GetWorkForm(0)->m_id, 0xE900);
    EXPECT_EQ(doc.GetWorkForm(0)->m_name, Gbk("工作表1"));
    EXPECT_EQ(doc.NextWorkFormId(), 0xE901);
    doc.AddWorkForm(0xE905, Gbk("b"));
    EXPECT_EQ(doc.NextWorkFormId(), 0xE906);
    EXPECT_FALSE(doc.SetWorkFormId(0, 0xE905));
    EXPECT_TRUE(doc.SetWorkFormId(0, 0xE904));
    EXPECT_FALSE(doc.RenameWorkForm(0, {}));
    EXPECT_TRUE(doc.RenameWorkForm(0, Gbk("x")));
    EXPECT_EQ(doc.GetWorkForm(5), nullptr);
    EXPECT_TRUE(doc.RemoveWorkForm(0));
    EXPECT_EQ(doc.GetActiveWorkForm(), doc.GetWorkForm(0));
    doc.SetModified(true);
    EXPECT_TRUE(doc.IsModified() && doc.IsChanged());
    doc.Reset();
    EXPECT_FALSE(doc.IsModified() || doc.IsChanged());
    EXPECT_EQ(doc.GetWorkFormCount(), 1);
}

TEST_F(WorkFormTest, ObjectsAreHitAboveTextFirstAndBehindTextWithAlt)
{
    CTamselData doc;
    CTablePage* page = doc.GetWorkForm(0)->GetPage(0);
    test::TestView view;
    auto make = [&](Rect r, bool above) {
        auto shape = std::make_unique<test::CDocTestShape>();
        shape->SetBounds(r.left, r.top, r.right, r.bottom);
        if (!above)
            shape->SetBehindText();
        return page->AddObject(view, std::move(shape));
    };
    CBasicObj* behind = make({0, 0, 100, 100}, false);
    CBasicObj* above1 = make({50, 50, 150, 150}, true);
    CBasicObj* above2 = make({60, 60, 80, 80}, true);
    EXPECT_EQ(view.modifiedMarks, 3);
    auto header = std::make_unique<test::CDocTestShape>();
    header->SetBounds(0, 0, 2100, 40);
    doc.GetWorkForm(0)->SetHeader(std::move(header));

    struct Case { Point p; int altSel; bool alt; CBasicObj* hit; };
    const Case cases[] = {
        {{70, 70}, 1, false, above2}, {{55, 55}, 1, false, above1}, {{10, 45}, 1, false, nullptr},
        {{10, 45}, 1, true, behind}, {{10, 45}, 0, false, behind}, {{10, 10}, 1, false, doc.GetWorkForm(0)->GetHeader()},
        {{500, 500}, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        Profile::Instance().WriteInt(Gbk("Settings"), Gbk("AltSel"), c.altSel);
        EXPECT_EQ(page->ObjectAtPoint(view, c.p, c.alt), c.hit) << c.p.x << "," << c.p.y << " " << c.altSel;
    }

    EXPECT_EQ(page->RemoveObject(view, above1, true), nullptr);
    EXPECT_EQ(page->Objects().size(), 2u);
    auto taken = page->RemoveObject(view, behind, false);
    EXPECT_EQ(taken.get(), behind);
    EXPECT_EQ(page->RemoveObject(view, behind, false), nullptr);
    EXPECT_FALSE(page->IsEmptyPage());
    page->RemoveObject(view, above2, true);
    EXPECT_TRUE(page->IsEmptyPage());
}

// Every object that joins a work form takes a number of the work form's
// object numbering, which the file keeps.
TEST_F(WorkFormTest, ObjectsAddedTakeTheNextObjectNumber)
{
    CTamselData doc;
    CWorkForm& wf = *doc.GetWorkForm(0);
    EXPECT_EQ(wf.m_nextObjectNumber, 0);   // no column texts without the text classes
    test::TestView view;
    wf.GetPage(0)->AddObject(view, std::make_unique<test::CDocTestShape>());
    wf.GetPage(0)->AppendObject(std::make_unique<test::CDocTestShape>());
    wf.AddPage()->AppendObject(std::make_unique<test::CDocTestShape>());
    EXPECT_EQ(wf.m_nextObjectNumber, 3);
    // Nothing is taken when no object joins.
    EXPECT_EQ(wf.GetPage(0)->AppendObject(nullptr), nullptr);
    EXPECT_EQ(wf.TakeObjectNumber(), 3);
    EXPECT_EQ(wf.m_nextObjectNumber, 4);

    CTamselData read;
    ASSERT_TRUE(ReadDocumentBytes(read, WriteDocumentBytes(doc), {}, false).ok());
    EXPECT_EQ(read.GetWorkForm(0)->m_nextObjectNumber, 4);
}

// Column texts are made only once a class is registered under the text
// class's name, and a registration lasts as long as the process: this case
// runs in a process of its own, with a plain object standing in for the text,
// and reports the numbers it saw.
[[noreturn]] void ReportColumnTextNumbers()
{
    static const RuntimeClass standIn{"CTextObj", 2000, true, &CBasicObj::StaticClass(),
                                      []() -> std::unique_ptr<CSerializable> { return std::make_unique<CBasicObj>(); }};
    RegisterClass(standIn);
    CTamselData doc;   // its first page gets its column text
    CWorkForm& wf = *doc.GetWorkForm(0);
    const int32_t afterNew = wf.m_nextObjectNumber;
    wf.m_columnCount = 2;
    wf.BuildColumnTexts(*wf.GetPage(0));   // a second column on page 1
    wf.AddPage();                          // two more
    wf.BuildColumnTexts(*wf.GetPage(0));   // nothing missing: nothing taken
    std::fprintf(stderr, "numbers %d %d, columns %zu %zu\n", afterNew, wf.m_nextObjectNumber,
                 wf.GetPage(0)->ColumnTexts().size(), wf.GetPage(1)->ColumnTexts().size());
    std::exit(0);
}

TEST_F(WorkFormTest, ColumnTextsMadeTakeTheNextObjectNumber)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReportColumnTextNumbers(), ::testing::ExitedWithCode(0), "numbers 1 4, columns 2 2");
}

// A work form read with the numbering still at 0 (written before it, or by
// an older version) numbers the objects of its pages; one read with a
// number keeps it.
TEST_F(WorkFormTest, PagesNumberTheirObjectsAfterReadingWhenNoneWereNumbered)
{
    struct Case { int32_t stored; int32_t expected; };
    for (const Case c : {Case{0, 5}, Case{40, 40}}) {
        CTamselData doc;
        CWorkForm& wf = *doc.GetWorkForm(0);
        wf.AddPage();
        for (int i = 0; i < 5; ++i)
            wf.GetPage(i % 2)->AppendObject(std::make_unique<test::CDocTestShape>());
        wf.m_nextObjectNumber = c.stored;
        CTamselData read;
        ASSERT_TRUE(ReadDocumentBytes(read, WriteDocumentBytes(doc), {}, false).ok());
        EXPECT_EQ(read.GetWorkForm(0)->m_nextObjectNumber, c.expected) << c.stored;
    }
}

// A header or footer frame stand-in that records being made the header.
class HeadFootShape : public test::CDocTestShape, public HeaderFooterFrame {
public:
    void MarkAsHeader() override { ++headerMarks; }
    int headerMarks = 0;
};

TEST_F(WorkFormTest, SetHeaderMarksTheFrameAsTheHeader)
{
    CWorkForm wf;
    auto header = std::make_unique<HeadFootShape>();
    HeadFootShape* h = header.get();
    wf.SetHeader(std::move(header));
    EXPECT_EQ(wf.GetHeader(), h);
    EXPECT_EQ(h->headerMarks, 1);
    auto footer = std::make_unique<HeadFootShape>();
    HeadFootShape* f = footer.get();
    wf.SetFooter(std::move(footer));
    EXPECT_EQ(f->headerMarks, 0);
    // Any other object is taken as it is.
    wf.SetHeader(std::make_unique<test::CDocTestShape>());
    EXPECT_NE(wf.GetHeader(), nullptr);
}

} // namespace
} // namespace lanmo
