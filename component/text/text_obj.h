#pragma once
// CTextObj: a box of flowing text. It owns its text already broken into
// rows of runs, its box attributes, and the typing state (typing attributes,
// default paragraph attributes, selection and caret).

#include "component/draw/filled_obj.h"
#include "component/model/table_page.h"
#include "component/text/char_attributes.h"
#include "component/text/text_position.h"
#include "component/text/text_row.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lanmo {

// Keys held during a click that change what a click on the text does.
struct ClickKeys {
    bool shift = false;
    bool pageUpOrDown = false;
};

class CTextObj : public CFilledObj, public BodyTextLink {
    LANMO_DECLARE_CLASS(CTextObj)
public:
    CTextObj();
    ~CTextObj() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    // The text of the box in GBK, a CR LF between paragraphs.
    GbkString GetText() const override;
    // The text between two absolute offsets (any order), as GetText gives it.
    GbkString GetTextRange(int64_t from, int64_t to) const;
    int HasTextSelection() const override { return HasSelection() ? 1 : 0; }
    int GetCaretRow() const override { return caret_.row; }

    // --- Rows ---------------------------------------------------------------
    int RowCount() const { return static_cast<int>(rows_.size()); }
    CTextRow* Row(int i) const;
    const std::vector<std::unique_ptr<CTextRow>>& Rows() const { return rows_; }
    CTextRow* InsertRow(int index, std::unique_ptr<CTextRow> row);
    CTextRow* AppendRow(std::unique_ptr<CTextRow> row);
    std::unique_ptr<CTextRow> RemoveRow(int index);
    // Hands out the rows from `index` to the end.
    std::vector<std::unique_ptr<CTextRow>> TakeRowsFrom(int index);
    // Puts rows in front of the first row.
    void InsertRowsFront(std::vector<std::unique_ptr<CTextRow>> rows);
    // Hands all rows out (the layout pours them into new rows).
    std::vector<std::unique_ptr<CTextRow>> TakeRows();
    void ClearRows();
    // A new row with the default paragraph attributes, placed at the margins.
    std::unique_ptr<CTextRow> MakeRow() const;
    CTextRow* CurrentRow() const;

    // --- Attributes ---------------------------------------------------------
    const TextBoxAttributes& BoxAttributes() const { return box_; }
    TextBoxAttributes& BoxAttributes() { return box_; }
    const CharAttributes& TypingAttributes() const { return typing_; }
    CharAttributes& TypingAttributes() { return typing_; }
    const ParagraphAttributes& DefaultParagraph() const { return defaultPara_; }
    ParagraphAttributes& DefaultParagraph() { return defaultPara_; }
    // Table cells: no first-line indent for the first row, other XML rules.
    virtual bool IsTableCell() const { return false; }
    // A cell's own horizontal alignment (rows read from XML take it).
    virtual int CellAlignment() const { return defaultPara_.alignment; }

    int GetFontHeight() const override;
    int GetTextHeight() const override;
    int GetWeight() const override;
    void SetWeight(ObjectView& view, int v) override;
    int GetCharSpacing() const override;
    void SetCharSpacing(ObjectView& view, int v) override;
    void SetWidthScale(ObjectView& view, int v) override;
    int GetWidthScale() const override;
    GbkString GetFontName() const override;
    void SetFontName(ObjectView& view, const GbkString& v) override;
    int GetFontNum() const override;
    void SetFontNum(ObjectView& view, int v) override;
    void SetMacro(ObjectView& view, const GbkString& v) override;
    GbkString GetMacro() const override;
    int GetItalic() const override;
    void SetItalic(ObjectView& view, int v) override;
    uint32_t GetTextColor() const override;
    void SetTextColor(ObjectView& view, uint32_t v) override;
    int GetUnderline() const override;
    void SetUnderline(ObjectView& view, int v) override;
    void SetStrikeOut(ObjectView& view, int v) override;
    int GetStrikeOut() const override;
    void SetScriptType(ObjectView& view, int v) override;
    int GetScriptType() const override;
    uint32_t GetBackColor() const override;
    void SetBackColor(ObjectView& view, uint32_t v) override;
    bool SetAttribute(ObjectView& view, int code, int value) override;
    bool SetAttribute(ObjectView& view, int code, const GbkString& value) override;
    int GetVerAlignment() const override;
    void SetVerAlignment(ObjectView& view, int v) override;
    int GetAlignment() const override;
    void SetAlignment(ObjectView& view, int v) override;
    int GetLineSpace() const override;
    void SetLineSpace(ObjectView& view, int v) override;
    int GetFirstLineIndent() const override;
    void SetFirstLineIndent(ObjectView& view, int v) override;
    // Keeps left, top and right; a text box has no bottom margin.
    void SetMargins(ObjectView& view, const Rect& margins) override;
    Rect GetMargins() const;
    int GetEffect() const;
    void SetEffect(ObjectView& view, int v);
    // The rows the paragraph setters act on while the box is edited: those
    // of the selection (or the caret's row) widened to whole paragraphs.
    // {-1, -1} without rows or caret.
    std::pair<int, int> SelectedParagraphRows() const;
    // Calls SetAttribute on every run of every row; with no rows sets the
    // typing attribute.
    void ApplyAttributeToAll(ObjectView& view, int code, int value);
    void ApplyAttributeToAll(ObjectView& view, int code, const GbkString& value);

    // --- Selection and caret -----------------------------------------------
    TextPosition Anchor() const { return anchor_; }
    TextPosition Caret() const { return caret_; }
    void SetSelection(TextPosition anchor, TextPosition caret);
    void SetCaret(TextPosition caret) { SetSelection(caret, caret); }
    void ClearSelection();
    bool HasSelection() const;
    // Absolute offsets: bytes of all earlier rows and runs plus the offset.
    int64_t ToAbsolute(TextPosition p) const;
    // The position of an absolute offset. At a boundary between runs the
    // end of the earlier run is taken; a place before a paragraph mark
    // becomes the place after it.
    TextPosition FromAbsolute(int64_t offset) const;
    int64_t TextLength() const;
    TextPosition EndPosition() const;
    // A position moved to where the caret may stand (never before a mark,
    // within the text).
    TextPosition NormalizeCaret(TextPosition p) const;
    TextPosition CaretLeftOf(TextPosition p) const;
    TextPosition CaretRightOf(TextPosition p) const;
    // The typing attributes take those of the run before the caret.
    void SyncTypingAttributes();

    int32_t ContinuationIndex() const { return continuation_; }
    void SetContinuationIndex(int32_t index) { continuation_ = index; }
    int32_t ChainIndex() const override { return continuation_; }
    void SetChainIndex(int32_t index) override { continuation_ = index; }
    bool HasBodyRows() const override { return !rows_.empty(); }
    void TakeColumnSettingsOf(const BodyTextLink& first) override;
    bool IsChained() const { return continuation_ >= 0; }
    // Set when rows were pushed into or pulled from a chained box without a
    // re-layout; the view lays out dirty boxes before drawing them.
    bool IsLayoutDirty() const { return layoutDirty_; }
    void SetLayoutDirty(bool dirty) { layoutDirty_ = dirty; }
    bool IsOvertype() const { return overtype_; }
    void SetOvertype(bool on) { overtype_ = on; }
    // Mouse-selection state of the text tool.
    bool selecting = false;
    bool dragged = false;
    bool moved = false;

    // --- Editing ------------------------------------------------------------
    // Typing at the caret: GBK text; CR, LF and CR LF start paragraphs.
    void InsertText(ObjectView& view, const GbkString& text) override;
    void InsertTyped(ObjectView& view, const GbkString& text, bool overtype);
    // Enter: a paragraph break at the caret.
    void InsertParagraph(ObjectView& view) override;
    // Delete and Backspace at the caret (the selection when there is one).
    void DeleteForward(ObjectView& view);
    void DeleteBackward(ObjectView& view);
    // Removes the text between two positions (any order).
    void DeleteRange(TextPosition a, TextPosition b);
    void DeleteSelection();
    // Plain text (GBK) put in at the caret with the import rules; with no
    // rows the first row gets first-line indent 2 (not in cells).
    void InsertPlainText(const GbkString& text);
    // Deletes everything, then inserts `text` at (0, 0, 0).
    void SetText(ObjectView& view, const GbkString& text);
    void SetPlainText(const GbkString& text);
    void SelectAll(ObjectView& view);
    void SelectAllText(ObjectView& view) override { SelectAll(view); }
    // Applies a character attribute over the selection (or to all when the
    // box is not being edited), as the setters do.
    bool ApplyAttribute(ObjectView& view, int code, int value);
    bool ApplyAttribute(ObjectView& view, int code, const GbkString& value);
    // The same over an explicit range of absolute offsets, without a view.
    bool ApplyAttributeToRange(int64_t from, int64_t to, int code, int value);
    bool ApplyAttributeToRange(int64_t from, int64_t to, int code, const GbkString& value);
    // Splits the run holding `absolute` so that a run boundary falls there;
    // returns the position of the run that starts there.
    TextPosition SplitRunAt(int64_t absolute);

    // --- Pointer ------------------------------------------------------------
    // The position under `point` (page coordinates, 0.1 mm): the row whose
    // extent holds y (the first or last row beyond them), the run whose
    // extent holds x (likewise), and the character boundary nearest to x.
    // The offset is not moved off a paragraph mark. None without rows.
    TextPosition PositionAt(Point point) const;
    // A left click on the text at `point` (page coordinates): a run that
    // holds an object hands it the click in its middle three fifths; a run
    // with an auto-instruction toggles its check box, offers its input menu
    // or runs its instruction. Returns false when the click is left to the
    // text tool: Shift, Page Up or Page Down held, nothing that acts under
    // the point, a click at the end of a run longer than one character or
    // before the first character after a paragraph mark, and a check box or
    // input menu in a read-only document.
    bool ClickRun(ObjectView& view, Point point, uint32_t flags, ClickKeys keys);

    // --- Layout -------------------------------------------------------------
    void Reformat(ObjectView& view) override { Reformat(view, 0, false); }
    virtual bool Reformat(ObjectView& view, int firstRow, bool flag);
    // Layout without a view (import, tests).
    void ReformatText(int firstRow = 0);
    virtual void ArrangeRows(ObjectView& view, bool remeasure, int firstRow);
    // Chain operations: rows from `fromRow` to the end go to the front of
    // the next box (made on a new page when there is none); whole rows of the
    // next boxes that fit into `freeHeight` come to the end of this box.
    bool PushRowsToNext(ObjectView* view, int fromRow);
    bool PullRowsFromNext(ObjectView* view, int freeHeight);
    // The box that follows this one in its chain, or null.
    CTextObj* NextInChain(bool create) const;
    virtual void UpdateCaret(ObjectView& view);
    // Where the caret is drawn, in document units relative to the box, and
    // its height; nothing when there is no caret or a selection hides it.
    struct CaretPlace {
        Point point;
        int height = 0;
    };
    std::optional<CaretPlace> CaretPlacement() const;
    int32_t EditMode() const { return editMode_; }

private:
    // Both ApplyAttribute overloads: the value is an integer or a text.
    template <typename Value>
    bool ApplyAttributeValue(ObjectView& view, int code, const Value& value);

    template <class V> bool ApplyOver(ObjectView* view, int64_t from, int64_t to, int code, const V& value);
    void InsertCellsAtCaret(std::string_view cells, bool latin);
    // The edits without laying the rows out again (the caller does, once):
    // plain text at the caret (the caret after it), and the text between two
    // positions (the caret where it began; returns that absolute offset).
    void InsertPlainCells(const GbkString& text);
    int64_t EraseBetween(TextPosition a, TextPosition b);
    // The row an edit at the caret or over the selection starts in.
    int FirstEditedRow() const;
    // Records the box for undo before an edit. Body text (a chained box) is
    // recorded by the view over the whole chain instead.
    void RecordEdit(ObjectView& view);
    void EnsureFirstRow();

    std::vector<std::unique_ptr<CTextRow>> rows_;
    TextBoxAttributes box_;
    CharAttributes typing_;
    ParagraphAttributes defaultPara_;
    TextPosition anchor_;
    TextPosition caret_;
    TextPosition caretCopy_;
    int32_t continuation_ = -1;
    bool layoutDirty_ = false;
    bool overtype_ = false;
};

} // namespace lanmo
