// Motion frames (turning, five-axis, polar X-C) and the multi-axis transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "txl_frames.h"
#include "tx_math.h"

namespace {

// Checks the lists of timed motion frames built for straight, arc, five-axis and polar moves, and
// the multi-axis transform that the five-axis builds follow. A test creates its own list or
// transform, fills it through the C-style calls and reads the public fields back. The two
// smart-pointer aliases hand the objects to the matching destroy calls, so a failed ASSERT leaks
// nothing. In the five-axis tests the order of calls matters: the transform gets its centre and
// type first, is then attached to the list, and only then are the frames built.
struct ListDeleter {
    void operator()(tagTmfcb* l) const { txlDestroyTmfCB(l); }
};
struct MltxDeleter {
    void operator()(tagMltx* m) const { txlDestroyMltx(m); }
};
using List = std::unique_ptr<tagTmfcb, ListDeleter>;
using Mltx = std::unique_ptr<tagMltx, MltxDeleter>;

List NewList() { return List(txlCreateTmfCB()); }

// The count follows from time and frame rate: 100 at feed 1000 takes 0.1 minute, which is 6
// seconds, and 6 * 12 gives 72 frames. A frame is stamped with the time it starts, so the last
// stamp is 71 / 72 of the move time although that frame ends at the full 100.
TEST(MotionFrames, LineOf100AtF1000Gives72FramesOverOneTenthMinute)
{
    List list = NewList();
    const double rateTime = txlBuildTmfs(list.get(), 0, {0, 0, 0}, {0, 0, 100}, {}, 1000, 1, 12, 36);
    EXPECT_DOUBLE_EQ(list->moveTime, 0.1);
    EXPECT_DOUBLE_EQ(rateTime, 0.1 / 12);
    ASSERT_EQ(list->frameCount, 72);
    for (int i = 0; i < 72; ++i)
        EXPECT_NEAR(list->frames[i].time, i * 0.1 / 72, 1e-15) << i;
    EXPECT_NEAR(list->frames[71].endPos.z, 100, 1e-12);
    // With dx = 0 and dz = 100 the formula gives (100, 0, 0) / 100, so the x component is 1.
    EXPECT_NEAR(list->frames[0].startDir.x, 1, 1e-12); // (dz, 0, -dx) / length
}

TEST(MotionFrames, FrameRateAndOverrideRules)
{
    struct Case {
        double rate, override;
        double expectRate, expectTime;
    };
    const Case cases[] = {{0.5, 1, 12, 0.1}, {31, 1, 12, 0.1}, {1, 1, 1, 0.1}, {30, 1, 30, 0.1},
                          {12, 0.005, 12, 0.1}, {12, 0.5, 12, 0.2}};
    for (const Case& c : cases) {
        List list = NewList();
        txlBuildTmfs(list.get(), 0, {0, 0, 0}, {100, 0, 0}, {}, 1000, c.override, c.rate, 36);
        EXPECT_DOUBLE_EQ(list->frameRate, c.expectRate) << c.rate;
        EXPECT_DOUBLE_EQ(list->moveTime, c.expectTime) << c.override;
    }
}

// The three cases are no length, zero feed and negative feed. None of them has a usable duration,
// yet the list must still hold one frame, so that code walking it finds something to show. The NaN
// check guards the step against a division of zero by zero.
TEST(MotionFrames, NoFeedOrNoLengthGivesOneFrameAtTimeZero)
{
    struct Case {
        txpos end;
        double feed;
    };
    for (const Case& c : {Case{{0, 0, 0}, 1000}, Case{{0, 0, 10}, 0}, Case{{0, 0, 10}, -5}}) {
        List list = NewList();
        EXPECT_EQ(txlBuildTmfs(list.get(), 0, {0, 0, 0}, c.end, {}, c.feed, 1, 12, 36), 0.0);
        ASSERT_EQ(list->frameCount, 1);
        EXPECT_EQ(list->frames[0].time, 0.0);
        EXPECT_FALSE(std::isnan(list->frameStep));
    }
}

TEST(MotionFrames, QuarterArcIsStampedOverTheWholeMoveTime)
{
    // Quarter arc of radius 10 about the origin (ZX plane), 10 timed frames at 36/rev:
    // divided at 40 per revolution, ten steps of 9 degrees.
    List list = NewList();
    // Ten frames at 12 per second last 10 / 12 second, and the further division by 60 turns that
    // into minutes, the unit of the feed.
    const double length = 10 * kPi / 2 * (1 + 2e-4);
    const double feed = length / (10.0 / 12 / 60); // moveTime gives exactly 10 frames at 12/s
    txlBuildTmfs(list.get(), kTmfArcCw, {10, 0, 0}, {0, 0, 10}, {0, 0, 0}, feed, 1, 12, 36);
    EXPECT_EQ(list->motionType, 102);
    ASSERT_EQ(list->frameCount, 10);
    // The step is the move time divided by the frames really stored, so the stamps cover the whole
    // move. Frame 9 therefore starts at nine tenths of the time and ends exactly on the arc's end
    // point (0, 0, 10).
    EXPECT_NEAR(list->frameStep * list->frameCount, list->moveTime, 1e-15);
    EXPECT_NEAR(list->frames[9].time, list->moveTime * 9 / 10, 1e-15);
    EXPECT_NEAR(list->frames[9].endPos.z, 10, 1e-9);
    EXPECT_NEAR(list->frames[9].endPos.x, 0, 1e-9);
}

// Equal start and end points would give an angle of zero if taken plainly; for an arc they mean
// one whole turn, here 2 * pi * 10, about 62.8. At 36 divisions per turn this needs at least 36
// frames, and the last one has to come back to the start.
TEST(MotionFrames, ArcWithStartAtItsEndIsAFullCircle)
{
    List list = NewList();
    double angle = 0, radius = 0;
    const double length = txlGetMotionLength(kTmfArcCw, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, &angle, &radius);
    EXPECT_NEAR(angle, 360, 0.1);
    EXPECT_NEAR(length, 2 * kPi * 10, 0.1);
    txlBuildTmfs(list.get(), kTmfArcCw, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, 1000, 1, 12, 36);
    EXPECT_GE(list->frameCount, 36);
    EXPECT_NEAR(list->frames[list->frameCount - 1].endPos.x, 10, 1e-9);
}

// The list remembers how far it has been read, so the order of these calls is part of the test. A
// call returns the next frame if its time has come and null otherwise: at time 0 frame 0 is given
// once, and the second call gets null because frame 1 starts at 0.1 / 72.
TEST(MotionFrames, LookupWalksOneFrameACallAndRewinds)
{
    List list = NewList();
    EXPECT_EQ(txlGetTmfAttr(nullptr, 0), nullptr);
    EXPECT_EQ(txlIsTmfEmpty(nullptr), 1);
    txlBuildTmfs(list.get(), 0, {0, 0, 0}, {0, 0, 100}, {}, 1000, 1, 12, 36);
    EXPECT_EQ(txlGetTmfAttr(list.get(), 0), &list->frames[0]);
    EXPECT_EQ(txlGetTmfAttr(list.get(), 0), nullptr);
    // The count starts at 1 because frame 0 was already taken above. Time 1.0 lies past the whole
    // move, yet a call still hands out a single frame, so the loop sees the other 71 one by one.
    int walked = 1;
    while (txlGetTmfAttr(list.get(), 1.0))
        ++walked;
    EXPECT_EQ(walked, 72);
    EXPECT_EQ(txlIsTmfEmpty(list.get()), 1);
    // A negative time rewinds the list and returns null itself; the next call with time 0 gets
    // frame 0 again.
    EXPECT_EQ(txlGetTmfAttr(list.get(), -1), nullptr);
    EXPECT_EQ(txlIsTmfEmpty(list.get()), 0);
    const tagTmf* first = txlGetTmfAttr(list.get(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(txlGetTmfEndPos(first).z, list->frames[0].endPos.z);
}

// The radius picks a band in the chosen table, and a limit belongs to the band above it: in table
// 0 radius 0.05 gives 4 but 0.1 already gives 8. A negative radius gets the same count as the
// small one, and table number 7 still yields a usable count of 32.
TEST(MotionFrames, ArcDivisionCountTables)
{
    struct Case {
        int table;
        double radius;
        int count;
    };
    const Case cases[] = {{0, 0.05, 4}, {0, 0.1, 8}, {0, 250, 128}, {1, 0.05, 3},
                          {1, 50, 32},  {0, -1, 4}, {7, 5, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(txlGetArcDivCnt(c.table, c.radius), c.count) << c.table << " " << c.radius;
}

// The travel of 0.001 at feed 1e6 takes practically no time, so the turn alone decides the count:
// 90 degrees at 36 per revolution is nine steps of 10 degrees. Mode 3 with sign 1 takes the plain
// difference between target and current angle.
TEST(MotionFrames, FiveAxisTurnOfB90At36PerRevGivesNineFramesOfTenDegrees)
{
    List list = NewList();
    Mltx mltx(txlCreateMltx());
    const int modes[3] = {3, 3, 3};
    const double signs[3] = {1, 1, 1};
    ASSERT_EQ(txlSetMltxType(mltx.get(), kMltxSpindleBTableC, nullptr, modes, signs), 19);
    ASSERT_EQ(txlSetMltxToTmf5(list.get(), mltx.get()), 0);
    txlBuildTmfs5(list.get(), kTmf5HasLength, {0, 0, 0}, 0, 0, 0, {0, 0, 0.001}, 0, 90, 0, 1e6, 1, 12, 36);
    ASSERT_EQ(list->frameCount, 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(list->frames[i].startB, 10.0 * i, 1e-12);
        EXPECT_NEAR(list->frames[i].endB - list->frames[i].startB, 10, 1e-12);
    }
    EXPECT_NEAR(list->frames[8].endPos.z, 0.001, 1e-15);
    EXPECT_EQ(txlSetMltxToTmf5(nullptr, mltx.get()), kTxlErrNoTmf);
}

TEST(MotionFrames, FiveAxisFramesFollowTheTableRotation)
{
    // C turns 90 degrees about (100, 0, 0): the work end of the last frame is the machine
    // end turned about that centre, and every axis (Y too) is interpolated.
    List list = NewList();
    Mltx mltx(txlCreateMltx());
    const int modes[3] = {3, 3, 3};
    const double signs[3] = {1, 1, 1};
    txlSetRotCenter(mltx.get(), L'C', {100, 0, 0});
    txlSetMltxType(mltx.get(), kMltxSpindleBTableC, nullptr, modes, signs);
    txlSetMltxToTmf5(list.get(), mltx.get());
    txlBuildTmfs5(list.get(), kTmf5HasLength, {0, 0, 0}, 0, 0, 0, {0, 20, 0}, 0, 0, 90, 1000, 1, 12, 36);
    ASSERT_GE(list->frameCount, 9);
    const tagTmf& last = list->frames[list->frameCount - 1];
    EXPECT_NEAR(last.endC, 90, 1e-9);
    // A rotation keeps the distance to its centre. The machine end (0, 20) lies hypot(100, 20),
    // about 101.98, from (100, 0), and the turned work end must lie as far away. This holds for
    // either sense of the turn.
    const double fromCentre = std::hypot(last.workEnd.x - 100, last.workEnd.y);
    EXPECT_NEAR(fromCentre, std::hypot(100, 20), 1e-9);
    EXPECT_NEAR(list->frames[0].endPos.y, 20.0 / list->frameCount, 1e-12);
}

// In polar positions x is the radius and y the angle in degrees, so (0, 10) becomes (10, 90) and
// back.
TEST(PolarFrames, ConversionsAndTheLineFromC0ToC90)
{
    const txpos polar = txlChangeToPolarXC({0, 10, 5});
    EXPECT_NEAR(polar.x, 10, 1e-12);
    EXPECT_NEAR(polar.y, 90, 1e-12);
    const txpos back = txlChangeFromPolarXC({10, 90, 5});
    EXPECT_NEAR(back.x, 0, 1e-12);
    EXPECT_NEAR(back.y, 10, 1e-12);

    List list = NewList();
    txlBuildTmfXC(list.get(), 0, {10, 0, 0}, {10, 90, 0}, 0, 1000, 1, 12, 36);
    EXPECT_EQ(list->kind, 1);
    ASSERT_GE(list->frameCount, 1);
    const tagTmf& last = list->frames[list->frameCount - 1];
    // The table turns against the polar angle: reaching +90 degrees on the work takes C to -90.
    EXPECT_NEAR(last.endC, -90, 1e-9);
    EXPECT_NEAR(last.endPos.x, 10, 1e-9);
    // The end of this frame is about halfway along the move. The work point travels on the
    // straight chord from (10, 0) to (0, 10), whose middle is only 10 / sqrt(2), about 7.07, from
    // the axis, so the machine's x has to move in and out again while C turns.
    const tagTmf& mid = list->frames[list->frameCount / 2 - 1];
    EXPECT_NEAR(mid.endPos.x, std::hypot(mid.workEnd.x, mid.workEnd.y), 1e-12);
    EXPECT_LT(mid.endPos.x, 10); // the chord passes nearer the axis
}

TEST(PolarFrames, ArcTooShortForItsChordIsAHalfCircleAboutTheMidpoint)
{
    // Chord 12 from (6, 0) to (-6, 0) with radius 5.
    List list = NewList();
    // Radius 5 spans at most 10, less than the chord of 12, so no such circle exists. The centre
    // falls back to the middle of the chord and the radius becomes 6, which is why x stays at 6 in
    // every frame while only C turns.
    txlBuildTmfXC(list.get(), kTmfArcCw, {6, 0, 0}, {6, 180, 0}, 5, 1000, 1, 12, 36);
    EXPECT_NEAR(list->centerPos.x, 0, 1e-9);
    EXPECT_NEAR(list->centerPos.y, 0, 1e-9);
    ASSERT_GE(list->frameCount, 2);
    for (int i = 0; i < list->frameCount; ++i)
        EXPECT_NEAR(list->frames[i].endPos.x, 6, 1e-9);
    EXPECT_NEAR(list->frames[list->frameCount - 1].time, list->moveTime * (list->frameCount - 1) / list->frameCount,
                1e-15);
}

// A rejected type leaves the stored type at 0, while an accepted one is returned as the result.
// Null code, mode and sign arrays are allowed. An axis letter that names no rotary axis, here x,
// is not an error, but none of the three centres may change.
TEST(MultiAxisTransform, TypeTable)
{
    Mltx mltx(txlCreateMltx());
    EXPECT_EQ(txlSetMltxType(mltx.get(), 25, nullptr, nullptr, nullptr), kTxlErrMltxType);
    EXPECT_EQ(mltx->type, 0);
    EXPECT_EQ(txlSetMltxType(mltx.get(), 19, nullptr, nullptr, nullptr), 19);
    EXPECT_EQ(mltx->transform, &txlMltx_spnBtblC);
    EXPECT_EQ(txlSetMltxType(mltx.get(), 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(txlSetMltxType(nullptr, 0, nullptr, nullptr, nullptr), kTxlErrNoMltx);
    EXPECT_EQ(txlSetRotCenter(mltx.get(), L'x', {1, 2, 3}), 0);
    EXPECT_EQ(mltx->centerA.x + mltx->centerB.x + mltx->centerC.x, 0);
    double a = 10, b = 20, c = 30;
    for (TxlMltxFn fn : {txlMltx_ingersoll, txlMltx_spn_A, txlMltx_tbl_ABC, txlMltx_tbl_ConB, txlMltx_spnBtblA}) {
        const txpos r = fn(mltx.get(), kMltxRotaryChange, &a, &b, &c, nullptr);
        EXPECT_EQ(r.x + r.y + r.z, 0);
    }
}

// Every machine structure but the spindle-B / table-C one is the null transform: each of its
// twenty names, and each type code of the table but 19, answers every command with
// (0, 0, 0) and leaves the transform as it was.
TEST(MultiAxisTransform, EveryOtherStructureIsTheNullTransform)
{
// The included list is a series of macro calls, and this definition turns an entry into its name
// and a comma, so the array is filled from that one list. The size check below catches an entry
// added or lost there.
#define TXL_NULL_MLTX(name) name,
    const TxlMltxFn names[] = {
#include "txl_null_mltx.inc"
    };
#undef TXL_NULL_MLTX
    ASSERT_EQ(std::size(names), 20u);
    Mltx mltx(txlCreateMltx());
    txlSetRotCenter(mltx.get(), L'C', {100, 0, 0});
    for (TxlMltxFn fn : names) {
        EXPECT_EQ(fn, &txlMltx_null);
        // The command codes are consecutive, so the loop sends the whole range, the initialising
        // command included. The angles are declared inside the loop, so a rewritten target could
        // not hide behind an earlier command.
        for (long command = kMltxInit; command <= kMltxStockMatrix; ++command) {
            double a = 10, b = 20, c = 30;
            const txpos r = fn(mltx.get(), command, &a, &b, &c, nullptr);
            EXPECT_EQ(r.x, 0);
            EXPECT_EQ(r.y, 0);
            EXPECT_EQ(r.z, 0);
            EXPECT_EQ(c, 30) << "the target is not rewritten";
        }
    }
    EXPECT_EQ(std::memcmp(&mltx->stockMatrix, &mltx->rotMatrix, sizeof(tagSLm4x4s)), 0) << "both stay the identity";
    // The C centre was set to x = 100 above, so a zero pivot shows that the initialising command
    // did not act on it.
    EXPECT_EQ(mltx->pivotC.x, 0) << "no initialisation ran";
    for (int32_t type = 0; type <= 20; ++type) {
        ASSERT_EQ(txlSetMltxType(mltx.get(), type, nullptr, nullptr, nullptr), type);
        EXPECT_EQ(mltx->transform == &txlMltx_null, type != kMltxSpindleBTableC) << type;
    }
}

// Mode 0 goes the short way round: 350 to 10 is +20, and -1e9 is first wrapped to 80. Mode 1 reads
// the target's sign as the direction and its magnitude as the position, so 90 to -120 runs
// backwards to 120, a change of -330. In mode 2 the code sets the direction: 0 takes 10 to 20 by
// -350. Mode 3 is the plain difference, which sign -1 negates without touching the target. Mode 7
// gives no change.
TEST(MultiAxisTransform, RotaryChangeRules)
{
    struct Case {
        int mode, code;
        double sign, current, target;
        double change, rewritten;
    };
    const Case cases[] = {
        {0, 1, 1, 350, 10, 20, 10},     {0, 1, 1, 10, 350, -20, 350},   {0, 1, 1, 0, 180, 180, 180},
        {0, 1, 1, 0, 540, 180, 180},    {0, 1, 1, 0, -1e9, 80, 80},    {1, 1, 1, 90, -90, 0, 90},
        {1, 1, 1, 90, -30, -60, 30},    {1, 1, 1, 90, -120, -330, 120}, {2, 0, 1, 10, 20, -350, 20},
        {2, 1, 1, 20, 10, 350, 10},     {3, 1, 1, 10, 730, 720, 730},   {3, 1, -1, 0, 90, -90, 90},
        {7, 1, 1, 0, 90, 0, 90},
    };
    for (const Case& c : cases) {
        Mltx mltx(txlCreateMltx());
        const int modes[3] = {c.mode, c.mode, c.mode};
        const int codes[3] = {c.code, c.code, c.code};
        const double signs[3] = {c.sign, c.sign, c.sign};
        txlSetMltxType(mltx.get(), kMltxSpindleBTableC, codes, modes, signs);
        txlSetRotPos(mltx.get(), 0, 0, c.current);
        double target = c.target;
        // The result carries the changes of A, B and C in x, y and z, while the target angle is
        // rewritten in place through its pointer; that is why it is a fresh copy.
        const txpos r = mltx->transform(mltx.get(), kMltxRotaryChange, nullptr, nullptr, &target, nullptr);
        EXPECT_NEAR(r.z, c.change, 1e-9) << c.mode << ": " << c.current << " -> " << c.target;
        EXPECT_NEAR(target, c.rewritten, 1e-9) << c.mode << ": " << c.current << " -> " << c.target;
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0); // a null target does not move
    }
}

TEST(MultiAxisTransform, TableTurnsTheStockAboutItsCentre)
{
    Mltx mltx(txlCreateMltx());
    txlSetRotCenter(mltx.get(), L'c', {100, 0, 0});
    txlSetMltxType(mltx.get(), kMltxSpindleBTableC, nullptr, nullptr, nullptr);
    double b = 30, c = 90;
    mltx->transform(mltx.get(), kMltxAdvance, nullptr, &b, &c, nullptr);
    // The centre of rotation is the one point that a table turn must leave in place. The origin,
    // 100 away from it, must swing a quarter turn to y of about 100 in size; the sign is left
    // open.
    const txpos centre = txlGetStockRelPos(mltx.get(), {100, 0, 0});
    EXPECT_NEAR(centre.x, 100, 1e-9);
    EXPECT_NEAR(centre.y, 0, 1e-9);
    const txpos origin = txlGetStockRelPos(mltx.get(), {0, 0, 0});
    EXPECT_NEAR(std::hypot(origin.x - 100, origin.y), 100, 1e-9);
    EXPECT_GT(std::fabs(origin.y), 99); // turned a quarter, not left in place
    // The tool vector follows the spindle tilt only.
    double length = 10;
    // With the spindle at B = 30 a tool of length 10 has an x part of 10 * sin(30) = 5. If the
    // table's C = 90 acted on the vector too, that part would have moved into y.
    const txpos tool = mltx->transform(mltx.get(), kMltxToolVector, &length, nullptr, nullptr, nullptr);
    EXPECT_NEAR(std::hypot(tool.x, tool.z), 10, 1e-9);
    EXPECT_NEAR(std::fabs(tool.x), 5, 1e-9);
}

} // namespace
