#pragma once
// The undo step of the page setup: a work form's paper, orientation,
// margins, background, header and footer distance, text columns and ruled
// lines as they were, put back whole (with the text reflowed) when executed.

#include "component/view/undo_manager.h"

#include <cstdint>
#include <memory>

namespace lanmo {

class CSerializable;

class PageSetupStep : public CUndoStep {
public:
    explicit PageSetupStep(const CWorkForm& workForm);
    ~PageSetupStep() override;
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    int32_t width_, height_, orientation_;
    Rect margins_;
    uint32_t backColor_;
    std::unique_ptr<CSerializable> background_;   // a copy of the background picture
    int32_t header_, footer_, columns_, gap_;
    bool rules_;
    uint32_t ruleColor_ = 0;
};

// Records the page setup of the manager's work form before the dialog's OK
// changes it.
bool RecordPageSetup(UndoManager& manager, int mode = UndoManager::kNewAction);

} // namespace lanmo
