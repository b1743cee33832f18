/*
 * Checks how each drawing class is written to and read from the archive. MakeShape builds one
 * configured object of each kind. The tests store it, load it back and compare bytes, bounds and
 * runtime class; they also measure record sizes and patch single fields to imitate older schemas
 * or damaged data. Further tests check the polyline's point limit, pen defaults and how pen
 * changes reach the view, and the status texts and context menus. The fixture registers the draw
 * classes in SetUp, before any Load runs.
 */
#include "draw_fixture.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/data_rectangle.h"
#include "component/draw/draw_rect.h"
#include "component/draw/frame_image.h"
#include "component/draw/group_obj.h"
#include "component/draw/line.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"

#include <gtest/gtest.h>

#include <functional>

namespace lanmo::test {
namespace {

class ShapesArchiveTest : public ::testing::Test {
protected:
    // Load finds the class of a record by the name written in it, so registration has to come
    // before every test body.
    void SetUp() override { RegisterDrawClasses(); }
    // Setters that take a view report modifications and redraws to it; the tests read its
    // counters.
    TestView view;
};

// A 3×2 solid red picture encoded as BMP, used wherever a shape needs a bitmap.
QByteArray SmallBmp()
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    return CDibmap::EncodeBmp(img);
}

// Returns nullptr for an unknown kind. The local view only satisfies setters that require one and
// is discarded. The group kind calls back in for its children.
std::unique_ptr<CBasicObj> MakeShape(const std::string& kind)
{
    TestView v;
    if (kind == "line" || kind == "arrow") {
        // The conditional only compiles because a CArrowLine pointer converts to the CLine one, so
        // l is typed as a CLine and the arrow's markers are reached through dynamic_cast.
        auto l = kind == "line" ? std::make_unique<CLine>() : std::make_unique<CArrowLine>();
        // The start lies right of and below the end; the round trip then shows that the order
        // survives storing.
        l->SetRectRaw(300, 200, 10, 40);   // kept unnormalised
        l->SetPen({kPenDash, 0x123456, 7});
        l->SetWrapMode(2);
        if (auto* a = dynamic_cast<CArrowLine*>(l.get()))
            a->SetMarkers(kMarkerArrowWide, kMarkerCircle);
        return l;
    }
    if (kind == "poly") {
        auto p = std::make_unique<CPolyLine>();
        for (Point pt : {Point{0, 0}, Point{100, 20}, Point{50, 90}})
            p->AddPoint(pt, nullptr);
        p->SetKind(CPolyLine::kOpenCurve);
        p->SetMarkers(kMarkerSquare, kMarkerArrowShort);
        p->SetFill(0, 0x00FF00, kHatchCross, 0x0000FF);
        return p;
    }
    if (kind == "drawrect") {
        auto r = std::make_unique<CDrawRect>(CDrawRect::kStar5);
        r->SetBounds(10, 20, 110, 220);
        r->SetShapeSize(33, 44);
        r->SetObjectName(Gbk("五角星一"));
        r->SetFill(0, 0xABCDEF);
        return r;
    }
    if (kind == "rect") {
        auto r = std::make_unique<CRectangle>();
        r->SetBounds(1, 2, 3, 4);
        r->SetObjectName(Gbk("矩形"));
        return r;   // transparent: no fill fields
    }
    if (kind == "datarect") {
        auto r = std::make_unique<CDataRectangle>();
        r->SetBounds(0, 0, 40, 80);
        r->SetValue(1234.5);
        r->SetLabel(Gbk("一月"));
        r->SetMarkKind(5);
        r->SetMarkerShape(3);
        return r;
    }
    if (kind == "circle") {
        auto c = std::make_unique<CCircle>();
        c->SetCircle({500, 600}, 70);
        c->SetArc(CCircle::kChord, 30, 300);
        c->SetObjectName(Gbk("圆"));
        return c;
    }
    if (kind == "outcir") {
        auto c = std::make_unique<COutCirPoly>();
        c->SetCircle({50, 60}, 40);
        c->SetSides(6);
        c->SetRotation(12.5f);
        return c;
    }
    if (kind == "group") {
        auto g = std::make_unique<CGroupObj>();
        std::vector<std::unique_ptr<CBasicObj>> kids;
        // The group owns both children; no view is passed because nothing is drawn yet.
        kids.push_back(MakeShape("rect"));
        kids.push_back(MakeShape("circle"));
        g->MakeGroup(nullptr, std::move(kids));
        return g;
    }
    if (kind == "frameimage") {
        auto f = std::make_unique<CFrameImage>();
        f->SetBitmap(nullptr, CDibmap(SmallBmp()));
        f->SetBounds(10, 10, 100, 80);
        f->SetKeepAspect(true);
        f->SetObjectName(Gbk("图片"));
        f->SetPenStyle(v, kPenSolid);
        return f;
    }
    if (kind == "image") {
        auto i = std::make_unique<CImage>();
        i->SetBitmap(nullptr, CDibmap(SmallBmp()));
        i->SetDisplayMode(CImage::kTiled);
        return i;
    }
    if (kind == "filledimage") {
        auto r = std::make_unique<CRectangle>();
        r->SetBounds(0, 0, 60, 30);
        auto img = std::make_unique<CImage>();
        img->SetBitmap(nullptr, CDibmap(SmallBmp()));
        r->SetFillImage(v, std::move(img));
        return r;
    }
    return nullptr;
}

// For each kind, storing the loaded copy must reproduce the first bytes exactly, so any field that
// is read but not written, or written but not read, shows up as a byte mismatch.
TEST_F(ShapesArchiveTest, EveryShapeRoundTripsByteIdentically)
{
    const char* kinds[] = {"line", "arrow",  "poly",   "drawrect",   "rect",  "datarect",
                           "circle", "outcir", "group", "frameimage", "image", "filledimage"};
    for (const char* kind : kinds) {
        const auto obj = MakeShape(kind);
        ASSERT_TRUE(obj) << kind;
        // Store and Load come from the fixture and wrap a single-object archive.
        const QByteArray first = Store(*obj);
        const auto back = Load(first);
        ASSERT_TRUE(back) << kind;
        EXPECT_EQ(&back->GetRuntimeClass(), &obj->GetRuntimeClass()) << kind;
        EXPECT_EQ(Store(*back), first) << kind;
        EXPECT_EQ(back->GetBounds(), obj->GetBounds()) << kind;
        // A clone writes the same bytes as the original.
        EXPECT_EQ(Store(*obj->Clone()), first) << kind;
    }
}

TEST_F(ShapesArchiveTest, RecordLayouts)
{
    // Class tag: 0xFFFF, schema, name length, name; then the fields.
    auto header = [](uint16_t schema, const char* name) {
        QByteArray b("\xFF\xFF", 2);
        b.append(char(schema & 0xFF)).append(char(schema >> 8));
        const auto n = uint16_t(strlen(name));
        b.append(char(n)).append('\0').append(name);
        return b;
    };
    const QByteArray line = Store(*MakeShape("line"));
    // CBasicObj 24 + pen 12 + wrap 18.
    EXPECT_EQ(line.size(), header(2001, "CLine").size() + 24 + 12 + 18);
    EXPECT_TRUE(line.startsWith(header(2001, "CLine")));
    const QByteArray rect = Store(*MakeShape("rect"));
    // Transparent: CBasicObj 24 + transparent 4 + pen 12 + wrap 18 + name 1 + 4.
    EXPECT_EQ(rect.size(), header(2002, "CRectangle").size() + 24 + 4 + 12 + 18 + 1 + 4);
    const auto back = Load<CRectangle>(rect);
    // Because the transparent record carries no fill colour, the loaded object keeps the
    // constructor's value.
    EXPECT_EQ(back->GetFillColor(), 0xFFFFFFu) << "fill colour keeps its default";
    const QByteArray circle = Store(*MakeShape("circle"));
    // The CCircle header is 6 + 7 = 13 bytes, so the twelve compared bytes start at offset 13 + 24
    // + 4 = 41.
    const int o = int(header(2003, "CCircle").size()) + 24 + 4;
    EXPECT_EQ(circle.mid(o, 12), QByteArray("\xF4\x01\0\0\x58\x02\0\0\x46\0\0\0", 12));
    const QByteArray dr = Store(*MakeShape("datarect"));
    // The marker shape is written for mark kinds 5 and 6 only.
    auto plain = Load<CDataRectangle>(dr);
    plain->SetMarkKind(1);
    EXPECT_EQ(Store(*plain).size(), dr.size() - 4);
}

// The schema word of the first class record in a stored object.
QByteArray WithSchema(QByteArray bytes, uint16_t schema)
{
    bytes[2] = char(schema & 0xFF);
    bytes[3] = char(schema >> 8);
    return bytes;
}

TEST_F(ShapesArchiveTest, OlderSchemasReadTheirFields)
{
    // A group of schema 2001 kept page coordinates: children move by the
    // group's top-left after reading.
    auto g = std::make_unique<CGroupObj>();
    // MakeGroup stores children relative to the group's top-left: (110, 220, 150, 260) becomes (0,
    // 0, 40, 40).
    auto child = std::make_unique<CRectangle>();
    child->SetBounds(110, 220, 150, 260);
    std::vector<std::unique_ptr<CBasicObj>> kids;
    kids.push_back(std::move(child));
    g->MakeGroup(nullptr, std::move(kids));
    ASSERT_EQ(g->GetBounds(), (Rect{110, 220, 150, 260}));
    ASSERT_EQ(g->GetChild(0)->GetBounds(), (Rect{0, 0, 40, 40}));
    const auto old = Load<CGroupObj>(WithSchema(Store(*g), 2001));
    // Reading as schema 2001 subtracts the top-left once more, giving 0 − 110 = −110 and 40 − 220
    // = −180.
    EXPECT_EQ(old->GetChild(0)->GetBounds(), (Rect{-110, -220, -70, -180}));
    EXPECT_EQ(old->Scale(), 100.0f);

    // A frame image of schema 2001 has no wrap fields and no name.
    auto f = MakeShape("frameimage");
    QByteArray bytes = WithSchema(Store(*f), 2001);
    const auto fOld = Load<CFrameImage>(bytes);
    EXPECT_TRUE(fOld->KeepsAspect());
    EXPECT_TRUE(fOld->GetObjectName().empty());
    // This is the value the test expects the reader to produce for schema 2001.
    EXPECT_EQ(fOld->ExtraWord(), 0x010101u);

    // A circle of schema 2001 has no angles: drawn whole.
    const auto cOld = Load<CCircle>(WithSchema(Store(*MakeShape("circle")), 2001));
    EXPECT_FALSE(cOld->IsPartial());
}

TEST_F(ShapesArchiveTest, DamagedValuesAreChecked)
{
    // A group scale that is no number reads as 100 %.
    auto g = MakeShape("group");
    // The test treats the last four bytes of the group record as its float scale. memcpy copies
    // the NaN's bit pattern there without conversion.
    QByteArray bytes = Store(*g);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t bits;
    std::memcpy(&bits, &nan, 4);
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = char((bits >> (8 * i)) & 0xFF);
    EXPECT_EQ(Load<CGroupObj>(bytes)->Scale(), 100.0f);

    // A polyline claiming more points than the data holds fails to read
    // before anything is allocated for them.
    auto p = MakeShape("poly");
    QByteArray pb = Store(*p);
    // The 15-byte class header plus 24 + 4 + 2 + 4 + 4 + 4 field bytes puts the point count at
    // offset 57. The ASSERT checks that it really holds the three points.
    const int countAt = int(QByteArray("\xFF\xFF\xD2\x07\x09\0CPolyLine", 15).size()) + 24 + 4 + 2 + 4 + 4 + 4;
    ASSERT_EQ(uint8_t(pb[countAt]), 3);
    // 0xFFFF claims 65535 points when the data holds three, and the reader must throw
    // ArchiveError.
    pb[countAt] = char(0xFF);
    pb[countAt + 1] = char(0xFF);
    EXPECT_THROW(Load(pb), ArchiveError);

    // A non-finite rotation draws unturned.
    COutCirPoly poly;
    poly.SetCircle({50, 50}, 40);
    poly.SetRotation(std::numeric_limits<float>::infinity());
    // With the rotation ignored, the first vertex lies straight right of the centre: 50 + 40 = 90.
    EXPECT_EQ(poly.Vertices().front(), (Point{90, 50}));
}

TEST_F(ShapesArchiveTest, PolylinePointCountDoesNotWrap)
{
    CPolyLine p;
    // y = i % 7 together with x = i keeps every point different from the one before, so no add is
    // skipped as a repeat.
    for (int i = 0; i < int(CPolyLine::kMaxPoints); ++i)
        ASSERT_TRUE(p.AddPoint({i, i % 7}, nullptr));
    // Once kMaxPoints is reached, a new distinct point is refused and the count stays at 65535.
    EXPECT_FALSE(p.AddPoint({-5, -5}, nullptr));
    EXPECT_EQ(p.GetPointCount(), 65535);
    EXPECT_EQ(p.Capacity(), 65535);
    // The point equals the last one added (i = 65534), which AddPoint accepts without storing it.
    EXPECT_TRUE(p.AddPoint({65534, 65534 % 7}, nullptr)) << "a repeat of the last point is ignored";
    const auto back = Load<CPolyLine>(Store(p));
    EXPECT_EQ(back->GetPointCount(), 65535);
    // Capacity grows by ten.
    CPolyLine q;
    q.AddPoint({0, 0}, nullptr);
    EXPECT_EQ(q.Capacity(), 10);
    // Repeating {0, 0} leaves one point and one handle, and capacity stays at 10.
    q.AddPoint({0, 0}, nullptr);
    EXPECT_EQ(q.GetPointCount(), 1);
    EXPECT_EQ(q.GetHandleCount(), 1);
}

TEST_F(ShapesArchiveTest, PenStyleResetsWidthAndMarkersMapToTheDialog)
{
    struct Case {
        int style, width;
    } cases[] = {{kPenTwoUnit, 4}, {kPenThreeUnit, 8}, {kPenDash, 2}, {kPenSolid, 2}};
    for (const Case& c : cases) {
        CRectangle r;
        // Width 30 is set first so the test can see each style replace it: two-unit gives 4,
        // three-unit 8, and dash and solid 2.
        r.SetPenWidth(view, 30);
        r.SetPenStyle(view, c.style);
        EXPECT_EQ(r.GetPenWidth(), c.width) << c.style;
    }
    // Dialog entries 0–5 map to stored markers 0, 1, 2, 3, 6 and 9, and the second check shows the
    // mapping inverts exactly.
    const int stored[] = {0, 1, 2, 3, 6, 9};
    for (int entry = 0; entry < 6; ++entry) {
        EXPECT_EQ(MarkerFromDialogEntry(entry), stored[entry]);
        EXPECT_EQ(MarkerToDialogEntry(stored[entry]), entry);
    }
}

// Every shape with an outline starts with its own pen, and every pen change
// redraws the shape and marks the document modified.
TEST_F(ShapesArchiveTest, EveryShapesPenStartsRightAndChangesRedraw)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CBasicObj>()> make;
        int style, colour, width;
    } cases[] = {
        {"CLine", [] { return std::make_unique<CLine>(); }, kPenSolid, 0, 2},
        {"CPolyLine", [] { return std::make_unique<CPolyLine>(); }, kPenSolid, 0, 2},
        {"CRectangle", [] { return std::make_unique<CRectangle>(); }, kPenSolid, 0, 1},
        {"CDrawRect", [] { return std::make_unique<CDrawRect>(); }, kPenSolid, 0, 2},
        {"CCircle", [] { return std::make_unique<CCircle>(); }, kPenSolid, 0, 2},
        {"COutCirPoly", [] { return std::make_unique<COutCirPoly>(); }, kPenSolid, 0, 2},
        {"CFrameImage", [] { return std::make_unique<CFrameImage>(); }, kPenNull, 0, 1},
    };
    // SCOPED_TRACE labels every failure in the loop with the class name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CBasicObj> shape = c.make();
        shape->SetBounds(10, 10, 110, 60);
        EXPECT_EQ(shape->GetPenStyle(), c.style);
        EXPECT_EQ(shape->GetPenColor(), uint32_t(c.colour));
        EXPECT_EQ(shape->GetPenWidth(), c.width);

        TestView v;
        shape->SetPenColor(v, 0x0000FF);
        shape->SetPenWidth(v, 5);
        // Each of the two setters counts one modification and one invalidation on the view.
        EXPECT_EQ(v.modified, 2);
        EXPECT_EQ(v.invalidations, 2);
        shape->SetPenStyle(v, kPenThreeUnit);
        EXPECT_EQ(v.modified, 3);
        EXPECT_EQ(v.invalidations, 3);
        EXPECT_EQ(shape->GetPenStyle(), kPenThreeUnit);
        // The three-unit style overrides the width 5 set just before with its own 8, while the
        // colour is kept.
        EXPECT_EQ(shape->GetPenWidth(), 8);
        EXPECT_EQ(shape->GetPenColor(), 0x0000FFu);

        // The pen travels with copies and through the record.
        std::unique_ptr<CBasicObj> copy = shape->Clone();
        EXPECT_EQ(copy->GetPenStyle(), kPenThreeUnit);
        EXPECT_EQ(copy->GetPenColor(), 0x0000FFu);
        std::unique_ptr<CBasicObj> read = Load(Store(*shape));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetPenWidth(), 8);
        EXPECT_EQ(read->GetPenColor(), 0x0000FFu);
    }
}

TEST_F(ShapesArchiveTest, StatusTextsAndMenus)
{
    CLine l;
    l.SetRectRaw(0, 0, 300, 400);
    // Coordinates are shown divided by ten as millimetres: the end (300, 400) reads as (30.0,
    // 40.0), and the length is the 3-4-5 hypotenuse, 500 → 50.0.
    EXPECT_EQ(l.GetInfoText().ToQString(), QStringLiteral("起点:( 0.0, 0.0), 终点:( 30.0, 40.0), 长度: 50.0 (毫米)"));
    CCircle c;
    c.SetCircle({125, 250}, 15);
    // Centre (125, 250) and radius 15 read as (12.5, 25.0) and 1.5 with the same division.
    EXPECT_EQ(c.GetInfoText().ToQString(), QStringLiteral("圆心:(12.5, 25.0), 半径:1.5 毫米"));
    struct Case {
        std::function<std::unique_ptr<CBasicObj>()> make;
        const char* text;
    } cases[] = {{[] { return std::make_unique<CLine>(); }, "直线属性(&O)..."},
                 {[] { return std::make_unique<CRectangle>(); }, "矩形属性(&O)..."},
                 {[] { return std::make_unique<CCircle>(); }, "对象属性(&O)..."},
                 {[] { return std::make_unique<CFrameImage>(); }, "图片属性(&O)..."}};
    for (const Case& k : cases) {
        std::vector<ContextMenuItem> menu;
        k.make()->AppendContextMenu(menu);
        // Each class appends exactly two entries, a separator and then its properties command;
        // CCircle uses the generic object text.
        ASSERT_EQ(menu.size(), 2u);
        EXPECT_TRUE(menu[0].separator);
        EXPECT_EQ(menu[1].command, 33158);
        EXPECT_EQ(menu[1].text, Gbk(k.text));
    }
}

} // namespace
} // namespace lanmo::test
