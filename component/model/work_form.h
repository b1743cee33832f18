#pragma once
// CWorkForm: one work form (sheet) of a document: its page setup, header and
// footer, page numbering, columns, watermark, password and pages.

#include "component/model/basic_obj.h"
#include "component/model/table_page.h"
#include "platform/gbk.h"
#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lanmo {

// The number a page shows (from the page-number settings): `format` 0
// means no number; `total` is empty unless the total is shown.
struct PageNumber {
    int format = 0;
    int number = 0;
    GbkString total;
};

// What the work form needs of a header or footer frame, whose class belongs
// to the draw library: being told that it has become the header.
class HeaderFooterFrame {
public:
    virtual ~HeaderFooterFrame() = default;
    // Sets the header flag that the frame stores (and turns its border to
    // the bottom side only).
    virtual void MarkAsHeader() = 0;
};

class CWorkForm : public CSerializable {
    LANMO_DECLARE_CLASS(CWorkForm)
public:
    static constexpr int32_t kFirstId = 0xE900;

    CWorkForm();
    ~CWorkForm() override;

    void Serialize(CArchive& ar) override;

    // Pages.
    // Appends a new page with its column texts.
    CTablePage* AddPage();
    // Takes the page and puts it at `index` (clamped to the page range).
    CTablePage* InsertPage(std::unique_ptr<CTablePage> page, int index);
    // Refused (null result, page kept) for the only page or a page of another
    // work form. Otherwise returns the page before the removed one (or the new
    // first page), and hands the removed page to `removed` unless `destroy`.
    CTablePage* RemovePage(CTablePage* page, bool destroy, std::unique_ptr<CTablePage>* removed = nullptr);
    int IndexOfPage(const CTablePage* page) const;
    CTablePage* GetPage(int index) const;
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<std::unique_ptr<CTablePage>>& Pages() const { return pages_; }
    CTablePage* PageOf(const CBasicObj* obj) const;
    // Gives every page its index and this work form as owner, and links the
    // body text again.
    void AttachPages();

    // Body text chain. Gives every column text of every page, in page order,
    // its page, its page index and its running position in the chain.
    void RelinkBodyText();
    // The column text at chain position `index`, or null.
    CBasicObj* ChainBox(int index) const;
    // As ChainBox, but appends pages (with their column texts) until the
    // position exists; null only when no column text can be made.
    CBasicObj* EnsureChainBox(int index);
    // Removes the pages at the end that hold no objects and no body text,
    // never the page `keep` or one before it, and never the only page.
    // Returns the number of pages removed.
    int RemoveEmptyTrailingPages(const CTablePage* keep);

    // Moves the text of a column text that goes into the column text that
    // stays before it (the text library knows how the text is held).
    using ColumnTextMerge = std::function<void(CBasicObj& from, CBasicObj& into)>;
    // Column texts: moves or creates the page's column texts by the column
    // settings (creation needs the text classes to be registered). Column
    // texts beyond the column count are removed; `merge` first hands their
    // text to the last column text that stays, so that it flows on from
    // there. Without `merge` only column texts without text are removed.
    void BuildColumnTexts(CTablePage& page, const ColumnTextMerge& merge = {});
    // The rectangle of column `i` of a page.
    Rect ColumnRect(int i) const;

    // Page setup.
    // Refused (false) unless at least 10 units of width and height remain.
    bool SetMargins(int32_t l, int32_t t, int32_t r, int32_t b);
    Rect GetMargins() const { return margins_; }
    Size GetPageSize() const { return {pageWidth_, pageHeight_}; }
    Rect GetTextArea() const;

    void SetBackgroundImage(std::unique_ptr<CSerializable> image);
    CSerializable* GetBackgroundImage() const { return background_.get(); }
    // Also marks the frame as the header. Both hand back the frame they
    // replace, so that an undo step can keep a removed header alive.
    std::unique_ptr<CBasicObj> SetHeader(std::unique_ptr<CBasicObj> frame);
    std::unique_ptr<CBasicObj> SetFooter(std::unique_ptr<CBasicObj> frame);
    CBasicObj* GetHeader() const { return header_.get(); }
    CBasicObj* GetFooter() const { return footer_.get(); }

    // The next number of the work form's object numbering; every object and
    // column text that joins the work form takes one.
    int32_t TakeObjectNumber() { return m_nextObjectNumber++; }

    // The number each page shows, in page order.
    std::vector<PageNumber> NumberPages() const;

    // Fields (the page setup dialog, the XML import and the readers set them
    // directly; the margins go through SetMargins).
    int32_t m_id = 0;
    GbkString m_name;
    int32_t pageWidth_ = 2100;
    int32_t pageHeight_ = 2970;
    int32_t m_orientation = 1;
    Rect margins_{200, 200, 200, 200};
    uint32_t m_backColor = 0xFFFFFF;
    int32_t m_zoomMode = 1;
    int32_t m_zoomPercent = 100;
    int32_t m_pageNumberFormat = 0;
    int32_t m_pageNumberPosition = 5;
    int32_t m_firstPageNumber = 1;
    int32_t m_firstPageUnnumbered = 0;
    int32_t m_headerDistance = 150;
    int32_t m_footerDistance = 170;
    int32_t m_reserved = 0;
    int32_t m_columnCount = 1;
    int32_t m_columnGap = 65;
    int32_t m_columnRuleStyle = 0;
    int32_t m_columnRuleWidth = 1;
    uint32_t m_columnRuleColor = 0xC0C0C0;
    int32_t m_columnDirection = 1;
    GbkString m_password;
    GbkString m_watermarkText;
    GbkString m_watermarkFont;
    uint16_t m_watermarkSize = 5000;
    uint32_t m_watermarkColor = 0xE1E1E1;
    int32_t m_watermarkHorizontal = 0;
    int32_t m_nextObjectNumber = 0;
    int32_t m_showTotalPages = 0;
    int32_t m_numberBelowFooter = 0;
    int32_t m_showMargins = 1;

private:
    std::unique_ptr<CSerializable> background_;
    std::unique_ptr<CBasicObj> header_;
    std::unique_ptr<CBasicObj> footer_;
    std::vector<std::unique_ptr<CTablePage>> pages_;
};

} // namespace lanmo
