/*
 * Adds two int32 marker codes to CLine; SetMarkers sets both in one call.
 */
#pragma once
// CArrowLine: a line with markers (arrow heads, squares, dots) at its ends.

#include "component/draw/line.h"

namespace lanmo {

class CArrowLine : public CLine {
    LANMO_DECLARE_CLASS(CArrowLine)

public:
    CArrowLine() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    Rect GetVisualBounds() const override;
    void Invalidate(ObjectView& view, bool withHandles) override;
    void Draw(ObjectView& view, DrawContext& dc) override;

    int32_t GetStartMarker() const { return startMarker_; }
    int32_t GetEndMarker() const { return endMarker_; }
    void SetMarkers(int32_t start, int32_t end) { startMarker_ = start; endMarker_ = end; }

private:
    // With kMarkerNone on both ends, GetVisualBounds returns CLine's bounds unchanged.
    int32_t startMarker_ = kMarkerNone;
    int32_t endMarker_ = kMarkerNone;
};

} // namespace lanmo
