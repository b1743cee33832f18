// CBasicObj: defaults, geometry, handles, protection rules, copying and
// children.

#include "archive_test_classes.h"

#include "component/model/table_page.h"
#include "platform/draw/draw_context.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace model_test {
namespace {

// Registers the test and model classes before each test; the fixture's FakeView runs at 100 % on
// 254 dpi, so document units equal device pixels.
class BasicObjTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
    FakeView view;
};

// The rect is stored exactly as given, with unordered corners kept, and the protection is applied
// through SetProtect and its rules.
std::unique_ptr<CBasicObj> Object(Rect r, int32_t protect = 0)
{
    auto o = std::make_unique<CBasicObj>();
    o->SetRectRaw(r.left, r.top, r.right, r.bottom);
    o->SetProtect(protect);
    return o;
}

TEST_F(BasicObjTest, FieldDefaults)
{
    CBasicObj o;
    EXPECT_EQ(o.GetBounds(), Rect{});
    EXPECT_EQ(o.GetEditMode(), 0);
    EXPECT_TRUE(o.IsAboveText());
    EXPECT_EQ(o.GetParent(), nullptr);
    EXPECT_EQ(o.GetPageIndex(), 0);
    EXPECT_EQ(o.GetPage(), nullptr);
    EXPECT_EQ(o.GetWrapMode(), 0);
    EXPECT_EQ(o.GetWrapDistances(), (Rect{25, 0, 25, 0}));
    EXPECT_EQ(o.GetProtect(), 0);
    EXPECT_EQ(o.GetNoPrint(), 0);
    EXPECT_TRUE(o.SelectedChildren().empty());
    EXPECT_EQ(o.GetChildCount(), 0);
    // Reports 11 even though a plain object yields points only for handles 1 to 8, as HandlePoints
    // shows.
    EXPECT_EQ(o.GetHandleCount(), 11);
    EXPECT_FALSE(o.CanRotate());
    EXPECT_EQ(o.GetHatchStyle(), 99);
    EXPECT_EQ(o.GetPenStyle(), 5);
    EXPECT_EQ(o.GetTransparent(), 1);
    EXPECT_EQ(o.GetWeight(), 400);
    EXPECT_EQ(o.GetWidthScale(), 100);
    EXPECT_EQ(o.GetFontName(), Gbk("宋体"));
    EXPECT_EQ(o.GetFontNum(), -9);
    EXPECT_EQ(o.GetTextColor(), 0xFFFFFFu);
    EXPECT_EQ(o.GetAlignment(), -1);
}

// Only objects placed on a page carry a page; setting one and taking it
// away again leaves the other rare fields as they were.
TEST_F(BasicObjTest, PageLinkAndIndex)
{
    CTablePage page;
    CBasicObj o;
    o.SetWrapDistances({1, 2, 3, 4});
    o.SetPage(&page);
    o.SetPageIndex(7);
    EXPECT_EQ(o.GetPage(), &page);
    EXPECT_EQ(o.GetPageIndex(), 7);
    EXPECT_EQ(o.GetWrapDistances(), (Rect{1, 2, 3, 4}));
    o.SetPage(nullptr);
    o.SetPageIndex(0);
    EXPECT_EQ(o.GetPage(), nullptr);
    EXPECT_EQ(o.GetPageIndex(), 0);
    EXPECT_EQ(o.GetWrapDistances(), (Rect{1, 2, 3, 4}));
}

// A view converts lengths without overflowing on the way, as far out as a
// stored 32-bit coordinate may lie.
TEST_F(BasicObjTest, ViewConversionsDoNotOverflow)
{
    const FixedScaleView view(400, 600);
    // The expected values equal the input × 400 × 600 / 25,400, rounded. That gives 94,488,189
    // here and 2400 for 254. The intermediate product is far above the 32-bit range.
    EXPECT_EQ(view.DocToDevice(10'000'000), 94'488'189);
    EXPECT_EQ(view.DeviceToDoc(94'488'189), 10'000'000);
    EXPECT_EQ(view.DocToDevice(Point{-10'000'000, 254}), (Point{-94'488'189, 2400}));
}

TEST_F(BasicObjTest, BoundsOperations)
{
    struct Case {
        const char* what;
        std::function<void(CBasicObj&)> op;
        Rect expected;
    };
    // Each case starts from {10,20,30,40}. A single-edge setter that crosses the opposite edge
    // swaps the two: SetLeft(35) leaves left 30 and right 35, and SetBottom(0) leaves top 0 and
    // bottom 20.
    const Case cases[] = {
        {"SetBounds normalises", [](CBasicObj& o) { o.SetBounds(50, 60, 5, 6); }, {5, 6, 50, 60}},
        {"SetRectRaw keeps order", [](CBasicObj& o) { o.SetRectRaw(50, 60, 5, 6); }, {50, 60, 5, 6}},
        {"SetLeft past right", [](CBasicObj& o) { o.SetLeft(35); }, {30, 20, 35, 40}},
        {"SetTop", [](CBasicObj& o) { o.SetTop(25); }, {10, 25, 30, 40}},
        {"SetRight", [](CBasicObj& o) { o.SetRight(31); }, {10, 20, 31, 40}},
        {"SetBottom above top", [](CBasicObj& o) { o.SetBottom(0); }, {10, 0, 30, 20}},
        {"OffsetLeft", [](CBasicObj& o) { o.OffsetLeft(-3); }, {7, 20, 30, 40}},
        {"OffsetTop", [](CBasicObj& o) { o.OffsetTop(30); }, {10, 40, 30, 50}},
        {"OffsetRight", [](CBasicObj& o) { o.OffsetRight(5); }, {10, 20, 35, 40}},
        {"OffsetBottom", [](CBasicObj& o) { o.OffsetBottom(-1); }, {10, 20, 30, 39}},
        {"OffsetBounds", [](CBasicObj& o) { o.OffsetBounds(-10, 5); }, {0, 25, 20, 45}},
        {"Offset", [](CBasicObj& o) { o.Offset(1, 2); }, {11, 22, 31, 42}},
        {"Normalize ordered", [](CBasicObj& o) { o.Normalize(); }, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        auto o = Object({10, 20, 30, 40});
        c.op(*o);
        EXPECT_EQ(o->GetBounds(), c.expected) << c.what;
    }
    // A reversed rect keeps its negative size. The centre uses integer halves: (30+10)/2 = 20 and
    // (40+21)/2 = 30.
    auto o = Object({30, 40, 10, 21});
    EXPECT_EQ(o->GetSize(), (Size{-20, -19}));
    EXPECT_EQ(o->GetCenter(), (Point{20, 30}));
    EXPECT_EQ(o->GetLeft(), 30);
    EXPECT_EQ(o->GetBottom(), 21);
    o->Normalize();
    EXPECT_EQ(o->GetBounds(), (Rect{10, 21, 30, 40}));
}

TEST_F(BasicObjTest, HandlePoints)
{
    // Midpoint handles use integer halves: 401/2 = 200 and 201/2 = 100. Handles 0, 9, 11 and 12
    // give no point, and handle 10 gives one only for a rotatable object.
    CBasicObj plain;
    plain.SetRectRaw(0, 0, 401, 201);
    CTestRotor rotor;
    rotor.SetRectRaw(0, 0, 401, 201);
    struct Case {
        int handle;
        std::optional<Point> plain;
        std::optional<Point> rotor;
    };
    // Rotation handle at angle 0: 360 - 271 = 89 degrees, radius 200*3/4 = 150.
    const Case cases[] = {
        {0, {}, {}},
        {1, Point{0, 0}, Point{0, 0}},
        {2, Point{0, 100}, Point{0, 100}},
        {3, Point{0, 201}, Point{0, 201}},
        {4, Point{200, 201}, Point{200, 201}},
        {5, Point{401, 201}, Point{401, 201}},
        {6, Point{401, 100}, Point{401, 100}},
        {7, Point{401, 0}, Point{401, 0}},
        {8, Point{200, 0}, Point{200, 0}},
        {9, {}, {}},
        {10, {}, Point{349, 97}},
        {11, {}, {}},
        {12, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plain.GetHandlePoint(view, c.handle), c.plain) << c.handle;
        EXPECT_EQ(rotor.GetHandlePoint(view, c.handle), c.rotor) << c.handle;
    }
    rotor.angle = 179;  // 360 - (450 mod 360) = 270 degrees: straight left
    EXPECT_EQ(rotor.GetHandlePoint(view, 10), (Point{50, 100}));
}

TEST_F(BasicObjTest, HandleSquaresOnTheDevice)
{
    CBasicObj plain;
    plain.SetRectRaw(10, 10, 50, 30);
    CLine line;
    line.SetRectRaw(10, 10, 50, 30);
    CTestRotor rotor;
    rotor.SetRectRaw(10, 10, 50, 30);
    struct Case {
        const char* what;
        const CBasicObj& obj;
        bool small;
        std::size_t count;
        Rect first;
    };
    // Each handle is a 7-pixel square starting 3 pixels before its point, so handle 1 at (10,10)
    // covers 7 to 14. The small form shrinks it to 5 pixels (8 to 13), except on a CLine. A
    // rotatable object adds a ninth mark, drawn as an ellipse.
    const Case cases[] = {
        {"normal", plain, false, 8, {7, 7, 14, 14}},
        {"small", plain, true, 8, {8, 8, 13, 13}},
        {"small line keeps 7 pixels", line, true, 8, {7, 7, 14, 14}},
        {"rotatable", rotor, false, 9, {7, 7, 14, 14}},
    };
    for (const Case& c : cases) {
        const auto marks = c.obj.HandleMarks(view, c.small);
        ASSERT_EQ(marks.size(), c.count) << c.what;
        EXPECT_EQ(marks[0].handle, 1) << c.what;
        EXPECT_EQ(marks[0].deviceRect, c.first) << c.what;
        EXPECT_EQ(marks.back().ellipse, c.count == 9) << c.what;
    }
    view.zoom = 200;
    // At 200 %, handle 5 at (50,30) lands on device point (100,60), so its square spans 97 to 104
    // by 57 to 64.
    EXPECT_EQ(plain.HandleMarks(view, false)[4].deviceRect, (Rect{97, 57, 104, 64}));
}

TEST_F(BasicObjTest, DrawHandlesInvertsTheSquares)
{
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    CBasicObj obj;
    obj.SetRectRaw(10, 10, 50, 30);
    {
        DrawContext dc(image, DeviceKind::Image, 254, 100);
        // The inner scope destroys the DrawContext before the image is inspected. Pixels under a
        // handle turn from white to black, and the square's right and bottom edges are exclusive,
        // so (14,14) stays white.
        obj.DrawHandles(view, &dc, 0, false);
    }
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0x000000u);   // inside handle 1
    EXPECT_EQ(image.pixel(7, 7) & 0xFFFFFF, 0x000000u);     // its corner
    EXPECT_EQ(image.pixel(14, 14) & 0xFFFFFF, 0xFFFFFFu);   // just outside
    EXPECT_EQ(image.pixel(30, 20) & 0xFFFFFF, 0xFFFFFFu);   // the middle
    EXPECT_EQ(image.pixel(50, 30) & 0xFFFFFF, 0x000000u);   // handle 5
}

TEST_F(BasicObjTest, HitTestHandleTakesTheFirstHandleWithinThreePixels)
{
    CBasicObj obj;
    obj.SetRectRaw(0, 0, 4, 100);  // handles 1, 7 and 8 lie within 3 units
    struct Case {
        Point p;
        int expected;
    };
    // (4,3) is 4 units across from handle 1, so handle 7 at (4,0) is the first within reach.
    // (-4,50) is 4 units from handle 2, so no handle is hit.
    const Case cases[] = {
        {{0, 0}, 1}, {{3, 3}, 1}, {{4, 3}, 7}, {{-3, 50}, 2}, {{-4, 50}, 0},
        {{2, 100}, 3}, {{5, 100}, 4}, {{7, 103}, 5}, {{20, 20}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(obj.HitTestHandle(view, c.p, true), c.expected) << c.p.x << "," << c.p.y;
}

TEST_F(BasicObjTest, IntersectsRectUsesNormalisedRectangles)
{
    // The object is stored reversed, and both it and each query rect are normalised to the 50 to
    // 100 range. The far edges are exclusive, so {0,0,50,50} and the point at (100,100) miss,
    // while an empty rect at (99,99) hits.
    auto obj = Object({100, 100, 50, 50});
    struct Case {
        Rect r;
        bool expected;
    };
    const Case cases[] = {
        {{60, 60, 70, 70}, true},   {{70, 70, 60, 60}, true},  {{0, 0, 50, 50}, false},
        {{0, 0, 51, 51}, true},     {{50, 50, 50, 50}, true},  {{99, 99, 99, 99}, true},
        {{100, 100, 100, 100}, false}, {{200, 0, 300, 300}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(obj->IntersectsRect(view, c.r), c.expected)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}

TEST_F(BasicObjTest, MoveByIsRefusedForProtectedObjectsAndReadOnlyDocuments)
{
    struct Case {
        int32_t protect;
        DocProtection doc;
        bool moved;
    };
    // FillForm still allows a move, ReadOnly does not, and any non-zero protect refuses it. A
    // refused move changes nothing and tells the view nothing. A done move marks the document
    // modified once and invalidates twice.
    const Case cases[] = {
        {0, DocProtection::None, true},      {0, DocProtection::FillForm, true},
        {0, DocProtection::ReadOnly, false}, {1, DocProtection::None, false},
        {2, DocProtection::None, false},
    };
    for (const Case& c : cases) {
        FakeView v;
        v.protection = c.doc;
        auto obj = Object({0, 0, 10, 10}, c.protect);
        EXPECT_EQ(obj->MoveBy(v, 5, 7), c.moved);
        EXPECT_EQ(obj->GetBounds(), (c.moved ? Rect{5, 7, 15, 17} : Rect{0, 0, 10, 10}));
        EXPECT_EQ(v.modified, c.moved ? 1 : 0);
        EXPECT_EQ(v.invalidated.size(), c.moved ? 2u : 0u);
    }
}

TEST_F(BasicObjTest, MoveByInvalidatesOldAndNewAreasAndReflowsWrappingObjects)
{
    CTablePage page;
    struct Case {
        const char* what;
        bool child;
        int16_t wrap;
        bool onPage;
        std::size_t reflows;
    };
    // Only a top-level object that wraps and sits on a page asks the view to reflow that page. A
    // child, or an object with no page, skips the reflow but still invalidates the old bounds and
    // then the new ones.
    const Case cases[] = {
        {"top-level wrapping", false, 1, true, 1},
        {"top-level not wrapping", false, 0, true, 0},
        {"child wrapping", true, 1, true, 0},
        {"no page", false, 1, false, 0},
    };
    for (const Case& c : cases) {
        FakeView v;
        CBasicObj parent;
        auto obj = Object({0, 0, 10, 10});
        obj->SetWrapMode(c.wrap);
        if (c.onPage)
            obj->SetPage(&page);
        if (c.child)
            obj->SetParent(&parent);
        ASSERT_TRUE(obj->MoveBy(v, 100, 0));
        ASSERT_EQ(v.invalidated.size(), 2u) << c.what;
        EXPECT_EQ(v.invalidated[0], (Rect{0, 0, 10, 10})) << c.what;
        EXPECT_EQ(v.invalidated[1], (Rect{100, 0, 110, 10})) << c.what;
        EXPECT_EQ(v.reflowed.size(), c.reflows) << c.what;
    }
}

TEST_F(BasicObjTest, MoveHandleToMovesTheHandlesEdges)
{
    struct Case {
        int handle;
        Rect expected;
    };
    // The edges that belong to each handle take the point (5,6), and the rect is left
    // unnormalised; handle 9 acts like handle 1.
    const Case cases[] = {
        {1, {5, 6, 100, 100}},  {2, {5, 0, 100, 100}},   {3, {5, 0, 100, 6}},
        {4, {0, 0, 100, 6}},    {5, {0, 0, 5, 6}},       {6, {0, 0, 5, 100}},
        {7, {0, 6, 5, 100}},    {8, {0, 6, 100, 100}},   {9, {5, 6, 100, 100}},
    };
    for (const Case& c : cases) {
        FakeView v;
        auto obj = Object({0, 0, 100, 100});
        ASSERT_TRUE(obj->MoveHandleTo(c.handle, {5, 6}, v));
        EXPECT_EQ(obj->GetBounds(), c.expected) << c.handle;  // not normalised
        EXPECT_EQ(v.modified, 1);
    }
    CTestRotor rotor;
    rotor.SetRectRaw(0, 0, 100, 100);
    struct AngleCase {
        Point p;
        int32_t tenths;
    };
    // Handle 10 sets the angle, in tenths of a degree, from the centre (50,50) towards the point,
    // measured with y pointing up. Right gives 0, above gives 900, left 1800, below 2700 and upper
    // right 450. The bounds stay the same.
    const AngleCase angles[] = {{{100, 50}, 0}, {{50, 0}, 900}, {{0, 50}, 1800}, {{50, 100}, 2700}, {{100, 0}, 450}};
    for (const AngleCase& a : angles) {
        ASSERT_TRUE(rotor.MoveHandleTo(10, a.p, view));
        EXPECT_EQ(rotor.angle, a.tenths) << a.p.x << "," << a.p.y;
        EXPECT_EQ(rotor.GetBounds(), (Rect{0, 0, 100, 100}));
    }
}

TEST_F(BasicObjTest, MoveHandleToIsRefusedUnderAnyProtection)
{
    struct Case {
        int32_t protect;
        DocProtection doc;
        bool resized;
    };
    // Unlike MoveBy, FillForm also refuses a resize.
    const Case cases[] = {
        {0, DocProtection::None, true},       {0, DocProtection::ReadOnly, false},
        {0, DocProtection::FillForm, false},  {1, DocProtection::None, false},
        {2, DocProtection::None, false},
    };
    for (const Case& c : cases) {
        FakeView v;
        v.protection = c.doc;
        auto obj = Object({0, 0, 10, 10}, c.protect);
        EXPECT_EQ(obj->MoveHandleTo(5, {20, 20}, v), c.resized);
        EXPECT_EQ(obj->GetBounds(), (c.resized ? Rect{0, 0, 20, 20} : Rect{0, 0, 10, 10}));
        EXPECT_EQ(v.modified, c.resized ? 1 : 0);
    }
}

TEST_F(BasicObjTest, SetProtectRules)
{
    struct Case {
        int32_t from;
        int32_t value;
        int32_t expected;
    };
    // Level 2 is kept against 0 and 1, and only -2 clears it, to 0. -2 also clears level 1. Any
    // other value is stored as given, 5 included.
    const Case cases[] = {
        {0, 1, 1}, {1, 0, 0}, {0, 2, 2}, {2, 0, 2}, {2, 1, 2}, {2, -2, 0}, {1, -2, 0}, {0, 5, 5},
    };
    for (const Case& c : cases) {
        CBasicObj o;
        o.SetProtect(c.from);
        ASSERT_EQ(o.GetProtect(), c.from);
        o.SetProtect(c.value);
        EXPECT_EQ(o.GetProtect(), c.expected) << c.from << " <- " << c.value;
    }
}

TEST_F(BasicObjTest, CloneCopiesTheRecordButNotTheLinks)
{
    CTablePage page;
    CBasicObj parent;
    CTestRotor src;
    src.SetRectRaw(9, 8, 1, 2);
    src.SetProtect(2);
    src.SetNoPrint(1);
    src.SetWrapMode(3);
    src.SetWrapDistances({1, 2, 3, 4});
    src.SetBehindText();
    src.SetParent(&parent);
    src.SetPage(&page);
    src.AddChild(std::make_unique<CBasicObj>());
    // The copy keeps the runtime class and every record field, including the unordered rect and
    // the behind-text flag, but drops the parent, the page and the children.
    std::unique_ptr<CBasicObj> copy = src.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(&copy->GetRuntimeClass(), &CTestRotor::StaticClass());
    EXPECT_EQ(copy->GetBounds(), (Rect{9, 8, 1, 2}));
    EXPECT_EQ(copy->GetProtect(), 2);
    EXPECT_EQ(copy->GetNoPrint(), 1);
    EXPECT_EQ(copy->GetWrapMode(), 3);
    EXPECT_EQ(copy->GetWrapDistances(), (Rect{1, 2, 3, 4}));
    EXPECT_FALSE(copy->IsAboveText());
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetPage(), nullptr);
    EXPECT_EQ(copy->GetChildCount(), 0);
}

TEST_F(BasicObjTest, InfoTextInMillimetres)
{
    auto obj = Object({105, 20, 2205, 3000});
    // Coordinates are in tenths of a millimetre: left 105 gives 10.5, width 2205 - 105 = 2100
    // gives 210.0, and height 3000 - 20 = 2980 gives 298.0.
    EXPECT_EQ(obj->GetInfoText(), Gbk("左上角:(10.5,2.0), 宽度: 210.0, 高度: 298.0 毫米"));
}

TEST_F(BasicObjTest, CursorPerHandle)
{
    struct Case {
        int handle;
        HandleCursor cursor;
    };
    // Corner handles 1, 5 and 9, and also 0, share the NW-SE cursor; handle 10 rotates, and
    // anything past it moves the object.
    const Case cases[] = {
        {1, HandleCursor::SizeNWSE}, {2, HandleCursor::SizeWE},   {3, HandleCursor::SizeNESW},
        {4, HandleCursor::SizeNS},   {5, HandleCursor::SizeNWSE}, {6, HandleCursor::SizeWE},
        {7, HandleCursor::SizeNESW}, {8, HandleCursor::SizeNS},   {9, HandleCursor::SizeNWSE},
        {10, HandleCursor::Rotate},  {11, HandleCursor::MoveObject}, {2000, HandleCursor::MoveObject},
        {0, HandleCursor::SizeNWSE},
    };
    CBasicObj o;
    for (const Case& c : cases)
        EXPECT_EQ(o.GetHandleCursor(c.handle), c.cursor) << c.handle;
}

TEST_F(BasicObjTest, AddChildPullsChildrenBackInside)
{
    struct Case {
        Rect child;
        Rect expected;
    };
    // Parent is 100 wide and 50 high.
    const Case cases[] = {
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
        {{10, 60, 20, 70}, {10, 0, 20, 10}},
        {{150, 10, 170, 20}, {0, 10, 20, 20}},
        {{150, 60, 160, 65}, {0, 0, 10, 5}},
        {{100, 50, 110, 60}, {100, 50, 110, 60}},
    };
    // Child rects are relative to the parent. A child whose left is beyond 100, or whose top is
    // beyond 50, is shifted to 0 on that axis and keeps its size. A left of exactly 100 and a top
    // of exactly 50 are left alone.
    for (const Case& c : cases) {
        auto parent = Object({500, 500, 600, 550});
        auto child = Object(c.child);
        CBasicObj* raw = child.get();
        parent->AddChild(std::move(child));
        EXPECT_EQ(raw->GetBounds(), c.expected);
        EXPECT_EQ(raw->GetParent(), parent.get());
        EXPECT_EQ(parent->GetChild(0), raw);
    }
}

TEST_F(BasicObjTest, ChildrenAreFoundRemovedAndDeletedLastFirst)
{
    std::vector<int> log;
    CTestLogged::log = &log;
    {
        CBasicObj parent;
        parent.SetRectRaw(0, 0, 100, 100);
        std::vector<CBasicObj*> raw;
        for (int i = 1; i <= 4; ++i) {
            auto c = std::make_unique<CTestLogged>();
            c->id = i;
            raw.push_back(c.get());
            parent.AddChild(std::move(c));
        }
        parent.AddChild(std::unique_ptr<CBasicObj>(raw[0]));  // already a child: ignored
        EXPECT_EQ(parent.GetChildCount(), 4);
        EXPECT_EQ(parent.GetChild(-1), nullptr);
        EXPECT_EQ(parent.GetChild(3), raw[3]);
        EXPECT_EQ(parent.GetChild(4), nullptr);

        parent.SelectChild(raw[1]);
        CBasicObj stranger;
        parent.SelectChild(&stranger);
        EXPECT_EQ(parent.SelectedChildren(), std::vector<CBasicObj*>{raw[1]});

        // A stranger is not removed. Passing false hands the child back and deselects it. Passing
        // true deletes it at once and returns null, so id 3 is logged before the kept child's 2.
        EXPECT_EQ(parent.RemoveChild(view, &stranger, true), nullptr);
        std::unique_ptr<CBasicObj> kept = parent.RemoveChild(view, raw[1], false);
        EXPECT_EQ(kept.get(), raw[1]);
        EXPECT_TRUE(parent.SelectedChildren().empty());
        EXPECT_EQ(parent.RemoveChild(view, raw[2], true), nullptr);
        EXPECT_EQ(log, std::vector<int>{3});
        EXPECT_EQ(parent.GetChildCount(), 2);
        kept.reset();
        EXPECT_EQ(log, (std::vector<int>{3, 2}));
    }
    // Destroying the parent deletes its remaining children from the last added back: 4, then 1.
    EXPECT_EQ(log, (std::vector<int>{3, 2, 4, 1}));

    log.clear();
    CBasicObj parent;
    for (int i = 1; i <= 3; ++i) {
        auto c = std::make_unique<CTestLogged>();
        c->id = i;
        parent.AddChild(std::move(c));
    }
    // With false, ownership of all children moves to the caller and nothing is deleted. With true,
    // they are deleted from last to first and an empty list is returned.
    auto taken = parent.RemoveAllChildren(view, false);
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_TRUE(log.empty());
    for (auto& c : taken)
        parent.AddChild(std::move(c));
    EXPECT_TRUE(parent.RemoveAllChildren(view, true).empty());
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    // Cleared so that later CTestLogged destructors do not write into this test's vector after it
    // is gone.
    CTestLogged::log = nullptr;
}

TEST_F(BasicObjTest, InvalidationGrowsAroundSelectedObjects)
{
    struct Case {
        const char* what;
        bool shows;
        bool selected;
        bool selectedInParent;
        int zoom;
        Rect expected;
    };
    // A selected object grows by 50 units on each side, which is 50 pixels at 100 %. At 10 % zoom
    // those 50 units are only 5 pixels, so the floor of 10 pixels is used around the device rect
    // {10,10,20,15}. Being selected in the parent counts the same as being selected in the view.
    const Case cases[] = {
        {"not selected", true, false, false, 100, {100, 100, 200, 150}},
        {"selected", true, true, false, 100, {50, 50, 250, 200}},
        {"selection hidden", false, true, false, 100, {100, 100, 200, 150}},
        {"selected in parent", true, false, true, 100, {50, 50, 250, 200}},
        {"small zoom: at least 10 pixels", true, true, false, 10, {0, 0, 30, 25}},
    };
    for (const Case& c : cases) {
        FakeView v;
        v.showsSelection = c.shows;
        v.zoom = c.zoom;
        CBasicObj parent;
        parent.SetRectRaw(0, 0, 1000, 1000);
        auto owned = Object({100, 100, 200, 150});
        CBasicObj* obj = owned.get();
        parent.AddChild(std::move(owned));
        if (c.selected)
            v.selected.push_back(obj);
        if (c.selectedInParent)
            parent.SelectChild(obj);
        obj->Invalidate(v, true);
        ASSERT_EQ(v.invalidated.size(), 1u) << c.what;
        EXPECT_EQ(v.invalidated[0], c.expected) << c.what;
    }
}

TEST_F(BasicObjTest, PropertiesSetProtectionUnlessTheDocumentIsProtected)
{
    struct Case {
        bool ok;
        DocProtection doc;
        int32_t protect;
        int32_t noPrint;
        std::size_t undoSteps;
    };
    // Accepting the dialog on an unprotected document sets both flags and records one undo step. A
    // cancelled dialog, or a FillForm document, leaves both flags at 0 and records no undo.
    const Case cases[] = {
        {true, DocProtection::None, 1, 1, 1},
        {false, DocProtection::None, 0, 0, 0},
        {true, DocProtection::FillForm, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FakeView v;
        v.answerProperties = c.ok;
        v.propProtect = true;
        v.propNoPrint = true;
        v.protection = c.doc;
        CBasicObj o;
        o.ShowProperties(v);
        EXPECT_EQ(o.GetProtect(), c.protect);
        EXPECT_EQ(o.GetNoPrint(), c.noPrint);
        EXPECT_EQ(v.undone.size(), c.undoSteps);
    }
}

TEST_F(BasicObjTest, WrapRecordAndRectangle)
{
    CBasicObj o;
    o.SetRectRaw(100, 100, 50, 60);
    o.SetWrapMode(2);
    o.SetWrapDistances({1, 2, 3, 4});
    // The wrap rect is the normalised rect {50,60,100,100} grown by the distances: 50-1, 60-2,
    // 100+3 and 100+4.
    EXPECT_EQ(o.GetWrapRect(), (Rect{49, 58, 103, 104}));
    const QByteArray data = Store([&](CArchive& ar) { o.SerializeWrap(ar); });
    // A 16-bit mode of 2, then the four distances as 32-bit values, all little-endian.
    EXPECT_EQ(data, Bytes({2, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
    CBasicObj back;
    CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
    back.SerializeWrap(ar);
    EXPECT_EQ(back.GetWrapMode(), 2);
    EXPECT_EQ(back.GetWrapDistances(), (Rect{1, 2, 3, 4}));
}

TEST_F(BasicObjTest, CopyFromPutsBackTheDefaultWrapDistances)
{
    CBasicObj plain;
    CBasicObj wrapped;
    wrapped.SetWrapDistances({1, 2, 3, 4});
    // Copying from an object with default distances puts 25,0,25,0 back rather than keeping the
    // old values; non-default distances are copied as they are.
    wrapped.CopyFrom(plain);
    EXPECT_EQ(wrapped.GetWrapDistances(), (Rect{25, 0, 25, 0}));
    EXPECT_EQ(wrapped.GetWrapRect(), plain.GetWrapRect());
    wrapped.SetWrapDistances({5, 6, 7, 8});
    plain.CopyFrom(wrapped);
    EXPECT_EQ(plain.GetWrapDistances(), (Rect{5, 6, 7, 8}));
}

TEST_F(BasicObjTest, ChildlessObjectsAnswerEveryChildOperation)
{
    CBasicObj o;
    CBasicObj stranger;
    EXPECT_EQ(o.GetChildCount(), 0);
    EXPECT_TRUE(o.Children().empty());
    EXPECT_TRUE(o.SelectedChildren().empty());
    EXPECT_EQ(o.GetChild(0), nullptr);
    // Selecting and deselecting a non-child on a childless object is accepted and leaves nothing
    // selected.
    o.SelectChild(&stranger);
    o.DeselectChild(&stranger);
    o.ClearSelectedChildren();
    EXPECT_TRUE(o.SelectedChildren().empty());
    EXPECT_EQ(o.RemoveChild(view, &stranger, false), nullptr);
    EXPECT_TRUE(o.RemoveAllChildren(view, false).empty());
    // A second object's empty lists are not this one's.
    o.AddChild(Object({0, 0, 1, 1}));
    EXPECT_EQ(o.GetChildCount(), 1);
    EXPECT_EQ(stranger.GetChildCount(), 0);
    EXPECT_TRUE(stranger.Children().empty());
}

TEST_F(BasicObjTest, EditModeAndDeviceRect)
{
    CBasicObj o;
    o.SetRectRaw(10, 20, 30, 40);
    o.BeginEdit(view);
    EXPECT_EQ(o.GetEditMode(), 1);
    o.Refresh(view);
    EXPECT_EQ(o.GetEditMode(), 0);
    // At 50 % each coordinate halves: {10,20,30,40} becomes {5,10,15,20}.
    view.zoom = 50;
    EXPECT_EQ(o.GetDeviceRect(view), (Rect{5, 10, 15, 20}));
    CBasicObj parent;
    parent.SetRectRaw(100, 200, 300, 400);
    o.SetParent(&parent);
    // The bounds are first shifted by the parent's top-left corner (100,200), giving 110 to 130 by
    // 220 to 240, and then halved to {55,110,65,120}.
    EXPECT_EQ(o.ToDeviceThroughAncestors(view, o.GetBounds()), (Rect{55, 110, 65, 120}));
}

} // namespace
} // namespace model_test
