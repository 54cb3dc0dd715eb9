// Stretching a B-rep along a move: the box's +x face swept out by 5.
#include <gtest/gtest.h>

#include "sl_box.h"
#include "solid/brep/brep_fixture.h"

namespace {

// The loop around the box's +x face, read so that the face's fan is on each wel's left.
std::vector<bndrys> PlusXFaceLoop()
{
    const int32_t loop[4][2] = {{2, 2}, {20, 1}, {14, 4}, {8, 3}};
    std::vector<bndrys> records(4);
    for (int j = 0; j < 4; ++j) {
        records[j].wid = loop[j][0];
        records[j].vid = loop[j][1];
        records[j].nrm1 = records[j].nrm2 = slFPos3ToNrm8({0, 0, 1});
    }
    return records;
}

TEST(BrepStretch, BoxFaceSweepsIntoALongerBox)
{
    for (double dx : {5.0, 0.0}) {
        BrepPtr box = ReferenceBox();
        BrepPtr reference = NewBrep();
        ASSERT_EQ(slCopyBrep(reference.get(), box.get()), 0);
        std::vector<bndrys> loop = PlusXFaceLoop();
        ASSERT_EQ(brSTRETCH2obj(box.get(), reference.get(), {dx, 0, 0}, 4, loop.data()), 0);
        EXPECT_EQ(box->vcnt, 14);
        EXPECT_EQ(box->wcnt, 36);
        EXPECT_EQ(box->fcnt, 24);
        EXPECT_EQ(reference->vcnt, 14);
        EXPECT_EQ(reference->vtbl[10].pos.x, 2);
        EXPECT_EQ(brCHECKtopology(box.get()), nullptr) << dx;
        EXPECT_EQ(box->vtbl[0].pos.x, 2 + dx);
        EXPECT_EQ(box->vtbl[loop[0].movedVid].pos.x, 2 + dx);
        EXPECT_EQ(box->vtbl[loop[0].vid].pos.x, 2);
        EXPECT_NEAR(slVolumeBrep(box.get()), 4 * 6 * (2 + dx), 1e-12);
    }
}

TEST(BrepStretch, LoopThatDoesNotCloseIsReported)
{
    BrepPtr box = ReferenceBox();
    BrepPtr reference = NewBrep();
    ASSERT_EQ(slCopyBrep(reference.get(), box.get()), 0);
    std::vector<bndrys> loop = PlusXFaceLoop();
    loop[2].vid = 7; // not an end of its wel
    EXPECT_NE(brSTRETCH2obj(box.get(), reference.get(), {5, 0, 0}, 4, loop.data()), 0);
    EXPECT_EQ(brSTRETCH2obj(box.get(), nullptr, {5, 0, 0}, 4, loop.data()), -1);
}

} // namespace
