/*
 * Maps attribute codes to their element names, and reads and writes character, paragraph and box
 * attributes by code and as attribute lists. Character plain values live in a shared StyleRef and
 * are changed copy-on-write through Modify; the object and the revision record sit in a lazily
 * made Owned block. BuildList writes only the values that differ from a default-built instance.
 * ApplyList resets to the defaults and then takes each recognised entry from the list.
 */
#include "component/text/char_attributes.h"

#include "component/model/basic_obj.h"
#include "component/text/emend_info.h"
#include "component/text/font_size.h"

#include <array>

namespace lanmo {

namespace {

struct NamedCode {
    int code;
    std::string_view name;
};

// The name table that both AttrName and AttrCodeFromName search linearly; codes 26, 27 and 37 have
// no entry, so they get an empty name and no name maps to them.
constexpr std::array<NamedCode, 25> kNames = {{
    {kAttrFontName, "FontName"},         {kAttrFontNum, "FontNum"},
    {kAttrFontColor, "FontColor"},       {kAttrWeight, "Weight"},
    {kAttrItalic, "Italic"},             {kAttrVerAlignment, "VerAlignment"},
    {kAttrCharMargin, "CharMargin"},     {kAttrUnderLine, "UnderLine"},
    {kAttrDeleteLine, "DeleteLine"},     {kAttrCharWidthScale, "CharWidthScale"},
    {kAttrSenType, "SenType"},           {kAttrAlignment, "Alignment"},
    {kAttrLineSpace, "LineSpace"},       {kAttrLeftMargin, "LeftMargin"},
    {kAttrTopMargin, "TopMargin"},       {kAttrRightMargin, "RightMargin"},
    {kAttrSenMacro, "SenMacro"},         {kAttrPromptText, "PromptText"},
    {kAttrFollowObj, "FollowObj"},       {kAttrTextEffect, "TextEffect"},
    {kAttrSenGroundColor, "SenGroundColor"}, {kAttrRuledLines, "RuledLines"},
    {kAttrRuledLineColor, "RuledLineColor"}, {kAttrFirstLineIndent, "FirstLineIndent"},
    {kAttrEmend, "Emend"},
}};

const StyleRef& DefaultStyle()
{
    // Built once on first use; every default-constructed CharAttributes points at this same node,
    // which lets IsDefaultStyle often answer by identity alone.
    static const StyleRef style{CharStyle{}};
    return style;
}

// The integer fields of a style by code; nullptr for other codes.
int32_t* IntField(CharStyle& s, int code)
{
    switch (code) {
    case kAttrFontNum: return &s.fontNum;
    // Both colours are uint32_t and are reached through an int32_t pointer, so one accessor serves
    // all integer codes: 0xFFFFFF reads as 16777215, and a value with the top bit set reads
    // negative.
    case kAttrFontColor: return reinterpret_cast<int32_t*>(&s.fontColor);
    case kAttrWeight: return &s.weight;
    case kAttrItalic: return &s.italic;
    case kAttrCharMargin: return &s.charMargin;
    case kAttrUnderLine: return &s.underLine;
    case kAttrDeleteLine: return &s.deleteLine;
    case kAttrCharWidthScale: return &s.widthScale;
    case kAttrSenType: return &s.senType;
    case kAttrTextEffect: return &s.textEffect;
    case kAttrSenGroundColor: return reinterpret_cast<int32_t*>(&s.groundColor);
    default: return nullptr;
    }
}

const int32_t* IntField(const CharStyle& s, int code)
{
    // The const is cast away only to reuse the switch; the result is returned as a const pointer.
    return IntField(const_cast<CharStyle&>(s), code);
}

GbkString* TextField(CharStyle& s, int code)
{
    switch (code) {
    case kAttrFontName: return &s.fontName;
    case kAttrSenMacro: return &s.macro;
    default: return nullptr;
    }
}

} // namespace

std::string_view AttrName(int code)
{
    for (const NamedCode& n : kNames)
        if (n.code == code)
            return n.name;
    return {};
}

std::optional<int> AttrCodeFromName(std::string_view name)
{
    for (const NamedCode& n : kNames)
        if (n.name == name)
            return n.code;
    return std::nullopt;
}

// ---------------------------------------------------------------- CharAttributes

CharAttributes::CharAttributes() : style_(DefaultStyle()) {}
CharAttributes::~CharAttributes() = default;
CharAttributes::CharAttributes(CharAttributes&&) noexcept = default;
CharAttributes& CharAttributes::operator=(CharAttributes&&) noexcept = default;

CharAttributes::Owned::~Owned() = default;

// The block is made on first need. Callers that may leave it empty follow up with
// DropOwnedIfEmpty, so owned_ is either null or holds at least one of the two.
CharAttributes::Owned& CharAttributes::owned()
{
    if (!owned_)
        owned_ = std::make_unique<Owned>();
    return *owned_;
}

void CharAttributes::DropOwnedIfEmpty()
{
    if (owned_ && !owned_->followObj && !owned_->emend)
        owned_.reset();
}

// The copy shares the style node, which only bumps its count, but it must clone the object and the
// record because unique_ptr ownership cannot be shared.
CharAttributes::CharAttributes(const CharAttributes& other) : style_(other.style_)
{
    if (other.followObj())
        owned().followObj = other.followObj()->Clone();
    if (other.emend())
        owned().emend = other.emend()->Clone();
}

CharAttributes& CharAttributes::operator=(const CharAttributes& other)
{
    if (this != &other) {
        // The copy is built first and then moved in, so a throwing Clone leaves *this unchanged.
        CharAttributes copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool CharAttributes::IsDefaultStyle() const
{
    // The identity test is cheap. The value test catches styles equal to the default that live in
    // their own node, for example one made by Modify.
    return style_ == DefaultStyle() || *style_ == *DefaultStyle();
}

// Copy-on-write: the change is applied to a copy, and a new node is allocated only if the values
// actually differ. Other runs sharing the old node keep it unchanged.
template <class F> void CharAttributes::Modify(F&& change)
{
    CharStyle copy = *style_;
    change(copy);
    if (copy == *style_)
        return;
    style_ = StyleRef(copy);
}

std::optional<int32_t> CharAttributes::GetInt(int code) const
{
    if (const int32_t* f = IntField(*style_, code))
        return *f;
    return std::nullopt;
}

bool CharAttributes::SetInt(int code, int32_t value)
{
    if (!IntField(*style_, code))
        return false;
    // A value equal to the current one skips Modify, so no style copy is made; the code still
    // counts as handled and returns true.
    if (*IntField(*style_, code) != value)
        Modify([&](CharStyle& s) { *IntField(s, code) = value; });
    return true;
}

std::optional<GbkString> CharAttributes::GetText(int code) const
{
    if (GbkString* f = TextField(const_cast<CharStyle&>(*style_), code))
        return *f;
    return std::nullopt;
}

bool CharAttributes::SetText(int code, const GbkString& value)
{
    if (!TextField(const_cast<CharStyle&>(*style_), code))
        return false;
    // There is no pre-check here; Modify's comparison still avoids a new node for an unchanged
    // text, at the cost of one style copy.
    Modify([&](CharStyle& s) { *TextField(s, code) = value; });
    return true;
}

void CharAttributes::SetStyle(const CharStyle& style)
{
    if (style == *style_)
        return;
    // A style equal to the default returns to the shared default node instead of allocating, which
    // keeps IsDefaultStyle on its identity fast path.
    style_ = style == *DefaultStyle() ? DefaultStyle() : StyleRef(style);
}

void CharAttributes::SetFollowObj(std::unique_ptr<CBasicObj> obj)
{
    owned().followObj = std::move(obj);
    // Storing null while no record is held drops the block that owned() just created.
    DropOwnedIfEmpty();
}

std::unique_ptr<CBasicObj> CharAttributes::TakeFollowObj()
{
    if (!owned_)
        return nullptr;
    std::unique_ptr<CBasicObj> obj = std::move(owned_->followObj);
    DropOwnedIfEmpty();
    return obj;
}

void CharAttributes::SetEmend(std::unique_ptr<CEmendInfo> record)
{
    // Clearing a record that was never set returns without making the Owned block.
    if (!record && !owned_)
        return;
    owned().emend = std::move(record);
    DropOwnedIfEmpty();
}

bool CharAttributes::SameAs(const CharAttributes& other) const
{
    // The styles match if they are the same node or have equal values.
    if (style_ != other.style_ && !(*style_ == *other.style_))
        return false;
    // The object compares by pointer, so two runs with separate objects never count as the same;
    // two runs without objects do.
    return followObj() == other.followObj() && SameEmend(emend(), other.emend());
}

int CharAttributes::TextHeight() const
{
    const int h = SizeCodeHeight(style_->fontNum);
    // Super- and subscript (senType nonzero) use three quarters, with integer division: code -9
    // gives height 370, so 370 * 75 / 100 = 277.
    return style_->senType != 0 ? h * 75 / 100 : h;
}

int CharAttributes::FontHeight() const
{
    if (const CBasicObj* obj = followObj())
        return obj->GetSize().cy * 10;
    return TextHeight();
}

AttributeList CharAttributes::BuildList() const
{
    const CharStyle& s = *style_;
    const CharStyle& d = *DefaultStyle();
    AttributeListBuilder b;
    // Each value is written only when it differs from the default style; the object and the record
    // are written whenever present.
    if (s.fontName != d.fontName) b.AddString(kAttrFontName, s.fontName);
    if (s.fontNum != d.fontNum) b.AddInt(kAttrFontNum, s.fontNum);
    if (s.fontColor != d.fontColor) b.AddColor(kAttrFontColor, s.fontColor);
    if (s.weight != d.weight) b.AddInt(kAttrWeight, s.weight);
    if (s.italic != d.italic) b.AddInt(kAttrItalic, s.italic);
    if (s.charMargin != d.charMargin) b.AddInt(kAttrCharMargin, s.charMargin);
    if (s.underLine != d.underLine) b.AddInt(kAttrUnderLine, s.underLine);
    if (s.deleteLine != d.deleteLine) b.AddInt(kAttrDeleteLine, s.deleteLine);
    if (s.widthScale != d.widthScale) b.AddInt(kAttrCharWidthScale, s.widthScale);
    if (s.senType != d.senType) b.AddInt(kAttrSenType, s.senType);
    if (s.macro != d.macro) b.AddString(kAttrSenMacro, s.macro);
    if (followObj()) b.AddFollowObj(followObj());
    if (s.textEffect != d.textEffect) b.AddInt(kAttrTextEffect, s.textEffect);
    if (s.groundColor != d.groundColor) b.AddColor(kAttrSenGroundColor, s.groundColor);
    if (emend()) b.AddEmend(emend());
    return b.Take();
}

void CharAttributes::ApplyList(AttributeList& list)
{
    // Every field starts from the default, so an attribute absent from the list reverts. The old
    // object and record are dropped before the list is read.
    CharStyle s = *DefaultStyle();
    owned_.reset();
    for (auto& attr : list) {
        const int code = attr->m_code;
        // A string entry whose code is not a text field is ignored, not tried as an integer. Any
        // other unknown code fails IntField and is skipped too.
        if (auto* str = dynamic_cast<CAttrib_String*>(attr.get())) {
            if (GbkString* f = TextField(s, code))
                *f = str->m_text;
        } else if (auto* follow = dynamic_cast<CAttrib_FollowObj*>(attr.get())) {
            if (code == kAttrFollowObj)
                SetFollowObj(follow->TakeObject());
        } else if (auto* rec = dynamic_cast<CAttrib_Emend*>(attr.get())) {
            if (code == kAttrEmend)
                SetEmend(rec->TakeRecord());
        } else if (int32_t* f = IntField(s, code)) {
            *f = attr->GetValue();
        }
    }
    // The size is converted after all entries are read, since the stored value may be an old
    // height: stored 370 becomes 10 points.
    s.fontNum = SizeCodeFromStored(s.fontNum);
    SetStyle(s);
}

// ---------------------------------------------------------------- paragraphs

std::optional<int32_t> ParagraphAttributes::Get(int code) const
{
    switch (code) {
    case kAttrLineSpace: return lineSpace;
    case kAttrAlignment: return alignment;
    case kAttrVerAlignment: return verAlignment;
    case kAttrFirstLineIndent: return firstLineIndent;
    default: return std::nullopt;
    }
}

bool ParagraphAttributes::Set(int code, int32_t value)
{
    switch (code) {
    case kAttrLineSpace: lineSpace = value; return true;
    case kAttrAlignment: alignment = value; return true;
    case kAttrVerAlignment: verAlignment = value; return true;
    case kAttrFirstLineIndent: firstLineIndent = value; return true;
    default: return false;
    }
}

AttributeList ParagraphAttributes::BuildList() const
{
    // A default-built instance is the reference, so only changed fields are written.
    const ParagraphAttributes d;
    AttributeListBuilder b;
    if (lineSpace != d.lineSpace) b.AddLineSpace(lineSpace);
    if (alignment != d.alignment) b.AddInt(kAttrAlignment, alignment);
    if (verAlignment != d.verAlignment) b.AddInt(kAttrVerAlignment, verAlignment);
    if (firstLineIndent != d.firstLineIndent) b.AddInt(kAttrFirstLineIndent, firstLineIndent);
    return b.Take();
}

void ParagraphAttributes::ApplyList(const AttributeList& list)
{
    *this = ParagraphAttributes{};
    // String entries are skipped, and Set ignores codes that are not paragraph codes, so character
    // attributes in the same list are harmless.
    for (const auto& attr : list)
        if (!dynamic_cast<const CAttrib_String*>(attr.get()))
            Set(attr->m_code, attr->GetValue());
}

// ---------------------------------------------------------------- boxes

AttributeList TextBoxAttributes::BuildList() const
{
    const TextBoxAttributes d;
    AttributeListBuilder b;
    if (leftMargin != d.leftMargin) b.AddInt(kAttrLeftMargin, leftMargin);
    if (topMargin != d.topMargin) b.AddInt(kAttrTopMargin, topMargin);
    if (rightMargin != d.rightMargin) b.AddInt(kAttrRightMargin, rightMargin);
    if (string26 != d.string26) b.AddString(kAttrBoxString26, string26);
    if (int27 != d.int27) b.AddInt(kAttrBoxInt27, int27);
    if (promptText != d.promptText) b.AddString(kAttrPromptText, promptText);
    if (ruledLines != d.ruledLines) b.AddInt(kAttrRuledLines, ruledLines);
    if (ruledLineColor != d.ruledLineColor) b.AddColor(kAttrRuledLineColor, ruledLineColor);
    if (string37 != d.string37) b.AddString(kAttrBoxString37, string37);
    return b.Take();
}

void TextBoxAttributes::ApplyList(const AttributeList& list)
{
    *this = TextBoxAttributes{};
    for (const auto& attr : list) {
        // Strings are handled first and then skipped, so GetValue is called only on non-string
        // entries.
        if (const auto* str = dynamic_cast<const CAttrib_String*>(attr.get())) {
            switch (attr->m_code) {
            case kAttrBoxString26: string26 = str->m_text; break;
            case kAttrPromptText: promptText = str->m_text; break;
            case kAttrBoxString37: string37 = str->m_text; break;
            default: break;
            }
            continue;
        }
        const int32_t v = attr->GetValue();
        switch (attr->m_code) {
        case kAttrLeftMargin: leftMargin = v; break;
        case kAttrTopMargin: topMargin = v; break;
        case kAttrRightMargin: rightMargin = v; break;
        case kAttrBoxInt27: int27 = v; break;
        case kAttrRuledLines: ruledLines = v; break;
        // The colour comes back as the same bits it was written with, into the unsigned field.
        case kAttrRuledLineColor: ruledLineColor = static_cast<uint32_t>(v); break;
        default: break;
        }
    }
}

} // namespace lanmo
