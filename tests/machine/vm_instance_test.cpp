// Machine-model instances, the component tree with its groups, and the error list.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "vml_machine.h"

namespace {

// Checks the calls that build and edit a machine model in memory: slot choice, stored names and
// options, the component tree with its groups, the error list and the status bits. Each test
// starts with a new instance in slot 0, and tear-down unloads with -1. Tests change the model
// through the library calls, then read it back: Record and Comp return structures by value,
// Children walks one sibling list. Such a copy still holds pointers into the live tree, and the
// group test writes through them.
class VmInstance : public ::testing::Test {
protected:
    // A fatal failure in set-up keeps the test body from running, so the bodies can count on slot
    // 0 being filled.
    void SetUp() override { ASSERT_EQ(vmlCreateVM(0), 0); }
    void TearDown() override { vmlUnloadVM(-1); }

    static tagVmMchStructures Record()
    {
        // Zeroed first, so a failed call leaves null pointers rather than garbage. ASSERT macros
        // need a void function, so a failure here is only recorded and the caller carries on with
        // the empty record.
        tagVmMchStructures copy{};
        EXPECT_EQ(vmlGetVmMch(0, &copy), 0);
        return copy;
    }
    static tagVmComponents Comp(long id)
    {
        tagVmComponents comp{};
        EXPECT_EQ(vmlGetVmComp(0, id, &comp), 0);
        return comp;
    }
    // The parent's children in sibling order.
    static std::vector<long> Children(long parent)
    {
        std::vector<long> ids;
        // The walk stops at the first answer that is not positive: 0 past the last child, -1 for a
        // missing parent. A parent that does not exist therefore looks the same here as one
        // without children.
        for (long i = 0;; ++i) {
            const long id = vmlGetChildCompID(0, parent, i);
            if (id <= 0)
                break;
            ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(VmInstance, NewInstanceHoldsOnlyTheRootWithFourDecimals)
{
    const tagVmMchStructures vm = Record();
    EXPECT_STREQ(vm.compList->comp->name, L"RootComponent");
    EXPECT_EQ(vm.compList->id, 0);
    EXPECT_EQ(vm.compList->nextInList, nullptr);
    EXPECT_EQ(vm.decimals, 4);
    EXPECT_DOUBLE_EQ(vm.strokeTolerance, 1e-4);
    EXPECT_STREQ(vm.numberFormat, L"%.4lf");
    // The root is left out of this count: the list holds one node, yet 0 is expected.
    EXPECT_EQ(vmlGetComponentCount(0, 1), 0);

    // The number format follows the decimals: 4 gave %.4lf, 3 gives %.3lf.
    ASSERT_EQ(vmlSetDecimalVM(0, 3), 0);
    EXPECT_STREQ(Record().numberFormat, L"%.3lf");
    EXPECT_EQ(vmlSetDecimalVM(0, -1), kVmlErrArgument);
}

TEST_F(VmInstance, SlotsAreChosenAndCheckedLikeTheLibraryDescribesThem)
{
    // Set-up already holds slot 0, so asking for any free slot yields 1, 2 and 3, and the fourth
    // request finds none left.
    EXPECT_EQ(vmlCreateVM(-1), 1);
    EXPECT_EQ(vmlCreateVM(-1), 2);
    EXPECT_EQ(vmlCreateVM(-1), 3);
    EXPECT_EQ(vmlCreateVM(-1), kVmlErrNoSlot);
    EXPECT_EQ(vmlCreateVM(2), 2); // recreated in place
    EXPECT_EQ(vmlCreateVM(4), kVmlErrArgument);
    EXPECT_EQ(vmlCreateVM(-2), kVmlErrArgument);
    // Unloading accepts a slot number outside the range, while creating with 4 or -2 is refused.
    EXPECT_EQ(vmlUnloadVM(7), 0);
    EXPECT_EQ(vmlUnloadVM(-1), 0);
    EXPECT_EQ(vmlCheckModified(0), kVmlErrNoInstance);
    // The preset values show that a call on an empty slot leaves the caller's variable alone. The
    // status differs by call: the name call answers 1, the decimal call answers 0 although it
    // wrote nothing.
    wchar_t name[256] = L"kept";
    EXPECT_EQ(vmlGetMchName(0, name), 1);
    EXPECT_STREQ(name, L"kept");
    double tolerance = -1;
    EXPECT_EQ(vmlGetDecimalVM(0, &tolerance), 0);
    EXPECT_EQ(tolerance, -1);
}

TEST_F(VmInstance, NamesAndOptionsAreStoredWithTheirLimits)
{
    // 300 characters are cut to 255, which with the terminator fill a buffer of 256.
    const std::wstring longName(300, L'n');
    ASSERT_EQ(vmlSetMchName(0, longName.c_str()), 0);
    EXPECT_EQ(std::wcslen(Record().machineName), 255u);
    EXPECT_EQ(vmlCheckModified(0), 1);

    tagVmMchStructures vm = Record();
    // Option 102 sets the second margin and makes the first one twice as large: 1.5 gives 3.0, and
    // 2 gives 4.0.
    ASSERT_EQ(vmlSetVmOption(0, L"1.5", 102), 0);
    EXPECT_DOUBLE_EQ(Record().options.secondMargin, 1.5);
    EXPECT_DOUBLE_EQ(Record().options.firstMargin, 3.0);
    ASSERT_EQ(vmlSetVmOption(0, L"2", 102), 0);
    EXPECT_DOUBLE_EQ(Record().options.firstMargin, 4.0);
    // 150 is limited to 100, and the opacity kept beside it drops to 0 at full transparency.
    ASSERT_EQ(vmlSetVmOption(0, L"150", 106), 0);
    vm = Record();
    EXPECT_EQ(vm.options.transparency, 100);
    EXPECT_FLOAT_EQ(vm.options.opacity, 0.0f);
}

TEST_F(VmInstance, AxisDirectionTableIsExactAndCaseSensitive)
{
    EXPECT_EQ(vmlConvAxisDirID(L"+X_AXIS"), 1);
    EXPECT_EQ(vmlConvAxisDirID(L"+x_axis"), -1);
    wchar_t text[256] = L"x";
    // A code without a row still answers 0 and empties the text; the preset "x" proves the write.
    EXPECT_EQ(vmlConvAxisDirStr(13, text), 0);
    EXPECT_STREQ(text, L"");
    long code = 0;
    wchar_t rotary = 0;
    EXPECT_EQ(vmlGetMoveDirDefLang(9, &code, text, &rotary), 1);
    EXPECT_EQ(code, 9);
    EXPECT_STREQ(text, L"+B_AXIS");
    EXPECT_EQ(rotary, 1);
    // Here the return value tells whether the row exists, and null outputs are accepted for a row
    // that does not.
    EXPECT_EQ(vmlGetMoveDirDefLang(13, nullptr, nullptr, nullptr), 0);
}

TEST_F(VmInstance, AddedComponentsTakeTheSmallestFreeIdentifier)
{
    EXPECT_EQ(vmlAddComponet(0, 0), 1);
    EXPECT_EQ(vmlAddComponet(0, 0), 2);
    // Identifier 1 is freed while 2 is still in use, so the next add must fill the gap instead of
    // taking 3.
    ASSERT_EQ(vmlDeleteComponent(0, 1), 0);
    EXPECT_EQ(vmlAddComponet(0, 0), 1);
    EXPECT_EQ(vmlAddComponet(0, 42), kVmlErrNoParent);
    EXPECT_EQ(vmlAddComponet(0, 0), 3); // the refused add took no identifier
    EXPECT_EQ(vmlGetComponentCount(0, 1), 3);
    EXPECT_STREQ(Comp(3).name, L"Component 3");
}

TEST_F(VmInstance, DeletingMovesTheChildrenToTheParentInOrder)
{
    // Parent 1 with children P(2), X(3), S(4) in sibling order; X has children A(5), B(6).
    ASSERT_EQ(vmlAddComponet(0, 0), 1);
    // A new child goes to the head of its parent's list, so siblings are added last to first: s
    // gets 2, x 3 and p 4, and the list reads p, x, s.
    const long s = vmlAddComponet(0, 1), x = vmlAddComponet(0, 1), p = vmlAddComponet(0, 1);
    const long b = vmlAddComponet(0, x), a = vmlAddComponet(0, x);
    ASSERT_EQ(Children(1), (std::vector<long>{p, x, s}));
    ASSERT_EQ(Children(x), (std::vector<long>{a, b}));
    // x is not the first child, so a and b do not take its place but go behind the last sibling s.
    ASSERT_EQ(vmlDeleteComponent(0, x), 0);
    EXPECT_EQ(Children(1), (std::vector<long>{p, s, a, b}));
    // As the first child, the children take its place at the head.
    const long b2 = vmlAddComponet(0, p), a2 = vmlAddComponet(0, p);
    ASSERT_EQ(vmlDeleteComponent(0, p), 0);
    EXPECT_EQ(Children(1), (std::vector<long>{a2, b2, s, a, b}));
}

TEST_F(VmInstance, MovingAWorkIntoAnotherWorksGroupIsRefusedAndChangesNothing)
{
    // The record is a copy, but its compList points at the live nodes, so the writes below reach
    // the instance itself.
    tagVmMchStructures vm = Record();
    const long w1 = vmlAddComponet(0, 0), w2 = vmlAddComponet(0, 0), child = vmlAddComponet(0, w2);
    // Give both top components a WORK set-up through the record the tree shares.
    for (tagVmCompNode* n = vm.compList; n != nullptr; n = n->nextInList)
        if (n->id == w1 || n->id == w2)
            n->comp->typeWord = kVmTypeWork | (n->id == w1 ? 0 : 1);
    // The type words were written past the library calls, so the groups must be rebuilt before a
    // lookup can find them. The low bits carry the set-up number, 0 for w1 and 1 for w2, which is
    // what the lookup below asks for.
    ASSERT_EQ(vmlRebuildVmCompTreeGroup(0), 0);
    EXPECT_EQ(vmlGetGroupEntryCompID(0, kVmTypeWork, 1), w2);
    // child belongs to w2's group, so w1 would bring a second WORK into it. Both sibling lists are
    // read afterwards to show that the refusal came before any relinking.
    EXPECT_EQ(vmlMoveComponent(0, w1, child), kVmlErrNoComp);
    EXPECT_EQ(Children(w2), (std::vector<long>{child}));
    EXPECT_EQ(Children(0), (std::vector<long>{w2, w1}));
    // Directly under the root it is a group of its own.
    EXPECT_EQ(vmlMoveComponent(0, w1, 0), 1);
}

TEST_F(VmInstance, MovingUnderItsOwnSubtreeIsRefused)
{
    const long top = vmlAddComponet(0, 0), child = vmlAddComponet(0, top);
    // Hanging a component below its own child would cut both off from the root and close a loop,
    // so the target's ancestors matter, not just the target.
    EXPECT_EQ(vmlMoveComponent(0, top, child), kVmlErrArgument);
    EXPECT_EQ(vmlMoveComponent(0, top, top), kVmlErrArgument);
    EXPECT_EQ(Children(top), (std::vector<long>{child}));
    EXPECT_EQ(vmlMoveComponent(0, child, 0), 0);
    EXPECT_EQ(Children(0), (std::vector<long>{child, top}));
}

TEST_F(VmInstance, ChildListsAnswerForMissingParentsAndPastTheEnd)
{
    const long top = vmlAddComponet(0, 0);
    // 0 means no child at this index, -1 that the parent does not exist, and a negative parent is
    // an argument error.
    EXPECT_EQ(vmlGetChildCompID(0, top, 0), 0);
    EXPECT_EQ(vmlGetChildCompID(0, 77, 0), -1);
    EXPECT_EQ(vmlGetChildCompID(0, 0, 1), 0);
    EXPECT_EQ(vmlGetChildCompID(0, -1, 0), kVmlErrArgument);
}

TEST_F(VmInstance, ModelCheckOfAnEmptyMachineListsNoAxisThenNoComponent)
{
    // The check returns the number of entries it listed.
    EXPECT_EQ(vmlErrorCheck(0), 2);
    // The second argument steers a position kept between calls: 0 goes to the first entry, 1 to
    // the next, 2 to the last. Once past the end, further calls with 1 keep answering null, so a
    // new walk has to begin with 0.
    const tagVmErrList* first = vmlGetErrList(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->code, kVmlErrNoAxis);
    const tagVmErrList* second = vmlGetErrList(0, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->code, kVmlErrNoComp);
    EXPECT_EQ(vmlGetErrList(0, 1), nullptr);
    EXPECT_EQ(vmlGetErrList(0, 1), nullptr);
    EXPECT_EQ(vmlGetErrList(0, 2), second);
    EXPECT_EQ(vmlGetErrList(0, 3), nullptr);
    EXPECT_EQ(vmlGetErrList(0, 1), nullptr);
    EXPECT_EQ(vmlClearErrorList(0), 0);
    EXPECT_EQ(vmlGetErrorListCount(0), 0);
}

TEST_F(VmInstance, StatusBitsAreOredForComponentsAndKeptByTheStatusReset)
{
    const long id = vmlAddComponet(0, 0);
    // The bits add up: 2 and then 4 leave 6. vmlInitErrorStatus keeps them, and vmlInitShowStatus
    // is the call that clears them.
    ASSERT_EQ(vmlSetErrComp(0, id, 2), 0);
    ASSERT_EQ(vmlSetErrComp(0, id, 4), 0);
    EXPECT_EQ(Comp(id).statusBits, 6);
    EXPECT_EQ(vmlInitErrorStatus(0), 0);
    EXPECT_EQ(Comp(id).statusBits, 6);
    EXPECT_EQ(vmlInitShowStatus(0), 0);
    EXPECT_EQ(Comp(id).statusBits, 0);
    EXPECT_EQ(vmlSetErrComp(0, 0, 2), kVmlErrArgument);
    EXPECT_EQ(vmlSetErrComp(0, 55, 2), kVmlErrNoComp);
}

} // namespace
