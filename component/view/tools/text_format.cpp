/*
 * Carries the attribute commands to their targets: the chained body box while the text tool is
 * current, else the selected objects, narrowed to the object being edited in a fill-in protected
 * document. The getters read the same source the setters write, so a toggling command first reads
 * the current value, then flips or steps it in CommandValue and hands it to SetCharAttributes. In
 * body text, one run or row attribute snapshot is recorded, the change is applied to the range,
 * the box is reformatted and the document marked modified. On objects, each change goes through
 * the object's own setters and the object is then invalidated.
 */
#include "component/view/tools/text_format.h"

#include "component/model/basic_obj.h"
#include "component/text/char_attributes.h"
#include "component/text/font_size.h"
#include "component/text/text_obj.h"
#include "component/text/text_row.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"

#include <algorithm>
#include <array>

namespace lanmo {
namespace {

// The objects the commands act on: the selection, or in a fill-in protected
// document only the selected object that is being edited.
std::vector<CBasicObj*> Targets(const CTableView& view)
{
    // A fill-in protected document allows formatting only inside the object being edited. If the
    // selected object's edit mode is zero, or nothing is selected, the list is empty, and that
    // makes CanFormatText false.
    if (view.Protection() == DocProtection::FillForm) {
        CBasicObj* obj = view.SelectedObject();
        if (obj && obj->GetEditMode() != 0)
            return {obj};
        return {};
    }
    return view.Selection();
}

// The body box the text tool types into, when the text tool acts.
CTextObj* BodyBox(const CTableView& view)
{
    // Any protection, even fill-in, rules out the body box, and so does a text tool that is not
    // current. The edit box counts only when it is chained, so an unchained text box falls back to
    // the object path.
    if (!view.TextToolCurrent() || view.Protection() != DocProtection::None)
        return nullptr;
    CTextObj* box = view.EditBox();
    return box && box->IsChained() ? box : nullptr;
}

// Reads an integer attribute through the object's own getters for the object path. Colours are
// cast to int, and the text effect is read only from text objects. Any other code, or a non-text
// object asked for the effect, gives 0.
int IntValue(const CBasicObj& obj, int code)
{
    switch (code) {
    case kAttrWeight: return obj.GetWeight();
    case kAttrItalic: return obj.GetItalic();
    case kAttrUnderLine: return obj.GetUnderline();
    case kAttrDeleteLine: return obj.GetStrikeOut();
    case kAttrSenType: return obj.GetScriptType();
    case kAttrFontNum: return obj.GetFontNum();
    case kAttrFontColor: return static_cast<int>(obj.GetTextColor());
    case kAttrSenGroundColor: return static_cast<int>(obj.GetBackColor());
    case kAttrTextEffect: {
        const auto* text = dynamic_cast<const CTextObj*>(&obj);
        return text ? text->GetEffect() : 0;
    }
    default: return 0;
    }
}

// The font name is the one text-valued code; every other code is passed as an integer. SetOnRange
// and SetTyping below make the same split.
void SetOnObject(CTableView& view, CBasicObj& obj, const CharValue& v)
{
    if (v.code == kAttrFontName)
        obj.SetAttribute(view, v.code, v.text);
    else
        obj.SetAttribute(view, v.code, v.value);
}

void SetOnRange(CTextObj& box, int64_t from, int64_t to, const CharValue& v)
{
    if (v.code == kAttrFontName)
        box.ApplyAttributeToRange(from, to, v.code, v.text);
    else
        box.ApplyAttributeToRange(from, to, v.code, v.value);
}

void SetTyping(CTextObj& box, const CharValue& v)
{
    if (v.code == kAttrFontName)
        box.TypingAttributes().SetText(v.code, v.text);
    else
        box.TypingAttributes().SetInt(v.code, v.value);
}

void SetParagraphOnObject(CTableView& view, CBasicObj& obj, int code, int value)
{
    // Text boxes record their character changes themselves; their paragraph
    // setters do not, so the snapshot is taken here.
    if (const auto* text = dynamic_cast<const CTextObj*>(&obj); text && !text->IsChained())
        view.RecordUndo(obj);
    switch (code) {
    case kAttrAlignment: obj.SetAlignment(view, value); break;
    case kAttrVerAlignment: obj.SetVerAlignment(view, value); break;
    case kAttrFirstLineIndent: obj.SetFirstLineIndent(view, value); break;
    case kAttrLineSpace: obj.SetLineSpace(view, value); break;
    default: break;
    }
    // The object is invalidated once, after its own setter has run.
    obj.Invalidate(view, true);
}

// The attributes of the body text the commands start from: those of the
// first character of the selection, or the typing attributes at the caret.
const CharAttributes& BodyAttributes(const CTextObj& box)
{
    // Both ends are turned into absolute offsets and the smaller is taken, because the anchor may
    // lie after the caret. The runs are then walked while their lengths are summed. With runs of 3
    // and 5 characters and a start at 4, the first run covers 0..2 and the second 3..7, so the
    // second run's attributes are returned. A start past the last run falls through to the typing
    // attributes.
    if (box.HasSelection()) {
        const int64_t at = std::min(box.ToAbsolute(box.Anchor()), box.ToAbsolute(box.Caret()));
        int64_t acc = 0;
        for (const auto& row : box.Rows())
            for (const auto& run : row->Runs()) {
                const auto len = static_cast<int64_t>(run->GetLength());
                if (at >= acc && at < acc + len)
                    return run->Attributes();
                acc += len;
            }
    }
    return box.TypingAttributes();
}

// The new value of a toggling or stepping command, worked out from the
// current value.
CharValue CommandValue(const CTableView& view, int id)
{
    using namespace formatcmd;
    // Toggles follow the value of the first selected character or object. Bold gives 700 unless
    // the weight is exactly 400, so any other weight returns to 400. Superscript and subscript
    // share one code: superscript turns 0 into 1 and 1 into 0, and subscript turns 2 into 0 and
    // anything else into 2. Any id not matched counts as a text effect, so kFirstEffect gives
    // effect 1 and kLastEffect gives 7.
    const auto now = [&](int code) { return CurrentCharValue(view, code); };
    switch (id) {
    case kBold: return {kAttrWeight, now(kAttrWeight) == 400 ? 700 : 400};
    case kItalic: return {kAttrItalic, now(kAttrItalic) ? 0 : 1};
    case kUnderline: return {kAttrUnderLine, now(kAttrUnderLine) ? 0 : 1};
    case kSuperscript: return {kAttrSenType, now(kAttrSenType) == 1 ? 0 : 1};
    case kSubscript: return {kAttrSenType, now(kAttrSenType) == 2 ? 0 : 2};
    case kGrowFont:
    case kShrinkFont: return {kAttrFontNum, SteppedSizeCode(now(kAttrFontNum), id == kGrowFont)};
    default: return {kAttrTextEffect, id - kFirstEffect + 1};
    }
}

} // namespace

// The body box wins over selected objects. Otherwise the first target is used, which in a fill-in
// document is the edited object.
const CBasicObj* FormatSource(const CTableView& view)
{
    if (const CTextObj* box = BodyBox(view))
        return box;
    const std::vector<CBasicObj*> targets = Targets(view);
    return targets.empty() ? nullptr : targets.front();
}

// The last fallback is a default-constructed CharAttributes, and a code that holds no integer
// there reads as 0.
int CurrentCharValue(const CTableView& view, int code)
{
    if (const CTextObj* box = BodyBox(view))
        return BodyAttributes(*box).GetInt(code).value_or(0);
    if (const CBasicObj* source = FormatSource(view))
        return IntValue(*source, code);
    return CharAttributes().GetInt(code).value_or(0);
}

GbkString CurrentFontName(const CTableView& view)
{
    if (const CTextObj* box = BodyBox(view))
        return BodyAttributes(*box).style().fontName;
    if (const CBasicObj* source = FormatSource(view))
        return source->GetFontName();
    return CharAttributes().style().fontName;
}

// Needs a work form and a document that is not read-only, and then either the body box or at least
// one target.
bool CanFormatText(const CTableView& view)
{
    if (!view.WorkForm() || view.Protection() == DocProtection::ReadOnly)
        return false;
    return BodyBox(view) || !Targets(view).empty();
}

bool SetCharAttributes(CTableView& view, const std::vector<CharValue>& values)
{
    if (!CanFormatText(view) || values.empty())
        return false;
    if (CTextObj* box = BodyBox(view)) {
        // With a selection, the runs between anchor and caret are snapshotted once before any
        // value is applied, so the whole list undoes as one step. The box is reformatted only
        // once, at the end.
        if (box->HasSelection()) {
            const int64_t from = box->ToAbsolute(box->Anchor());
            const int64_t to = box->ToAbsolute(box->Caret());
            view.Undos().RecordRunAttributes(*box, from, to);
            for (const CharValue& v : values)
                SetOnRange(*box, from, to, v);
            box->Reformat(view, 0, false);
            view.MarkModified();
        }
        // What is typed next takes the attributes as well.
        for (const CharValue& v : values)
            SetTyping(*box, v);
        return true;
    }
    // On objects, every value is set before the object is invalidated once. True here only means
    // the commands could act, not that any value changed.
    for (CBasicObj* obj : Targets(view)) {
        for (const CharValue& v : values)
            SetOnObject(view, *obj, v);
        obj->Invalidate(view, true);
    }
    return true;
}

bool SetParagraphAttribute(CTableView& view, int code, int value)
{
    if (!CanFormatText(view))
        return false;
    if (CTextObj* box = BodyBox(view)) {
        // The row range is inclusive, and a first row below 0 means no paragraph rows were found,
        // so nothing is recorded.
        const auto [first, last] = box->SelectedParagraphRows();
        if (first < 0)
            return false;
        view.Undos().RecordRowAttributes(*box, first, last);
        for (int r = first; r <= last; ++r)
            box->Row(r)->SetParagraphValue(code, value);
        box->Reformat(view, 0, false);
        view.MarkModified();
        return true;
    }
    for (CBasicObj* obj : Targets(view))
        SetParagraphOnObject(view, *obj, code, value);
    return true;
}

void TextFormatCommand(CTableView& view, int id)
{
    using namespace formatcmd;
    // Left, centre and right (193..195) give alignment 0..2, justify gives 3 and full justify 4.
    // Vertical top, centre and bottom give 0, 1 and 2. Any other id is treated as a character
    // command.
    if (id >= kAlignLeft && id <= kAlignRight)
        SetParagraphAttribute(view, kAttrAlignment, id - kAlignLeft);
    else if (id == kJustify || id == kFullJustify)
        SetParagraphAttribute(view, kAttrAlignment, id == kJustify ? 3 : 4);
    else if (id == kVerTop || id == kVerCentre || id == kVerBottom)
        SetParagraphAttribute(view, kAttrVerAlignment, id == kVerTop ? 0 : id == kVerCentre ? 1 : 2);
    else
        SetCharAttributes(view, {CommandValue(view, id)});
}

int SteppedSizeCode(int code, bool grow)
{
    // The named sizes and the point sizes the size box offers.
    static const auto kLists = [] {
        // Built once. List 0 holds the named codes 0, -1, … down to 1 - kNamedSizeCount. List 1
        // holds the offered point sizes parsed from their digit strings, keeping those up to 747.
        std::array<std::vector<int>, 2> lists;
        for (int named = 0; named > -kNamedSizeCount; --named)
            lists[0].push_back(named);
        for (std::string_view points : PointSizeList()) {
            int n = 0;
            for (char c : points)
                n = n * 10 + (c - '0');
            if (n <= 747)
                lists[1].push_back(n);
        }
        return lists;
    }();
    // The nearest size beyond `code` in a list, or `code`.
    const int height = SizeCodeHeight(code);
    // Compares heights, not codes. When growing it keeps the smallest height strictly above the
    // current one; when shrinking, the largest strictly below. Sizes of equal height are skipped,
    // and if none lies beyond, code itself comes back.
    const auto nearest = [&](const std::vector<int>& list) {
        int best = code, bestHeight = height;
        for (int size : list) {
            const int h = SizeCodeHeight(size);
            const bool beyond = grow ? h > height : h < height;
            if (beyond && (best == code || (grow ? h < bestHeight : h > bestHeight))) {
                best = size;
                bestHeight = h;
            }
        }
        return best;
    };
    // A named size steps among the named sizes, a point size among the point
    // sizes; past the end of its list it goes on in the other one.
    const bool named = NormalizeSizeCode(code) <= 0;
    const int step = nearest(kLists[named ? 0 : 1]);
    return step != code ? step : nearest(kLists[named ? 1 : 0]);
}

} // namespace lanmo
