// Pointer positions in a text box, and clicks on runs that act: objects in
// the text, check boxes, input menus and other auto-instructions.

#include "component/text/cell_text.h"
#include "component/text/text_obj.h"

#include <string>
#include <string_view>
#include <vector>

namespace lanmo {

namespace {

const std::string_view kMenu = "MENU";

// The items of an input menu: the text after "MENU" with "(" and ")" read
// as "|", split at "|", empty items dropped. Walks by characters, so a
// trail byte that equals "|" never splits a double-byte character.
std::vector<GbkString> MenuItems(std::string_view instruction)
{
    std::vector<GbkString> items;
    std::string item;
    const auto flush = [&] {
        if (!item.empty())
            items.emplace_back(std::move(item));
        item.clear();
    };
    const std::string_view rest = instruction.substr(kMenu.size());
    GbkCharIterator it(rest);
    GbkChar ch;
    while (it.Next(ch)) {
        const std::string_view c = rest.substr(ch.offset, ch.length);
        if (c == "(" || c == ")" || c == "|")
            flush();
        else
            item += c;
    }
    flush();
    return items;
}

// Replaces the text of `run` after its paragraph mark by GBK `text`. A text
// of more than one script goes into runs of its own after `run`, with the
// same attributes, since a run never mixes scripts.
void ReplaceRunText(CTextRow& row, CSentence& run, const GbkString& text)
{
    std::vector<PlainPiece> pieces;
    for (PlainParagraph& p : SplitPlainText(text.bytes()))
        for (PlainPiece& piece : p.pieces)
            pieces.push_back(std::move(piece));
    std::string first = run.StartsWithMark() ? std::string(kParagraphMark, 2) : std::string();
    if (!pieces.empty())
        first += pieces.front().cells;
    run.SetText(first);
    int index = row.FindRun(&run);
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        auto next = std::make_unique<CSentence>(run.Attributes());
        next->SetText(pieces[k].cells);
        row.InsertRun(++index, std::move(next));
    }
}

} // namespace

TextPosition CTextObj::PositionAt(Point point) const
{
    if (rows_.empty())
        return kNoPosition;
    const int y = point.y - bounds_.top;
    int r = 0;
    while (r + 1 < RowCount() && rows_[static_cast<std::size_t>(r)]->GetBottom() <= y)
        ++r;
    const CTextRow& row = *rows_[static_cast<std::size_t>(r)];
    if (row.RunCount() == 0)
        return {r, 0, 0};
    const int x = point.x - bounds_.left - row.GetLeft();
    int k = 0;
    while (k + 1 < row.RunCount() && row.Run(k)->GetRight() <= x)
        ++k;
    const CSentence& run = *row.Run(k);
    return {r, k, static_cast<int32_t>(run.OffsetAtX(x - run.GetLeft()))};
}

bool CTextObj::ClickRun(ObjectView& view, Point point, uint32_t flags, ClickKeys keys)
{
    if (keys.shift || keys.pageUpOrDown)
        return false;
    const TextPosition pos = PositionAt(point);
    CTextRow* row = Row(pos.row);
    CSentence* run = row ? row->Run(pos.run) : nullptr;
    if (!run)
        return false;
    const Rect onPage = run->GetBounds().Offset(bounds_.left + row->GetLeft(), bounds_.top + row->GetTop());

    if (CBasicObj* obj = run->Attributes().followObj()) {
        const int64_t x = point.x - onPage.left;
        const int64_t w = onPage.Width();
        if (5 * x <= w || 5 * x >= 4 * w)
            return false;
        view.SelectAndClick(*obj, flags, point);
        return true;
    }

    const GbkString instruction = run->GetMacro();
    if (instruction.empty())
        return false;
    const std::size_t offset = static_cast<std::size_t>(pos.offset);
    if (run->GetLength() > 2 && offset == run->GetLength())
        return false;
    if (run->StartsWithMark() && offset <= 2)
        return false;

    // Check boxes and input menus change the text: not in a read-only
    // document (filling in a form is what they are for).
    const bool readOnly = view.Protection() == DocProtection::ReadOnly;
    const std::string upper = GbkAsciiUpper(instruction.bytes());
    if (upper == CSentence::kCheckBoxInstruction) {
        if (readOnly)
            return false;
        const std::string core = run->TrimmedText();
        const bool tick = core == Gbk("□").bytes();
        if (!tick && core != "R")
            return false;   // the box was edited away: nothing to toggle
        ReplaceRunText(*row, *run, tick ? GbkString("R") : Gbk("□"));
        run->SetAttributeValue(kAttrFontName, tick ? GbkString("Wingdings 2") : GbkString("Times New Roman"));
        Reformat(view, 0, false);
        view.MarkModified();
        return true;
    }
    if (upper.compare(0, kMenu.size(), kMenu) == 0) {
        if (readOnly)
            return false;
        const std::vector<GbkString> items = MenuItems(instruction.bytes());
        const Rect under = view.DocToDevice(onPage);
        const std::optional<int> chosen = items.empty() ? std::nullopt : view.ChooseFromInputMenu(items, under);
        if (chosen && *chosen >= 0 && *chosen < static_cast<int>(items.size())) {
            ReplaceRunText(*row, *run, items[static_cast<std::size_t>(*chosen)]);
            Reformat(view, 0, false);
            view.MarkModified();
        }
    }
    view.RunAutoInstruction(instruction);
    return true;
}

} // namespace lanmo
