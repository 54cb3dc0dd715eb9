// A built outer turning tool (CNMG 120408 on a 95-degree holder) set for outside turning
// with the cutting corner towards the axis, and a bar profile, for the turning tests.
#pragma once
#include <cmath>

#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "txl_biteshape.h"
#include "txl_tool.h"
#include "tx_math.h"

namespace turning_test {

inline tagToolList OuterCnmg120408()
{
    tagToolList t;
    t.letter = L'T';
    t.number = 1;
    t.kind = t.biteKind = kBiteOuterCut;
    t.hand = kHandRight;
    t.cutColor = 140;
    const double holder[] = {95, 20, 25, 20, 16, 5};
    t.biteParamCount = 6;
    for (int i = 0; i < 6; ++i)
        t.biteParams[i].value = holder[i];
    t.biteSideLetter = L'Q';
    const double insert[] = {80, 12.7, 0.8};
    t.biteParam2Count = 3;
    for (int i = 0; i < 3; ++i)
        t.biteParams2[i].value = insert[i];
    return t;
}

// The tool built and turned so that its nose points to -x (towards the axis) and -z,
// the way an outside-turning tool meets a bar; the reference point is the nose centre.
struct OuterTool {
    // With faceBar clear the outline stays as built: the nose points to +x and cuts from
    // below the axis.
    explicit OuterTool(bool faceBar = true) : tool(OuterCnmg120408()), shape(txlCreateBiteShape())
    {
        built = txlBuildBiteShape(shape, 0, 0, &tool);
        if (!faceBar)
            return;
        tagSLm4x4s mirror{};
        mirror.m[0] = -1;
        mirror.m[5] = -1;
        mirror.m[10] = 1;
        mirror.m[15] = 1;
        slRotRvlform(shape->rvlOutline, &mirror);
        slRotRvlform(shape->rvlBite, &mirror);
    }
    ~OuterTool()
    {
        tool.biteShape = nullptr;
        txlDestroyBiteShape(shape);
    }
    OuterTool(const OuterTool&) = delete;
    OuterTool& operator=(const OuterTool&) = delete;
    tagToolList tool;
    tagBiteShape* shape;
    long built = -1;
};

// A bar of the radius from z 0 (the chuck side, where the profile starts) to the length.
inline tagRvls* Bar(double radius, double length)
{
    tagRvls* solid = slCreateRvl();
    const double zx[4][2] = {{0, 0}, {0, radius}, {length, radius}, {length, 0}};
    for (int i = 0; i < 4; ++i) {
        const auto& a = zx[i];
        const auto& b = zx[(i + 1) % 4];
        slPutRvlForm(&solid->forms, kRvlLine, txpos{a[1], 0, a[0]}, txpos{b[1], 0, b[0]}, txpos{}, 1, 1, tagRvlAux{}, 1);
    }
    return solid;
}

// The material a 95-degree edge leaves in the corner of a shoulder from radius r0 to r1:
// the 5-degree wedge revolved.
inline double ShoulderWedge(double r0, double r1)
{
    auto f = [r0](double r) { return r * r * r / 3 - r0 * r * r / 2; };
    return 2 * kPi * std::tan(5 * kPi / 180) * (f(r1) - f(r0));
}

} // namespace turning_test
