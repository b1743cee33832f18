#pragma once
// CTableCell: one cell of a table frame, a text box with its own rectangle
// (relative to the table's top-left), a right and a bottom edge, an optional
// value format, formula and comment, and a few form-filling properties.
//
// The cell owns at most one value format (cell_attrib.h): it formats the
// text when the cell leaves editing and shows the raw text again when the
// cell is edited, so the user always edits what was typed.

#include "component/table/cell_attrib.h"
#include "component/text/text_obj.h"

#include <memory>

namespace lanmo {

class CTableRC;

// The properties the cell stores in its property list, under these codes;
// a property equal to its default is not stored.
struct CellProperties {
    static constexpr uint16_t kFormulaCode = 24;
    static constexpr uint16_t kVerAlignmentCode = 6;
    static constexpr uint16_t kRightLineStyleCode = 20;
    static constexpr uint16_t kBottomLineStyleCode = 21;
    static constexpr uint16_t kRightColorCode = 22;
    static constexpr uint16_t kBottomColorCode = 23;
    static constexpr uint16_t kPostilCode = 25;

    GbkString formula;          // without the leading "="
    int32_t verAlignment = 1;   // 0 top, 1 centre, 2 bottom
    int32_t rightLineStyle = 0;
    int32_t bottomLineStyle = 0;
    uint32_t rightColor = 0;
    uint32_t bottomColor = 0;
    GbkString postil;           // the comment

    friend bool operator==(const CellProperties&, const CellProperties&) = default;
};

class CTableCell : public CTextObj {
    LANMO_DECLARE_CLASS(CTableCell)
public:
    // Cell kinds.
    static constexpr int32_t kText = 0;
    static constexpr int32_t kCheckBox = 2;
    static constexpr int32_t kRadio = 3;
    static constexpr int32_t kOtherKind = 4;
    // The smallest height and width a cell may have.
    static constexpr int32_t kMinHeight = 12;
    static constexpr int32_t kMinWidth = 13;
    // Side of the check-box and radio control, and of the comment mark's legs.
    static constexpr int32_t kControlSide = 35;
    static constexpr int32_t kPostilLeg = 6;

    CTableCell();
    ~CTableCell() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    bool IsTableCell() const override { return true; }

    const CellProperties& Properties() const { return props_; }
    // Field access for readers and the table's own edits (no protection
    // test, no redraw).
    CellProperties& MutableProperties() { return props_; }

    int GetVerAlignment() const override { return props_.verAlignment; }
    // Ignored on a protected cell; re-lays out and redraws.
    void SetVerAlignment(ObjectView& view, int v) override;
    // Edge 0 is the right edge, 1 the bottom edge.
    int GetEdgeStyle(int edge) const { return edge == 0 ? props_.rightLineStyle : props_.bottomLineStyle; }
    uint32_t GetEdgeColor(int edge) const { return edge == 0 ? props_.rightColor : props_.bottomColor; }
    int GetEdgeWidth(int edge) const { return edge == 0 ? rightLineWidth_ : bottomLineWidth_; }
    void SetEdge(int edge, int style, uint32_t colour);
    void SetEdgeWidth(int edge, int width) { (edge == 0 ? rightLineWidth_ : bottomLineWidth_) = width; }
    // The view-level setters refuse a protected cell.
    bool SetPenStyle(ObjectView& view, int style, int edge);
    bool SetPenColor(ObjectView& view, uint32_t colour, int edge);
    // A fill of 0xFFFFFF counts as transparent; any other colour is painted.
    void SetFillColour(uint32_t colour);

    const GbkString& Formula() const { return props_.formula; }
    const GbkString& Postil() const { return props_.postil; }

    // The cell's name (its alias), kept with the text box attributes.
    GbkString GetName() const override { return BoxAttributes().string26; }
    void SetName(const GbkString& name) { BoxAttributes().string26 = name; }

    const CCell_Attrib* ValueFormat() const { return valueFormat_.get(); }
    CCell_Attrib* MutableValueFormat() { return valueFormat_.get(); }
    // Field access for readers (no formatting, no protection test).
    void ReplaceValueFormat(std::unique_ptr<CCell_Attrib> format) { valueFormat_ = std::move(format); }
    // The whole text replaced by `text`, which takes the attributes of the
    // first character: a format keeps the cell's font and colour.
    void ReplaceText(ObjectView& view, const GbkString& text);
    // The text formulas and the value operations read: the format's raw text
    // while the cell shows formatted text, else the cell's text.
    GbkString ValueText() const;

    // --- Value formats (each refused, false, on a protected cell) -----------
    // The old format gives its raw text back to the cell and goes; the new
    // one (null: none) takes the raw text and formats the cell.
    bool SetValueFormat(ObjectView& view, std::unique_ptr<CCell_Attrib> format);
    // One decimal place more or fewer; a cell without a format gets an
    // amount format with separators that leaves the colour alone. Fewer
    // decimals stops at 0.
    bool IncreaseDecimals(ObjectView& view);
    bool DecreaseDecimals(ObjectView& view);
    // Empties the text, the formula and the format's raw text.
    bool ClearCell(ObjectView& view);
    // Entering editing shows the raw text; leaving it formats again.
    void SetEditMode(ObjectView& view, int32_t on) override;

    int32_t HideZero() const { return hideZero_; }
    void SetHideZero(int32_t v) { hideZero_ = v; }
    int32_t JumpToNextCell() const { return jumpNext_; }
    void SetJumpToNextCell(int32_t v) { jumpNext_ = v; }
    int32_t Kind() const { return kind_; }
    void SetKind(int32_t v) { kind_ = v; }
    int32_t Checked() const { return checked_; }
    void SetChecked(int32_t v) { checked_ = v; }
    int32_t RadioGroup() const { return radioGroup_; }
    void SetRadioGroup(int32_t v) { radioGroup_ = v; }
    const GbkString& CellWidthText() const { return cellWidthText_; }
    void SetCellWidthText(const GbkString& t) { cellWidthText_ = t; }

    CTableRC* RowLine() const { return rowLine_; }
    CTableRC* ColumnLine() const { return columnLine_; }
    void SetRowLine(CTableRC* line) { rowLine_ = line; }
    void SetColumnLine(CTableRC* line) { columnLine_ = line; }

    // The control square of a check-box or radio cell, relative to the cell.
    Rect ControlRect() const;
    void ClearFillImage();
    // Deletes the children and the property list.
    void ClearChildren();

    // The parts of the table's drawing, with the origin at the cell's
    // top-left: the fill, and the content (controls, text, children,
    // comment mark). `onScreen` is false on paper.
    void DrawFill(ObjectView& view, DrawContext& dc) const;
    bool HasFillToPaint() const { return HasPaint() || fillImage_ != nullptr; }
    bool HasContentToDraw(bool onScreen) const
    {
        return !Rows().empty() || !Children().empty() || kind_ == kCheckBox || kind_ == kRadio
               || (onScreen && !props_.postil.empty());
    }
    void DrawContent(ObjectView& view, DrawContext& dc, bool onScreen);
    // Where the first text row is drawn (document units, relative to the
    // cell): placed by the vertical alignment.
    int TextOffset() const;

private:
    // The decimal buttons on a cell without a format: an amount format with
    // separators and `places` (at least 0) decimals.
    void FormatAsAmount(ObjectView& view, int places);

    CellProperties props_;
    std::unique_ptr<CCell_Attrib> valueFormat_;
    GbkString cellWidthText_;
    CTableRC* rowLine_ = nullptr;
    CTableRC* columnLine_ = nullptr;
    int32_t hideZero_ = 0;
    int32_t rightLineWidth_ = 2;
    int32_t bottomLineWidth_ = 2;
    int32_t jumpNext_ = 0;
    int32_t kind_ = kText;
    int32_t checked_ = 0;
    int32_t radioGroup_ = 0;
};

} // namespace lanmo
