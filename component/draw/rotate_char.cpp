/*
 * Implements a single rotated character: one GBK character with its own font settings, an angle in
 * tenths of a degree, and a box whose size follows the font. Each font setter goes through
 * Changed, which repaints the old area, applies the change, resizes the box from the font and
 * repaints the new area. SetChar and handle drags also end in RecomputeSize. Draw turns the device
 * box by the angle and writes the character at its first turned corner, with a matching font
 * escapement.
 */
#include "component/draw/rotate_char.h"

#include "component/draw/rotate_row.h"
#include "component/draw/shape_support.h"
#include "component/model/archive.h"
#include "component/text/font_size.h"
#include "platform/draw/draw_context.h"
#include "platform/prompt.h"

#include <cmath>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CRotateChar, CBasicObj, 2001)

CRotateChar::CRotateChar() : face_(Gbk("宋体")) {}
CRotateChar::~CRotateChar() = default;

void CRotateChar::Serialize(CArchive& ar)
{
    CBasicObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt32(angle_);
        ar.WriteString(char_);
        ar.WriteString(face_);
        // The style fields are written as seven 32-bit values in this order, and the reading
        // branch follows the same order.
        for (int32_t v : {sizeCode_, int32_t(color_), weight_, italic_, underline_, strikeOut_, widthScale_})
            ar.WriteInt32(v);
        ar.WriteInt32(effect_);
        SerializeWrap(ar);
        return;
    }
    angle_ = ar.ReadInt32();
    char_ = ar.ReadString();
    face_ = ar.ReadString();
    sizeCode_ = ar.ReadInt32();
    color_ = ar.ReadUInt32();
    weight_ = ar.ReadInt32();
    italic_ = ar.ReadInt32();
    underline_ = ar.ReadInt32();
    strikeOut_ = ar.ReadInt32();
    widthScale_ = ar.ReadInt32();
    if (ar.StoredSchema() >= 2001) {
        effect_ = ar.ReadInt32();
        SerializeWrap(ar);
    }
    // Only loaded size codes pass through SizeCodeFromStored; storing writes sizeCode_ unchanged.
    sizeCode_ = SizeCodeFromStored(sizeCode_);
}

void CRotateChar::CopyFrom(const CBasicObj& other)
{
    CBasicObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CRotateChar*>(&other)) {
        angle_ = o->angle_;
        char_ = o->char_;
        face_ = o->face_;
        sizeCode_ = o->sizeCode_;
        color_ = o->color_;
        weight_ = o->weight_;
        italic_ = o->italic_;
        underline_ = o->underline_;
        strikeOut_ = o->strikeOut_;
        widthScale_ = o->widthScale_;
        effect_ = o->effect_;
    }
}

void CRotateChar::SetChar(const GbkString& text)
{
    // The first character as it stands in the text form: two bytes for a
    // double-byte character, one for a single-byte one.
    const std::string& b = text.bytes();
    // Empty text clears the character. A lead byte of 0x81 or above takes two bytes only when a
    // second byte exists; otherwise one byte is kept.
    if (b.empty())
        char_.clear();
    else
        char_ = GbkString(b.substr(0, (static_cast<unsigned char>(b[0]) >= 0x81 && b.size() >= 2) ? 2 : 1));
    RecomputeSize();
}

void CRotateChar::RecomputeSize()
{
    // Height is SizeCodeHeight rounded to the nearest tenth, so 1050 gives 105. With a width scale
    // of 100 the width is 105, which is halved to 52 for a printable ASCII or empty character.
    // Both are at least 1, and the top-left corner stays put.
    const int32_t h = (SizeCodeHeight(sizeCode_) + 5) / 10;
    int32_t w = h * widthScale_ / 100;
    const std::string& b = char_.bytes();
    if (b.empty() || (static_cast<unsigned char>(b[0]) >= 0x20 && static_cast<unsigned char>(b[0]) < 0x7F))
        w /= 2;
    bounds_ = {bounds_.left, bounds_.top, bounds_.left + std::max(1, w), bounds_.top + std::max(1, h)};
}

int32_t CRotateChar::SnappedAngleTowards(Point point) const
{
    const Point c = GetCenter();
    // Screen y grows downward, so y is flipped to make angles count counter-clockwise; a point
    // straight above the centre gives 90.
    const double deg = std::atan2(double(c.y) - point.y, double(point.x) - c.x) * 180.0 / 3.14159265358979323846;
    // Adding 1, wrapping into -179..180 and truncating to tens gives tenths of a degree: 90
    // becomes 91 and then 900. Results run from -1700 to 1800 in steps of 100.
    int g = int(deg) + 1;
    while (g > 180)
        g -= 360;
    while (g < -179)
        g += 360;
    return (g / 10) * 100;
}

template <class Change>
void CRotateChar::Changed(ObjectView& view, Change&& change)
{
    Invalidate(view, true);
    change();
    RecomputeSize();
    Invalidate(view, true);
}

void CRotateChar::SetFontName(ObjectView& view, const GbkString& v) { Changed(view, [&] { face_ = v; }); }
void CRotateChar::SetFontNum(ObjectView& view, int v) { Changed(view, [&] { sizeCode_ = v; }); }
void CRotateChar::SetWeight(ObjectView& view, int v) { Changed(view, [&] { weight_ = v; }); }
void CRotateChar::SetItalic(ObjectView& view, int v) { Changed(view, [&] { italic_ = v; }); }
void CRotateChar::SetUnderline(ObjectView& view, int v) { Changed(view, [&] { underline_ = v; }); }
void CRotateChar::SetStrikeOut(ObjectView& view, int v) { Changed(view, [&] { strikeOut_ = v; }); }
void CRotateChar::SetWidthScale(ObjectView& view, int v) { Changed(view, [&] { widthScale_ = v; }); }
void CRotateChar::SetEffect(ObjectView& view, int v) { Changed(view, [&] { effect_ = v; }); }

void CRotateChar::SetTextColor(ObjectView& view, uint32_t v)
{
    // A colour change does not change the size, so the area is only repainted.
    color_ = v;
    Invalidate(view, true);
}

Rect CRotateChar::GetVisualBounds() const
{
    const auto corners = RotatedCorners(bounds_, angle_);
    return BoundingBox(corners);
}

std::optional<Point> CRotateChar::GetHandlePoint(const ObjectView&, int n) const
{
    return TurnedHandlePoint(bounds_, angle_, n, GetEditMode() != 0);
}

int CRotateChar::HitTestHandle(const ObjectView& view, Point point, bool) const
{
    return HitTurnedRotateHandle(view, bounds_, angle_, GetEditMode() != 0, point);
}

bool CRotateChar::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    if (!ResizeAllowed(*this, view))
        return false;
    Invalidate(view, true);
    if (handle == kRotateHandle) {
        angle_ = SnappedAngleTowards(point);
    } else {
        // A size drag keeps the box at least 1 unit each way. RecomputeSize then resets the width
        // and height from the font, so only the top-left corner actually moves.
        const Rect r = BoundsWithHandleAt(handle, point).Normalized();
        bounds_ = {r.left, r.top, std::max(r.right, r.left + 1), std::max(r.bottom, r.top + 1)};
        RecomputeSize();
    }
    Invalidate(view, true);
    view.MarkModified();
    return true;
}

void CRotateChar::Draw(ObjectView& view, DrawContext& dc)
{
    if (OmittedFromOutput(*this, dc))
        return;
    // Negative angles are shifted by 3600 for the escapement, so -900 becomes 2700.
    const int32_t a = angle_ < 0 ? angle_ + 3600 : angle_;
    const Rect d = dc.ToDevice(bounds_.Normalized());
    const auto corners = RotatedCorners(d, a);
    const int32_t h = (SizeCodeHeight(sizeCode_) + 5) / 10;
    {
        DrawContext::Saver keep(dc);
        FontSpec font;
        font.face = face_.ToQString();
        font.height = std::max(1, dc.ToDevice(h));
        font.weight = weight_;
        font.italic = italic_ != 0;
        font.underline = underline_ != 0;
        font.strikeOut = strikeOut_ != 0;
        font.escapement = a;
        dc.SetFont(font);
        dc.SetBackground(false);
        dc.SetTextColor(color_);
        dc.TextOut(corners[0], char_.ToQString());
    }
    CBasicObj::Draw(view, dc);
}

void CRotateChar::OnDoubleClick(ObjectView& view, uint32_t, Point)
{
    InputRequest request;
    request.caption = QStringLiteral("旋转字");
    request.label = QStringLiteral("请输入旋转字：");
    request.initial = char_.ToQString();
    const std::optional<QString> entered = AskInput(request);
    // Cancelling or entering nothing keeps the current character. Otherwise SetChar keeps only the
    // first character of the entry.
    if (!entered || entered->isEmpty())
        return;
    Invalidate(view, true);
    SetChar(GbkString::FromQString(*entered));
    Invalidate(view, true);
    view.MarkModified();
}

void CRotateChar::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "对象属性");
}

} // namespace lanmo
