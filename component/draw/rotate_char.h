#pragma once
// CRotateChar: one character drawn turned by an angle (the characters along
// the ring of a seal). Its size follows from the character's size code and
// width scale; rotation snaps to steps of ten degrees.

#include "component/model/basic_obj.h"
#include "platform/gbk.h"

namespace lanmo {

class CRotateChar : public CBasicObj {
    LANMO_DECLARE_CLASS(CRotateChar)
public:
    CRotateChar();
    ~CRotateChar() override;

    // Schema 2001 adds the effect and the wrap record; an old-style height
    // stored as size code is read as its point size.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;

    // --- The character ------------------------------------------------------
    GbkString GetChar() const { return char_; }
    // Keeps the first character only, and recomputes the size.
    void SetChar(const GbkString& text);
    bool CanRotate() const override { return true; }
    void SetAngle(int32_t tenths) override { angle_ = tenths; }
    int32_t GetAngle() const override { return angle_; }
    // The bounds keep their top-left corner and take the character's size:
    // h = (height of the size code + 5) / 10 high, h x width scale / 100
    // wide, half of that for a single-byte (or no) character.
    void RecomputeSize();
    // The angle a drag of the rotation handle to `point` gives: the whole
    // degrees of the direction from the centre plus one, in -179..180, in
    // steps of ten degrees.
    int32_t SnappedAngleTowards(Point point) const;

    // --- Attributes ---------------------------------------------------------
    GbkString GetFontName() const override { return face_; }
    void SetFontName(ObjectView& view, const GbkString& v) override;
    int GetFontNum() const override { return sizeCode_; }
    void SetFontNum(ObjectView& view, int v) override;
    int GetWeight() const override { return weight_; }
    void SetWeight(ObjectView& view, int v) override;
    int GetItalic() const override { return italic_; }
    void SetItalic(ObjectView& view, int v) override;
    int GetUnderline() const override { return underline_; }
    void SetUnderline(ObjectView& view, int v) override;
    int GetStrikeOut() const override { return strikeOut_; }
    void SetStrikeOut(ObjectView& view, int v) override;
    int GetWidthScale() const override { return widthScale_; }
    void SetWidthScale(ObjectView& view, int v) override;
    uint32_t GetTextColor() const override { return color_; }
    void SetTextColor(ObjectView& view, uint32_t v) override;
    int GetEffect() const { return effect_; }
    void SetEffect(ObjectView& view, int v);

    // --- Object operations ---------------------------------------------------
    Rect GetVisualBounds() const override;
    int GetHandleCount() const override { return kRotateHandle; }
    std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const override;
    int HitTestHandle(const ObjectView& view, Point point, bool withHandles) const override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    // Asks for the character ("旋转字").
    void OnDoubleClick(ObjectView& view, uint32_t flags, Point point) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;

private:
    // Every attribute change: redraw before and after, new size between.
    template <class Change> void Changed(ObjectView& view, Change&& change);

    int32_t angle_ = 0;
    GbkString char_;
    GbkString face_;
    int32_t sizeCode_ = 16;
    uint32_t color_ = 0;
    int32_t weight_ = 400;
    int32_t italic_ = 0;
    int32_t underline_ = 0;
    int32_t strikeOut_ = 0;
    int32_t widthScale_ = 100;
    int32_t effect_ = 0;
};

} // namespace lanmo
