#pragma once
// The values of a shape's property sheet ("位置尺寸", "外观", "其它"), taken
// from the object and applied back to it. The sheet itself is a dialog of
// the view; it is handed these values through the runner the view installs,
// so that this library stays free of widgets.

#include "platform/gbk.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace lanmo {

class CBasicObj;
class ObjectView;

struct ShapeSheetData {
    enum class Position { None, Box, Line, Circle };
    // Picture modes of the fill: "无", "居中", "平铺", "拉伸".
    enum PictureMode : int { kNoPicture = -1, kCentred = 0, kTiled = 1, kStretched = 2 };

    QString title;                   // "直线属性", "矩形属性", "对象属性"
    Position position = Position::None;
    // "位置尺寸", in millimetres.
    double left = 0, top = 0, width = 0, height = 0;   // boxes
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;             // lines
    double cx = 0, cy = 0, radius = 0;                 // circles
    int arcKind = 0;
    int startAngle = 0, endAngle = 360;
    bool hasName = false;
    GbkString name;
    // "外观".
    bool hasPen = false;
    int penStyle = 0;
    uint32_t penColor = 0;
    int penWidth = 2;                // units
    bool hasFill = false;
    bool transparent = true;
    uint32_t fillColor = 0xFFFFFF;
    int pictureMode = kNoPicture;
    int hatchStyle = 99;
    uint32_t hatchColor = 0;
    bool hasMarkers = false;
    int startMarker = 0, endMarker = 0;   // dialog entries 0..5
    // "其它".
    bool protect = false;
    bool noPrint = false;
};

// The sheet's values for a shape (any page object: those that are not
// shapes give only the "其它" values).
ShapeSheetData MakeShapeSheetData(const CBasicObj& obj);
// Applies the values; records nothing (the caller records the undo step).
void ApplyShapeSheetData(CBasicObj& obj, ObjectView& view, const ShapeSheetData& data);

// Shows the sheet; true on OK with the values changed in place.
using ShapeSheetRunner = std::function<bool(ShapeSheetData&)>;
void SetShapeSheetRunner(ShapeSheetRunner runner);

// What every shape's ShowProperties does: refused under any protection of
// the document; otherwise the sheet, and on OK one undo step and the values.
void RunShapeProperties(CBasicObj& obj, ObjectView& view);

} // namespace lanmo
