/*
 * A PageSetupStep is an undo step. Its constructor snapshots a work form's page setup, including a
 * cloned background picture and the ruled-line state read by BodyTextRuled. When executed, it
 * first records the current setup as the opposite step through RecordPageSetup and then writes its
 * snapshot back into the work form. It passes the ruled-line flag and colour to PageSetupChanged
 * and re-applies the view's zoom. RecordPageSetup is called with the work form still unchanged,
 * before the new setup is applied.
 */
#include "component/view/page_setup_undo.h"

#include "component/model/basic_obj.h"
#include "component/model/work_form.h"
#include "component/view/page_setup.h"
#include "component/view/table_view.h"

namespace lanmo {
namespace {

// Only a CBasicObj can be cloned. Null or any other type yields null, so no picture is kept for
// it.
std::unique_ptr<CSerializable> CopyOf(const CSerializable* picture)
{
    const auto* obj = dynamic_cast<const CBasicObj*>(picture);
    return obj ? std::unique_ptr<CSerializable>(obj->Clone().release()) : nullptr;
}

} // namespace

// Each setting is copied from the work form. The background is cloned, so later changes to the
// document's picture do not reach the step.
PageSetupStep::PageSetupStep(const CWorkForm& workForm)
    : width_(workForm.pageWidth_), height_(workForm.pageHeight_), orientation_(workForm.m_orientation),
      margins_(workForm.GetMargins()), backColor_(workForm.m_backColor),
      background_(CopyOf(workForm.GetBackgroundImage())), header_(workForm.m_headerDistance),
      footer_(workForm.m_footerDistance), columns_(workForm.m_columnCount), gap_(workForm.m_columnGap),
      rules_(BodyTextRuled(workForm, &ruleColor_))
{
}

PageSetupStep::~PageSetupStep() = default;

bool PageSetupStep::Execute(UndoManager& manager, int oppositeMode)
{
    CWorkForm* workForm = manager.WorkForm();
    // Without a work form nothing is recorded or changed and the step reports failure.
    if (!workForm)
        return false;
    // The current setup is recorded before it is overwritten, so the opposite step (redo for an
    // undo and the reverse) holds the state being replaced.
    RecordPageSetup(manager, oppositeMode);
    workForm->pageWidth_ = width_;
    workForm->pageHeight_ = height_;
    workForm->m_orientation = orientation_;
    // The margins were the work form's own, so it takes them back.
    if (!workForm->SetMargins(margins_.left, margins_.top, margins_.right, margins_.bottom))
        workForm->margins_ = margins_;
    workForm->m_backColor = backColor_;
    // Another clone is handed over, so the step keeps its own copy and can be executed again.
    workForm->SetBackgroundImage(CopyOf(background_.get()));
    workForm->m_headerDistance = header_;
    workForm->m_footerDistance = footer_;
    workForm->m_columnCount = columns_;
    workForm->m_columnGap = gap_;
    CTableView& view = manager.View();
    // Ruled lines are applied through PageSetupChanged with the view, not written as a field. The
    // zoom is then re-applied with its current mode and value.
    PageSetupChanged(*workForm, rules_, ruleColor_, view);
    view.SetZoom(view.ZoomMode(), view.Zoom());
    return true;
}

std::size_t PageSetupStep::MemoryBytes() const
{
    // The picture's bytes are the document's to count; the copy is one more.
    return sizeof(*this) + (background_ ? sizeof(CBasicObj) : 0);
}

// Returns false when the manager has no work form or RecordStep refuses the step.
bool RecordPageSetup(UndoManager& manager, int mode)
{
    const CWorkForm* workForm = manager.WorkForm();
    return workForm && manager.RecordStep(std::make_unique<PageSetupStep>(*workForm), mode);
}

} // namespace lanmo
