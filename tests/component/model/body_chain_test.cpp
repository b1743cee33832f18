// The body-text chain of a work form: linking column texts in page order,
// finding them by position, and the pages it adds and drops.
#include "component/model/work_form.h"
#include "document_test_support.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// A column text stand-in: a page object that takes its chain position.
class LinkedText : public CBasicObj, public BodyTextLink {
public:
    int32_t ChainIndex() const override { return index; }
    void SetChainIndex(int32_t i) override { index = i; }
    bool HasBodyRows() const override { return rows; }
    int32_t index = -1;
    bool rows = false;
};

LinkedText* AddColumn(CTablePage& page)
{
    auto text = std::make_unique<LinkedText>();
    LinkedText* raw = text.get();
    page.MutableColumnTexts().push_back(std::move(text));
    return raw;
}

class BodyChainTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterTestClasses(); }
    // A work form of `pages` pages with `columns` linked column texts each.
    CWorkForm& Form(int pages, int columns)
    {
        wf_.m_columnCount = columns;
        for (int p = 0; p < pages; ++p) {
            auto page = std::make_unique<CTablePage>();
            for (int c = 0; c < columns; ++c)
                AddColumn(*page);
            wf_.InsertPage(std::move(page), p);
        }
        return wf_;
    }
    CWorkForm wf_;
};

TEST_F(BodyChainTest, RelinkingNumbersColumnsInPageOrder)
{
    CWorkForm& wf = Form(3, 2);
    for (int k = 0; k < 6; ++k) {
        auto* text = dynamic_cast<LinkedText*>(wf.ChainBox(k));
        ASSERT_NE(text, nullptr) << k;
        EXPECT_EQ(text->index, k);
        EXPECT_EQ(text->GetPage(), wf.GetPage(k / 2));
        EXPECT_EQ(text->GetPageIndex(), k / 2);
    }
    EXPECT_EQ(wf.ChainBox(6), nullptr);
    EXPECT_EQ(wf.ChainBox(-1), nullptr);

    // A page put in front renumbers everything behind it.
    auto page = std::make_unique<CTablePage>();
    LinkedText* front = AddColumn(*page);
    wf.InsertPage(std::move(page), 0);
    EXPECT_EQ(front->index, 0);
    EXPECT_EQ(wf.ChainBox(0), front);
    EXPECT_EQ(dynamic_cast<LinkedText*>(wf.ChainBox(6))->GetPageIndex(), 3);

    // Removing it gives the old numbers back.
    ASSERT_NE(wf.RemovePage(wf.GetPage(0), true), nullptr);
    EXPECT_EQ(dynamic_cast<LinkedText*>(wf.ChainBox(5))->index, 5);
}

TEST_F(BodyChainTest, EmptyPagesAtTheEndGoButNotTheKeptOne)
{
    struct Case {
        std::vector<bool> rows;   // whether each page's column holds text
        int keep;                 // page that must stay, with those before it
        int pagesLeft;
    } cases[] = {
        {{true, false, false}, 0, 1},
        {{true, false, false}, 1, 2},
        {{true, false, true, false}, 0, 3},   // only the end is trimmed
        {{false, false}, 0, 1},              // never the only page
    };
    for (const Case& c : cases) {
        CWorkForm wf;
        for (std::size_t p = 0; p < c.rows.size(); ++p) {
            auto page = std::make_unique<CTablePage>();
            AddColumn(*page)->rows = c.rows[p];
            wf.InsertPage(std::move(page), static_cast<int>(p));
        }
        wf.RemoveEmptyTrailingPages(wf.GetPage(c.keep));
        EXPECT_EQ(wf.GetPageCount(), c.pagesLeft) << c.keep;
    }
    // A page with an object on it is not empty.
    CWorkForm wf;
    wf.InsertPage(std::make_unique<CTablePage>(), 0);
    auto last = std::make_unique<CTablePage>();
    last->AppendObject(std::make_unique<test::CDocTestShape>());
    wf.InsertPage(std::move(last), 1);
    EXPECT_EQ(wf.RemoveEmptyTrailingPages(wf.GetPage(0)), 0);
}

TEST_F(BodyChainTest, EnsuringAPositionWithoutTextClassesStops)
{
    // This program has no text classes: a new page gets no column text, so
    // the position can never exist, and no pages are made without end.
    CWorkForm wf;
    wf.InsertPage(std::make_unique<CTablePage>(), 0);
    EXPECT_EQ(wf.EnsureChainBox(3), nullptr);
    EXPECT_LE(wf.GetPageCount(), 2);
}

} // namespace
} // namespace lanmo
