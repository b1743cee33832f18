#pragma once
// CDataRectangle: one data mark of a chart: a bar, or a marker at the top
// of its bar's place.

#include "component/draw/rectangle.h"

namespace lanmo {

class CDataRectangle : public CRectangle {
    LANMO_DECLARE_CLASS(CDataRectangle)

public:
    CDataRectangle();

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    double GetNumericValue() const override { return value_; }

    double Value() const { return value_; }
    void SetValue(double v) { value_ = v; }
    const GbkString& Label() const { return label_; }
    void SetLabel(const GbkString& l) { label_ = l; }
    int32_t MarkKind() const { return markKind_; }
    void SetMarkKind(int32_t k) { markKind_ = k; }
    int32_t ShowValue() const { return showValue_; }
    void SetShowValue(int32_t v) { showValue_ = v; }
    int32_t MarkerShape() const { return markerShape_; }
    void SetMarkerShape(int32_t s) { markerShape_ = s; }

private:
    double value_ = 0.0;
    GbkString label_;
    int32_t markKind_ = 1;
    int32_t showValue_ = 1;
    int32_t markerShape_ = 1;
};

} // namespace lanmo
