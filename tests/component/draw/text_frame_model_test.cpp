// Text boxes as objects: their record, frame kinds, handles and resizing,
// vertical placement, growth after typing, the property sheet's values, the
// input menu picks, and the rotated one-line text and character.
#include "draw_fixture.h"

#include "component/draw/rotate_char.h"
#include "component/draw/rotate_row.h"
#include "component/draw/page_head_foot.h"
#include "component/draw/text_frame.h"
#include "component/model/archive_error.h"
#include "component/model/container_classes.h"
#include "component/model/table_page.h"
#include "component/model/xml_import.h"
#include "component/text/register_text.h"
#include "platform/ini_file.h"
#include "platform/prompt.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace lanmo::test {
namespace {

// Exercises text frames, rotated characters and rotated rows as objects: each test builds one,
// drives it through the calls an editor makes (kind changes, handle drags, typing, property sheet
// data, menu picks, double-clicks) and checks bounds, rows, the view's counters or the stored
// bytes. SetUp registers the draw and text classes before each test, and the XML test also
// registers the container classes. The shared TestView carries the document state the objects
// report into (modified flag, undo steps, protection), so several tests set or reset its fields
// before the call they check.
class TextFrameModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawClasses();
        RegisterTextClasses();
    }
    TestView view;
};

// The class record's schema word of `name` in stored bytes.
void PatchSchema(QByteArray& bytes, const char* name, uint16_t schema)
{
    // Finds the first occurrence of the class name and overwrites the two bytes four before it,
    // low byte first: schema 2000 is 0x07D0, so bytes[at-4] becomes 0xD0 and bytes[at-3] becomes
    // 0x07. If the name also appeared earlier in the record, the wrong bytes would be patched.
    const int at = bytes.indexOf(name);
    // ASSERT_GE in a void helper returns only from the helper, so the calling test goes on;
    // without it, a missing name (indexOf gives -1) would index before the array.
    ASSERT_GE(at, 4);
    bytes[at - 4] = char(schema & 0xFF);
    bytes[at - 3] = char(schema >> 8);
}

// Returns a frame the caller owns, with the given bounds, so each case starts fresh and no kind or
// pen change carries over from an earlier one.
std::unique_ptr<CTextFrame> Frame(Rect r)
{
    auto f = std::make_unique<CTextFrame>();
    f->SetBounds(r.left, r.top, r.right, r.bottom);
    return f;
}

TEST_F(TextFrameModelTest, RecordKeepsBorderKindAndWrapAndRefusesUnknownSchemas)
{
    auto f = Frame({10, 20, 310, 220});
    f->SetSides({1, 0, 1, 0});
    f->SetBorder(kPenTopFatBottomThin, 0x123456, 7);
    f->SetText(view, Gbk("文字框"));
    f->SetWrapMode(2);
    f->SetWrapDistances({1, 2, 3, 4});
    f->SetObjectName(Gbk("甲"));
    // Round trip: every field set above must come back, and storing the loaded copy must give
    // exactly the same bytes, so nothing is dropped, added or reordered.
    QByteArray bytes = Store(*f);
    auto again = Load<CTextFrame>(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetSides(), (CTextFrame::Sides{1, 0, 1, 0}));
    EXPECT_EQ(again->GetPenStyle(), kPenTopFatBottomThin);
    EXPECT_EQ(again->GetPenColor(), 0x123456u);
    EXPECT_EQ(again->GetPenWidth(), 7);
    EXPECT_EQ(again->GetWrapMode(), 2);
    EXPECT_EQ(again->GetWrapDistances(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(again->GetText(), Gbk("文字框"));
    EXPECT_EQ(again->GetObjectName(), Gbk("甲"));
    EXPECT_EQ(Store(*again), bytes);

    // Schema 2000: the short form (the wrap record is not there).
    QByteArray shortForm = bytes.left(bytes.size() - 18);
    // The schema 2000 record is the current one without its last 18 bytes, the wrap part; it must
    // still load the pen and leave the wrap mode at 0.
    PatchSchema(shortForm, "CTextFrame", 2000);
    auto old = Load<CTextFrame>(shortForm);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetPenStyle(), kPenTopFatBottomThin);
    EXPECT_EQ(old->GetWrapMode(), 0);

    // Any other schema is a damaged record, not a frame read from the wrong
    // bytes.
    for (uint16_t schema : {uint16_t(1999), uint16_t(2002), uint16_t(2005)}) {
        QByteArray bad = bytes;
        PatchSchema(bad, "CTextFrame", schema);
        // Schemas just below, just above and further above the known ones must throw ArchiveError
        // with BadSchema; reaching ADD_FAILURE means the load succeeded.
        try {
            Load<CTextFrame>(bad);
            ADD_FAILURE() << "schema " << schema << " was read";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::Cause::BadSchema) << schema;
        }
    }
}

TEST_F(TextFrameModelTest, FrameKindResetsMarginsBorderAndRows)
{
    auto f = Frame({0, 0, 400, 200});
    f->SetText(view, Gbk("一\r\n二"));
    view.modified = 0;
    // Switching to a circle zeroes the margins, forces a solid pen and resets every row to
    // alignment 1 with no line space.
    f->SetFrameKind(view, CTextFrame::kCircleFrame);
    EXPECT_EQ(f->GetFrameKind(), CTextFrame::kCircleFrame);
    EXPECT_EQ(f->GetMargins(), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(f->GetPenStyle(), kPenSolid);
    ASSERT_EQ(f->RowCount(), 2);
    for (const auto& row : f->Rows()) {
        EXPECT_EQ(row->GetAlignment(), 1);
        EXPECT_EQ(row->GetLineSpace(), 0);
    }
    // Unchanged kind: nothing happens.
    f->SetPenStyle(view, kPenDash);
    f->SetFrameKind(view, CTextFrame::kCircleFrame);
    EXPECT_EQ(f->GetPenStyle(), kPenDash);

    // A rectangle keeps its margins.
    auto r = Frame({0, 0, 400, 200});
    // Going through kNoFrame and back must leave the frame a rectangle again.
    r->SetFrameKind(view, CTextFrame::kNoFrame);
    r->SetFrameKind(view, CTextFrame::kRectFrame);
    EXPECT_EQ(r->GetFrameKind(), CTextFrame::kRectFrame);
}

TEST_F(TextFrameModelTest, CircleStaysSquareWhenResizedByACorner)
{
    struct Case {
        int32_t kind;
        int handle;
        Point to;
        Rect expected;
    };
    // From a 100 by 100 frame, corner handle 5 dragged to (300,100) makes a box 300 wide and 100
    // high; a circle takes the larger side, 300, for both, anchored at the opposite corner (0,0).
    // Handle 1 dragged to (-200,50) is anchored at (100,100) and also gets side 300. Side handle 6
    // and the ellipse keep the dragged shape.
    const Case cases[] = {
        {CTextFrame::kCircleFrame, 5, {300, 100}, {0, 0, 300, 300}},
        {CTextFrame::kCircleFrame, 5, {100, 250}, {0, 0, 250, 250}},
        {CTextFrame::kCircleFrame, 1, {-200, 50}, {-200, -200, 100, 100}},
        {CTextFrame::kCircleFrame, 6, {300, 0}, {0, 0, 300, 100}},   // a side handle: as dragged
        {CTextFrame::kEllipseFrame, 5, {300, 100}, {0, 0, 300, 100}},
    };
    for (const Case& c : cases) {
        auto f = Frame({0, 0, 100, 100});
        f->SetFrameKind(view, c.kind);
        ASSERT_TRUE(f->MoveHandleTo(c.handle, c.to, view));
        EXPECT_EQ(f->GetBounds(), c.expected) << "kind " << c.kind << " handle " << c.handle;
    }
    auto locked = Frame({0, 0, 100, 100});
    locked->SetProtect(CBasicObj::kProtected);
    EXPECT_FALSE(locked->MoveHandleTo(5, {300, 100}, view));
    // A protected object, or a document open only for filling in the form, refuses the drag and
    // MoveHandleTo reports false.
    auto f = Frame({0, 0, 100, 100});
    view.protection = DocProtection::FillForm;
    EXPECT_FALSE(f->MoveHandleTo(5, {300, 100}, view));
}

TEST_F(TextFrameModelTest, HandlesLieOutsideAndTheBandAroundGripsTheFrame)
{
    auto f = Frame({100, 100, 300, 200});
    // One unit is one pixel in the test view: handles 3 units outside.
    const std::pair<int, Point> handles[] = {{1, {97, 97}},   {2, {97, 150}},  {3, {97, 203}},  {4, {200, 203}},
                                             {5, {303, 203}}, {6, {303, 150}}, {7, {303, 97}},  {8, {200, 97}}};
    // Handles run from the top-left corner down the left side, along the bottom, up the right side
    // and back along the top; for (100,100,300,200) handle 2 is at (97,150), and hit-testing a
    // handle's own point must give its number.
    for (const auto& [n, p] : handles) {
        EXPECT_EQ(f->GetHandlePoint(view, n), p) << n;
        EXPECT_EQ(f->HitTestHandle(view, p, true), n) << n;
    }
    // A frame has no rotate handle, so no point comes back for it.
    EXPECT_FALSE(f->GetHandlePoint(view, CBasicObj::kRotateHandle));
    // Points in the band just outside the frame but off any handle, 5 units above or 6 to the
    // right, grip the whole frame; 10 units out nothing is hit.
    EXPECT_EQ(f->HitTestHandle(view, {150, 95}, true), CBasicObj::kMoveWholeHandle);
    EXPECT_EQ(f->HitTestHandle(view, {306, 120}, true), CBasicObj::kMoveWholeHandle);
    EXPECT_EQ(f->HitTestHandle(view, {150, 150}, true), 0);   // inside: the text's
    EXPECT_EQ(f->HitTestHandle(view, {150, 90}, true), 0);    // beyond 7 pixels
}

TEST_F(TextFrameModelTest, RoundFramesPlaceTheirRowsVertically)
{
    // For each vertical alignment, a two-row text in a 600-unit ellipse: h runs from the first
    // row's top to the second row's bottom. Centred, the top is at (600 - h) / 2 - 2, so an h of
    // 100 gives 248; bottom-aligned, it is 600 minus the top margin minus h; top-aligned, it stays
    // within the first 50 units.
    for (int align : {0, 1, 2}) {
        auto f = Frame({0, 0, 600, 600});
        f->SetFrameKind(view, CTextFrame::kEllipseFrame);
        f->SetText(view, Gbk("一\r\n二"));
        f->SetVerAlignment(view, align);
        f->Reformat(view);
        ASSERT_EQ(f->RowCount(), 2);
        const int32_t h = f->Row(1)->GetBottom() - f->Row(0)->GetTop();
        EXPECT_EQ(f->GetVerAlignment(), align);
        const int32_t top = f->Row(0)->GetTop();
        if (align == 1)
            EXPECT_EQ(top, (600 - h) / 2 - 2);
        else if (align == 2)
            EXPECT_EQ(top, 600 - f->GetMargins().top - h);
        else
            EXPECT_LT(top, 50);
        // In every alignment each row starts where the one before it ends.
        EXPECT_EQ(f->Row(1)->GetTop(), f->Row(0)->GetBottom());
    }
}

TEST_F(TextFrameModelTest, GrowsDownwardWhenTypedTextNeedsRoom)
{
    // A 60-unit frame holding one row; typing three more paragraphs at its end must grow it
    // downwards to exactly TextHeightNeeded, with its top still at 0.
    auto f = Frame({0, 0, 400, 60});
    f->SetText(view, Gbk("一"));
    f->SetCaret(f->EndPosition());
    f->InsertParagraph(view);
    f->InsertText(view, Gbk("二\r\n三\r\n四"));
    ASSERT_GE(f->RowCount(), 4);
    EXPECT_EQ(f->GetBounds().Height(), f->TextHeightNeeded());
    EXPECT_GT(f->GetBounds().Height(), 60);
    EXPECT_EQ(f->GetBounds().top, 0);

    // Deleting lines: the height stays, unless the frame is to fit its text.
    const int32_t tall = f->GetBounds().Height();
    // The selection starts in row 0 (offset 2 when the row has runs, else 0) and ends at
    // EndPosition, so DeleteBackward removes the text typed after that point.
    f->SetSelection(f->Row(0)->RunCount() > 0 ? TextPosition{0, 0, 2} : TextPosition{0, 0, 0}, f->EndPosition());
    f->DeleteBackward(view);
    f->Reformat(view);
    // Reformat alone does not shrink the frame; only FitHeightToText brings it down to
    // TextHeightNeeded, which is now below the grown height.
    EXPECT_EQ(f->GetBounds().Height(), tall);
    f->FitHeightToText(view);
    EXPECT_EQ(f->GetBounds().Height(), f->TextHeightNeeded());
    EXPECT_LT(f->GetBounds().Height(), tall);
}

TEST_F(TextFrameModelTest, StatusMenuAndProperties)
{
    auto f = Frame({100, 200, 400, 500});
    f->SetFrameKind(view, CTextFrame::kCircleFrame);
    // The 300 by 300 unit circle at (100,200) has its centre at (250,350) and radius 150, reported
    // as (25.0, 35.0) and 15.0 mm, so ten units make one millimetre in this view.
    EXPECT_EQ(f->GetInfoText().ToQString(), QStringLiteral("圆心:(25.0, 35.0), 半径:15.0 毫米"));

    std::vector<ContextMenuItem> menu;
    // The frame's own items come last: a separator, then command 33349 for the alias and 33063 for
    // the properties sheet.
    f->AppendContextMenu(menu);
    ASSERT_GE(menu.size(), 3u);
    EXPECT_TRUE(menu[menu.size() - 3].separator);
    EXPECT_EQ(menu[menu.size() - 2].command, 33349);
    EXPECT_EQ(menu[menu.size() - 2].text.ToQString(), QStringLiteral("设置别名(&N)"));
    EXPECT_EQ(menu.back().command, 33063);
    EXPECT_EQ(menu.back().text.ToQString(), QStringLiteral("文字框属性(&O)..."));

    // A round frame's sheet offers neither compound styles nor side choices, leaving 8 border
    // styles against 12 for a rectangle; a style that is not offered makes Check return a message
    // and ApplyTo fail, with the pen left as it was.
    TextFrameSheetData d = TextFrameSheetData::From(*f);
    EXPECT_FALSE(d.offersCompoundStyles);
    EXPECT_FALSE(d.sidesEnabled);
    EXPECT_EQ(d.BorderStyles().size(), 8u);
    d.page = TextFrameSheetData::kAppearancePage;
    d.borderStyle = kPenDoubleThin;   // not offered for a round frame
    EXPECT_FALSE(d.Check().isEmpty());
    EXPECT_FALSE(d.ApplyTo(*f, view));
    EXPECT_EQ(f->GetPenStyle(), kPenSolid);

    // Only the page that shows is applied.
    auto r = Frame({100, 200, 400, 500});
    TextFrameSheetData p = TextFrameSheetData::From(*r);
    EXPECT_EQ(p.BorderStyles().size(), 12u);
    p.page = TextFrameSheetData::kPositionPage;
    // Position values are in millimetres: left 20.0 becomes 200 units and width 50.5 adds 505,
    // giving right 705, while top and bottom stay at 200 and 500.
    p.left = 20.0;
    p.width = 50.5;
    p.name = Gbk("别名");
    p.borderStyle = kPenDoubleFat;   // on another page: not applied
    ASSERT_TRUE(p.ApplyTo(*r, view));
    EXPECT_EQ(r->GetBounds(), (Rect{200, 200, 705, 500}));
    EXPECT_EQ(r->GetObjectName(), Gbk("别名"));
    EXPECT_EQ(r->GetPenStyle(), kPenNull);
    // Now only the other page's fields apply: the no-print flag, the input menu and whether a pick
    // replaces the text.
    p.page = TextFrameSheetData::kOtherPage;
    p.noPrint = true;
    p.inputMenu = Gbk("季度");
    p.inputReplaces = false;
    ASSERT_TRUE(p.ApplyTo(*r, view));
    EXPECT_EQ(r->GetNoPrint(), 1);
    EXPECT_EQ(r->GetInputMenu(), Gbk("季度"));
    EXPECT_FALSE(r->InputReplaces());

    // Under protection the sheet is not shown at all.
    int shown = 0;
    // The runner stands in for the dialog, counting calls and accepting; it is set back to nullptr
    // at the end so later tests are unaffected.
    SetTextFrameSheetRunner([&](TextFrameSheetData&) { ++shown; return true; });
    view.protection = DocProtection::ReadOnly;
    r->ShowProperties(view);
    EXPECT_EQ(shown, 0);
    view.protection = DocProtection::None;
    r->ShowProperties(view);
    EXPECT_EQ(shown, 1);
    SetTextFrameSheetRunner(nullptr);
}

TEST_F(TextFrameModelTest, PicksInputMenuItemsFromTheMenuData)
{
    // Writes a MenuData.ini in a temporary folder whose 季度 entry lists items between bars: index 0
    // is 第1季度, 1 is 第2季度, 2 is empty and 3 is 第4季度.
    QTemporaryDir dir;
    const std::string path = (dir.path() + QStringLiteral("/MenuData.ini")).toStdString();
    IniFile ini;
    ini.SetString(Gbk("MenuData"), Gbk("季度"), Gbk("|第1季度|第2季度||第4季度|"));
    ASSERT_TRUE(ini.Save(path));

    auto f = Frame({0, 0, 600, 100});
    f->SetText(view, Gbk("原"));
    f->SetInputMenu(Gbk("季度"));
    f->SetInputReplaces(true);
    // Each successful pick adds one undo step and the failing picks add none, so the count ends at
    // 2.
    view.undoSteps = 0;
    // With replacing on, item 1 replaces the text 原 entirely; with it off, item 0 is appended
    // after the current text.
    EXPECT_TRUE(f->PickInputMenuItem(view, 1, path));
    EXPECT_EQ(f->GetText(), Gbk("第2季度"));
    EXPECT_EQ(view.undoSteps, 1);
    f->SetInputReplaces(false);
    EXPECT_TRUE(f->PickInputMenuItem(view, 0, path));
    EXPECT_EQ(f->GetText(), Gbk("第2季度第1季度"));
    // An empty item, an item beyond the list, an unknown type: nothing.
    EXPECT_FALSE(f->PickInputMenuItem(view, 2, path));
    // Index 9 lies past the four items, and the type 其它 has no entry in the file.
    EXPECT_FALSE(f->PickInputMenuItem(view, 9, path));
    f->SetInputMenu(Gbk("其它"));
    EXPECT_FALSE(f->PickInputMenuItem(view, 0, path));
    EXPECT_EQ(view.undoSteps, 2);
}

TEST_F(TextFrameModelTest, RotatedCharacterSnapsToTenDegrees)
{
    CRotateChar c;
    c.SetBounds(1000, 1000, 1000, 1000);
    // SetChar keeps only the first character of the text it is given.
    c.SetChar(Gbk("印章"));
    EXPECT_EQ(c.GetChar(), Gbk("印"));
    const Point centre = c.GetCenter();
    struct Case {
        double degrees;
        int32_t angle;
    };
    // Each point lies 500 units from the centre at the given angle, with y subtracted because
    // screen y grows downward; the angle comes back in tenths of a degree rounded to a multiple of
    // ten degrees, so 47 gives 400, 9.5 gives 100 and 0.5 gives 0.
    for (const Case& k : {Case{47, 400}, Case{-47, -400}, Case{0.5, 0}, Case{9.5, 100}, Case{179.5, 1800},
                          Case{-179.5, -1700}, Case{95, 900}, Case{-95, -900}}) {
        const double a = k.degrees * 3.14159265358979323846 / 180.0;
        const Point p{centre.x + int(std::lround(std::cos(a) * 500)), centre.y - int(std::lround(std::sin(a) * 500))};
        EXPECT_EQ(c.SnappedAngleTowards(p), k.angle) << k.degrees;
    }
    // 0.8203 radians is 47 degrees, so dragging the rotate handle there sets the angle to 400;
    // once the character is protected, the same handle is refused.
    const Point at47{centre.x + int(std::lround(std::cos(0.8203) * 500)),
                     centre.y - int(std::lround(std::sin(0.8203) * 500))};
    ASSERT_TRUE(c.MoveHandleTo(CBasicObj::kRotateHandle, at47, view));
    EXPECT_EQ(c.GetAngle(), 400);
    c.SetProtect(CBasicObj::kProtected);
    EXPECT_FALSE(c.MoveHandleTo(CBasicObj::kRotateHandle, {centre.x, centre.y - 500}, view));
}

TEST_F(TextFrameModelTest, RotatedCharacterSizeRecordAndDialog)
{
    CRotateChar c;
    // The 1 by 1 box is resized by SetChar from its top-left corner: a double-byte character at
    // width scale 100 makes it square, halving the scale halves the width, and the single-byte A
    // halves it again, so a height of 40 gives widths 20 and then 10.
    c.SetBounds(10, 20, 11, 21);
    c.SetChar(Gbk("章"));
    const Rect b = c.GetBounds();
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.Height(), b.Width());   // double-byte at 100 %
    c.SetWidthScale(view, 50);
    EXPECT_EQ(c.GetBounds().Width(), b.Height() * 50 / 100);
    c.SetChar(Gbk("A"));
    EXPECT_EQ(c.GetBounds().Width(), b.Height() * 50 / 100 / 2);

    // A negative angle survives the record, and the font name read back is 宋体, although this test
    // sets no font.
    c.SetAngle(-300);
    const QByteArray bytes = Store(c);
    auto again = Load<CRotateChar>(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetAngle(), -300);
    EXPECT_EQ(again->GetChar(), Gbk("A"));
    EXPECT_EQ(again->GetWidthScale(), 50);
    EXPECT_EQ(again->GetFontName(), Gbk("宋体"));
    EXPECT_EQ(Store(*again), bytes);

    // The scripted prompt answers the first double-click with 岚墨, of which only 岚 is kept; the
    // second double-click finds no input queued.
    ScriptedPromptService prompts;
    prompts.QueueInput(QStringLiteral("岚墨"));
    c.OnDoubleClick(view, 0, {});
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].caption, QStringLiteral("旋转字"));
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("请输入旋转字："));
    EXPECT_EQ(c.GetChar(), Gbk("岚"));
    c.OnDoubleClick(view, 0, {});   // cancelled: unchanged
    EXPECT_EQ(c.GetChar(), Gbk("岚"));
}

TEST_F(TextFrameModelTest, RotatedRowKeepsItsAngleAndSplitsIntoCharacters)
{
    CRotateRow r;
    r.SetBounds(100, 100, 400, 200);
    r.SetText(view, Gbk("一二\r\n三"));
    r.Reformat(view);
    ASSERT_EQ(r.RowCount(), 1);   // one row always
    r.SetAngle(450);
    // Ending an edit at angle 450 splits the single row into one run per character, three for 一二三,
    // and the paragraph break does not add a row.
    r.BeginEdit(view);
    r.EndEdit(view);
    ASSERT_EQ(r.RowCount(), 1);
    EXPECT_EQ(r.Row(0)->RunCount(), 3);
    // Handle 2 has no point, and handle 1 has one, but hit-testing it gives 0; only the rotate
    // handle can be gripped.
    EXPECT_FALSE(r.GetHandlePoint(view, 2));
    EXPECT_TRUE(r.GetHandlePoint(view, CBasicObj::kRotateHandle));
    const Point h = *r.GetHandlePoint(view, CBasicObj::kRotateHandle);
    EXPECT_EQ(r.HitTestHandle(view, h, true), CBasicObj::kRotateHandle);
    EXPECT_EQ(r.HitTestHandle(view, *r.GetHandlePoint(view, 1), true), 0);

    const QByteArray bytes = Store(r);
    auto again = Load<CRotateRow>(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetAngle(), 450);
    EXPECT_EQ(Store(*again), bytes);
}

TEST_F(TextFrameModelTest, XmlTextFramesBecomeTextBoxesOnThePage)
{
    RegisterContainerClasses();
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document><WorkFormArray><WorkForm><PageArray><Page><ObjArray>"
        "<TextFrame><LeftPos>300</LeftPos><ObjWidth>600</ObjWidth><ObjName>标题</ObjName>"
        "<SimpleText>你好</SimpleText><BorderObj><LeftVisible>0</LeftVisible></BorderObj>"
        "<NoPrinte>1</NoPrinte><Unknown><Deep/></Unknown></TextFrame>"
        "<TextFrame><TextObj><Paragraph><Text>甲乙</Text></Paragraph></TextObj></TextFrame>"
        "</ObjArray></Page></PageArray></WorkForm></WorkFormArray></Document>";
    CTamselData doc;
    ASSERT_TRUE(ImportXml(doc, xml).ok);
    // The import places its frames on the last page of the first work form. Fields that are left
    // out take defaults: left 300 and width 600 give (300,200,900,500), and the second frame lands
    // at (200,200,500,500). Its text comes from the paragraphs of TextObj, while the unknown
    // element and BorderObj are passed over.
    const CTablePage* page = doc.GetWorkForm(0)->GetPage(doc.GetWorkForm(0)->GetPageCount() - 1);
    ASSERT_EQ(page->Objects().size(), 2u);
    const auto* first = dynamic_cast<const CTextFrame*>(page->Objects()[0].get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetBounds(), (Rect{300, 200, 900, 500}));
    EXPECT_EQ(first->GetObjectName(), Gbk("标题"));
    EXPECT_EQ(first->GetText(), Gbk("你好"));
    EXPECT_EQ(first->GetNoPrint(), 1);
    EXPECT_EQ(first->GetSides(), (CTextFrame::Sides{1, 1, 1, 1}));   // BorderObj skipped
    const auto* second = dynamic_cast<const CTextFrame*>(page->Objects()[1].get());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetText(), Gbk("甲乙"));
    EXPECT_EQ(second->GetBounds(), (Rect{200, 200, 500, 500}));
}

} // namespace
} // namespace lanmo::test
