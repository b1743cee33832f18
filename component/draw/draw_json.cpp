/*
 * Adds the shape-specific fields of each drawing class to the document's JSON dump. Each function
 * receives the object as its base class and static_casts it to the class it was registered for, so
 * the cast is only as sound as the pairing in RegisterDrawJson. Most functions write the pen
 * through PenJson and then their geometry, names and markers, with points as [x, y] arrays and
 * colours as plain integers. Pictures, metafiles and embedded items are summarised by sizes, flags
 * and byte counts rather than by their contents.
 */
#include "component/draw/draw_json.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/data_rectangle.h"
#include "component/draw/draw_rect.h"
#include "component/draw/filled_obj.h"
#include "component/draw/frame_image.h"
#include "component/draw/group_obj.h"
#include "component/draw/image.h"
#include "component/draw/line.h"
#include "component/draw/ole_obj.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"
#include "component/draw/wmf_frame.h"
#include "component/draw/page_head_foot.h"
#include "component/draw/rotate_char.h"
#include "component/draw/rotate_row.h"
#include "component/draw/text_frame.h"
#include "component/model/object_json.h"

#include <QJsonArray>

namespace lanmo {
namespace {

// Colours as the documents store them (0x00BBGGRR), as plain numbers.
qint64 Colour(uint32_t c) { return static_cast<qint64>(c); }

// A point becomes a two-element [x, y] array. Starts, ends, centres and polyline vertices all use
// this form.
QJsonArray PointJson(Point p) { return QJsonArray{p.x, p.y}; }

// The pen goes in as one nested "pen" object holding style, colour and width. Shapes whose
// function calls this get it, while FilledJson, ArrowLineJson and DataRectangleJson write no pen
// of their own.
void PenJson(const CBasicObj& obj, QJsonObject& out)
{
    out[QStringLiteral("pen")] = QJsonObject{{QStringLiteral("style"), obj.GetPenStyle()},
                                             {QStringLiteral("color"), Colour(obj.GetPenColor())},
                                             {QStringLiteral("width"), obj.GetPenWidth()}};
}

// Only metadata is written, never pixels. The sizes come from the bitmap header and are 0 when the
// stored bytes are not a usable bitmap, while "bytes" is the length of the stored BMP file. A
// picture with a broken header therefore still reports its byte count.
QJsonObject PictureJson(const CImage& image)
{
    return QJsonObject{{QStringLiteral("displayMode"), image.GetDisplayMode()},
                       {QStringLiteral("pixelWidth"), image.Bitmap().PixelWidth()},
                       {QStringLiteral("pixelHeight"), image.Bitmap().PixelHeight()},
                       {QStringLiteral("bytes"), static_cast<qint64>(image.Bitmap().Bytes().size())}};
}

// The fill is one nested object. The cast to CFilledObj relies on this function being registered
// for that class.
void FilledJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& f = static_cast<const CFilledObj&>(obj);
    QJsonObject fill{{QStringLiteral("color"), Colour(f.GetFillColor())},
                     {QStringLiteral("transparent"), f.GetTransparent()},
                     {QStringLiteral("hatchStyle"), f.GetHatchStyle()},
                     {QStringLiteral("hatchColor"), Colour(f.GetHatchColor())}};
    // The "picture" key appears only when the fill has an image. Readers must treat its absence as
    // a fill without a picture.
    if (const CImage* picture = f.FillImage())
        fill[QStringLiteral("picture")] = PictureJson(*picture);
    out[QStringLiteral("fill")] = fill;
}

void LineJson(const CBasicObj& obj, QJsonObject& out)
{
    // The pen is written first, then the two end points in document coordinates.
    const auto& l = static_cast<const CLine&>(obj);
    PenJson(obj, out);
    out[QStringLiteral("start")] = PointJson(l.Start());
    out[QStringLiteral("end")] = PointJson(l.End());
}

// Only the two end markers are written here; this function writes no pen or points.
void ArrowLineJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& a = static_cast<const CArrowLine&>(obj);
    out[QStringLiteral("startMarker")] = a.GetStartMarker();
    out[QStringLiteral("endMarker")] = a.GetEndMarker();
}

void PolyLineJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& p = static_cast<const CPolyLine&>(obj);
    PenJson(obj, out);
    out[QStringLiteral("kind")] = p.GetKind();
    // Vertices keep their stored order, so the array traces the polyline as drawn.
    QJsonArray points;
    for (const Point& pt : p.Points())
        points.append(PointJson(pt));
    out[QStringLiteral("points")] = points;
    out[QStringLiteral("startMarker")] = p.GetStartMarker();
    out[QStringLiteral("endMarker")] = p.GetEndMarker();
}

void DrawRectJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& r = static_cast<const CDrawRect&>(obj);
    PenJson(obj, out);
    out[QStringLiteral("shape")] = r.GetShape();
    out[QStringLiteral("shapeWidth")] = r.GetShapeWidth();
    out[QStringLiteral("shapeHeight")] = r.GetShapeHeight();
    // Object names are converted with ToQString so they go into JSON as ordinary strings.
    out[QStringLiteral("name")] = r.GetObjectName().ToQString();
}

void RectangleJson(const CBasicObj& obj, QJsonObject& out)
{
    PenJson(obj, out);
    out[QStringLiteral("name")] = static_cast<const CRectangle&>(obj).GetObjectName().ToQString();
}

// A data rectangle writes its value, label and marker settings, with no pen.
void DataRectangleJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& d = static_cast<const CDataRectangle&>(obj);
    out[QStringLiteral("value")] = d.Value();
    out[QStringLiteral("label")] = d.Label().ToQString();
    out[QStringLiteral("markKind")] = d.MarkKind();
    out[QStringLiteral("showValue")] = d.ShowValue();
    out[QStringLiteral("markerShape")] = d.MarkerShape();
}

void CircleJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& c = static_cast<const CCircle&>(obj);
    PenJson(obj, out);
    out[QStringLiteral("centre")] = PointJson(c.Centre());
    out[QStringLiteral("radius")] = c.Radius();
    out[QStringLiteral("arcKind")] = c.GetArcKind();
    out[QStringLiteral("startAngle")] = c.StartAngle();
    out[QStringLiteral("endAngle")] = c.EndAngle();
    out[QStringLiteral("name")] = c.GetObjectName().ToQString();
}

void OutCirPolyJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& p = static_cast<const COutCirPoly&>(obj);
    PenJson(obj, out);
    out[QStringLiteral("sides")] = p.Sides();
    // Rotation is converted to double so it is stored as a JSON number.
    out[QStringLiteral("rotation")] = static_cast<double>(p.Rotation());
    out[QStringLiteral("angle")] = p.GetAngle();
    out[QStringLiteral("centre")] = PointJson(p.Centre());
    out[QStringLiteral("radius")] = p.Radius();
    out[QStringLiteral("name")] = p.GetObjectName().ToQString();
}

void GroupJson(const CBasicObj& obj, QJsonObject& out)
{
    // The children themselves are listed by the base dump.
    out[QStringLiteral("scale")] = static_cast<double>(static_cast<const CGroupObj&>(obj).Scale());
}

void ImageJson(const CBasicObj& obj, QJsonObject& out)
{
    out[QStringLiteral("picture")] = PictureJson(static_cast<const CImage&>(obj));
}

void FrameImageJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& f = static_cast<const CFrameImage&>(obj);
    PenJson(obj, out);
    out[QStringLiteral("keepAspect")] = f.KeepsAspect();
    out[QStringLiteral("name")] = f.GetObjectName().ToQString();
    // The word is widened to qint64 so the full value fits in a JSON number.
    out[QStringLiteral("extraWord")] = static_cast<qint64>(f.ExtraWord());
}

void TextFrameJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& f = static_cast<const CTextFrame&>(obj);
    PenJson(obj, out);
    const CTextFrame::Sides& s = f.GetSides();
    // The four sides are written in the order left, top, right, bottom.
    out[QStringLiteral("sides")] = QJsonArray{s.left, s.top, s.right, s.bottom};
    out[QStringLiteral("frameKind")] = f.GetFrameKind();
    out[QStringLiteral("frameVerAlignment")] = f.GetFrameVerAlignment();
    out[QStringLiteral("name")] = f.GetObjectName().ToQString();
    out[QStringLiteral("inputMenu")] = f.GetInputMenu().ToQString();
}

void PageHeadFootJson(const CBasicObj& obj, QJsonObject& out)
{
    out[QStringLiteral("header")] = static_cast<const CPageHeadFoot&>(obj).IsHeader();
}

// No cast is needed here because the angle comes from the base-class getter.
void RotateRowJson(const CBasicObj& obj, QJsonObject& out)
{
    out[QStringLiteral("angle")] = obj.GetAngle();
}

void RotateCharJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& c = static_cast<const CRotateChar&>(obj);
    out[QStringLiteral("angle")] = c.GetAngle();
    out[QStringLiteral("char")] = c.GetChar().ToQString();
    out[QStringLiteral("face")] = c.GetFontName().ToQString();
    // The font size is written as the code the object stores, under "sizeCode".
    out[QStringLiteral("sizeCode")] = c.GetFontNum();
    out[QStringLiteral("color")] = Colour(c.GetTextColor());
    out[QStringLiteral("weight")] = c.GetWeight();
    out[QStringLiteral("widthScale")] = c.GetWidthScale();
    out[QStringLiteral("effect")] = c.GetEffect();
}

void WmfFrameJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& f = static_cast<const CWMFFrame&>(obj);
    PenJson(obj, out);
    out[QStringLiteral("word")] = static_cast<qint64>(f.Word());
    // The "metafile" key appears only when the frame holds one. It reports the EMF byte count, the
    // bounding box and the units per inch of that box.
    if (const CMetaFile* m = f.MetaFile()) {
        const MetafileBox box = m->Box();
        out[QStringLiteral("metafile")] =
            QJsonObject{{QStringLiteral("bytes"), static_cast<qint64>(m->EmfBytes().size())},
                        {QStringLiteral("box"), QJsonArray{box.left, box.top, box.right, box.bottom}},
                        {QStringLiteral("unitsPerInch"), box.unitsPerInch}};
    }
}

void OleObjJson(const CBasicObj& obj, QJsonObject& out)
{
    const auto& o = static_cast<const COleObj&>(obj);
    // Both words are written together as a two-element array.
    out[QStringLiteral("words")] = QJsonArray{static_cast<qint64>(o.FirstWord()), static_cast<qint64>(o.SecondWord())};
    // The "item" key appears only when an embedded item exists. It gives the storage byte count
    // and whether a presentation is present.
    if (const COleItem* item = o.Item())
        out[QStringLiteral("item")] = QJsonObject{{QStringLiteral("bytes"), static_cast<qint64>(item->Storage().size())},
                                                  {QStringLiteral("presentation"), item->HasPresentation()}};
}

} // namespace

// Each drawing class is paired with its own JSON function. Every static_cast above depends on
// these pairs, so a new class needs both its function and its line here.
void RegisterDrawJson()
{
    RegisterObjectJson(CFilledObj::StaticClass(), FilledJson);
    RegisterObjectJson(CLine::StaticClass(), LineJson);
    RegisterObjectJson(CArrowLine::StaticClass(), ArrowLineJson);
    RegisterObjectJson(CPolyLine::StaticClass(), PolyLineJson);
    RegisterObjectJson(CDrawRect::StaticClass(), DrawRectJson);
    RegisterObjectJson(CRectangle::StaticClass(), RectangleJson);
    RegisterObjectJson(CDataRectangle::StaticClass(), DataRectangleJson);
    RegisterObjectJson(CCircle::StaticClass(), CircleJson);
    RegisterObjectJson(COutCirPoly::StaticClass(), OutCirPolyJson);
    RegisterObjectJson(CGroupObj::StaticClass(), GroupJson);
    RegisterObjectJson(CImage::StaticClass(), ImageJson);
    RegisterObjectJson(CFrameImage::StaticClass(), FrameImageJson);
    RegisterObjectJson(CWMFFrame::StaticClass(), WmfFrameJson);
    RegisterObjectJson(COleObj::StaticClass(), OleObjJson);
    RegisterObjectJson(CTextFrame::StaticClass(), TextFrameJson);
    RegisterObjectJson(CPageHeadFoot::StaticClass(), PageHeadFootJson);
    RegisterObjectJson(CRotateRow::StaticClass(), RotateRowJson);
    RegisterObjectJson(CRotateChar::StaticClass(), RotateCharJson);
}

} // namespace lanmo
