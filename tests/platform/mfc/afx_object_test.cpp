#include "afx_object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public TxDynamic<CShape, CObject, "CShape"> {};
class CCircle : public TxDynamic<CCircle, CShape, "CCircle"> {
public:
    int radius = 7;
};
// Needs an argument, so it cannot be created by name.
class CLabel : public TxDynamic<CLabel, CObject, "CLabel"> {
public:
    explicit CLabel(int id) : id(id) {}
    int id;
};

TEST(RuntimeClass, ObjectsAreCreatedByClassNameWhenTheyCanBe)
{
    std::unique_ptr<CObject> circle(CRuntimeClass::CreateObject("CCircle"));
    ASSERT_NE(circle, nullptr);
    EXPECT_STREQ(circle->GetRuntimeClass()->m_lpszClassName, "CCircle");
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), CCircle::RuntimeClass());

    EXPECT_EQ(CRuntimeClass::CreateObject("CLabel"), nullptr); // registered, not creatable
    EXPECT_NE(CRuntimeClass::FromName("CLabel"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("ccircle"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject(nullptr), nullptr);
}

TEST(RuntimeClass, KindTestsAndDownCastFollowTheBaseChain)
{
    CCircle circle;
    CLabel label(3);
    CObject* asObject = &circle;
    EXPECT_TRUE(circle.IsKindOf(CShape::RuntimeClass()));
    EXPECT_TRUE(circle.IsKindOf(CObject::RuntimeClass()));
    EXPECT_FALSE(label.IsKindOf(CShape::RuntimeClass()));

    EXPECT_EQ(DynamicDownCast<CShape>(asObject), &circle);
    ASSERT_EQ(DynamicDownCast<CCircle>(asObject), &circle);
    EXPECT_EQ(DynamicDownCast<CCircle>(asObject)->radius, 7);
    EXPECT_EQ(DynamicDownCast<CShape>(static_cast<CObject*>(&label)), nullptr);
    EXPECT_EQ(DynamicDownCast<CCircle>(static_cast<CObject*>(nullptr)), nullptr);
    const CObject& constCircle = circle;
    EXPECT_EQ(DynamicDownCast<CCircle>(&constCircle), &circle);
}

TEST(RuntimeClass, SecondClassWithATakenNameIsRefused)
{
    static const CRuntimeClass impostor{"CCircle", CObject::RuntimeClass(), nullptr};
    EXPECT_FALSE(TxRegisterRuntimeClass(&impostor));
    EXPECT_TRUE(TxRegisterRuntimeClass(CCircle::RuntimeClass())); // itself again is fine
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), CCircle::RuntimeClass());
}

} // namespace
