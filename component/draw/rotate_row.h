#pragma once
// CRotateRow: a one-line text that can be turned about its centre (the
// typed text of a table cell that holds objects). Turned, it draws every run
// at its own place rotated about the frame's centre.

#include "component/draw/single_row_text.h"

#include <array>
#include <optional>
#include <span>

namespace lanmo {

// The four corners of a rectangle turned about its centre by `tenths` of a
// degree counter-clockwise (top-left, top-right, bottom-right, bottom-left),
// in whatever units the rectangle is in.
std::array<Point, 4> RotatedCorners(const Rect& r, int32_t tenths);
// A point turned about a centre.
Point RotatePoint(Point p, Point centre, int32_t tenths);

class CRotateRow : public CSingleRowText {
    LANMO_DECLARE_CLASS(CRotateRow)
public:
    // Turned by 4 tenths of a degree or less, the row draws straight.
    static constexpr int32_t kStraightLimit = 4;

    CRotateRow();
    ~CRotateRow() override;

    // The short form of the text box record, then the angle.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;

    bool CanRotate() const override { return true; }
    void SetAngle(int32_t tenths) override { angle_ = tenths; }
    int32_t GetAngle() const override { return angle_; }

    Rect GetVisualBounds() const override;
    // Handles 1, 3, 5, 7 are the turned corners; 10 turns it (not while
    // edited). Only handle 10 is hit.
    int GetHandleCount() const override { return kRotateHandle; }
    std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const override;
    int HitTestHandle(const ObjectView& view, Point point, bool withHandles) const override;
    void DrawHandles(ObjectView& view, DrawContext* dc, int mode, bool small) override;
    void DrawMoveOutline(ObjectView& view, int32_t dx, int32_t dy, DrawContext& window) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    // Lays the row out, fits the frame round it (same centre) and splits
    // the runs into single characters, so that each is drawn at its place.
    void EndEdit(ObjectView& view) override;

private:
    bool DrawsStraight() const { return GetEditMode() || std::abs(angle_) <= kStraightLimit; }
    // The angle as drawn: a negative one counts from a full turn.
    int32_t DrawAngle() const { return angle_ < 0 ? angle_ + 3600 : angle_; }

    int32_t angle_ = 0;
};

// The rotation handle of a turned object: from the centre, half the width
// along the angle in whole degrees.
Point RotateHandlePoint(const Rect& bounds, int32_t tenths);
// The handles of a turned object: 1, 3, 5 and 7 are the turned corners
// (top-left, top-right, bottom-right, bottom-left), 10 the rotation handle
// (none while the object is edited).
std::optional<Point> TurnedHandlePoint(const Rect& bounds, int32_t tenths, int n, bool editing);
// Only the rotation handle is hit: kRotateHandle when `point` lies on it.
int HitTurnedRotateHandle(const ObjectView& view, const Rect& bounds, int32_t tenths, bool editing, Point point);

} // namespace lanmo
