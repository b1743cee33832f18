// The dump shows each shape's own fields: pen, fill, points, angles,
// markers, pictures and group children.
#include "draw_fixture.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/data_rectangle.h"
#include "component/draw/draw_json.h"
#include "component/draw/draw_rect.h"
#include "component/draw/frame_image.h"
#include "component/draw/group_obj.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"
#include "component/model/object_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Follows a dotted path: numeric segments index arrays, the rest look up object keys. For example,
// "points.1.0" is the x of the second point. A missing key or index gives an undefined value, so a
// wrong path fails the comparison instead of crashing. A non-numeric segment on an array reads
// index 0.
QJsonValue At(const QJsonObject& obj, const QString& path)
{
    QJsonValue v = obj;
    for (const QString& key : path.split(QLatin1Char('.')))
        v = v.isArray() ? v.toArray().at(key.toInt()) : v.toObject().value(key);
    return v;
}

class DrawJsonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawClasses();
        RegisterDrawJson();
    }
    TestView view;
};

TEST_F(DrawJsonTest, ShapesShowTheirOwnFields)
{
    CArrowLine arrow;
    // The end's y of 5 lies above the start's y of 20; the cases expect start (10, 20) and end y 5
    // as given, so a line's points are not reordered into top-left and bottom-right.
    arrow.SetBounds(10, 20, 110, 5);
    arrow.SetPen({kPenDash, 0x123456, 3});
    arrow.SetMarkers(kMarkerArrowWide, kMarkerCircle);

    CPolyLine poly;
    for (Point p : {Point{1, 2}, Point{30, 4}, Point{5, 60}})
        poly.AddPoint(p, nullptr);
    poly.SetKind(CPolyLine::kClosedCurve);
    // The four fill arguments are checked below as fill.transparent, fill.color, fill.hatchStyle
    // and fill.hatchColor, in that order.
    poly.SetFill(0, kGreen, kHatchCross, kBlue);

    CDrawRect star(CDrawRect::kStar5);
    star.SetBounds(0, 0, 40, 40);
    star.SetShapeSize(7, 9);

    CDataRectangle data;
    data.SetBounds(0, 0, 10, 10);
    data.SetValue(2.5);
    data.SetLabel(GbkString::FromUtf8("销量"));

    CCircle arc;
    arc.SetCircle({50, 60}, 25);
    // The arc kind and both angles are expected in the dump exactly as set, 1, 30 and 120.
    arc.SetArc(1, 30, 120);

    COutCirPoly hexagon;
    hexagon.SetCircle({70, 80}, 15);
    hexagon.SetSides(6);
    // The angle 450 is expected back unchanged, not reduced modulo a full turn.
    hexagon.SetAngle(450);

    // Each case pairs an object with a path into its dump and the value expected there; several
    // cases may share one object, and one failing case does not stop the others.
    struct Case {
        const CBasicObj* obj;
        const char* path;
        QJsonValue expected;
    } cases[] = {
        {&arrow, "class", QStringLiteral("CArrowLine")},
        {&arrow, "pen.style", kPenDash},
        {&arrow, "pen.color", 0x123456},
        {&arrow, "pen.width", 3},
        {&arrow, "start.0", 10},
        {&arrow, "start.1", 20},
        {&arrow, "end.1", 5},
        {&arrow, "startMarker", kMarkerArrowWide},
        {&arrow, "endMarker", kMarkerCircle},
        {&poly, "kind", CPolyLine::kClosedCurve},
        {&poly, "points.1.0", 30},
        {&poly, "points.2.1", 60},
        {&poly, "fill.transparent", 0},
        {&poly, "fill.color", static_cast<qint64>(kGreen)},
        {&poly, "fill.hatchStyle", kHatchCross},
        {&poly, "fill.hatchColor", static_cast<qint64>(kBlue)},
        {&star, "shape", CDrawRect::kStar5},
        {&star, "shapeWidth", 7},
        {&star, "shapeHeight", 9},
        {&data, "value", 2.5},
        {&data, "label", QStringLiteral("销量")},
        {&data, "pen.width", 1},
        {&arc, "centre.0", 50},
        {&arc, "radius", 25},
        {&arc, "arcKind", 1},
        {&arc, "startAngle", 30},
        {&arc, "endAngle", 120},
        {&hexagon, "sides", 6},
        {&hexagon, "angle", 450},
        {&hexagon, "centre.1", 80},
    };
    for (const Case& c : cases) {
        const QJsonObject json = ObjectToJson(*c.obj);
        // On failure the path and the whole compact dump are printed, so a wrong field name or a
        // misplaced value can be seen directly.
        EXPECT_EQ(At(json, QString::fromLatin1(c.path)), c.expected)
            << c.path << " in " << QJsonDocument(json).toJson(QJsonDocument::Compact).constData();
    }
}

TEST_F(DrawJsonTest, GroupsListChildrenAndPicturesTheirBitmap)
{
    QImage pixels(5, 3, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    auto picture = std::make_unique<CFrameImage>();
    picture->SetBounds(100, 100, 150, 130);
    picture->SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(pixels)));
    picture->SetDisplayMode(CImage::kTiled);
    picture->SetObjectName(GbkString::FromUtf8("图片1"));
    auto line = std::make_unique<CLine>();
    line->SetBounds(160, 100, 190, 130);
    std::vector<std::unique_ptr<CBasicObj>> kids;
    kids.push_back(std::move(picture));
    kids.push_back(std::move(line));
    CGroupObj group;
    // The children span x 100 to 190 and are dumped relative to the group, so the line's end at
    // 190 shows as 90.
    group.MakeGroup(&view, std::move(kids));

    const QJsonObject json = ObjectToJson(group);
    // A group just made from its children reports a scale of 100.
    EXPECT_EQ(At(json, QStringLiteral("scale")), 100.0);
    EXPECT_EQ(At(json, QStringLiteral("children.0.class")), QStringLiteral("CFrameImage"));
    EXPECT_EQ(At(json, QStringLiteral("children.0.picture.displayMode")), CImage::kTiled);
    EXPECT_EQ(At(json, QStringLiteral("children.0.picture.pixelWidth")), 5);
    EXPECT_EQ(At(json, QStringLiteral("children.0.picture.pixelHeight")), 3);
    // The frame was given no pen, and the dump shows kPenNull for it.
    EXPECT_EQ(At(json, QStringLiteral("children.0.pen.style")), kPenNull);
    EXPECT_EQ(At(json, QStringLiteral("children.0.name")), QStringLiteral("图片1"));
    EXPECT_EQ(At(json, QStringLiteral("children.1.class")), QStringLiteral("CLine"));
    EXPECT_EQ(At(json, QStringLiteral("children.1.end.0")), 90);   // 190 in group coordinates

    // A filled shape with a fill picture names the picture.
    CRectangle rect;
    rect.SetBounds(0, 0, 20, 20);
    auto fill = std::make_unique<CImage>();
    fill->SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(pixels)));
    rect.SetFillImage(view, std::move(fill));
    // A fill picture is nested under fill.picture with the same fields as a picture object's own
    // picture entry, here its width of 5 pixels.
    EXPECT_EQ(At(ObjectToJson(rect), QStringLiteral("fill.picture.pixelWidth")), 5);
}

} // namespace
} // namespace lanmo::test
