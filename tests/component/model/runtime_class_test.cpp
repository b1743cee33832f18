// Class records, "of kind" and the registry.

#include "archive_test_classes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace model_test {
namespace {

// Every test registers the test classes first, so registry lookups find them in any test order.
// Repeating the registration is itself checked below.
class RuntimeClassTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
};

TEST_F(RuntimeClassTest, OfKindFollowsTheBaseChain)
{
    struct Case {
        const RuntimeClass& cls;
        const RuntimeClass& kind;
        bool expected;
    };
    // IsDerivedFrom walks up the base chain: CTestDerived reaches CTestItem, then CBasicObj, then
    // CSerializable, so all four rows are true. The reverse direction is false, as is an unrelated
    // branch such as CTestFixed, whose base is CSerializable directly.
    const Case cases[] = {
        {CTestDerived::StaticClass(), CTestDerived::StaticClass(), true},
        {CTestDerived::StaticClass(), CTestItem::StaticClass(), true},
        {CTestDerived::StaticClass(), CBasicObj::StaticClass(), true},
        {CTestDerived::StaticClass(), CSerializable::StaticClass(), true},
        {CTestItem::StaticClass(), CTestDerived::StaticClass(), false},
        {CTestFixed::StaticClass(), CBasicObj::StaticClass(), false},
        {CBasicObj::StaticClass(), CTestItem::StaticClass(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cls.IsDerivedFrom(c.kind), c.expected) << c.cls.name << " of kind " << c.kind.name;
    CTestDerived obj;
    EXPECT_TRUE(obj.IsKindOf(CBasicObj::StaticClass()));
    EXPECT_EQ(&obj.GetRuntimeClass(), &CTestDerived::StaticClass());
}

TEST_F(RuntimeClassTest, RecordsCarryTheirDeclaration)
{
    struct Case {
        const RuntimeClass& cls;
        const char* name;
        int schema;
        bool versionable;
        bool abstract;
        const RuntimeClass* base;
    };
    // CTestFixed records schema 0 and is not versionable. CTestAbstract has a full record, but the
    // loop below expects CreateObject to return null for it, while every other class creates an
    // object that reports the same record.
    const Case cases[] = {
        {CBasicObj::StaticClass(), "CBasicObj", 2000, true, false, &CSerializable::StaticClass()},
        {CTestDerived::StaticClass(), "CTestDerived", 2003, true, false, &CTestItem::StaticClass()},
        {CTestFixed::StaticClass(), "CTestFixed", 0, false, false, &CSerializable::StaticClass()},
        {CTestAbstract::StaticClass(), "CTestAbstract", 2000, true, true, &CBasicObj::StaticClass()},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.cls.name, c.name);
        EXPECT_EQ(c.cls.schema, c.schema) << c.name;
        EXPECT_EQ(c.cls.versionable, c.versionable) << c.name;
        EXPECT_EQ(c.cls.IsAbstract(), c.abstract) << c.name;
        EXPECT_EQ(c.cls.base, c.base) << c.name;
        std::unique_ptr<CSerializable> made = c.cls.CreateObject();
        EXPECT_EQ(made == nullptr, c.abstract) << c.name;
        if (made) {
            EXPECT_EQ(&made->GetRuntimeClass(), &c.cls) << c.name;
        }
    }
    // The root record of every base chain reports that it cannot be serialized itself, and the
    // registry does not find it by name either.
    EXPECT_FALSE(CSerializable::StaticClass().IsSerializable());
}

TEST_F(RuntimeClassTest, RegistryFindsExactNamesOnly)
{
    // Lookup matches the exact name only: a different case, a trailing space, an empty string or
    // the unregistered root all return null.
    EXPECT_EQ(FindRuntimeClass("CBasicObj"), &CBasicObj::StaticClass());
    EXPECT_EQ(FindRuntimeClass("CTestItem"), &CTestItem::StaticClass());
    EXPECT_EQ(FindRuntimeClass("cbasicobj"), nullptr);
    EXPECT_EQ(FindRuntimeClass("CBasicObj "), nullptr);
    EXPECT_EQ(FindRuntimeClass(""), nullptr);
    EXPECT_EQ(FindRuntimeClass("CSerializable"), nullptr);
}

TEST_F(RuntimeClassTest, RegistrationIsIdempotentAndNamesAreUnique)
{
    // Registering the same records again, including the whole model set, must leave the registry
    // size unchanged.
    const std::size_t before = RegisteredClasses().size();
    RegisterTestClasses();
    RegisterModelClasses();
    EXPECT_EQ(RegisteredClasses().size(), before);
    // A different record that reuses a registered name must throw logic_error and must leave the
    // first registration in place.
    static const RuntimeClass impostor{"CTestItem", 2001, true, &CBasicObj::StaticClass(), nullptr};
    EXPECT_THROW(RegisterClass(impostor), std::logic_error);
    EXPECT_EQ(FindRuntimeClass("CTestItem"), &CTestItem::StaticClass());
}

} // namespace
} // namespace model_test
