// The turning cut of a move on a revolved bar: the conversion into the ZX half-plane, the
// refusals, the smallest move that cuts, the volume of an outside pass against the closed
// form, arcs, the tool parts reported by the state checks, and the frame-wise cut.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "cut/turning/turning_fixtures.h"
#include "txl_frames.h"
#include "txl_turning.h"
#include "tx_math.h"

namespace {

using turning_test::Bar;
using turning_test::OuterTool;
using turning_test::ShoulderWedge;

constexpr long kCutLine = kTurnCutting | kTurnLinear;

struct Stock {
    explicit Stock(double radius = 25, double length = 100) : solid(Bar(radius, length)) {}
    ~Stock() { slDestroyRvl(solid); }
    Stock(const Stock&) = delete;
    Stock& operator=(const Stock&) = delete;
    double Volume() const { return slVolumeRvl(solid); }
    tagRvls* solid;
};

bool SamePoint(const txpos& a, const txpos& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(TurnConvZXMove, PointsComeIntoTheHalfPlaneWithTheirSide)
{
    struct Case {
        const char* name;
        txpos in, out;
    };
    const Case cases[] = {
        {"positive x", {3, 0, 5}, {3, 0, 5}},
        {"negative x keeps its sign", {-3, 0, 5}, {-3, 0, 5}},
        {"on the axis", {0, 0, -7}, {0, 0, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        txpos s = c.in, e = c.in, centre = c.in;
        EXPECT_EQ(txlTurnConvZXMove(&s, &e, &centre, nullptr), 1);
        EXPECT_TRUE(SamePoint(s, c.out));
        EXPECT_TRUE(SamePoint(e, c.out));
        EXPECT_TRUE(SamePoint(centre, c.out));
    }
    // A point off the turning plane: nothing changes.
    txpos s{3, 0, 5}, e{3, 0.5, 5}, centre{1, 0, 1};
    EXPECT_EQ(txlTurnConvZXMove(&s, &e, &centre, nullptr), 0);
    EXPECT_TRUE(SamePoint(s, txpos{3, 0, 5}));
    EXPECT_TRUE(SamePoint(e, txpos{3, 0.5, 5}));
    EXPECT_EQ(txlTurnConvZXMove(nullptr, &e, nullptr, nullptr), -1);
    EXPECT_EQ(txlTurnConvZXMove(&s, nullptr, nullptr, nullptr), -1);
    // A plane turned 90 degrees about Z: the machine's YZ plane, y becomes the radius.
    tagSLm4x4s turn{};
    turn.m[1] = 1;
    turn.m[4] = -1;
    turn.m[10] = 1;
    turn.m[15] = 1;
    txpos a{0, 4, 2}, b{0, -4, 3};
    EXPECT_EQ(txlTurnConvZXMove(&a, &b, nullptr, &turn), 1);
    EXPECT_EQ(std::fabs(a.x), 4);
    EXPECT_EQ(b.x, -a.x);
    EXPECT_EQ(a.y, 0);
}

TEST(TurnCutRvl, UnusableShapesAreRefusedBeforeAnythingIsCut)
{
    OuterTool t;
    ASSERT_EQ(t.built, 0);
    Stock stock;
    const double before = stock.Volume();
    struct Case {
        const char* name;
        int32_t crossCount, buildState;
        bool dropOutline;
        long expected;
    };
    const Case cases[] = {
        {"outline crosses itself", 2, 0, false, kTurnErrCrossedShape},
        {"not built", 0, 1, false, kTurnErrShapeNotBuilt},
        {"no outline", 0, 0, true, kTurnErrNoOutline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagBiteShape& s = *t.shape;
        const int32_t crossCount = s.crossCount, buildState = s.buildState;
        tagBiteForms* outline = s.outline;
        s.crossCount = c.crossCount;
        s.buildState = c.buildState;
        if (c.dropOutline)
            s.outline = nullptr;
        EXPECT_EQ(txlTurnCutRvl(stock.solid, &s, kCutLine, {20.8, 0, 102}, {20.8, 0, 40.8}, {}, 0, 0.2, 1000, 0),
                  c.expected);
        s.crossCount = crossCount;
        s.buildState = buildState;
        s.outline = outline;
        EXPECT_EQ(stock.Volume(), before);
    }
    EXPECT_EQ(txlTurnCutRvl(stock.solid, nullptr, kCutLine, {20.8, 0, 102}, {20.8, 0, 40.8}, {}, 0, 0, 0, 0),
              kTxlErrArgument);
}

TEST(TurnCutRvl, MovesOfAThousandthOrLessCutNothing)
{
    OuterTool t;
    struct Case {
        const char* name;
        long flags;
        double length;
        bool cuts;
    };
    const Case cases[] = {
        {"0.001 along z", kCutLine, 0.001, false},
        {"0.0011 along z", kCutLine, 0.0011, true},
        {"no move kind", kTurnCutting, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock;
        const double before = stock.Volume();
        const long count = slCountRvlForm(stock.solid);
        // The nose sits 0.2 into the bar's end face.
        const txpos s{20.8, 0, 100.6};
        const txpos e{20.8, 0, 100.6 - c.length};
        const long r = txlTurnCutRvl(stock.solid, t.shape, c.flags, s, e, {}, 0, 0.2, 1000, 0);
        if (c.cuts) {
            EXPECT_GT(r, 0);
            EXPECT_LT(stock.Volume(), before);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(stock.Volume(), before);
            EXPECT_EQ(slCountRvlForm(stock.solid), count);
        }
    }
}

double AuxAt(const tagRvlForms& f, int slot)
{
    double v = 0;
    std::memcpy(&v, f.aux.bytes + slot * sizeof(double), sizeof v);
    return v;
}

TEST(TurnCutRvl, OutsidePassRemovesTheRingLessTheShoulderWedge)
{
    // Either orientation of the outline: as built (cutting below the axis, where the
    // mirrored envelope is what meets the bar) and turned to face the bar.
    for (bool below : {false, true}) {
        SCOPED_TRACE(below ? "below the axis" : "above the axis");
        OuterTool t(!below);
        Stock stock;
        const double before = stock.Volume();
        const double x = below ? -20.8 : 20.8;
        const long r = txlTurnCutRvl(stock.solid, t.shape, kCutLine | kTurnThread, {x, 0, 102}, {x, 0, 40.8}, {},
                                     4711, 0.25, 1200, 0);
        EXPECT_GT(r, 0);
        const double expected = kPi * (25 * 25 - 20 * 20) * 60 - ShoulderWedge(20, 25);
        EXPECT_NEAR((before - stock.Volume()) / expected, 1, 0.005);
        // The new surfaces carry the cut's colour, block, tool data and turn mark.
        long made = 0;
        for (const tagRvlForms* f = stock.solid->forms; f; f = f->next) {
            if (f->attr != 4711)
                continue;
            ++made;
            EXPECT_EQ(f->color, 140);
            EXPECT_EQ(AuxAt(*f, 0), 1.0);
            EXPECT_EQ(AuxAt(*f, 1), 0.25);
            EXPECT_EQ(AuxAt(*f, 2), 1200.0);
            EXPECT_EQ(AuxAt(*f, 3), 0.8);
            EXPECT_EQ(AuxAt(*f, 5), 1.0);
        }
        EXPECT_GT(made, 2);
    }
}

TEST(TurnCutRvl, StateChecksReportTheToolPartsThatMadeTheNewSurfaces)
{
    // A plunge to radius 20 at z 50: the cutting edge makes the groove's floor and flank,
    // and the holder's underside, 0.2 to 0.95 above the nose, plows through the bar too.
    struct Case {
        const char* name;
        long flags;
        bool touch;
    };
    const Case cases[] = {
        {"no check", kCutLine, false},
        {"cutting edge", kCutLine | kTurnCheckEdge, true},
        {"holder", kCutLine | kTurnCheckHolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OuterTool t;
        Stock stock;
        const double before = stock.Volume();
        const long r = txlTurnCutRvl(stock.solid, t.shape, c.flags, {30.8, 0, 50}, {20.8, 0, 50}, {}, 0, 0.1, 800, 0);
        if (c.touch)
            EXPECT_EQ(r, kTurnTouchMarked);
        else
            EXPECT_GT(r, 0);
        EXPECT_LT(stock.Volume(), before - 100) << "the stock is cut either way";
    }
    // A pass that only the insert's edge cuts: the holder check stays quiet.
    OuterTool t;
    Stock stock;
    EXPECT_GT(txlTurnCutRvl(stock.solid, t.shape, kCutLine | kTurnCheckHolder, {24.8, 0, 102}, {24.8, 0, 60}, {}, 0,
                            0.1, 800, 0),
              0);
}

TEST(TurnCutRvl, ArcsAreCutInPiecesAndAClosedArcIsAFullCircle)
{
    // The nose centre circles 1.5 about (26.8, 60): it dips 0.5 below the bar's radius.
    const txpos centre{26.8, 0, 60};
    const txpos top{28.3, 0, 60};
    const txpos bottom{25.3, 0, 60};
    struct Case {
        const char* name;
        long flags;
        txpos end;
        bool cuts;
    };
    const Case cases[] = {
        {"full circle clockwise", kTurnCutting | kTurnArcCw, top, true},
        {"full circle counter-clockwise", kTurnCutting | kTurnArcCcw, top, true},
        {"half circle down", kTurnCutting | kTurnArcCw, bottom, true},
        {"arc of 0.0005 cuts nothing", kTurnCutting | kTurnArcCw, {28.3 - 1.5 * (1 - std::cos(0.0005 / 1.5)), 0,
                                                                   60 + 1.5 * std::sin(0.0005 / 1.5)}, false},
    };
    double full = 0, half = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OuterTool t;
        Stock stock;
        const double before = stock.Volume();
        const long r = txlTurnCutRvl(stock.solid, t.shape, c.flags, top, c.end, centre, 0, 0.1, 800, 0);
        const double removed = before - stock.Volume();
        if (!c.cuts) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(removed, 0);
            continue;
        }
        EXPECT_GT(r, 0);
        EXPECT_GT(removed, 0);
        (c.end.x == top.x ? full : half) = removed;
    }
    // The full circle reaches every side of the dip; the half circle only the way down.
    EXPECT_GT(full, half);
}

tagTmfcb LineFrames(txpos start, txpos end)
{
    tagTmfcb list{};
    list.motionType = kRvlLine;
    list.startPos = start;
    list.endPos = end;
    return list;
}

tagTmf Frame(txpos start, txpos end)
{
    tagTmf frame{};
    frame.startPos = start;
    frame.endPos = end;
    return frame;
}

TEST(TurnCutRvlByTmf, FramesAreCutLikePiecesAndStartAfresh)
{
    OuterTool t;
    Stock stock;
    // A plunge to radius 20 at z 50 (its holder plows the groove's wall), then a pass
    // along the bar from the groove.
    const txpos a{30.8, 0, 50}, b{20.8, 0, 50}, c{20.8, 0, 102};
    tagTmfcb list = LineFrames(a, c);
    tagTmf first = Frame(a, b), second = Frame(b, c);
    EXPECT_EQ(txlTurnCutRvlByTmf(stock.solid, t.shape, kCutLine, &list, nullptr, 0.1, 800), kTxlErrArgument);
    EXPECT_EQ(txlTurnCutRvlByTmf(stock.solid, t.shape, kCutLine, nullptr, &first, 0.1, 800), kTxlErrArgument);
    // A shape that is not built is refused before the frame is looked at.
    t.shape->buildState = 1;
    EXPECT_EQ(txlTurnCutRvlByTmf(stock.solid, t.shape, kCutLine, nullptr, nullptr, 0.1, 800), kTurnErrShapeNotBuilt);
    t.shape->buildState = 0;
    const double before = stock.Volume();
    EXPECT_EQ(txlTurnCutRvlByTmf(stock.solid, t.shape, kCutLine | kTurnCheckHolder, &list, &first, 0.1, 800),
              kTurnTouchMarked);
    EXPECT_GT(txlTurnCutRvlByTmf(stock.solid, t.shape, kCutLine, &list, &second, 0.1, 800), 0);
    // Everything from the groove's wall (the nose reaches z 49.2) to the end is down to
    // radius 20 but the wedge the edge leaves at the wall.
    const double expected = kPi * (25 * 25 - 20 * 20) * 50.8 - ShoulderWedge(20, 25);
    EXPECT_NEAR((before - stock.Volume()) / expected, 1, 0.005);
    bool marked = false;
    for (const tagRvlForms* f = stock.solid->forms; f; f = f->next)
        marked = marked || AuxAt(*f, 5) == 1.0;
    EXPECT_TRUE(marked) << "the frames' elements carry the turn mark";
}

TEST(TurnCutRvl, TheCollisionCheckTellsWhichToolPartMeetsTheStock)
{
    // The tool as built, below the axis, where its facet solids lie as its outline does.
    // The holder's seat reaches 5 below the insert's plane: run along the bar into the
    // shoulder it meets the material the edge leaves there.
    struct Case {
        const char* name;
        long flags;
        txpos start, end;
        long expected;
        bool cuts; // a cutting move reports the holder and still removes what its edge passes
    };
    const Case cases[] = {
        {"rapid in the air", kTurnLinear | kTurnCheckCollide, {-40, 0, 150}, {-40, 0, 120}, 0, false},
        {"rapid into the bar", kTurnLinear | kTurnCheckCollide, {-20.8, 0, 102}, {-20.8, 0, 40.8}, kTurnTouchHolder,
         false},
        {"cutting pass to the shoulder", kCutLine | kTurnCheckCollide, {-20.8, 0, 102}, {-20.8, 0, 40.8},
         kTurnTouchHolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OuterTool t(false);
        Stock stock;
        const double before = stock.Volume();
        EXPECT_EQ(txlTurnCutRvl(stock.solid, t.shape, c.flags, c.start, c.end, {}, 0, 0.1, 800, 0), c.expected);
        if (c.cuts) {
            EXPECT_LT(stock.Volume(), before - 1000);
        }
    }
}

TEST(TurnCutRvl, AProfileOfAHundredThousandElementsIsCut)
{
    tagRvls* solid = slCreateRvl();
    const double zx[4][2] = {{0, 0}, {0, 25}, {100, 25}, {100, 0}};
    for (int i = 0; i < 4; ++i)
        slPutRvlForm(&solid->forms, kRvlLine, txpos{zx[i][1], 0, zx[i][0]}, txpos{zx[(i + 1) % 4][1], 0, zx[(i + 1) % 4][0]},
                     txpos{}, 1, 1, tagRvlAux{}, i == 1 ? 100000 : 1);
    ASSERT_GT(slCountRvlForm(solid), 100000);
    OuterTool t;
    const double before = slVolumeRvl(solid);
    EXPECT_GT(txlTurnCutRvl(solid, t.shape, kCutLine, {20.8, 0, 102}, {20.8, 0, 40.8}, {}, 0, 0.1, 800, 0), 0);
    const double expected = kPi * (25 * 25 - 20 * 20) * 60 - ShoulderWedge(20, 25);
    EXPECT_NEAR((before - slVolumeRvl(solid)) / expected, 1, 0.005);
    slDestroyRvl(solid);
}

} // namespace
