#include "component/draw/group_obj.h"
#include "component/draw/rectangle.h"

#include <gtest/gtest.h>

#include <memory>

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

// A child that counts how often its visual bounds are asked for.
class CountingChild : public CBasicObj {
public:
    explicit CountingChild(int* calls) : calls_(calls) { SetBounds(0, 0, 50, 40); }
    Rect GetVisualBounds() const override
    {
        ++*calls_;
        return CBasicObj::GetVisualBounds();
    }

private:
    int* calls_;
};

std::unique_ptr<CBasicObj> Plain(int32_t l, int32_t t)
{
    auto r = std::make_unique<CRectangle>();
    r->SetBounds(l, t, l + 30, t + 30);
    return r;
}

// Measuring a group measures each child once, wherever the child sits among
// its siblings and however deep the groups around it nest; measuring a child
// twice would double the cost at every level of nesting.
TEST(GroupObj, VisualBoundsMeasureEachChildOnce)
{
    struct Case {
        const char* name;
        int before;   // plain siblings ahead of the counting child
        int after;    // plain siblings behind it
        int depth;    // groups wrapped around the innermost group
    };
    const Case cases[] = {
        {"only child", 0, 0, 0},
        {"first of three", 0, 2, 0},
        {"middle of three", 1, 1, 0},
        {"last of three", 2, 0, 0},
        {"first child, four groups deep", 0, 1, 3},
        {"only child, twenty groups deep", 0, 0, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        auto inner = std::make_unique<CGroupObj>();
        for (int i = 0; i < c.before; ++i)
            inner->AddChild(Plain(100 * (i + 1), 0));
        inner->AddChild(std::make_unique<CountingChild>(&calls));
        for (int i = 0; i < c.after; ++i)
            inner->AddChild(Plain(0, 100 * (i + 1)));
        std::unique_ptr<CGroupObj> outer = std::move(inner);
        for (int d = 0; d < c.depth; ++d) {
            auto wrap = std::make_unique<CGroupObj>();
            wrap->AddChild(std::move(outer));
            wrap->AddChild(Plain(500, 500));
            outer = std::move(wrap);
        }
        calls = 0;
        (void)outer->GetVisualBounds();
        EXPECT_EQ(calls, 1);
    }
}

} // namespace
} // namespace lanmo
