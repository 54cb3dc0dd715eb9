// The insert outline alone: square, triangle, rhombus, round and groove inserts, each drawn
// with its cutting corner at the origin pointing towards +x, moved so that the nose centre
// sits at the origin and turned by the insert's rotation.
#include <cmath>

#include "toolsolids/inserts/bite_build.h"
#include "txl_tool.h"
#include "tx_math.h"

namespace txl {

namespace {

// A nose radius at or below this gives a sharp corner: no arc and no shift.
constexpr double kSharp = 1e-10;

// A point of the insert frame in the shape frame.
txpos InsertPoint(const BiteBuild& b, double x, double z)
{
    // The shift comes before the turn, so the nose centre lands on the origin whatever the
    // rotation. A positive rotation turns +x towards -z: at 90 degrees (1, 0) becomes (0, -1).
    const double a = b.rotation * kDegToRad, px = x + b.shiftX, pz = z + b.shiftZ;
    return {std::cos(a) * px + std::sin(a) * pz, 0.0, std::cos(a) * pz - std::sin(a) * px};
}

// Appends a line ending at the given point. The point is transformed at once, so a shape must set
// rotation and shift before its first call.
tagBiteForms* Add(BiteBuild& b, double x, double z, int16_t attribute)
{
    const txpos p = InsertPoint(b, x, z);
    return BiteAppend(&b.shape->insertOutline, BiteNewNode(b, kBiteLine, p.x, p.z, attribute));
}

tagBiteForms* AddArc(BiteBuild& b, double x, double z, double cx, double cz, int16_t attribute)
{
    const txpos p = InsertPoint(b, x, z), c = InsertPoint(b, cx, cz);
    return BiteAppend(&b.shape->insertOutline, BiteNewArc(b, p.x, p.z, c.x, c.z, attribute));
}

double Q(const BiteBuild& b, int k) { return b.tool->biteParams2[k].value; }

bool Centre(const BiteBuild& b) { return b.hand == kHandCenter; }

// The body fills x from -L to 0 and z from 0 to L. With L = 10 and r = 1 the nose arc runs from
// (-1, 0) to (0, 1) about (-1, 1), and the shift (1, -1) brings that centre to the origin.
void Square(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const double L = Q(b, 0), r = Q(b, 1);
    s.insertSize = L;
    s.noseRadius = r;
    s.insertHalfWidth = 0.0;
    b.rotation = Centre(b) ? -45.0 : s.approachAngle - 90.0;
    s.edgeAngle = Centre(b) ? 45.0 : 90.0 - s.approachAngle;
    if (r > kSharp) {
        b.shiftX = r;
        b.shiftZ = -r;
        Add(b, -r, 0, kBiteCutting);
        AddArc(b, 0, r, -r, r, kBiteCutting);
    } else {
        Add(b, 0, 0, kBiteCutting);
    }
    s.insertMarkB = Add(b, 0, L, kBiteCutting);
    Add(b, -L, L, kBiteHolder);
    s.insertMarkA = Add(b, -L, 0, kBiteHolder);
}

void Triangle(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    // d works as the circumscribed radius: d = 10 gives a side of 17.32, far corners at x = -15, z
    // = +-8.66, and an inscribed radius of 5 in insertSize.
    const double d = Q(b, 0), r = Q(b, 1), side = 2.0 * d * std::cos(30.0 * kDegToRad);
    s.insertSize = d / 2.0;
    s.noseRadius = r;
    s.insertHalfWidth = 0.0;
    b.insertWidth = side;
    b.rotation = Centre(b) ? 0.0 : s.approachAngle - 60.0;
    s.edgeAngle = 120.0 - s.approachAngle;
    if (r > kSharp) {
        // Half the corner angle is 30 degrees, so the nose centre lies r / sin 30 = 2r behind the
        // tip.
        b.shiftX = 2.0 * r;
        const double h = r * std::sin(60.0 * kDegToRad);
        Add(b, -1.5 * r, -h, kBiteCutting);
        AddArc(b, -1.5 * r, h, -2.0 * r, 0, kBiteCutting);
    } else {
        Add(b, 0, 0, kBiteCutting);
    }
    s.insertMarkB = Add(b, -1.5 * d, side / 2.0, kBiteCutting);
    s.insertMarkA = Add(b, -1.5 * d, -side / 2.0, kBiteHolder);
}

void Rhombus(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const double al = Q(b, 0), d = Q(b, 1), r = Q(b, 2), h = al / 2.0 * kDegToRad;
    // d is the distance between opposite sides. For al = 60 and d = 10 the side is 11.55 and the
    // long diagonal g is 20. al must lie strictly between 0 and 180, because both lengths divide
    // by a sine.
    const double side = d / std::sin(al * kDegToRad), g = d / std::sin(h);
    s.insertSize = d / 2.0;
    s.noseRadius = r;
    s.insertHalfWidth = 0.0;
    b.rotation = Centre(b) ? 0.0 : s.approachAngle - 90.0 + al / 2.0;
    s.edgeAngle = 180.0 - s.approachAngle - al;
    if (r > kSharp) {
        const double c = -r / std::sin(h);
        b.shiftX = -c;
        Add(b, c + r * std::sin(h), -r * std::cos(h), kBiteCutting);
        AddArc(b, c + r * std::sin(h), r * std::cos(h), c, 0, kBiteCutting);
    } else {
        Add(b, 0, 0, kBiteCutting);
    }
    s.insertMarkB = Add(b, -side * std::cos(h), side * std::sin(h), kBiteCutting);
    Add(b, -g, 0, kBiteCutting);
    s.insertMarkA = Add(b, -side * std::cos(h), -side * std::sin(h), kBiteHolder);
}

// Four quarter arcs make the same circle about the origin in both variants; they differ in the
// starting point and in mark A, which ends at (0, -R) when centred and at (-R, 0) otherwise.
void Round(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const double R = Q(b, 0) / 2.0;
    s.noseRadius = s.insertHalfWidth = R;
    s.edgeAngle = 1.0;
    b.rotation = 0.0;
    b.shiftX = R;
    if (Centre(b)) {
        AddArc(b, 0, 0, -R, 0, kBiteCutting);
        s.insertMarkB = AddArc(b, -R, R, -R, 0, kBiteCutting);
        AddArc(b, -2 * R, 0, -R, 0, kBiteCutting);
        s.insertMarkA = AddArc(b, -R, -R, -R, 0, kBiteCutting);
        return;
    }
    b.shiftZ = -R;
    AddArc(b, -R, 0, -R, R, kBiteCutting);
    AddArc(b, 0, R, -R, R, kBiteCutting);
    s.insertMarkB = AddArc(b, -R, 2 * R, -R, R, kBiteCutting);
    s.insertMarkA = AddArc(b, -2 * R, R, -R, R, kBiteCutting);
}

void Groove(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const bool outer = s.kindCode == kBiteOuterGroove;
    const double w = outer ? Q(b, 1) : Q(b, 0), l = outer ? Q(b, 0) : Q(b, 1);
    double r = Q(b, 2);
    // A full-radius nose is shrunk slightly so that the outer groove keeps a line between its two
    // arcs: w = 4 and r = 2 give r = 1.999 and a line from z = 1.999 to 2.001.
    if (w / 2.0 == r)
        r -= 0.001;
    s.noseRadius = r;
    s.insertHalfWidth = w / 2.0;
    s.edgeAngle = 1.0;
    b.insertWidth = w;
    const bool grooveKind = outer || s.kindCode == kBiteInnerGroove;
    b.rotation = grooveKind ? 0.0 : s.approachAngle;
    const bool round = r > kSharp;
    if (round) {
        b.shiftX = r;
        b.shiftZ = -r;
        Add(b, -r, 0, kBiteCutting);
        AddArc(b, 0, r, -r, r, kBiteCutting);
    } else {
        Add(b, 0, 0, kBiteCutting);
    }
    constexpr int16_t c = kBiteCutting;
    if (outer) {
        if (round) {
            Add(b, 0, w - r, c);
            AddArc(b, -r, w, -r, w - r, c);
        } else {
            Add(b, 0, w, c);
        }
        s.insertMarkB = Add(b, -l, w, c);
        s.insertMarkA = Add(b, -l, 0, c);
        return;
    }
    // Here the rounded corners are the two on the z = 0 side; an outer groove rounds the two at x
    // = 0 instead.
    s.insertMarkB = Add(b, 0, w, c);
    s.insertMarkA = Add(b, -l, w, c);
    if (round) {
        Add(b, -l, r, c);
        AddArc(b, -l + r, 0, -l + r, r, c);
    } else {
        Add(b, -l, 0, c);
    }
}

} // namespace

// The shapes do not test their appended nodes, so a failed allocation is reported once, through
// allocFailed at the end. Letters U and 0 succeed without drawing.
long BiteInsertShape(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    b.shiftX = b.shiftZ = b.rotation = 0.0;
    switch (s.shapeLetter) {
    case 'S': Square(b); break;
    case 'T': Triangle(b); break;
    case 'Q': Rhombus(b); break;
    case 'R': Round(b); break;
    case 'L': Groove(b); break;
    case 'U': s.insertHalfWidth = 0.0; break;
    case 0: break;
    default: return kBiteBadLetter;
    }
    return b.allocFailed ? kTxlErrRefused : 0;
}

} // namespace txl
