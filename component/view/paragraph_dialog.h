#pragma once
// The paragraph dialog "段落": horizontal and vertical alignment, line
// spacing and first-line indent of the paragraphs being edited (the small
// form), and the same plus the inner margins of the selected boxes (the
// full form). The data struct is filled from a box and applied back, so
// tests check it without showing the dialog.

#include <QString>

namespace lanmo {

class CTextObj;
class ObjectView;

struct ParagraphData {
    enum class IndentUnit { Characters, Millimetres };   // "格", "毫米"

    bool fullForm = false;       // TAMSEL_IDD_PARAGRAPH_DLG, else the small form
    int alignment = 3;           // 0 "&L.居左" .. 4 "&F.全匀齐"
    int verAlignment = 2;        // 0 "&T.居上", 1 "&V.居中", 2 "&B.居下"
    double lineSpaceMm = 2.0;    // "&G.行间距:" in "毫米", one decimal
    IndentUnit indentUnit = IndentUnit::Characters;
    double indent = 2;           // "&I.首行缩进:"
    // " 内间距(单位:毫米)": "&Z.左边", "&S.上边", "&Y.右边", "&X.下边".
    double leftMm = 0, topMm = 0, rightMm = 0, bottomMm = 0;

    // Limits of the spin buttons.
    static constexpr double kMaxLineSpaceMm = 150;
    static constexpr double kMaxMarginMm = 100;
    static constexpr double kMaxIndentChars = 10;
    static constexpr double kMaxIndentMm = 50;

    // Switching the unit resets the indent to 2 characters or 20 mm.
    void SetIndentUnit(IndentUnit unit);
    // Values pulled into the spin buttons' ranges.
    void Clamp();
    // The stored first-line indent: characters as they are, millimetres as
    // -(mm x 10).
    int StoredIndent() const;
};

// The values shown for a box (its current row when it is being edited);
// with no box the dialog opens with unit characters and indent 2.
ParagraphData FillParagraphData(const CTextObj* box, bool fullForm);
// Applies the data to the box's paragraphs (those of the selection while it
// is edited) and, in the full form, to its margins. Nothing happens in a
// document protected against editing; returns whether anything was applied.
bool ApplyParagraphData(ObjectView& view, CTextObj& box, const ParagraphData& data);

// Shows the dialog; false on Cancel.
bool RunParagraphDialog(ParagraphData& data);

} // namespace lanmo
