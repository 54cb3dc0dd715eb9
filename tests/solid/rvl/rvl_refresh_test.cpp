// Refresh of a cut profile: arc runs rejoined and divided afresh, gaps closed at the
// intersections of neighbours, and the line form of mode 1 with its bridges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sl_rvl_ops.h"
#include "tx_math.h"

namespace {

struct Solid {
    tagRvls* s = slCreateRvl();
    ~Solid() { slDestroyRvl(s); }
};

void Put(tagRvls* solid, long kind, txpos a, txpos b, txpos c = {}, long division = 1)
{
    ASSERT_EQ(slPutRvlForm(&solid->forms, kind, a, b, c, 2, 0x11, tagRvlAux{}, division), 0);
}

double MaxGap(const tagRvls* solid)
{
    double gap = 0;
    for (const tagRvlForms* f = solid->forms; f; f = f->next) {
        const tagRvlForms* n = f->next ? f->next : solid->forms;
        gap = std::fmax(gap, std::fmax(std::fabs(f->end.x - n->start.x), std::fabs(f->end.z - n->start.z)));
    }
    return gap;
}

TEST(RvlRefresh, ArcPiecesComeBackAsOneArcInTenDegreePieces)
{
    Solid sphere;
    // A half sphere of radius 10 on the axis in 36 pieces of 5 degrees, closed along the axis.
    Put(sphere.s, kRvlArcCw, txpos{0, 0, 0}, txpos{0, 0, 20}, txpos{0, 0, 10}, 72);
    Put(sphere.s, kRvlLine, txpos{0, 0, 20}, txpos{0, 0, 0});
    ASSERT_EQ(slCountRvlForm(sphere.s), 37);
    Solid out;
    ASSERT_EQ(slRefreshRvl(out.s, sphere.s, 0), 0);
    // The first piece stays on its own (in the least four pieces an arc gets); the rest of
    // the circle comes back as one arc: 17 pieces of 10 degrees and its remainder.
    EXPECT_EQ(slCountRvlForm(out.s), 4 + 18 + 1);
    for (const tagRvlForms* f = out.s->forms; f; f = f->next) {
        if (f->kind != kRvlArcCw)
            continue;
        EXPECT_NEAR(std::hypot(f->end.x, f->end.z - 10), 10, 1e-9);
        EXPECT_LE(std::hypot(f->end.x - f->start.x, f->end.z - f->start.z), 2 * 10 * std::sin(5.0 * kPi / 180) + 1e-9);
        EXPECT_EQ(f->attr, 0x11);
        EXPECT_EQ(f->color, 2);
    }
    EXPECT_LT(MaxGap(out.s), 1e-9);
    EXPECT_EQ(slCountRvlForm(sphere.s), 37); // the source stays
}

TEST(RvlRefresh, GapsCloseAtIntersectionsAndTinyOnesStay)
{
    Solid bar;
    Put(bar.s, kRvlLine, txpos{0, 0, 0}, txpos{25, 0, 0});
    Put(bar.s, kRvlLine, txpos{25, 0, 0}, txpos{25, 0, 100});
    Put(bar.s, kRvlLine, txpos{25, 0, 100.001}, txpos{0, 0, 100.001}); // 0.001 away
    Put(bar.s, kRvlLine, txpos{0, 0, 100.001}, txpos{0, 0, 0});
    Solid out;
    ASSERT_EQ(slRefreshRvl(out.s, bar.s, 0), 0);
    ASSERT_EQ(slCountRvlForm(out.s), 4);
    EXPECT_LT(MaxGap(out.s), 1e-9);
    EXPECT_NEAR(out.s->forms->next->end.z, 100.001, 1e-9);
    EXPECT_NEAR(slVolumeRvl(out.s), kPi * 625 * 100.001, 1e-6);

    // A gap of 1e-6 is below the joining threshold: left, and bridged by mode 1 alone.
    Solid near;
    Put(near.s, kRvlLine, txpos{0, 0, 0}, txpos{25, 0, 0});
    Put(near.s, kRvlLine, txpos{25, 0, 0}, txpos{25, 0, 50});
    Put(near.s, kRvlLine, txpos{25, 0, 50.000001}, txpos{0, 0, 50.000001});
    Put(near.s, kRvlLine, txpos{0, 0, 50.000001}, txpos{0, 0, 0});
    Solid plain, lines;
    ASSERT_EQ(slRefreshRvl(plain.s, near.s, 0), 0);
    EXPECT_EQ(slCountRvlForm(plain.s), 4);
    ASSERT_EQ(slRefreshRvl(lines.s, near.s, 1), 0);
    EXPECT_EQ(slCountRvlForm(lines.s), 5);
    EXPECT_LT(MaxGap(lines.s), 1e-12);
}

// A shoulder turned with a 0.8 nose: the face line runs down into the fillet, whose pieces
// start 4e-5 off its circle (the cut's points are rounded). The line meets the circle twice;
// the crossing nearer the fillet's start joins them, and the face stays.
TEST(RvlRefresh, ALineEndingNearAnArcIsTrimmedToItsCrossing)
{
    Solid shoulder;
    Put(shoulder.s, kRvlLine, txpos{30, 0, 0}, txpos{30, 0, 39.003});
    Put(shoulder.s, kRvlLine, txpos{30, 0, 39.003}, txpos{25.7303, 0, 39.003});
    Put(shoulder.s, kRvlArcCcw, txpos{25.7303, 0, 39.003}, txpos{25.003, 0, 39.8697}, txpos{25.8, 0, 39.8}, 36);
    Put(shoulder.s, kRvlLine, txpos{25.003, 0, 39.8697}, txpos{25.003, 0, 100});
    Put(shoulder.s, kRvlLine, txpos{25.003, 0, 100}, txpos{0, 0, 100});
    Put(shoulder.s, kRvlLine, txpos{0, 0, 100}, txpos{0, 0, 0});
    Put(shoulder.s, kRvlLine, txpos{0, 0, 0}, txpos{30, 0, 0});
    for (tagRvlForms* f = shoulder.s->forms; f; f = f->next)
        if (f->kind == kRvlArcCcw)
            f->radius = 0.8; // the nose's circle; the rounded points lie 4e-5 outside it
    Solid out;
    ASSERT_EQ(slRefreshRvl(out.s, shoulder.s, 0), 0);
    const tagRvlForms* face = out.s->forms ? out.s->forms->next : nullptr;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->kind, kRvlLine);
    EXPECT_NEAR(face->start.z, 39.003, 1e-9);
    EXPECT_NEAR(face->end.z, 39.003, 1e-9);
    // the crossing of z = 39.003 with the circle nearer the fillet's start
    EXPECT_NEAR(face->end.x, 25.8 - std::sqrt(0.64 - 0.797 * 0.797), 1e-9);
    ASSERT_NE(face->next, nullptr);
    EXPECT_EQ(face->next->kind, kRvlArcCcw);
    EXPECT_NEAR(face->next->center.z, 39.8, 1e-9);
    EXPECT_LT(MaxGap(out.s), 1e-9);
    EXPECT_NEAR(slVolumeRvl(out.s), slVolumeRvl(shoulder.s), 1e-2);
}

TEST(RvlRefresh, ModeOneKeepsArcDataOnLinePieces)
{
    Solid groove;
    Put(groove.s, kRvlLine, txpos{0, 0, 0}, txpos{25, 0, 0});
    Put(groove.s, kRvlLine, txpos{25, 0, 0}, txpos{25, 0, 40});
    Put(groove.s, kRvlArcCcw, txpos{25, 0, 40}, txpos{25, 0, 50}, txpos{25, 0, 45}, 36);
    Put(groove.s, kRvlLine, txpos{25, 0, 50}, txpos{25, 0, 100});
    Put(groove.s, kRvlLine, txpos{25, 0, 100}, txpos{0, 0, 100});
    Put(groove.s, kRvlLine, txpos{0, 0, 100}, txpos{0, 0, 0});
    Solid out;
    ASSERT_EQ(slRefreshRvl(out.s, groove.s, 1), 0);
    long arcs = 0;
    for (const tagRvlForms* f = out.s->forms; f; f = f->next)
        if (f->kind == kRvlArcCcw) {
            ++arcs;
            EXPECT_EQ(f->radius, 5);
            EXPECT_EQ(f->center.z, 45);
        }
    EXPECT_EQ(arcs, 18);
    EXPECT_LT(MaxGap(out.s), 1e-9);
    EXPECT_EQ(slRefreshRvl(nullptr, groove.s, 0), -1);
    EXPECT_EQ(slRefreshRvl(out.s, nullptr, 0), -1);
}

} // namespace
