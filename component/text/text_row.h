#pragma once
// CTextRow: one line of a text box, owning its runs in order, with the
// paragraph attributes of the paragraph it belongs to.

#include "component/model/basic_obj.h"
#include "component/text/char_attributes.h"
#include "component/text/sentence.h"

#include <memory>
#include <vector>

namespace lanmo {

class CTextObj;

class CTextRow : public CBasicObj {
    LANMO_DECLARE_CLASS(CTextRow)
public:
    CTextRow();
    ~CTextRow() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    GbkString GetText() const override;

    // --- Runs ---------------------------------------------------------------
    int RunCount() const { return static_cast<int>(runs_.size()); }
    CSentence* Run(int i) const;
    const std::vector<std::unique_ptr<CSentence>>& Runs() const { return runs_; }
    // The run's parent becomes this row.
    CSentence* InsertRun(int index, std::unique_ptr<CSentence> run);
    CSentence* AppendRun(std::unique_ptr<CSentence> run);
    // Removes the run; returns it unless `destroy`.
    std::unique_ptr<CSentence> RemoveRun(int index, bool destroy = false);
    std::unique_ptr<CSentence> RemoveRun(CSentence* run, bool destroy = false);
    int FindRun(const CSentence* run) const;
    CSentence* PrevRun(const CSentence* run) const;
    CSentence* NextRun(const CSentence* run) const;
    // Sum of the runs' lengths in bytes.
    std::size_t GetLength() const;
    CSentence* CurrentRun() const { return Run(currentRun_); }
    void SetCurrentRun(int index) { currentRun_ = index; }
    int CurrentRunIndex() const { return currentRun_; }
    // Whether the first run begins with the paragraph mark.
    bool StartsParagraph() const;
    // Hands all runs out (their parent stays this row until they are put
    // into another one).
    std::vector<std::unique_ptr<CSentence>> TakeRuns();
    // Reserves room for runs that are about to be appended.
    void ReserveRuns(std::size_t n) { runs_.reserve(n); }
    void ShrinkRuns() { runs_.shrink_to_fit(); }

    // --- Paragraph attributes -----------------------------------------------
    const ParagraphAttributes& Paragraph() const { return para_; }
    ParagraphAttributes& Paragraph() { return para_; }
    int GetVerAlignment() const override { return para_.verAlignment; }
    void SetVerAlignment(ObjectView& view, int v) override;
    int GetAlignment() const override { return para_.alignment; }
    void SetAlignment(ObjectView& view, int v) override;
    int GetLineSpace() const override { return para_.lineSpace; }
    void SetLineSpace(ObjectView& view, int v) override;
    int GetFirstLineIndent() const override { return para_.firstLineIndent; }
    void SetFirstLineIndent(ObjectView& view, int v) override;
    // Character codes go to every run; paragraph codes to the row.
    bool SetAttribute(ObjectView& view, int code, int value) override;
    bool SetAttribute(ObjectView& view, int code, const GbkString& value) override;
    bool SetParagraphValue(int code, int value) { return para_.Set(code, value); }

    // The visible part of a run (relative to the row) that drawing sets
    // before the run draws; empty means the whole run. Forgotten when runs
    // are removed.
    Rect RunClip(const CSentence& run) const;
    void SetRunClip(const CSentence& run, const Rect& clip);

    // Set when drawing objects split or shortened the row (layout).
    bool IsCutByObjects() const { return cut_; }
    void SetCutByObjects(bool cut) { cut_ = cut; }

    CTextObj* Box() const;
    void UpdateCaret(ObjectView& view);

    // --- Layout -------------------------------------------------------------
    // Drops empty runs, sets the height (line spacing `space` plus the tallest
    // run), places the runs vertically and, unless cut or justified, packs
    // them from the first run's left edge. `successorContinues` says whether
    // the row after it continues the paragraph (justification needs it).
    void FinishRow(bool remeasure, int space, bool successorContinues);
    // Spreads the free space of each group of touching runs over its
    // stretchable runs.
    void JustifyRow();
    // Height of the tallest run in 0.1 mm.
    int TextRowHeight() const;
    bool IsStretched(bool successorContinues) const;
    // The width the row was laid out for, 0 when it was not laid out (rows
    // read from files, rows the layout made from leftovers).
    int32_t LayoutWidth() const { return layoutWidth_; }
    // Records that the layout finished the row for width `width`, with a
    // fingerprint of its content.
    void MarkSettled(int32_t width);
    // Whether the row is still exactly as the layout left it.
    bool IsSettled() const { return settled_; }
    // Forgets the settled state when the content changed since.
    void CheckSettled();
    void Unsettle() { settled_ = false; }
    // The line spacing the row carries above its tallest run.
    int SpaceAbove() const;

private:
    // Declared first so that it fills the padding at the end of the base
    // object: a document holds many rows.
    int32_t layoutWidth_ = 0;
    std::vector<std::unique_ptr<CSentence>> runs_;
    ParagraphAttributes para_;
    int currentRun_ = 0;
    bool cut_ = false;
    bool settled_ = false;
    uint64_t stamp_ = 0;
    // Run clips; rarely any, so allocated when the first is set.
    std::unique_ptr<std::vector<std::pair<const CSentence*, Rect>>> clips_;
};

} // namespace lanmo
