// The B-rep record: table growth, snapshot, copy, navigation and the topology checks.
#include <gtest/gtest.h>

#include "solid/brep/brep_fixture.h"

namespace {

TEST(BrepTables, AddGrowsInThousandsAndKeepsASpareRecord)
{
    BrepPtr s = NewBrep();
    // The add functions return the index of the first new record, not a status: 0 here, then 3
    // after three records and 997 after 3 + 994.
    EXPECT_EQ(brADDwel(s.get(), 3), 0);
    EXPECT_EQ(s->wcnt, 3);
    EXPECT_EQ(s->wcap, 1000);
    ASSERT_EQ(brADDwel(s.get(), 994), 3);
    // 997 + 3 = 1000 would fill the table to its last record, so this small addition already grows
    // it to 2000. The count has to stay below the capacity.
    EXPECT_EQ(brADDwel(s.get(), 3), 997);
    EXPECT_EQ(s->wcnt, 1000);
    EXPECT_EQ(s->wcap, 2000);

    EXPECT_EQ(brEXPANDftbl(s.get()), 2000);
    EXPECT_EQ(s->fcap, 2000);
    s->fcnt = 10;
    s->fcap = 1010;
    // The result is the free room, not the new capacity: 1010 grows by 1000 to 2010, and less the
    // 10 facets in use that gives 2000. The call above returned 2000 for both because no facet was
    // in use.
    EXPECT_EQ(brEXPANDftbl(s.get()), 2000);
    EXPECT_EQ(s->fcap, 2010);
}

TEST(BrepTables, TableLimitChangesNothing)
{
    BrepPtr s = NewBrep();
    s->vcnt = 0x7FFFFFF0;
    // 0x7FFFFFF0 lies 15 below the largest 32-bit signed value, so 100 more records cannot be
    // counted. The refusal must come before the count is touched.
    EXPECT_EQ(brADDvrtx(s.get(), 100), -2);
    EXPECT_EQ(s->vcnt, 0x7FFFFFF0);
    // The count goes back to zero so that the next -2 can come only from the capacity, which has
    // no room left for another growth step.
    s->vcnt = 0;
    s->vcap = 0x7FFFFFF0;
    EXPECT_EQ(brEXPANDvtbl(s.get()), -2);
    s->vcap = 0;
}

TEST(BrepLifecycle, CopyDropsColourAndSnapshotKeepsCapacities)
{
    BrepPtr box = ReferenceBox();
    box->color = 5;
    // The snapshot is taken before the copy, so the null ftbl_sav below shows that a copy does not
    // take over its source's snapshot.
    ASSERT_EQ(slSaveBrep(box.get()), 0);
    BrepPtr copy = NewBrep();
    ASSERT_EQ(slCopyBrep(copy.get(), box.get()), 0);
    EXPECT_EQ(copy->color, 0);
    EXPECT_EQ(copy->ftbl_sav, nullptr);
    EXPECT_EQ(copy->fcap, box->fcap);
    EXPECT_EQ(copy->wcap, box->wcap);
    EXPECT_EQ(copy->vcap, box->vcap);
    EXPECT_EQ(slVolumeBrep(copy.get()), slVolumeBrep(box.get()));
    EXPECT_EQ(slCopyBrep(nullptr, box.get()), -1);
    EXPECT_EQ(slResetBrep(nullptr), 0);
    EXPECT_EQ(slSaveBrep(nullptr), 0);
}

TEST(BrepLifecycle, RestoreReturnsToTheSnapshotAgainAndAgain)
{
    BrepPtr box = ReferenceBox();
    ASSERT_EQ(slSaveBrep(box.get()), 0);
    // Growing past the snapshot's capacity separates the two things a restore handles: the facet
    // count falls back to 16, while the enlarged table stays.
    ASSERT_GE(brADDfacet(box.get(), 1500), 0);
    const int32_t grown = box->fcap;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(slRestoreBrep(box.get()), 0);
        EXPECT_EQ(box->fcnt, 16);
        EXPECT_EQ(box->fcap, grown);
        EXPECT_EQ(brCHECKtopology(box.get()), nullptr);
        // The damage done at the end of round one must be gone after the restore in round two,
        // which also shows that the snapshot is not used up by the first restore.
        box->vtbl[1].pos.x = 99;
    }
    BrepPtr other = ReferenceBox();
    ASSERT_EQ(slInitBrep_sav(other.get()), 0);
    // The loop leaves vertex 1 at x = 99, so the 2 read below proves that this call put the
    // position back.
    brRECORY_and_DESTORYbrep(box.get(), other.get());
    EXPECT_EQ(box->vtbl[1].pos.x, 2);
    EXPECT_EQ(other->fcnt, 16);
}

TEST(BrepNavigation, StandardisingTurnsTheWelRound)
{
    BrepPtr box = ReferenceBox();
    const tagBrepWels& w = box->wtbl[0]; // 0 -> 1, wl 20, wr 6, fl 12, fr 0
    // The second argument names the vertex the returned wel must start from. Wel 0 starts at 0, so
    // asking for 1 swaps its ends, wings and facets together. The result is a copy: the table
    // record keeps its direction, which is why w still serves for comparison.
    tagBrepWels turned = brSTNDRZwel(box.get(), 1, 0);
    EXPECT_EQ(turned.vs, 1);
    EXPECT_EQ(turned.ve, 0);
    EXPECT_EQ(turned.wl, w.wr);
    EXPECT_EQ(turned.wr, w.wl);
    EXPECT_EQ(turned.fl, w.fr);
    EXPECT_EQ(turned.fr, w.fl);
    // Vertex 7 is no end of wel 0, so every checked field comes back as -1; life is a 16-bit
    // field, where that reads 0xFFFF.
    tagBrepWels none = brSTNDRZwel(box.get(), 7, 0);
    EXPECT_EQ(none.vs, -1);
    EXPECT_EQ(none.fr, -1);
    EXPECT_EQ(none.life, 0xFFFF);

    // The loop of facet 12 runs 0 -> 1 -> 4: next wel 20, the one before wel 18.
    tagBrepWels start = brSTNDRZwel(box.get(), 0, 0);
    long index = -1;
    tagBrepWels next = brRIGHTswel(box.get(), &start, &index);
    EXPECT_EQ(index, 20);
    EXPECT_EQ(next.vs, 1);
    EXPECT_EQ(next.fl, 12);
    // The previous wel is returned pointing away from the shared vertex 0, against the direction
    // of the loop, so facet 12 is found in fr and not in fl.
    tagBrepWels before = brLEFT2swel(box.get(), start, &index);
    EXPECT_EQ(index, 18);
    EXPECT_EQ(before.vs, 0);
    EXPECT_EQ(before.fr, 12);

    tagBrepWels three[3];
    // Each wel comes back turned to start at the corner with the same number, with the facet on
    // its left, whatever direction the table stores.
    brGET3SWELccw(box.get(), 4, three);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(three[k].vs, box->ftbl[4].vid[k]);
        EXPECT_EQ(three[k].fl, 4);
    }
}

TEST(BrepNavigation, IdListsBuildAtTheFront)
{
    idlists* head = nullptr;
    ASSERT_EQ(brLISTid_front(&head, 1), 0);
    ASSERT_EQ(brLISTid_front(&head, 2), 0);
    EXPECT_EQ(head->id, 2);
    EXPECT_EQ(head->next->id, 1);
    EXPECT_EQ(brFREEidlist(head), nullptr);
    brINVALIDmsg(nullptr, L"where", L"what");
}

// Each damage the walk must see, with the code it reports.
TEST(BrepChecks, DamagedWelsAndFacetsAreReported)
{
    struct Case {
        const char* name;
        void (*damage)(tagBreps*);
        int32_t code;
    };
    // Facet 5 exists, so only its disagreement with the wel can be noticed, and that has its own
    // code. The three others are broken references: a wel without length, an index one past the
    // last wel, and a facet no longer alive.
    const Case cases[] = {
        {"fl names another facet", [](tagBreps* s) { s->wtbl[2].fl = 5; }, -12},
        {"ve equal to vs", [](tagBreps* s) { s->wtbl[0].ve = s->wtbl[0].vs; }, -11},
        {"wl outside the table", [](tagBreps* s) { s->wtbl[2].wl = s->wcnt; }, -11},
        {"dead facet still named", [](tagBreps* s) { s->ftbl[3].life = 0; }, -11},
    };
    for (const Case& c : cases) {
        BrepPtr box = ReferenceBox();
        c.damage(box.get());
        const breperrs* report = brCHECKtopology(box.get());
        ASSERT_NE(report, nullptr) << c.name;
        EXPECT_EQ(report->code, c.code) << c.name;
    }
}

TEST(BrepChecks, FacetChecksNameTheWrongFacet)
{
    BrepPtr box = ReferenceBox();
    long facet = 0;
    EXPECT_EQ(brIsRightWelFacet(box.get(), &facet), 1);
    EXPECT_EQ(facet, -1);
    EXPECT_EQ(brIsRightVrtxFacet(box.get(), &facet), 1);
    // Only the stored normals are reversed; vertices and wels stay as they were, so the corner
    // order of facet 7 now contradicts its normals.
    for (tagNrm8s& n : box->ftbl[7].nrm) {
        n.x = static_cast<int8_t>(-n.x);
        n.y = static_cast<int8_t>(-n.y);
        n.z = static_cast<int8_t>(-n.z);
    }
    EXPECT_EQ(brIsRightVrtxFacet(box.get(), &facet), 0);
    EXPECT_EQ(facet, 7);
    box->ftbl[9].wid[0] = 0;
    EXPECT_EQ(brIsRightWelFacet(box.get(), &facet), 0);
    EXPECT_EQ(facet, 9);
    box->ftbl[10].wid[1] = 99999;
    // Facet 9 gets its own wel back so that facet 10, whose index is far outside the table, is the
    // only one left to report.
    box->ftbl[9].wid[0] = 14;
    EXPECT_EQ(brIsRightWelFacet(box.get(), &facet), 0);
    EXPECT_EQ(facet, 10);
    EXPECT_EQ(brIsRightWelFacet(nullptr, &facet), -1);
}

} // namespace
