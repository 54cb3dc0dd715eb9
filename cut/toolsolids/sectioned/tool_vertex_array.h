// Turning a user-defined profile (points joined by lines and arcs) into the closed vertex
// polyline of a section-based tool solid, its z-monotone ("convex") variant, and the table
// of circle normals the volume builders use.
#pragma once
#include <array>
#include <vector>

#include "txl_toolshape_ex.h"

class BuildToolVertexArray {
public:
    enum ARCSPLIT { ARCSPLIT_FIXED = 0, ARCSPLIT_VARIABLE = 1 };

    explicit BuildToolVertexArray(ARCSPLIT split = ARCSPLIT_FIXED, unsigned long fixsplit = 36)
        : arcsplit(split), fixsplitcount(fixsplit < 4 ? 4 : fixsplit)
    {
    }
    virtual ~BuildToolVertexArray() = default;

    // The closed vertex array of a non-empty profile; sets the box and the three radii. An
    // empty profile gives an empty array.
    void Build(const std::vector<udefparam>& profile, std::vector<ToolVertex>& out);

    tagMinMax3 minmax{};
    double maxradius = 0, topradius = 0, bottomradius = 0;
    ARCSPLIT arcsplit;
    unsigned long fixsplitcount;
};

// The part of the array climbing from its bottom to its top vertex, closed by flat caps on
// the axis at minz and maxz.
void BuildConvexToolVertexArray(std::vector<ToolVertex>& out, const std::vector<ToolVertex>& in, double minz,
                                double maxz);
void FindTopBottomVertex(const std::vector<ToolVertex>& array, unsigned long& top, unsigned long& bottom);
// Both normals turned by the rotation part of m (unchanged for a null matrix).
std::array<txpos, 2> RotateVertexNormals(const txpos nrm[2], const tagSLm4x4s* m);
// The 52 ascending angles (radians) at which variable-split arcs place their vertices.
std::vector<double> BuildArcSplitAngles();
// A vertex made at a position with one normal for both sides.
ToolVertex MakeToolVertex(const txpos& pos, const txpos& n, unsigned long attr, long piece, long number);

template <int N>
struct CircleNormal {
    std::array<txpos, N> nrm;
    std::array<txpos, N> invnrm;
};
// Element k: (cos k*10deg, sin k*10deg, 0) and its negative.
const CircleNormal<36>& ToolCircleNormals();
