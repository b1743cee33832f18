#pragma once
// Grouping the selected objects into one group (33159), taking a group apart
// again (33160), and locking the selected objects (33060 protects them,
// 33155 locks them absolutely). Each command is one undo step.

#include <cstdint>
#include <memory>
#include <vector>

namespace lanmo {

class CBasicObj;
class CGroupObj;
class CTablePage;
class CTableView;
class ObjectView;

namespace groupcmd {
inline constexpr int kLock = 33060;
inline constexpr int kLockAbsolutely = 33155;
inline constexpr int kGroup = 33159;
inline constexpr int kUngroup = 33160;
} // namespace groupcmd

// At least two selected objects lie on the current page (not in the text)
// and the document is not protected.
bool CanGroupSelection(const CTableView& view);
// Exactly one selected object, a group on its page, and no protection.
bool CanUngroupSelection(const CTableView& view);
// Something is selected and the document is not protected.
bool CanLockSelection(const CTableView& view);

void GroupSelection(CTableView& view);
void UngroupSelection(CTableView& view);
// Gives every selected object the protect state `state` (1 protected,
// 2 absolutely locked).
void LockSelection(CTableView& view, int32_t state);
// The command of a number above, for the command table.
void GroupLockCommand(CTableView& view, int command);

// --- The two halves, shared by the commands and their undo steps ----------
// Takes `members` (objects of `page`) off the page into `group`, which goes
// on the page where the topmost member was. Returns the group on the page.
CGroupObj* GroupOnPage(ObjectView& view, CTablePage& page, const std::vector<CBasicObj*>& members,
                       std::unique_ptr<CGroupObj> group);
// Takes `group` off `page` and puts its children on the page in its place,
// in page coordinates. Returns the emptied group (kept by the undo step so
// that redo makes the same group) and fills `members` with the children.
std::unique_ptr<CGroupObj> UngroupOnPage(ObjectView& view, CTablePage& page, CGroupObj& group,
                                         std::vector<CBasicObj*>& members);

} // namespace lanmo
