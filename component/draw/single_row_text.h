#pragma once
// CSingleRowText: a text box that always holds one row (the base of the
// rotatable one-line text). The frame grows to the row and places it by its
// alignment, centred vertically.

#include "component/draw/text_frame.h"

namespace lanmo {

class CSingleRowText : public CTextFrame {
    LANMO_DECLARE_CLASS(CSingleRowText)
public:
    CSingleRowText();
    ~CSingleRowText() override;

    // The short form of the text box record.
    void Serialize(CArchive& ar) override;

    // Every row after the first gives its runs to the first; the row is laid
    // out without breaking, the frame grows to hold it, and the row is placed.
    using CTextFrame::Reformat;
    bool Reformat(ObjectView& view, int firstRow, bool flag) override;
    void Normalize() override;
    // A line break is ignored.
    void InsertParagraph(ObjectView& view) override;
    // The width of the row's text.
    int32_t RowTextWidth() const;

protected:
    // Runs of all rows into the first one.
    void JoinRows();
    // The frame grows to hold the laid-out row, which is placed by its
    // alignment and centred vertically.
    void FitAndPlaceRow(ObjectView& view);
};

} // namespace lanmo
