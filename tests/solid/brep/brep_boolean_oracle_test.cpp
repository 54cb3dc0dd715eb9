// The B-rep boolean against OpenCASCADE's boolean of the same triangles, as a volume
// oracle: seeded placements of boxes, cylinders and spheres on a box, about half of them on
// a half-unit grid so that faces, edges and vertices coincide.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "solid/brep/brep_fixture.h"
#include "sl_brep.h"
#include "sl_brep_boolean.h"

namespace {

// The solid's triangles sewn into one closed OpenCASCADE solid; null when sewing fails.
TopoDS_Shape OcctSolid(const tagBreps* s)
{
    // Each triangle arrives as a face with edges of its own; sewing joins edges within 1e-6 of
    // each other into shared ones, which is what turns the loose faces into shells.
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (int32_t f = 0; f < s->fcnt; ++f) {
        // The table keeps slots of removed facets, so fcnt counts slots and not live triangles.
        if ((s->ftbl[f].life & kBrepAlive) == 0)
            continue;
        gp_Pnt p[3];
        for (int k = 0; k < 3; ++k) {
            const txpos v = s->vtbl[s->ftbl[f].vid[k]].pos;
            p[k] = gp_Pnt(v.x, v.y, v.z);
        }
        BRepBuilderAPI_MakePolygon polygon(p[0], p[1], p[2], Standard_True);
        BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
        if (face.IsDone())
            sewing.Add(face.Face());
    }
    sewing.Perform();
    BRepBuilderAPI_MakeSolid solid;
    for (TopExp_Explorer e(sewing.SewedShape(), TopAbs_SHELL); e.More(); e.Next())
        solid.Add(TopoDS::Shell(e.Current()));
    return solid.IsDone() ? solid.Shape() : TopoDS_Shape();
}

double OcctVolume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    // The sign of the mass follows the shell's orientation, so it is dropped; that also leaves -1
    // free to mean no result.
    return std::fabs(props.Mass());
}

// OpenCASCADE's volume of the boolean, or -1 when it cannot make one.
double OracleVolume(const tagBreps* a, const tagBreps* b, long op)
{
    try {
        const TopoDS_Shape sa = OcctSolid(a), sb = OcctSolid(b);
        if (sa.IsNull() || sb.IsNull())
            return -1;
        TopoDS_Shape result;
        if (op == kBrepUnion) {
            BRepAlgoAPI_Fuse run(sa, sb);
            if (!run.IsDone())
                return -1;
            result = run.Shape();
        } else if (op == kBrepDifference) {
            BRepAlgoAPI_Cut run(sa, sb);
            if (!run.IsDone())
                return -1;
            result = run.Shape();
        } else {
            BRepAlgoAPI_Common run(sa, sb);
            if (!run.IsDone())
                return -1;
            result = run.Shape();
        }
        return OcctVolume(result);
    } catch (const Standard_Failure&) {
        // OpenCASCADE reports some failures by throwing, and one such placement must not end the
        // whole run.
        return -1;
    }
}

// The tool for one placement. All draws come from the one shared generator, so an added or removed
// draw changes every later placement.
BrepPtr Placement(std::mt19937& random, bool onGrid)
{
    // The base box spans 0 to 10, so a tool may cross it, lie inside or miss it: a box of side 1
    // centred at -2 ends at -1.5.
    std::uniform_real_distribution<double> place(-2, 12), size(1, 8);
    auto pick = [&](std::uniform_real_distribution<double>& d) {
        const double v = d(random);
        // Rounds to the nearest half: 3.3 becomes 6.6, then 7, then 3.5. Sizes stay at 1 or more.
        return onGrid ? std::round(v * 2) / 2 : v;
    };
    BrepPtr s = NewBrep();
    const txpos at{pick(place), pick(place), pick(place)};
    switch (random() % 3) {
    case 0:
        slBuildBrepBox(s.get(), pick(size), pick(size), pick(size), 3, at);
        break;
    case 1:
        {
        const double d = pick(size);
        slBuildBrepCylinder(s.get(), d, d, pick(size), 3, 16 + random() % 3 * 8, at);
    }
        break;
    default:
        // The oracle is fed these same triangles, so the coarse facets add no difference from an
        // ideal sphere.
        slBuildBrepSphere(s.get(), pick(size), 6, 12, 3, at);
        break;
    }
    return s;
}

TEST(BooleanBrepOracle, SeededPlacementsAgreeWithOpenCascade)
{
    constexpr int kPlacements = 200;
    std::mt19937 random(1);
    int agreed = 0, failedCleanly = 0, oracleless = 0;
    std::map<long, int> codes;
    std::string failures;
    for (int i = 0; i < kPlacements; ++i) {
        const bool onGrid = i % 2 == 1;
        BrepPtr base = NewBrep();
        slBuildBrepBox(base.get(), 10, 10, 10, 2, {5, 5, 5});
        BrepPtr tool = Placement(random, onGrid);
        // Operations cycle with period 3 and the grid with period 2, so six placements in a row
        // cover each operation both on and off the grid.
        const long op = 1 + i % 3;
        // Both volumes must be taken before the boolean, which writes its result into base.
        const double want = OracleVolume(base.get(), tool.get(), op);
        const double before = slVolumeBrep(base.get());
        const long r = slBooleanBrep(base.get(), tool.get(), op, nullptr);
        // A refusal is tolerated here if base keeps its volume, but it counts against the quota at
        // the end.
        if (r < 0) {
            ++failedCleanly;
            ++codes[r];
            failures += " #" + std::to_string(i) + ":" + std::to_string(r);
            EXPECT_NEAR(slVolumeBrep(base.get()), before, 1e-9) << "placement " << i;
            continue;
        }
        // An intersection of solids that do not meet is empty, with no topology to check.
        if (base->fcnt > 0) {
            EXPECT_EQ(brCHECKtopology(base.get()), nullptr) << "placement " << i;
        }
        if (want < 0) {
            ++oracleless;
            continue;
        }
        const double got = slVolumeBrep(base.get());
        // Relative above a volume of 1, absolute below: 500 allows 5e-4, and an empty result 1e-6.
        if (std::fabs(got - want) <= 1e-6 * std::fmax(1.0, want))
            ++agreed;
        else
            ADD_FAILURE() << "placement " << i << " op " << op << ": " << got << " against " << want;
    }
    std::printf("oracle: %d of %d agree, %d failed cleanly (%s), %d without an oracle result\n", agreed, kPlacements,
                failedCleanly, failures.c_str(), oracleless);
    RecordProperty("agreed", agreed);
    // 190 of the 200 must agree or lack an oracle result, which leaves room for ten clean
    // failures; a wrong volume has already failed the test above.
    EXPECT_GE(agreed + oracleless, kPlacements * 95 / 100);
}

} // namespace
