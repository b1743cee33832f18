#include "component/draw/group_obj.h"
#include "component/draw/rectangle.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Adding a child the group already owns, through a second handle on it,
// leaves it owned once: the group neither lists it twice nor lets the
// handle delete it (which would free it under the group's feet).
TEST(GroupObj, AddingAChildItAlreadyOwnsKeepsItOnce)
{
    CGroupObj group;
    auto child = std::make_unique<CRectangle>();
    child->SetBounds(10, 20, 110, 220);
    CBasicObj* raw = child.get();
    group.AddChild(std::move(child));
    group.AddChild(std::unique_ptr<CBasicObj>(raw));
    ASSERT_EQ(group.GetChildCount(), 1);
    EXPECT_EQ(group.GetChild(0), raw);
    EXPECT_EQ(raw->GetParent(), &group);
    EXPECT_EQ(raw->GetBounds(), (Rect{10, 20, 110, 220}));
}

} // namespace
} // namespace lanmo
