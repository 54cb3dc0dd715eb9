// Vertex interpolation and the small conversions the rasterising path shares.
#include "render/render_vertex.h"

#include "sl_matrix.h"

#include <cmath>
#include <cstring>

namespace {

// Blends outline vertices and converts stored normals and lengths to the forms used in drawing.
// Interpolation at a column derives two weights from column distances, passes them to the general
// blend, then puts back the first vertex's face data, which the blend does not mix.
constexpr double kTiny = 1e-10;

txpos lerp(const txpos& a, const txpos& b, double wa, double wb, double g)
{
    return {(a.x * wa + b.x * wb) / g, (a.y * wa + b.y * wb) / g, (a.z * wa + b.z * wb) / g};
}

int32_t lerpInt(int32_t a, int32_t b, double wa, double wb, double g)
{
    // Equal ends skip the arithmetic, where rounding error and truncation could lose a unit.
    // Otherwise the fraction is dropped: 10 and 20 with weights 1 and 3 give 17.
    return a == b ? a : static_cast<int32_t>((a * wa + b * wb) / g);
}

} // namespace

double BassNormalComponent(int8_t b)
{
    if (b == -128)
        return 0;
    return std::round(b / 127.0 * 1000.0) / 1000.0;
}

txpos BassDecodeNormal(const int8_t* bytes)
{
    return {BassNormalComponent(bytes[0]), BassNormalComponent(bytes[1]), BassNormalComponent(bytes[2])};
}

txpos BassTurnNormal(const tagBassView* r, const txpos& n)
{
    if (!(r->postureOn[0] || r->postureOn[1] || r->postureOn[2]))
        return n;
    tagSLm4x4s m;
    // The copy's length is the size of postureCopy, which must not exceed the matrix.
    std::memcpy(&m, r->postureCopy, sizeof(r->postureCopy));
    return slMultiM4x4(n, &m);
}

BassVertex BassLerpVertex(const BassVertex& a, const BassVertex& b, double wa, double wb)
{
    const double g = wa + wb;
    if (g < kTiny || wa < kTiny)
        return b;
    if (wb < kTiny)
        return a;
    BassVertex v{};
    v.z = lerpInt(a.z, b.z, wa, wb, g);
    v.position = lerpInt(a.position, b.position, wa, wb, g);
    v.screen = lerp(a.screen, b.screen, wa, wb, g);
    v.row = static_cast<int32_t>(v.screen.y);
    v.world = lerp(a.world, b.world, wa, wb, g);
    return v;
}

BassVertex BassLerpVertexAtX(const BassVertex& a, double x, const BassVertex& b)
{
    // Each weight is the distance to the other vertex: columns 10 and 20 at x = 12 give weights 8
    // and 2. An x outside the two columns is not extrapolated, as the distances are absolute.
    BassVertex v = BassLerpVertex(a, b, std::fabs(x - b.screen.x), std::fabs(a.screen.x - x));
    v.colourAbove = a.colourAbove;
    v.colourBelow = a.colourBelow;
    v.normalAbove = a.normalAbove;
    v.normalBelow = a.normalBelow;
    v.compareAbove = a.compareAbove;
    v.compareBelow = a.compareBelow;
    return v;
}

void BassCopyVertexSide(BassVertex& v, int side)
{
    if (side == 1) {
        v.colourAbove = v.colourBelow;
        v.normalAbove = v.normalBelow;
        v.compareAbove = v.compareBelow;
    } else {
        v.colourBelow = v.colourAbove;
        v.normalBelow = v.normalAbove;
        v.compareBelow = v.compareAbove;
    }
}

int32_t BassLengthToPosition(double length, double tileSize)
{
    if (tileSize < kTiny)
        return 0;
    // Adding 0.5 rounds non-negative lengths to the nearest step: 2.5 on a tile of 10 gives 256.
    return static_cast<int32_t>(length * 1024 / tileSize + 0.5);
}
