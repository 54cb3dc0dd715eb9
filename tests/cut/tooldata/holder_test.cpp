// Holder lines and holder sizes: each line of the table defines, leaves undefined or
// removes a holder; combined holders stack their members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cut/tooldata/tool_file_test_util.h"

namespace {

// A holder can be in the list and still be undefined: exists is then true with a valueCount of 0,
// and the sizes are not compared.
struct HolderCase {
    const char* lines;
    int id;
    bool exists;      // in the list at all
    int valueCount;
    double length, dia, maxDia;
};

// Too few or negative sizes leave an undefined entry; an unknown kind leaves none and also removes
// an earlier holder of that number. Lengths add up the sections: STEP_HOLDER 30 20 50 10 gives 20
// + 10 = 30, and TSTEP_HOLDER 30 20 40 50 60 gives 20 + 60 = 80 with diameters 30, 40 and 50. A
// combined holder is refused when it names itself, or when the only member it names isn't defined.
const HolderCase kHolderCases[] = {
    {"/5 STD_HOLDER 40 100", 5, true, 2, 100, 40, 40},
    {"/5 STD_HOLDER 40", 5, true, 0, 0, 0, 0},
    {"/5 BOX 40", 5, false, 0, 0, 0, 0},
    {"/5 STD_HOLDER 40 100\n/5 BOX 40", 5, false, 0, 0, 0, 0},
    {"/5 STD_HOLDER 40 -100", 5, true, 0, 0, 0, 0},
    {"/6 TAPER_HOLDER 30 20 50", 6, true, 3, 20, 30, 50},
    {"/6 STEP_HOLDER 30 20 50 10", 6, true, 4, 30, 30, 50},
    {"/6 TSTEP_HOLDER 30 20 40 50 60", 6, true, 5, 80, 30, 50},
    {"/7 USER_HOLDER 0 0 10 0 R1 10 50 0 60", 7, true, 4, 50, 20, 20},
    {"/100000000 STD_HOLDER 1 2", 100000000, false, 0, 0, 0, 0},
    {"/-1 STD_HOLDER 1 2", -1, false, 0, 0, 0, 0},
    {"/5 STD_HOLDER 40 100\n/6 STD_HOLDER 30 80\n/9 COMBINE_HOLDER 5 6", 9, true, 8, 180, 30, 40},
    {"/9 COMBINE_HOLDER 9", 9, false, 0, 0, 0, 0},
    {"/9 COMBINE_HOLDER 5", 9, false, 0, 0, 0, 0},
};

TEST(Holders, HolderLinesDefineHolders)
{
    for (const HolderCase& c : kHolderCases) {
        SCOPED_TRACE(c.lines);
        ToolFileFixture file;
        // Reading returns 0 for every row, refused lines included, so what a line did shows only
        // in the magazine.
        ASSERT_EQ(file.Read(std::string(c.lines) + "\n"), 0);
        const tagHolderList* h = txlGetHolderList(file.magazine(), c.id);
        ASSERT_EQ(h != nullptr, c.exists);
        if (!h)
            continue;
        EXPECT_EQ(h->valueCount, c.valueCount);
        // txlExistHolder asks for more than a place in the list: an undefined holder is found by
        // txlGetHolderList but doesn't exist here.
        EXPECT_EQ(txlExistHolder(file.magazine(), c.id), c.valueCount != 0 ? 1 : 0);
        if (c.valueCount == 0)
            continue;
        EXPECT_DOUBLE_EQ(h->length, c.length);
        EXPECT_DOUBLE_EQ(h->dia, c.dia);
        EXPECT_DOUBLE_EQ(h->maxDia, c.maxDia);
    }
}

// Of the pairs (0,0), (10,0), (10,50) and (0,60) the two on the axis are dropped, which leaves
// four values. R1 follows the pair (10,0), now the first one kept, so it lands in radii[0].
TEST(Holders, UserHolderKeepsCornerRadiiOfCompletedPairs)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("/7 USER_HOLDER 0 0 10 0 R1 10 50 0 60\n"), 0);
    const tagHolderList* h = txlGetHolderList(file.magazine(), 7);
    EXPECT_DOUBLE_EQ(h->radii[0], 1);
    EXPECT_DOUBLE_EQ(h->radii[1], 0);
    EXPECT_DOUBLE_EQ(h->values[2], 10);
    EXPECT_DOUBLE_EQ(h->values[3], 50);
}

TEST(Holders, CombinedHolderStacksTheLastMemberAtTheToolEnd)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("/5 STD_HOLDER 40 100\n/6 STD_HOLDER 30 80\n/9 COMBINE_HOLDER 5 6 # pair\n"), 0);
    tagToolMagazine* m = file.magazine();
    const tagHolderList* h = txlGetHolderList(m, 9);
    // Radius and height in turn, from the tool end upwards. Holder 6, named last, fills z 0 to 80
    // with radius 15; holder 5 sits on it from 80 to 180 with radius 20.
    const double outline[8] = {15, 0, 15, 80, 20, 80, 20, 180};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(h->values[i], outline[i]) << i;
    EXPECT_STREQ(h->comment, L"pair");
    // The test for inclusion has a direction: 5 is part of 9, but 9 isn't part of 5.
    EXPECT_EQ(txlIsIncludedHolderID(txlGetHolderList(m, 5), h), 1);
    EXPECT_EQ(txlIsIncludedHolderID(h, txlGetHolderList(m, 5)), 0);
    txpos lo{}, hi{};
    // The 10 shifts the holder along z, so its top is at 180 + 10 = 190. The cast is needed
    // because the function takes a non-const holder.
    EXPECT_EQ(txlGetMinMaxHolderOutline(const_cast<tagHolderList*>(h), 10, &lo, &hi), 0);
    EXPECT_DOUBLE_EQ(hi.x, 20);
    EXPECT_DOUBLE_EQ(lo.x, -20);
    EXPECT_DOUBLE_EQ(hi.z, 190);
}

TEST(Holders, NamedHoldersLiveInTheMasterList)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("/$BIG STD_HOLDER 40 100\n/$" + std::string(130, 'X') + " STD_HOLDER 1 2\n"), 0);
    // The lookup key includes the leading /$. Named holders get negative ids, and the numbered
    // list doesn't find them by that id. The name of 130 characters on the second line must not
    // make the read fail.
    const tagHolderList* h = txlGetMasterHolder(file.magazine(), L"/$BIG");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->id, -2);
    EXPECT_DOUBLE_EQ(h->length, 100);
    EXPECT_EQ(txlGetHolderList(file.magazine(), -2), nullptr);
}

TEST(Holders, OutlineBoxAndSorting)
{
    tagHolderList* a = txlMallocNewHolderList();
    a->kind = kHolderStd;
    a->values[0] = 40;
    a->values[1] = 100;
    a->valueCount = 2;
    // The values are filled in by hand, so length and diameters have to be derived from them
    // before the holder is used.
    txlReturnHolderLength(a);
    txlReturnHolderDia(a);
    txpos lo{}, hi{};
    ASSERT_EQ(txlGetMinMaxHolderOutline(a, 30, &lo, &hi), 0);
    EXPECT_DOUBLE_EQ(lo.x, -20);
    EXPECT_DOUBLE_EQ(hi.x, 20);
    EXPECT_DOUBLE_EQ(hi.z, 130);
    EXPECT_EQ(txlGetMinMaxHolderOutline(nullptr, 0, &lo, &hi), kTxlErrArgument);

    tagHolderList* head = nullptr;
    for (int id : {7, 3, 5}) {
        tagHolderList* h = txlMallocNewHolderList();
        h->id = id;
        h->next = head;
        head = h;
    }
    // Each new node goes in front, so the list reads 5, 3, 7 before sorting.
    txlSortHolderList(&head);
    EXPECT_EQ(head->id, 3);
    EXPECT_EQ(head->next->id, 5);
    EXPECT_EQ(head->next->next->id, 7);
    // Deleting may change the first node, so the returned head has to replace the old one. Here
    // the middle node 5 goes and 3 links to 7.
    head = txlDeleteHolderList(head, head->next);
    EXPECT_EQ(head->next->id, 7);
    txlFreeHolderList(head);
    txlFreeHolderList(a);
}

// The values are diameter, length, two diameters, length: the largest diameter is 60 and the
// length 30 + 15 = 45. The kind is set by hand before the update. The call allocates the value
// array for a block that lives on the stack, so the test frees that array itself.
TEST(Holders, HolderDataBlock)
{
    tagHolderData data{};
    const double values[5] = {4, 30, 60, 20, 15};
    EXPECT_EQ(txlSetHolderParam(&data, kHolderTStep, values, 5), 0);
    data.kind = kHolderTStep;
    EXPECT_EQ(txlUpdateHolderData(&data), 0);
    EXPECT_DOUBLE_EQ(data.maxDia, 60);
    EXPECT_DOUBLE_EQ(data.length, 45);
    EXPECT_EQ(txlSetHolderParam(&data, kHolderCombine, values, 5), kTxlErrArgument);
    EXPECT_EQ(txlSetHolderParam(&data, kHolderStd, values, 0), kTxlErrArgument);
    delete[] data.values;
}

} // namespace

#include "tooldata/holder_outline.h"

namespace {

TEST(HolderOutline, PolygonsOfTheKinds)
{
    tagHolderList step{};
    step.kind = kHolderStep;
    const double stepValues[4] = {20, 30, 40, 10};
    std::copy(stepValues, stepValues + 4, step.values);
    step.valueCount = 4;
    // The values are diameter 20 over length 30, then diameter 40 over length 10. Half of 40 gives
    // x 20, and the upper section runs from z 30 to 30 + 10 = 40.
    const auto stepPoints = txl::HolderOutlinePolygon(step);
    ASSERT_EQ(stepPoints.size(), 8u);
    EXPECT_EQ(stepPoints[3], std::make_pair(-20.0, 30.0));
    EXPECT_EQ(stepPoints[5], std::make_pair(20.0, 40.0));

    tagHolderList user{};
    user.kind = kHolderUser;
    const double userValues[4] = {10, 0, 10, 40};
    std::copy(userValues, userValues + 4, user.values);
    user.valueCount = 4;
    // The radius at index 1 rounds the segment that ends at the second pair. The chord is 40 long,
    // so a radius of 30 can span it; the arc rises at most 30 - sqrt(900 - 400), about 7.6, above
    // the straight line.
    user.radii[1] = 30;
    const auto userPoints = txl::HolderOutlinePolygon(user);
    // (10, 0), the arc in 5 steps, the mirror image of those 6 points, then (0, 0).
    ASSERT_EQ(userPoints.size(), 13u);
    EXPECT_NEAR(userPoints[5].first, 10, 1e-9);
    EXPECT_NEAR(userPoints[5].second, 40, 1e-9);
    EXPECT_GT(userPoints[3].first, 10); // the arc bulges outwards
    EXPECT_NEAR(userPoints[6].first, -10, 1e-9);
    EXPECT_EQ(userPoints.back(), std::make_pair(0.0, 0.0));
    // Without values the polygon is empty; not even the closing point (0, 0) is added.
    user.valueCount = 0;
    EXPECT_TRUE(txl::HolderOutlinePolygon(user).empty());
}

// The ball tool sets every limit checked: half its diameter of 16 gives x ±8, and its length gives
// z 80. The turning tool T3 has larger numbers on its line but doesn't widen the box.
TEST(HolderOutline, BoxOfAllToolsOfTheMagazine)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T1 FLAT 10 50 20\nT2 BALL 16 80 20\nT3 95 2 LEFTBITE OUTERCUT 3 95 20 10 25 30 40 S 12.7 0.8\n"),
              0);
    tagMinMax3 box{};
    EXPECT_EQ(txlGetToolHolderMinMax(file.magazine(), &box, 1, 0), 0);
    EXPECT_NEAR(box.maxx, 8, 1e-9);
    EXPECT_NEAR(box.minx, -8, 1e-9);
    EXPECT_NEAR(box.maxz, 80, 1e-9);
    EXPECT_EQ(txlGetToolHolderMinMax(nullptr, &box, 1, 0), -1);
}

} // namespace
