#pragma once
// CSentence: one run of a row, a stretch of characters of one script (Latin
// or CJK) sharing one set of character attributes. Its text is kept in the
// cell form; offsets into it are byte counts and always even.

#include "component/model/basic_obj.h"
#include "component/text/cell_string.h"
#include "component/text/char_attributes.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lanmo {

class CTextRow;
class CTextObj;

// The caption of the messages that text objects show: the program name the
// editor gave the component.
QString& MessageCaption();

class CSentence : public CBasicObj {
    LANMO_DECLARE_CLASS(CSentence)
public:
    // Width of a run that holds only the paragraph mark.
    static constexpr int kMarkWidth = 15;

    CSentence();
    explicit CSentence(const CharAttributes& attrs);
    ~CSentence() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    GbkString GetText() const override;

    // The instruction that makes a run a check box (compared upper-cased).
    static constexpr std::string_view kCheckBoxInstruction = "CHECKBOX()";

    // --- Text ---------------------------------------------------------------
    std::string_view TextRef() const { return text_.view(); }
    // Replaces the text (cell form); an odd last byte is dropped. The Latin
    // flag follows the new text.
    void SetText(std::string_view cells);
    std::size_t GetLength() const { return text_.size(); }
    bool IsEmpty() const { return text_.empty(); }
    // The text in GBK without white space (or the mark) at either end.
    std::string TrimmedText() const;
    // The script follows the text: its first character after a leading
    // mark, Latin for an empty run or one of only the mark. Runs never mix
    // scripts, so this is the flag the run was given when its text came in,
    // without a byte of its own.
    bool IsLatin() const;
    bool StartsWithMark() const;
    bool IsOnlyMark() const;
    // The smallest offset the caret may take: 2 after a leading mark, else 0.
    std::size_t MinCaretOffset() const { return StartsWithMark() ? 2 : 0; }

    // Inserts cell-form text at `offset` (offset 0 before a mark becomes 2;
    // clamped to the text). An empty run, or one holding only the mark, takes
    // its script from the new text. Returns the caret offset after the
    // inserted text.
    std::size_t InsertCells(std::size_t offset, std::string_view cells);
    // Appends without the insertion rules (layout and import).
    void AppendCells(std::string_view cells);
    // Gives back the spare capacity that appending left in the text.
    void CompactText() { text_.shrink_to_fit(); }
    // Removes [from, to) (rounded to characters, clamped).
    void EraseCells(std::size_t from, std::size_t to);
    // Delete: removes the character after the caret. Returns bytes removed.
    std::size_t DeleteAfter(std::size_t offset);
    // Backspace: removes the character before the caret (everything before
    // it at offsets 0..2) and returns the new caret offset, never below 0.
    std::size_t DeleteBefore(std::size_t offset);
    // Splits at `offset`: this run keeps [0, offset), the returned run (same
    // attributes, no object) gets the rest.
    std::unique_ptr<CSentence> SplitAt(std::size_t offset);

    // Caret steps inside the run.
    std::size_t CaretLeft(std::size_t offset) const;
    std::size_t CaretRight(std::size_t offset) const;

    // --- Attributes ---------------------------------------------------------
    const CharAttributes& Attributes() const { return attrs_; }
    CharAttributes& Attributes() { return attrs_; }
    void SetAttributes(const CharAttributes& attrs);
    // Same attributes and script, as runs are merged and typed into.
    bool SameFormat(const CSentence& other) const;
    bool SameFormat(const CharAttributes& attrs, bool latin) const;
    // The advance of one CJK character in 0.1 mm: run height plus CharMargin.
    int GetCellWidth() const;

    int GetFontHeight() const override { return attrs_.FontHeight(); }
    int GetTextHeight() const override { return attrs_.TextHeight(); }
    int GetWeight() const override { return attrs_.style().weight; }
    void SetWeight(ObjectView& view, int v) override;
    int GetCharSpacing() const override { return attrs_.style().charMargin; }
    void SetCharSpacing(ObjectView& view, int v) override;
    void SetWidthScale(ObjectView& view, int v) override;
    int GetWidthScale() const override { return attrs_.style().widthScale; }
    GbkString GetFontName() const override { return attrs_.style().fontName; }
    void SetFontName(ObjectView& view, const GbkString& v) override;
    int GetFontNum() const override { return attrs_.style().fontNum; }
    void SetFontNum(ObjectView& view, int v) override;
    void SetMacro(ObjectView& view, const GbkString& v) override;
    GbkString GetMacro() const override { return attrs_.style().macro; }
    int GetItalic() const override { return attrs_.style().italic; }
    void SetItalic(ObjectView& view, int v) override;
    uint32_t GetTextColor() const override { return attrs_.style().fontColor; }
    void SetTextColor(ObjectView& view, uint32_t v) override;
    int GetUnderline() const override { return attrs_.style().underLine; }
    void SetUnderline(ObjectView& view, int v) override;
    void SetStrikeOut(ObjectView& view, int v) override;
    int GetStrikeOut() const override { return attrs_.style().deleteLine; }
    void SetScriptType(ObjectView& view, int v) override;
    int GetScriptType() const override { return attrs_.style().senType; }
    uint32_t GetBackColor() const override { return attrs_.style().groundColor; }
    void SetBackColor(ObjectView& view, uint32_t v) override;
    bool SetAttribute(ObjectView& view, int code, int value) override;
    bool SetAttribute(ObjectView& view, int code, const GbkString& value) override;
    // The same without a view (import, layout, tests). SetMacro's rules
    // apply; "CHECKBOX()" on other text than "□" is refused (false) here,
    // and the caller tells the user.
    bool SetAttributeValue(int code, int value);
    bool SetAttributeValue(int code, const GbkString& value);
    int GetEffect() const { return attrs_.style().textEffect; }

    // --- Geometry and layout results ------------------------------------------
    CTextRow* Row() const;
    // Visible part (relative to the row) set by the row before drawing;
    // empty means the whole run. Kept by the row, which is where it is set.
    Rect ClipRect() const;
    void SetClipRect(const Rect& r);
    // A justified row gives a run extra width (0.01 mm), spread over the gaps
    // between its characters. Only the amount is kept; the advances are
    // derived from it whenever the run is drawn or hit-tested.
    bool IsJustified() const { return justify_ != 0; }
    int64_t JustifyExtra() const { return justify_ >> 1; }
    // `lastRunOfRow` keeps the run's trailing spaces out of the share.
    void SetJustification(int64_t extra, bool lastRunOfRow);
    void ClearJustification() { justify_ = 0; }
    // The advance of each character (0.01 mm) as the run is drawn: natural,
    // or with the justified extra width spread. Returns their sum.
    int64_t DrawnAdvances(std::vector<int>* advances) const;
    // Width (0.1 mm) from the measurement basis; height from the attributes.
    void Measure();
    // The character boundary nearest to `x` (0.1 mm from the run's left
    // edge), and the distance of a boundary from that edge, both as drawn.
    std::size_t OffsetAtX(int x) const;
    int XOfOffset(std::size_t offset) const;
    void UpdateCaret(ObjectView& view);

private:
    void TextChanged();

    // Justified extra width doubled, plus 1 when trailing spaces take no
    // share; 0 for natural advances. Declared first so that it fills the
    // padding at the end of the base object.
    uint32_t justify_ = 0;
    CellString text_;
    CharAttributes attrs_;
};

} // namespace lanmo
