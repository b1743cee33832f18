#pragma once
// CTablePage: one page of a work form. It owns its top-level objects (in
// drawing order; each object's above-text flag says whether it lies over or
// under the body text) and its column texts, the body text of each column.

#include "component/model/basic_obj.h"

#include <memory>
#include <vector>

namespace lanmo {

class CWorkForm;

// A column text's place in the body text that flows from column to column
// and page to page. The text library's box class implements it; the work
// form uses it to link the column texts of its pages into one chain.
class BodyTextLink {
public:
    virtual ~BodyTextLink() = default;
    // Position in the chain (0, 1, 2 ...), or -1 for a box outside it.
    virtual int32_t ChainIndex() const = 0;
    virtual void SetChainIndex(int32_t index) = 0;
    // Whether the box holds any rows of text.
    virtual bool HasBodyRows() const = 0;
    // A column text made for a new page takes over the settings that the
    // work form keeps in its first column text (its ruled lines).
    virtual void TakeColumnSettingsOf(const BodyTextLink& first) { (void)first; }
};

// What an object does as AddObject takes it onto a page of `workForm`,
// before it is appended (a table takes the work form's next table number
// unless `keepNumber`). The table library installs it; null: nothing.
using PageJoinHook = void (*)(CBasicObj& obj, const CWorkForm& workForm, bool keepNumber);
void SetPageJoinHook(PageJoinHook hook);

class CTablePage : public CBasicObj {
    LANMO_DECLARE_CLASS(CTablePage)
public:
    CTablePage();
    ~CTablePage() override;

    void Serialize(CArchive& ar) override;

    // Takes the object: appends it, makes this page its owner and marks the
    // document modified. Returns the object, or null when it is already here.
    CBasicObj* AddObject(ObjectView& view, std::unique_ptr<CBasicObj> obj, bool keepNumber = false);
    // Appends without a view (readers and tests build pages this way). Both
    // give the object the work form's next object number.
    CBasicObj* AppendObject(std::unique_ptr<CBasicObj> obj);
    // Unlinks the object. Returns it, or null when `destroy` (it is deleted)
    // or when it is not on this page.
    std::unique_ptr<CBasicObj> RemoveObject(ObjectView& view, CBasicObj* obj, bool destroy);
    // The object on top at the point: see ObjectAtPoint(view, point, alt).
    CBasicObj* ObjectAtPoint(const ObjectView& view, Point point) override;
    // Above-text objects from last to first; then, when "AltSel" is 0 or Alt
    // is held, the behind-text objects from last to first; then the work
    // form's header and footer.
    CBasicObj* ObjectAtPoint(const ObjectView& view, Point point, bool altDown);
    // Lays out again every column text that has content and every text frame.
    void ReflowText(ObjectView& view);

    const std::vector<std::unique_ptr<CBasicObj>>& Objects() const { return objects_; }
    int IndexOfObject(const CBasicObj* obj) const;
    // The objects in the stacking order of `order`, bottom first: the same
    // objects, rearranged. False, changing nothing, when `order` is not
    // exactly this page's objects.
    bool SetObjectOrder(const std::vector<CBasicObj*>& order);
    const std::vector<std::unique_ptr<CBasicObj>>& ColumnTexts() const { return columnTexts_; }
    std::vector<std::unique_ptr<CBasicObj>>& MutableColumnTexts() { return columnTexts_; }
    // True when the page has no objects and no column text holds text.
    bool IsEmptyPage() const;

    CWorkForm* GetWorkForm() const { return workForm_; }
    // Makes the page belong to the work form at `index`: every column text and
    // object takes the index and the page.
    void Attach(CWorkForm* workForm, int index);

private:
    std::vector<std::unique_ptr<CBasicObj>> objects_;
    std::vector<std::unique_ptr<CBasicObj>> columnTexts_;
    CWorkForm* workForm_ = nullptr;
};

} // namespace lanmo
