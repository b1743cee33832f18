/*
 * Value formats for table cells: each format class turns a cell's numeric value into display text,
 * and the base class drives the round trip. Format picks the value text, asks the subclass's
 * BuildDisplay for text, alignment and negative style, keeps the raw text, writes the display into
 * the cell and sets m_formatted. RestoreRawText and ChangePlaces put the raw text back before an
 * edit or a change of decimal places. Serialize writes the base fields first and then each
 * subclass's own. Clone rebuilds a format by its runtime class. The name lists at the end feed the
 * dialog and follow the type and index numbers the formats use.
 */
#include "component/table/cell_attrib.h"

#include "component/model/archive.h"
#include "component/model/object_view.h"
#include "component/table/number_text.h"
#include "component/table/table_cell.h"
#include "component/text/char_attributes.h"

#include <algorithm>

namespace lanmo {

// Registers each format class with the runtime class system, which is what lets Clone create an
// object of the same class through GetRuntimeClass().CreateObject().
LANMO_IMPLEMENT_CLASS(CCell_Attrib, CSerializable, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Amount, CCell_Attrib, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Money, CCell_Attrib, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Accountant, CCell_Attrib, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Percent, CCell_Attrib, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Special, CCell_Attrib, 2000)
LANMO_IMPLEMENT_CLASS(CAttrib_Text, CCell_Attrib, 2000)

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlack = 0;
// Horizontal alignments a format gives the cell.
constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 2;
constexpr int kAlignJustify = 4;

// The number texts of types 101 and 102 share the negative styles.
enum NegativeStyle { kAsIs = 0, kRedText = 1, kParentheses = 2, kRedParentheses = 3 };

// The colour goes to all of the cell's text, not just a selection.
void SetCellTextColour(ObjectView& view, CTableCell& cell, uint32_t colour)
{
    cell.ApplyAttributeToAll(view, kAttrFontColor, static_cast<int32_t>(colour));
}

// The shown text and colour of a value under negative style `style`.
void ApplyNegativeStyle(ObjectView& view, CTableCell& cell, int style)
{
    // For example, with a display text of "-5.00", kRedParentheses makes it "(-5.00)" in red,
    // while kParentheses makes it "(-5.00)" in black.
    switch (style) {
    case kAsIs:
        // A value that was shown red under an earlier style or format turns black again; any other
        // colour is left alone.
        if (cell.GetTextColor() == kRed)
            SetCellTextColour(view, cell, kBlack);
        break;
    case kRedText: SetCellTextColour(view, cell, kRed); break;
    case kParentheses:
    case kRedParentheses:
        cell.ReplaceText(view, Gbk("(") + cell.GetText() + Gbk(")"));
        SetCellTextColour(view, cell, style == kParentheses ? kBlack : kRed);
        break;
    default: break;   // the decimal-place buttons' style: text and colour as they are
    }
}

// Decimal places above what any format prints are capped when printed; the
// field keeps what was stored.
int PrintedPlaces(int places)
{
    // For example, 40 is printed as 30 places, and -1 (the percent format's "as many as needed")
    // passes through unchanged.
    return std::min(places, 30);
}

} // namespace

// ---------------------------------------------------------------- CCell_Attrib

CCell_Attrib::~CCell_Attrib() = default;

// The base fields come first and each subclass appends its own after calling this, so loading must
// read in the same order. The raw text is present only when the flag is nonzero, and a load with
// the flag clear empties it.
void CCell_Attrib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteWord(m_type);
        ar.WriteInt32(m_formatted);
        if (m_formatted != 0)
            ar.WriteString(m_rawText);
        return;
    }
    m_type = ar.ReadWord();
    m_formatted = ar.ReadInt32();
    m_rawText = m_formatted != 0 ? ar.ReadString() : GbkString();
}

// Creating the object by runtime class keeps a subclass's class and type. If the created object is
// not a CCell_Attrib, it is deleted and null is returned; otherwise ownership moves from the
// CSerializable pointer to the returned one.
std::unique_ptr<CCell_Attrib> CCell_Attrib::Clone() const
{
    std::unique_ptr<CSerializable> obj = GetRuntimeClass().CreateObject();
    auto* format = dynamic_cast<CCell_Attrib*>(obj.get());
    if (!format)
        return nullptr;
    obj.release();
    std::unique_ptr<CCell_Attrib> copy(format);
    copy->CopyFrom(*this);
    return copy;
}

void CCell_Attrib::CopyFrom(const CCell_Attrib& other)
{
    m_type = other.m_type;
    m_formatted = other.m_formatted;
    m_rawText = other.m_rawText;
}

// A different class or type always counts as a difference; subclasses add their own fields on top
// of this.
bool CCell_Attrib::Differs(const CCell_Attrib& other) const
{
    return &GetRuntimeClass() != &other.GetRuntimeClass() || m_type != other.m_type;
}

// The general format shows nothing, so Format returns false for it and the cell keeps its text.
std::optional<CCell_Attrib::Display> CCell_Attrib::BuildDisplay(std::string_view, double) const
{
    return std::nullopt;
}

bool CCell_Attrib::Format(ObjectView& view, CTableCell& cell)
{
    // Cleared first, so every early return leaves the flag clear and a later RestoreRawText does
    // not overwrite the cell's text.
    m_formatted = 0;
    // A formula's result is kept as the raw text; a typed value is what the
    // cell shows.
    const GbkString value = cell.Formula().empty() ? cell.GetText() : m_rawText;
    // For example, "abc" fails here: the cell keeps "abc", and no raw text is stored.
    if (!IsNumberText(value))
        return false;
    const double x = ParseNumber(value).value;
    // The text is passed along with the parsed number so that formats can work from the digits as
    // written.
    std::optional<Display> display = BuildDisplay(std::string_view(value.bytes()), x);
    if (!display)
        return false;
    // The raw text is kept only once there is a display, so a failed Format never replaces the
    // stored raw text.
    m_rawText = value;
    cell.ReplaceText(view, display->text);
    if (display->negativeStyle) {
        // x != x holds only for NaN, so negative values and NaN get the negative style, and other
        // values lose any red left from an earlier format.
        if (x < 0 || x != x)
            ApplyNegativeStyle(view, cell, display->negative);
        else if (cell.GetTextColor() == kRed)
            SetCellTextColour(view, cell, kBlack);
    }
    // Resolved only after ReplaceText, because the row count depends on how the new text is laid
    // out: a one-row result is right-aligned and a wrapped one left-aligned.
    const int alignment =
        display->alignment == kAlignByRows ? (cell.RowCount() == 1 ? kAlignRight : kAlignLeft) : display->alignment;
    cell.SetAttribute(view, kAttrAlignment, alignment);
    m_formatted = 1;
    return true;
}

bool CCell_Attrib::RestoreRawText(ObjectView& view, CTableCell& cell)
{
    if (m_formatted != 0)
        cell.ReplaceText(view, m_rawText);
    return true;
}

void CCell_Attrib::SetDecimalPlaces(ObjectView&, CTableCell&, int) {}

// The raw text must be back in the cell before the places change, or Format, for a cell without a
// formula, would take the shown text as the value.
void CCell_Attrib::ChangePlaces(ObjectView& view, CTableCell& cell, int32_t& field, int places)
{
    RestoreRawText(view, cell);
    field = places;
    Format(view, cell);
}

// ---------------------------------------------------------------- CAttrib_Amount

void CAttrib_Amount::Serialize(CArchive& ar)
{
    CCell_Attrib::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt32(m_separators);
        ar.WriteInt32(m_places);
        // The casts between int16_t and the word keep the bit pattern, so a negative field value
        // reads back as the same value.
        ar.WriteWord(static_cast<uint16_t>(m_negative));
    } else {
        m_separators = ar.ReadInt32();
        m_places = ar.ReadInt32();
        m_negative = static_cast<int16_t>(ar.ReadWord());
    }
}

void CAttrib_Amount::CopyFrom(const CCell_Attrib& other)
{
    CCell_Attrib::CopyFrom(other);
    // When other is of another class, only the base fields are copied and this object keeps its
    // own separators, places and style.
    if (const auto* o = dynamic_cast<const CAttrib_Amount*>(&other)) {
        m_separators = o->m_separators;
        m_places = o->m_places;
        m_negative = o->m_negative;
    }
}

bool CAttrib_Amount::Differs(const CCell_Attrib& other) const
{
    const auto* o = dynamic_cast<const CAttrib_Amount*>(&other);
    return CCell_Attrib::Differs(other) || !o || o->m_separators != m_separators || o->m_places != m_places
           || o->m_negative != m_negative;
}

void CAttrib_Amount::SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places)
{
    ChangePlaces(view, cell, m_places, places);
}

std::optional<CCell_Attrib::Display> CAttrib_Amount::BuildDisplay(std::string_view valueText, double value) const
{
    // Separators follow m_separators; the alignment follows the row count, and the negative style
    // applies.
    return Display{AmountText(valueText, value, PrintedPlaces(m_places), m_separators != 0), kAlignByRows, true,
                   m_negative};
}

// ---------------------------------------------------------------- CAttrib_Money

void CAttrib_Money::Serialize(CArchive& ar)
{
    CCell_Attrib::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(m_symbol));
        ar.WriteInt32(m_places);
        ar.WriteWord(static_cast<uint16_t>(m_negative));
    } else {
        m_symbol = static_cast<int16_t>(ar.ReadWord());
        m_places = ar.ReadInt32();
        m_negative = static_cast<int16_t>(ar.ReadWord());
    }
}

void CAttrib_Money::CopyFrom(const CCell_Attrib& other)
{
    CCell_Attrib::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CAttrib_Money*>(&other)) {
        m_symbol = o->m_symbol;
        m_places = o->m_places;
        m_negative = o->m_negative;
    }
}

bool CAttrib_Money::Differs(const CCell_Attrib& other) const
{
    const auto* o = dynamic_cast<const CAttrib_Money*>(&other);
    return CCell_Attrib::Differs(other) || !o || o->m_symbol != m_symbol || o->m_places != m_places
           || o->m_negative != m_negative;
}

void CAttrib_Money::SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places)
{
    ChangePlaces(view, cell, m_places, places);
}

std::optional<CCell_Attrib::Display> CAttrib_Money::BuildDisplay(std::string_view valueText, double value) const
{
    // Symbol 0 (none) or an index outside 1–5 gives no display, so Format returns false and the
    // cell stays unformatted.
    if (m_symbol < 1 || m_symbol > 5)
        return std::nullopt;
    // The minus stays after the symbol; the parentheses of styles 2 and 3
    // enclose the symbol too.
    return Display{CurrencySymbol(m_symbol) + AmountText(valueText, value, PrintedPlaces(m_places), true),
                   kAlignByRows, true, m_negative};
}

// ---------------------------------------------------------------- CAttrib_Accountant

void CAttrib_Accountant::Serialize(CArchive& ar)
{
    CCell_Attrib::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(m_symbol));
        ar.WriteInt32(m_places);
    } else {
        m_symbol = static_cast<int16_t>(ar.ReadWord());
        m_places = ar.ReadInt32();
    }
}

void CAttrib_Accountant::CopyFrom(const CCell_Attrib& other)
{
    CCell_Attrib::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CAttrib_Accountant*>(&other)) {
        m_symbol = o->m_symbol;
        m_places = o->m_places;
    }
}

bool CAttrib_Accountant::Differs(const CCell_Attrib& other) const
{
    const auto* o = dynamic_cast<const CAttrib_Accountant*>(&other);
    return CCell_Attrib::Differs(other) || !o || o->m_symbol != m_symbol || o->m_places != m_places;
}

void CAttrib_Accountant::SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places)
{
    ChangePlaces(view, cell, m_places, places);
}

std::optional<CCell_Attrib::Display> CAttrib_Accountant::BuildDisplay(std::string_view valueText,
                                                                       double value) const
{
    // Unlike the money format, symbol 0 is accepted here: the text is then right-aligned with no
    // symbol. The negative style is never applied, so the text colour is left as it is.
    if (m_symbol < 0 || m_symbol > 5)
        return std::nullopt;
    // The symbol stands at the left edge and the number at the right: the
    // text is spread over the cell's width.
    const bool symbol = m_symbol > 0;
    return Display{CurrencySymbol(m_symbol) + AmountText(valueText, value, PrintedPlaces(m_places), true),
                   symbol ? kAlignJustify : kAlignRight, false, 0};
}

// ---------------------------------------------------------------- CAttrib_Percent

void CAttrib_Percent::CopyFrom(const CCell_Attrib& other)
{
    // The percent format has no Serialize of its own, so only the base fields are written and
    // m_places keeps its default of -1 when loaded.
    CCell_Attrib::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CAttrib_Percent*>(&other))
        m_places = o->m_places;
}

bool CAttrib_Percent::Differs(const CCell_Attrib& other) const
{
    const auto* o = dynamic_cast<const CAttrib_Percent*>(&other);
    return CCell_Attrib::Differs(other) || !o || o->m_places != m_places;
}

void CAttrib_Percent::SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places)
{
    ChangePlaces(view, cell, m_places, places);
}

std::optional<CCell_Attrib::Display> CAttrib_Percent::BuildDisplay(std::string_view, double value) const
{
    // For example, 0.256 with 1 place becomes "25.6%". The typed text is not used here, only the
    // parsed number.
    return Display{FormatFixed(value * 100, PrintedPlaces(m_places)) + Gbk("%"), kAlignByRows, false, 0};
}

// ---------------------------------------------------------------- CAttrib_Special

void CAttrib_Special::Serialize(CArchive& ar)
{
    CCell_Attrib::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteWord(static_cast<uint16_t>(m_kind));
    else
        m_kind = static_cast<int16_t>(ar.ReadWord());
}

void CAttrib_Special::CopyFrom(const CCell_Attrib& other)
{
    CCell_Attrib::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CAttrib_Special*>(&other))
        m_kind = o->m_kind;
}

bool CAttrib_Special::Differs(const CCell_Attrib& other) const
{
    const auto* o = dynamic_cast<const CAttrib_Special*>(&other);
    return CCell_Attrib::Differs(other) || !o || o->m_kind != m_kind;
}

std::optional<CCell_Attrib::Display> CAttrib_Special::BuildDisplay(std::string_view valueText, double) const
{
    // A kind outside 0–2 still formats successfully: the typed text is shown unchanged and
    // left-aligned, and the flag is set.
    if (m_kind < 0 || m_kind > 2)
        return Display{GbkString(std::string(valueText)), kAlignLeft, false, 0};
    return Display{SignedChineseNumber(valueText, static_cast<ChineseNumberMode>(m_kind)), kAlignLeft, false, 0};
}

// ---------------------------------------------------------------- CAttrib_Text

bool CAttrib_Text::RestoreRawText(ObjectView&, CTableCell&)
{
    // Returns true without touching the cell. The text format has no BuildDisplay of its own, so
    // the base one makes Format return false and the flag never gets set.
    return true;
}

// ---------------------------------------------------------------- styles and lists

std::unique_ptr<CCell_Attrib> MakeCurrencyStyle()
{
    return std::make_unique<CAttrib_Money>(1, 2, 0);
}

std::unique_ptr<CCell_Attrib> MakeThousandsStyle()
{
    return std::make_unique<CAttrib_Amount>(true, 2, 0);
}

std::unique_ptr<CCell_Attrib> MakePercentStyle()
{
    // -1 places: as many as the value needs.
    return std::make_unique<CAttrib_Percent>(-1);
}

namespace {

// Converts each UTF-8 literal to GBK, keeping the order.
std::vector<GbkString> GbkList(std::initializer_list<const char*> utf8)
{
    std::vector<GbkString> out;
    for (const char* s : utf8)
        out.push_back(Gbk(s));
    return out;
}

} // namespace

const std::vector<GbkString>& CurrencySymbolNames()
{
    // The index is m_symbol as used by the money and accountant formats, with 0 as no symbol.
    static const std::vector<GbkString> names = GbkList({"无", "￥", "＄", "US＄", "\\", "￡"});
    return names;
}

const std::vector<GbkString>& NegativeStyleNames()
{
    // The index is the negative style. Entries 1 and 3 differ from 0 and 2 only by the red colour,
    // which the text does not show.
    static const std::vector<GbkString> names = GbkList({"-2000.20", "-2000.20", "(-2000.20)", "(-2000.20)"});
    return names;
}

const std::vector<GbkString>& SpecialKindNames()
{
    // The index is m_kind of the special format, 0 to 2.
    static const std::vector<GbkString> names = GbkList({"中文大写数字", "中文小写数字", "小写金额转为大写金额"});
    return names;
}

const std::vector<GbkString>& ValueCategoryNames()
{
    // The index is the format type minus 100, from 100 (general) to 106 (text).
    static const std::vector<GbkString> names =
        GbkList({"常规", "数值", "货币", "会计专用", "百分比", "特殊", "文本"});
    return names;
}

GbkString ValueCategoryDescription(int category)
{
    // Category 5 and any unknown number fall to the empty default.
    switch (category) {
    case 0: return Gbk("说明：常规表元不包含任何数字格式。");
    case 1: return Gbk("说明：数值格式可以使数值按特定的格式输出。");
    case 2: return Gbk("说明：货币格式可以使数值按货币形式输出。");
    case 3: return Gbk("说明：会计专用格式可以使数值按会计的格式输出。");
    case 4: return Gbk("说明：百分比格式将数值乘以100后,再加上百分号(%)输出。");
    case 6: return Gbk("说明：把数字作为文本处理。");
    default: return {};
    }
}

std::vector<const RuntimeClass*> CellAttribClasses()
{
    // The classes are listed in type order, 100 to 106.
    return {&CCell_Attrib::StaticClass(),       &CAttrib_Amount::StaticClass(),  &CAttrib_Money::StaticClass(),
            &CAttrib_Accountant::StaticClass(), &CAttrib_Percent::StaticClass(), &CAttrib_Special::StaticClass(),
            &CAttrib_Text::StaticClass()};
}

} // namespace lanmo
