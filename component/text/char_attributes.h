#pragma once
// The attribute vocabulary of text: character attributes of runs, paragraph
// attributes of rows, and the attributes of a whole text box, with their
// codes (their identity in files), their names (the XML element names) and
// their defaults.

#include "component/text/attribute.h"
#include "platform/gbk.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace lanmo {

class CBasicObj;
class CEmendInfo;

enum AttrCode : uint16_t {
    kAttrFontName = 1,
    kAttrFontNum = 2,
    kAttrFontColor = 3,
    kAttrWeight = 4,
    kAttrItalic = 5,
    kAttrVerAlignment = 6,
    kAttrCharMargin = 7,
    kAttrUnderLine = 8,
    kAttrDeleteLine = 9,
    kAttrCharWidthScale = 10,
    kAttrSenType = 11,
    kAttrAlignment = 14,
    kAttrLineSpace = 15,
    kAttrLeftMargin = 16,
    kAttrTopMargin = 17,
    kAttrRightMargin = 18,
    kAttrSenMacro = 19,
    kAttrBoxString26 = 26,
    kAttrBoxInt27 = 27,
    kAttrPromptText = 28,
    kAttrFollowObj = 29,
    kAttrTextEffect = 31,
    kAttrSenGroundColor = 32,
    kAttrRuledLines = 33,
    kAttrRuledLineColor = 34,
    kAttrFirstLineIndent = 35,
    kAttrEmend = 36,
    kAttrBoxString37 = 37,
};

inline constexpr uint32_t kNoBackColor = 0xFFFFFF;

// The XML element name of a code ("FontName", "LineSpace", ...); empty for
// codes without one (26, 27, 37 and unknown codes).
std::string_view AttrName(int code);
// The code of an element name, or nothing.
std::optional<int> AttrCodeFromName(std::string_view name);

// The plain values of a run's character attributes. Runs share one
// immutable CharStyle until one of them changes it, so a run costs a pointer
// for its attributes, not a copy.
struct CharStyle {
    GbkString fontName = Gbk("宋体");
    GbkString macro;
    int32_t fontNum = -9;
    uint32_t fontColor = 0;
    int32_t weight = 400;
    int32_t italic = 0;
    int32_t charMargin = 0;
    int32_t underLine = 0;
    int32_t deleteLine = 0;
    int32_t widthScale = 100;
    int32_t senType = 0;
    int32_t textEffect = 0;
    uint32_t groundColor = kNoBackColor;

    friend bool operator==(const CharStyle&, const CharStyle&) = default;
};

// One counted, immutable CharStyle, shared by every run that has it: a
// single pointer in the run, where a shared_ptr takes two. Never null.
class StyleRef {
public:
    explicit StyleRef(const CharStyle& style) : node_(new Node(style)) {}
    StyleRef(const StyleRef& other) noexcept : node_(other.node_) { node_->refs.fetch_add(1, std::memory_order_relaxed); }
    // A moved-from reference still holds the style, so it stays usable.
    StyleRef(StyleRef&& other) noexcept : StyleRef(static_cast<const StyleRef&>(other)) {}
    StyleRef& operator=(const StyleRef& other) noexcept
    {
        StyleRef copy(other);
        std::swap(node_, copy.node_);
        return *this;
    }
    StyleRef& operator=(StyleRef&& other) noexcept
    {
        std::swap(node_, other.node_);
        return *this;
    }
    ~StyleRef()
    {
        if (node_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete node_;
    }

    const CharStyle& operator*() const { return node_->style; }
    const CharStyle* operator->() const { return &node_->style; }
    // The same shared style (not merely equal values).
    friend bool operator==(const StyleRef& a, const StyleRef& b) { return a.node_ == b.node_; }

private:
    struct Node {
        explicit Node(const CharStyle& s) : style(s) {}
        std::atomic<uint32_t> refs{1};
        CharStyle style;
    };
    Node* node_;
};

// Character attributes of one run (also the typing attributes of a box):
// the shared plain values, and the two attributes that own an object.
class CharAttributes {
public:
    CharAttributes();
    ~CharAttributes();
    // Copies share the plain values and clone the owned object and record.
    CharAttributes(const CharAttributes& other);
    CharAttributes& operator=(const CharAttributes& other);
    CharAttributes(CharAttributes&&) noexcept;
    CharAttributes& operator=(CharAttributes&&) noexcept;

    const CharStyle& style() const { return *style_; }
    bool IsDefaultStyle() const;

    // Attribute values by code: the integer codes (2, 3, 4, 5, 7, 8, 9, 10,
    // 11, 31, 32) and the text codes (1, 19). Set returns false for a code
    // that is not a character attribute of that kind.
    std::optional<int32_t> GetInt(int code) const;
    bool SetInt(int code, int32_t value);
    std::optional<GbkString> GetText(int code) const;
    bool SetText(int code, const GbkString& value);
    // Replaces all plain values at once.
    void SetStyle(const CharStyle& style);
    // Shares another record's plain values (no copy).
    void ShareStyle(const CharAttributes& other) { style_ = other.style_; }

    const CBasicObj* followObj() const { return owned_ ? owned_->followObj.get() : nullptr; }
    CBasicObj* followObj() { return owned_ ? owned_->followObj.get() : nullptr; }
    void SetFollowObj(std::unique_ptr<CBasicObj> obj);
    std::unique_ptr<CBasicObj> TakeFollowObj();
    const CEmendInfo* emend() const { return owned_ ? owned_->emend.get() : nullptr; }
    CEmendInfo* emend() { return owned_ ? owned_->emend.get() : nullptr; }
    void SetEmend(std::unique_ptr<CEmendInfo> record);

    // All fifteen attributes equal: texts by content, the object by
    // identity, revision records by their events.
    bool SameAs(const CharAttributes& other) const;

    // Height in 0.01 mm of the size code, three quarters of it for super-
    // and subscript; ignores the object.
    int TextHeight() const;
    // As TextHeight, but a run with an object takes its height times 10.
    int FontHeight() const;

    // The list as written: non-default attributes in descending code order.
    AttributeList BuildList() const;
    // Sets the field of every recognised code; unknown codes are ignored.
    // Takes the object and record out of their attributes.
    void ApplyList(AttributeList& list);

private:
    template <class F> void Modify(F&& change);
    // The object and the revision record, rare enough to share one pointer.
    struct Owned {
        std::unique_ptr<CBasicObj> followObj;
        std::unique_ptr<CEmendInfo> emend;
        ~Owned();
    };
    Owned& owned();
    void DropOwnedIfEmpty();

    StyleRef style_;
    std::unique_ptr<Owned> owned_;
};

struct ParagraphAttributes {
    int32_t lineSpace = 20;
    int32_t alignment = 3;
    int32_t verAlignment = 2;
    int32_t firstLineIndent = 0;

    std::optional<int32_t> Get(int code) const;
    bool Set(int code, int32_t value);
    AttributeList BuildList() const;
    void ApplyList(const AttributeList& list);
    friend bool operator==(const ParagraphAttributes&, const ParagraphAttributes&) = default;
};

struct TextBoxAttributes {
    static constexpr int32_t kRecordMargin = 5;
    static constexpr int32_t kNewBoxMargin = 15;

    int32_t leftMargin = kRecordMargin;
    int32_t topMargin = kRecordMargin;
    int32_t rightMargin = kRecordMargin;
    GbkString string26;
    int32_t int27 = 1;
    GbkString promptText;
    int32_t ruledLines = 0;
    uint32_t ruledLineColor = 0;
    GbkString string37;

    AttributeList BuildList() const;
    void ApplyList(const AttributeList& list);
    friend bool operator==(const TextBoxAttributes&, const TextBoxAttributes&) = default;
};

} // namespace lanmo
