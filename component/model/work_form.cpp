/*
 * Keeps a sheet's pages, background image, header and footer, and saves or loads them through the
 * archive in one fixed field order; the reader skips later groups of fields when the stored schema
 * is older. Loading drops null pages, makes sure one page exists, and then attaches every page to
 * the form and renumbers the body text chain. Together, the column texts of all pages form one
 * chain, numbered in page order. ChainBox looks up a chain position, EnsureChainBox and AddPage
 * extend the chain, and BuildColumnTexts places column boxes using the rectangles from ColumnRect.
 * Every insertion or removal of a page goes through AttachPages, so that page indices and chain
 * positions stay in step.
 */
#include "component/model/work_form.h"

#include "component/model/archive.h"
#include "component/model/class_kind.h"
#include "component/model/password.h"

#include <algorithm>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CWorkForm, CSerializable, 2005)

CWorkForm::CWorkForm() : m_name("sheet"), m_watermarkFont(Gbk("宋体")) {}

// Pages are destroyed first, from the last one back to the first, and then the footer, header and
// background, in that order.
CWorkForm::~CWorkForm()
{
    while (!pages_.empty())
        pages_.pop_back();
    footer_.reset();
    header_.reset();
    background_.reset();
}

void CWorkForm::Serialize(CArchive& ar)
{
    // The storing branch writes every field unconditionally, in exactly the order the loading
    // branch reads them. A new field must go at the end on both sides, and its read must sit
    // behind a new schema check.
    if (ar.IsStoring()) {
        ar.WriteObjectArray(pages_);
        ar.WriteInt32(m_id);
        ar.WriteString(m_name);
        ar.WriteObject(background_.get());
        ar.WriteInt32(pageWidth_);
        ar.WriteInt32(pageHeight_);
        ar.WriteInt32(m_orientation);
        ar.WriteRect(margins_);
        ar.WriteUInt32(m_backColor);
        ar.WriteInt32(m_zoomMode);
        ar.WriteInt32(m_zoomPercent);
        ar.WriteObject(header_.get());
        ar.WriteObject(footer_.get());
        ar.WriteInt32(m_pageNumberFormat);
        ar.WriteInt32(m_pageNumberPosition);
        ar.WriteInt32(m_firstPageNumber);
        ar.WriteInt32(m_firstPageUnnumbered);
        ar.WriteInt32(m_headerDistance);
        ar.WriteInt32(m_footerDistance);
        ar.WriteInt32(m_reserved);
        ar.WriteInt32(m_columnCount);
        ar.WriteInt32(m_columnGap);
        ar.WriteInt32(m_columnRuleStyle);
        ar.WriteInt32(m_columnRuleWidth);
        ar.WriteUInt32(m_columnRuleColor);
        ar.WriteInt32(m_columnDirection);
        // The password is stored scrambled; the reader undoes this with UnscramblePassword.
        ar.WriteString(ScramblePassword(m_password));
        ar.WriteString(m_watermarkText);
        ar.WriteString(m_watermarkFont);
        ar.WriteWord(m_watermarkSize);
        ar.WriteUInt32(m_watermarkColor);
        ar.WriteInt32(m_watermarkHorizontal);
        ar.WriteInt32(m_nextObjectNumber);
        ar.WriteInt32(m_showTotalPages);
        ar.WriteInt32(m_numberBelowFooter);
        return;
    }
    // Each group read under a schema check exists only in newer data. When the data is older, the
    // fields of that group keep the values they already had (the constructor defaults for a fresh
    // form).
    const int schema = ar.StoredSchema();
    pages_ = ar.ReadOwnedArray<CTablePage>();
    // A work form always has a page; null elements hold none.
    std::erase_if(pages_, [](const auto& p) { return !p; });
    m_id = ar.ReadInt32();
    m_name = ar.ReadString();
    {
        // The background goes through RequireKind against CImage before the form takes ownership
        // of it.
        std::unique_ptr<CSerializable> image = ar.ReadOwnedObject(nullptr);
        RequireKind(image.get(), "CImage");
        background_ = std::move(image);
    }
    pageWidth_ = ar.ReadInt32();
    pageHeight_ = ar.ReadInt32();
    m_orientation = ar.ReadInt32();
    margins_ = ar.ReadRect();
    m_backColor = ar.ReadUInt32();
    m_zoomMode = ar.ReadInt32();
    m_zoomPercent = ar.ReadInt32();
    // The header is read before the footer, which matches the write order.
    for (std::unique_ptr<CBasicObj>* slot : {&header_, &footer_}) {
        std::unique_ptr<CBasicObj> frame = ar.ReadOwned<CBasicObj>();
        RequireKind(frame.get(), "CPageHeadFoot");
        *slot = std::move(frame);
    }
    m_pageNumberFormat = ar.ReadInt32();
    m_pageNumberPosition = ar.ReadInt32();
    m_firstPageNumber = ar.ReadInt32();
    m_firstPageUnnumbered = ar.ReadInt32();
    m_headerDistance = ar.ReadInt32();
    m_footerDistance = ar.ReadInt32();
    m_reserved = ar.ReadInt32();
    if (schema > 2000) {
        m_columnCount = ar.ReadInt32();
        // A stored column count of zero is read back as one column.
        if (m_columnCount == 0)
            m_columnCount = 1;
        m_columnGap = ar.ReadInt32();
        m_columnRuleStyle = ar.ReadInt32();
        m_columnRuleWidth = ar.ReadInt32();
        m_columnRuleColor = ar.ReadUInt32();
        m_columnDirection = ar.ReadInt32();
    }
    if (schema > 2001)
        m_password = UnscramblePassword(ar.ReadString());
    if (schema > 2002) {
        m_watermarkText = ar.ReadString();
        m_watermarkFont = ar.ReadString();
        m_watermarkSize = ar.ReadWord();
        m_watermarkColor = ar.ReadUInt32();
        m_watermarkHorizontal = ar.ReadInt32();
    }
    if (schema > 2003)
        m_nextObjectNumber = ar.ReadInt32();
    if (schema > 2004) {
        m_showTotalPages = ar.ReadInt32();
        m_numberBelowFooter = ar.ReadInt32();
    }
    // A file that has no usable page still produces one empty page, so page 0 always exists once
    // loading is done.
    if (pages_.empty())
        pages_.push_back(std::make_unique<CTablePage>());
    AttachPages();
    // A work form written before its objects were numbered: the objects of
    // its pages, page by page, take their numbers now.
    if (m_nextObjectNumber == 0)
        for (const auto& page : pages_)
            m_nextObjectNumber += static_cast<int32_t>(page->Objects().size());
}

void CWorkForm::AttachPages()
{
    // Each page's index is its position in the vector, so this must run after any change to the
    // page order.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->Attach(this, static_cast<int>(i));
    RelinkBodyText();
}

void CWorkForm::RelinkBodyText()
{
    // Only BodyTextLink texts move the counter forward. Other texts get their page but no chain
    // index. For example, with two pages of two linked columns, page 0 holds positions 0 and 1 and
    // page 1 holds 2 and 3.
    int32_t running = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        CTablePage& page = *pages_[i];
        for (auto& text : page.MutableColumnTexts()) {
            if (!text)
                continue;
            text->SetPageIndex(static_cast<int32_t>(i));
            text->SetPage(&page);
            if (auto* link = dynamic_cast<BodyTextLink*>(text.get()))
                link->SetChainIndex(running++);
        }
    }
}

CBasicObj* CWorkForm::ChainBox(int index) const
{
    if (index < 0)
        return nullptr;
    // Pages mostly hold the same number of columns: look where the index
    // would be first, then walk.
    const int n = std::max(1, m_columnCount);
    // For example, with 2 columns, index 5 is first looked for on page 2 at column 1. The guess is
    // accepted only if that box really has chain index 5; otherwise every page is scanned.
    const int guess = index / n;
    if (guess < GetPageCount()) {
        const auto& texts = pages_[static_cast<std::size_t>(guess)]->ColumnTexts();
        const auto col = static_cast<std::size_t>(index % n);
        if (col < texts.size()) {
            if (auto* link = dynamic_cast<BodyTextLink*>(texts[col].get()); link && link->ChainIndex() == index)
                return texts[col].get();
        }
    }
    for (const auto& page : pages_)
        for (const auto& text : page->ColumnTexts())
            if (auto* link = dynamic_cast<BodyTextLink*>(text.get()); link && link->ChainIndex() == index)
                return text.get();
    return nullptr;
}

CBasicObj* CWorkForm::EnsureChainBox(int index)
{
    CBasicObj* box = ChainBox(index);
    // Pages are appended one at a time until the position exists. A negative index never enters
    // the loop, and ChainBox then returns null.
    while (!box && index >= 0) {
        const int before = GetPageCount();
        CTablePage* page = AddPage();
        box = ChainBox(index);
        // A page without column texts (no text classes in this program, or
        // no columns) can never hold the position: stop rather than loop.
        if (!box && (page->ColumnTexts().empty() || GetPageCount() == before))
            return nullptr;
    }
    return box;
}

int CWorkForm::RemoveEmptyTrailingPages(const CTablePage* keep)
{
    // A keep page that is not in this form gives -1. Like a null keep, this leaves only the rule
    // that at least one page remains.
    const int keepIndex = keep ? IndexOfPage(keep) : 0;
    int removed = 0;
    // The loop stops at the first page from the end that is not empty; pages before that page are
    // not examined.
    while (GetPageCount() > 1 && GetPageCount() - 1 > keepIndex) {
        CTablePage& last = *pages_.back();
        if (!last.Objects().empty())
            break;
        // A linked text counts as holding text when it has body rows. Any other text counts when
        // GetText is not empty, and a null entry counts as empty.
        const bool hasText = std::any_of(last.ColumnTexts().begin(), last.ColumnTexts().end(), [](const auto& t) {
            const auto* link = dynamic_cast<const BodyTextLink*>(t.get());
            return link ? link->HasBodyRows() : (t && !t->GetText().empty());
        });
        if (hasText)
            break;
        pages_.pop_back();
        ++removed;
    }
    return removed;
}

CTablePage* CWorkForm::AddPage()
{
    auto page = std::make_unique<CTablePage>();
    CTablePage* raw = page.get();
    pages_.push_back(std::move(page));
    // The page is attached before its column texts are built, because the new texts copy their
    // page index from the page.
    raw->Attach(this, static_cast<int>(pages_.size()) - 1);
    BuildColumnTexts(*raw);
    // The new page is the last: its column texts continue the chain after
    // the last column text before it.
    int32_t running = 0;
    // Walks back from the page before the new one and stops after the first page with a linked
    // text. For example, if that page holds positions 2 and 3, running becomes 4 and the new texts
    // get 4, 5 and so on. With no earlier links, numbering starts at 0.
    for (auto it = pages_.rbegin() + 1; it != pages_.rend() && running == 0; ++it)
        for (const auto& text : (*it)->ColumnTexts())
            if (const auto* link = dynamic_cast<const BodyTextLink*>(text.get()))
                running = std::max(running, link->ChainIndex() + 1);
    for (auto& text : raw->MutableColumnTexts())
        if (auto* link = dynamic_cast<BodyTextLink*>(text.get()))
            link->SetChainIndex(running++);
    return raw;
}

CTablePage* CWorkForm::InsertPage(std::unique_ptr<CTablePage> page, int index)
{
    if (!page)
        return nullptr;
    // For example, index 10 with 3 pages becomes 3, which appends the page; a negative index
    // becomes 0.
    index = std::clamp(index, 0, GetPageCount());
    CTablePage* raw = page.get();
    pages_.insert(pages_.begin() + index, std::move(page));
    AttachPages();
    return raw;
}

CTablePage* CWorkForm::RemovePage(CTablePage* page, bool destroy, std::unique_ptr<CTablePage>* removed)
{
    const int index = IndexOfPage(page);
    // A page not found here, or the only page, is refused and left untouched.
    if (index < 0 || pages_.size() <= 1)
        return nullptr;
    std::unique_ptr<CTablePage> taken = std::move(pages_[static_cast<std::size_t>(index)]);
    pages_.erase(pages_.begin() + index);
    AttachPages();
    if (!destroy && removed)
        *removed = std::move(taken);
    // Removing index 2 returns the page now at index 1. Removing index 0 returns the new first
    // page.
    return pages_[static_cast<std::size_t>(index > 0 ? index - 1 : 0)].get();
}

int CWorkForm::IndexOfPage(const CTablePage* page) const
{
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page)
            return static_cast<int>(i);
    return -1;
}

CTablePage* CWorkForm::GetPage(int index) const
{
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return pages_[static_cast<std::size_t>(index)].get();
}

CTablePage* CWorkForm::PageOf(const CBasicObj* obj) const
{
    for (const auto& page : pages_)
        if (page->IndexOfObject(obj) >= 0)
            return page.get();
    return nullptr;
}

Rect CWorkForm::ColumnRect(int i) const
{
    const int n = std::max(1, m_columnCount);
    // With the defaults and 2 columns, each column is (2100 - 65 - 400) / 2 = 817 wide.
    const int32_t width = (pageWidth_ - (n - 1) * m_columnGap - margins_.right - margins_.left) / n;
    // The top is whichever is lower on the page: the top margin or the header distance.
    const int32_t top = std::max(margins_.top, m_headerDistance);
    // The top margin, not the column top, is taken off the height: the body
    // text keeps its height when the header distance grows.
    const int32_t height = pageHeight_ - std::max(margins_.bottom, m_footerDistance) - margins_.top;
    // With the same numbers, column 1 starts at 200 + 817 + 65 = 1082 and spans from top 200 to
    // bottom 2770, because the height is 2970 - 200 - 200 = 2570.
    const int32_t left = margins_.left + i * (width + m_columnGap);
    return {left, top, left + width, top + height};
}

void CWorkForm::BuildColumnTexts(CTablePage& page, const ColumnTextMerge& merge)
{
    const int n = std::max(1, m_columnCount);
    // The work form's first column text, which new ones take settings from.
    const BodyTextLink* first = nullptr;
    // The settings come from the front column text of the first page that has any column texts. If
    // that text is not a BodyTextLink, first stays null and no settings are copied.
    for (const auto& p : pages_)
        if (!p->ColumnTexts().empty()) {
            first = dynamic_cast<const BodyTextLink*>(p->ColumnTexts().front().get());
            break;
        }
    auto& texts = page.MutableColumnTexts();
    for (int i = 0; i < n; ++i) {
        const Rect r = ColumnRect(i);
        // Boxes that already exist are only moved and resized.
        if (i < static_cast<int>(texts.size())) {
            CBasicObj& text = *texts[static_cast<std::size_t>(i)];
            // A text object lays itself out again when its size changes.
            text.SetBounds(r.left, r.top, r.right, r.bottom);
            continue;
        }
        // From here on, no further boxes are created for this page, so the page may end up with
        // fewer boxes than the column count.
        const RuntimeClass* cls = FindRuntimeClass("CTextObj");
        if (!cls || cls->IsAbstract())
            break;   // no text classes in this program: the page has no body text
        std::unique_ptr<CSerializable> made = cls->CreateObject();
        // Ownership passes from made to the raw pointer, and then to texts when it is emplaced
        // below.
        auto* text = static_cast<CBasicObj*>(made.release());
        // Each box created here advances the form's object counter by one.
        TakeObjectNumber();   // a column text is numbered like any object
        text->SetBounds(r.left, r.top, r.right, r.bottom);
        text->SetPageIndex(page.GetPageIndex());
        text->SetPage(&page);
        if (auto* link = dynamic_cast<BodyTextLink*>(text); link && first)
            link->TakeColumnSettingsOf(*first);
        texts.emplace_back(text);
    }
    // Fewer columns than before: the boxes beyond the count would overlap
    // the others. Their text goes, in chain order, to the last box that stays.
    const auto keep = static_cast<std::size_t>(n);
    if (merge)
        for (std::size_t i = keep; i < texts.size() && texts[keep - 1]; ++i)
            if (texts[i])
                merge(*texts[i], *texts[keep - 1]);
    // Boxes are removed from the back. Without merge, removal stops at the last box that still
    // holds text, so that box and every box before it stay, even beyond the column count.
    while (texts.size() > keep) {
        const CBasicObj* last = texts.back().get();
        const auto* link = dynamic_cast<const BodyTextLink*>(last);
        const bool holdsText = last && (link ? link->HasBodyRows() : !last->GetText().empty());
        if (holdsText && !merge)
            break;   // nothing may lose its text
        texts.pop_back();
    }
}

Rect CWorkForm::GetTextArea() const
{
    // Unlike ColumnRect, this area ignores the header and footer distances.
    return {margins_.left, margins_.top, pageWidth_ - margins_.right, pageHeight_ - margins_.bottom};
}

bool CWorkForm::SetMargins(int32_t l, int32_t t, int32_t r, int32_t b)
{
    // For example, on a page 2100 wide, left and right margins of 1045 leave 10 and are accepted;
    // margins of 1046 leave 8 and are refused.
    if (pageWidth_ - l - r < 10 || pageHeight_ - t - b < 10)
        return false;
    margins_ = {l, t, r, b};
    return true;
}

void CWorkForm::SetBackgroundImage(std::unique_ptr<CSerializable> image)
{
    background_ = std::move(image);
    // Only a CBasicObj background is stretched to the page, and it uses the page size current at
    // this call.
    if (auto* obj = dynamic_cast<CBasicObj*>(background_.get()))
        obj->SetRectRaw(0, 0, pageWidth_, pageHeight_);
}

std::unique_ptr<CBasicObj> CWorkForm::SetHeader(std::unique_ptr<CBasicObj> frame)
{
    std::unique_ptr<CBasicObj> old = std::exchange(header_, std::move(frame));
    // Only the header is marked; SetFooter leaves its frame unchanged.
    if (auto* marked = dynamic_cast<HeaderFooterFrame*>(header_.get()))
        marked->MarkAsHeader();
    return old;
}

std::unique_ptr<CBasicObj> CWorkForm::SetFooter(std::unique_ptr<CBasicObj> frame)
{
    return std::exchange(footer_, std::move(frame));
}

std::vector<PageNumber> CWorkForm::NumberPages() const
{
    const int count = GetPageCount();
    GbkString total;
    if (m_showTotalPages) {
        // Example with 5 pages, first number 1, and the first page numbered: 5 + 1 + 1 - 2 = 5.
        // With the first page unnumbered, the result is 4, which matches pages 1 to 4 showing 1 to
        // 4. A value of zero or below leaves the total empty.
        const int value = count + (m_firstPageUnnumbered ? 0 : 1) + m_firstPageNumber - 2;
        if (value > 0)
            total = GbkString(std::to_string(value));
    }
    std::vector<PageNumber> numbers(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        PageNumber& pn = numbers[static_cast<std::size_t>(i)];
        pn.format = m_pageNumberFormat;
        pn.total = total;
        // The first page shows neither a number nor a total. The second page then shows
        // m_firstPageNumber.
        if (m_firstPageUnnumbered) {
            if (i == 0) {
                pn.format = 0;
                pn.total.clear();
            } else {
                pn.number = i + m_firstPageNumber - 1;
            }
        } else {
            pn.number = i + m_firstPageNumber;
        }
    }
    return numbers;
}

} // namespace lanmo
