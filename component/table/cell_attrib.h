#pragma once
// CCell_Attrib and its subclasses: the value format of a table cell (the
// "数字" page of the cell properties). A format turns the cell's raw text
// into display text when the cell leaves editing and gives the raw text back
// when the cell is edited again, so the user always edits what was typed.
//
// The format keeps the raw text while the cell shows text that it produced
// (the formatted flag); the raw text is written with the document only then.

#include "component/model/runtime_class.h"
#include "platform/gbk.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace lanmo {

class CTableCell;
class ObjectView;

class CCell_Attrib : public CSerializable {
    LANMO_DECLARE_CLASS(CCell_Attrib)
public:
    // Format types, as the dialog's category list counts them (type - 100).
    static constexpr uint16_t kGeneral = 100;
    static constexpr uint16_t kAmount = 101;
    static constexpr uint16_t kMoney = 102;
    static constexpr uint16_t kAccountant = 103;
    static constexpr uint16_t kPercent = 104;
    static constexpr uint16_t kSpecial = 105;
    static constexpr uint16_t kText = 106;
    // The largest number of decimal places the dialog accepts.
    static constexpr int kMaxDialogPlaces = 15;

    CCell_Attrib() = default;
    ~CCell_Attrib() override;

    void Serialize(CArchive& ar) override;
    // A new object of the same class, then CopyFrom.
    std::unique_ptr<CCell_Attrib> Clone() const;
    virtual void CopyFrom(const CCell_Attrib& other);
    // Makes the cell show its value in this format; false (the cell keeps
    // its text, the flag stays clear) when the value text is not a number or
    // the format has nothing to show.
    virtual bool Format(ObjectView& view, CTableCell& cell);
    // The cell shows the raw text again when this format had formatted it;
    // the flag stays set so that the raw text is still written.
    virtual bool RestoreRawText(ObjectView& view, CTableCell& cell);
    virtual bool Differs(const CCell_Attrib& other) const;
    // Raw text back, new places, formatted again (types with places only).
    virtual void SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places);
    // -1 for types without decimal places.
    virtual int GetDecimalPlaces() const { return -1; }
    virtual int GetNegativeStyle() const { return 0; }

    uint16_t m_type = kGeneral;
    int32_t m_formatted = 0;
    GbkString m_rawText;

protected:
    explicit CCell_Attrib(uint16_t type) : m_type(type) {}

    // What a format shows for a number: the text, the horizontal alignment,
    // and whether the negative style (types 101 and 102) applies.
    struct Display {
        GbkString text;
        int alignment = 0;
        bool negativeStyle = false;   // the style below applies, else the colour is left alone
        int negative = 0;
    };
    // Nothing when this format shows nothing for the value (the cell then
    // stays unformatted).
    virtual std::optional<Display> BuildDisplay(std::string_view valueText, double value) const;
    // The alignment types 101, 102 and 104 take: right for a one-row text,
    // else left; Format resolves it after the text is laid out.
    static constexpr int kAlignByRows = -1;
    // The raw text back, `field` set to `places`, formatted again.
    void ChangePlaces(ObjectView& view, CTableCell& cell, int32_t& field, int places);
};

// "数值": thousands separators, decimal places, negative style.
class CAttrib_Amount : public CCell_Attrib {
    LANMO_DECLARE_CLASS(CAttrib_Amount)
public:
    CAttrib_Amount() : CCell_Attrib(kAmount) {}
    CAttrib_Amount(bool separators, int places, int negative)
        : CCell_Attrib(kAmount), m_separators(separators ? 1 : 0), m_places(places),
          m_negative(static_cast<int16_t>(negative))
    {
    }
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CCell_Attrib& other) override;
    bool Differs(const CCell_Attrib& other) const override;
    void SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places) override;
    int GetDecimalPlaces() const override { return m_places; }
    int GetNegativeStyle() const override { return m_negative; }

    int32_t m_separators = 0;
    int32_t m_places = 2;
    int16_t m_negative = 0;

protected:
    std::optional<Display> BuildDisplay(std::string_view valueText, double value) const override;
};

// "货币": currency symbol (index 0 none, 1 ￥, 2 ＄, 3 US＄, 4 \, 5 ￡),
// decimal places, negative style. Shows nothing without a symbol.
class CAttrib_Money : public CCell_Attrib {
    LANMO_DECLARE_CLASS(CAttrib_Money)
public:
    CAttrib_Money() : CCell_Attrib(kMoney) {}
    CAttrib_Money(int symbol, int places, int negative)
        : CCell_Attrib(kMoney), m_symbol(static_cast<int16_t>(symbol)), m_places(places),
          m_negative(static_cast<int16_t>(negative))
    {
    }
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CCell_Attrib& other) override;
    bool Differs(const CCell_Attrib& other) const override;
    void SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places) override;
    int GetDecimalPlaces() const override { return m_places; }
    int GetNegativeStyle() const override { return m_negative; }

    int16_t m_symbol = 0;
    int32_t m_places = 2;
    int16_t m_negative = 0;

protected:
    std::optional<Display> BuildDisplay(std::string_view valueText, double value) const override;
};

// "会计专用": currency symbol (0 shows none) and decimal places.
class CAttrib_Accountant : public CCell_Attrib {
    LANMO_DECLARE_CLASS(CAttrib_Accountant)
public:
    CAttrib_Accountant() : CCell_Attrib(kAccountant) {}
    CAttrib_Accountant(int symbol, int places)
        : CCell_Attrib(kAccountant), m_symbol(static_cast<int16_t>(symbol)), m_places(places)
    {
    }
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CCell_Attrib& other) override;
    bool Differs(const CCell_Attrib& other) const override;
    void SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places) override;
    int GetDecimalPlaces() const override { return m_places; }

    int16_t m_symbol = 0;
    int32_t m_places = 2;

protected:
    std::optional<Display> BuildDisplay(std::string_view valueText, double value) const override;
};

// "百分比": the value times 100 with "%". The places are not stored: a
// percent format read from a document has -1 (as many as needed).
class CAttrib_Percent : public CCell_Attrib {
    LANMO_DECLARE_CLASS(CAttrib_Percent)
public:
    CAttrib_Percent() : CCell_Attrib(kPercent) {}
    explicit CAttrib_Percent(int places) : CCell_Attrib(kPercent), m_places(places) {}
    void CopyFrom(const CCell_Attrib& other) override;
    bool Differs(const CCell_Attrib& other) const override;
    void SetDecimalPlaces(ObjectView& view, CTableCell& cell, int places) override;
    int GetDecimalPlaces() const override { return m_places; }

    int32_t m_places = -1;

protected:
    std::optional<Display> BuildDisplay(std::string_view valueText, double value) const override;
};

// "特殊": 0 Chinese capital numerals, 1 common numerals, 2 a money amount in
// capitals; other kinds leave the value text as it is.
class CAttrib_Special : public CCell_Attrib {
    LANMO_DECLARE_CLASS(CAttrib_Special)
public:
    CAttrib_Special() : CCell_Attrib(kSpecial) {}
    explicit CAttrib_Special(int kind) : CCell_Attrib(kSpecial), m_kind(static_cast<int16_t>(kind)) {}
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CCell_Attrib& other) override;
    bool Differs(const CCell_Attrib& other) const override;

    int16_t m_kind = 0;

protected:
    std::optional<Display> BuildDisplay(std::string_view valueText, double value) const override;
};

// "文本": the value is text; nothing is formatted and a typed "=" starts no
// formula.
class CAttrib_Text : public CCell_Attrib {
    LANMO_DECLARE_CLASS(CAttrib_Text)
public:
    CAttrib_Text() : CCell_Attrib(kText) {}
    bool RestoreRawText(ObjectView& view, CTableCell& cell) override;
};

// The quick styles of the toolbar.
std::unique_ptr<CCell_Attrib> MakeCurrencyStyle();    // ￥, 2 places, negative style 0
std::unique_ptr<CCell_Attrib> MakeThousandsStyle();   // separators, 2 places, negative style 0
std::unique_ptr<CCell_Attrib> MakePercentStyle();     // as many places as needed

// The lists and texts of the "数字" page.
const std::vector<GbkString>& CurrencySymbolNames();   // "无", "￥", ...
const std::vector<GbkString>& NegativeStyleNames();
const std::vector<GbkString>& SpecialKindNames();
const std::vector<GbkString>& ValueCategoryNames();    // "常规" ... "文本", index type - 100
// The description shown for a category (type - 100); empty for "特殊".
GbkString ValueCategoryDescription(int category);

// Every value-format class, for registration.
std::vector<const RuntimeClass*> CellAttribClasses();

} // namespace lanmo
