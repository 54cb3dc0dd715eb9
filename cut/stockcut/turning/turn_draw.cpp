// Drawing a turned stock into the current GL context: its profile turned about the axis in
// the stock's steps, whole or as a cut-away sector with its two section faces, the rest of
// the turn shown blended on request. Elements made by a thread pass carry the thread's
// teeth over their surface.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "sl_angle.h"
#include "sl_color.h"
#include "sl_rvl_ops.h"
#include "sl_view.h"
#include "sl_view_tess.h"
#include "stockcut/turning/turn_cut_state.h"
#include "txl_turning.h"

namespace {

constexpr long kDrawShaded = 0x1;
constexpr long kDrawElementColours = 0x8;
constexpr long kDrawTransparent = 0x40;
constexpr long kDrawPickNames = 0x10000000;
constexpr int kRvlShaded = 1, kRvlLines = 2, kRvlFill = 0x2000;

int RvlMode(long flags)
{
    int mode = (flags & kDrawShaded) ? kRvlShaded | kRvlFill : kRvlLines;
    if (flags & kDrawElementColours)
        mode |= static_cast<int>(kDrawElementColours);
    if (flags & kDrawPickNames)
        mode |= static_cast<int>(kDrawPickNames);
    return mode;
}

constexpr double kPlainLead = 0.001;
constexpr double kToothHeight = 0.5413; // of the lead: a 60-degree tooth's basic height

struct ThreadElement {
    txpos start, end, normal; // profile points (x radius, z axis) and the unit normal out of it
    double lead;
    long teeth;
};

// The point of the element at t (0 to 1 along it), lifted off it, turned to the angle.
txpos Point(const ThreadElement& e, double t, double lift, double angle)
{
    const double r = e.start.x + t * (e.end.x - e.start.x) + lift * e.normal.x;
    const double z = e.start.z + t * (e.end.z - e.start.z) + lift * e.normal.z;
    return {r * std::cos(angle), r * std::sin(angle), z};
}

void Triangle(const txpos& p, const txpos& q, const txpos& r)
{
    const txpos u{q.x - p.x, q.y - p.y, q.z - p.z}, v{r.x - p.x, r.y - p.y, r.z - p.z};
    glNormal3d(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    for (const txpos* w : {&p, &q, &r})
        glVertex3d(w->x, w->y, w->z);
}

// One flank of a tooth between two angles: from the base at t0 up to the crest at t1.
void Flank(const ThreadElement& e, double t0, double t1, double height, double a0, double a1)
{
    const txpos b0 = Point(e, t0, 0, a0), b1 = Point(e, t0, 0, a1);
    const txpos c0 = Point(e, t1, height, a0), c1 = Point(e, t1, height, a1);
    Triangle(b0, b1, c1);
    Triangle(b0, c1, c0);
}

// The teeth of one threaded element over the angles a0 to a1 (degrees) in steps: one tooth
// per lead along the element, moving on by the lead per turn.
void DrawThread(const ThreadElement& e, double a0, double a1, double step)
{
    const double length = std::hypot(e.end.x - e.start.x, e.end.z - e.start.z);
    const double pitch = e.lead / length; // one lead as a share of the element
    const double height = kToothHeight * e.lead;
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 90);
    glBegin(GL_TRIANGLES);
    for (double a = a0; a + step <= a1 + 1e-9; a += step) {
        const double shift = std::fmod(a, 360.0) / 360.0 * pitch;
        for (long j = -1; j < e.teeth; ++j) {
            const double base0 = std::clamp((j + 0.0) * pitch + shift, 0.0, 1.0);
            const double crest = std::clamp((j + 0.5) * pitch + shift, 0.0, 1.0);
            const double base1 = std::clamp((j + 1.0) * pitch + shift, 0.0, 1.0);
            if (crest > base0)
                Flank(e, base0, crest, height, a * kDegree, (a + step) * kDegree);
            if (base1 > crest)
                Flank(e, base1, crest, height, a * kDegree, (a + step) * kDegree);
        }
    }
    glEnd();
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100);
}

// Every element made by a thread pass, as its thread.
void DrawThreads(const tagRvls& stock, double a0, double a1)
{
    const double step = 360.0 / std::max(1, stock.stepCount);
    for (const tagRvlForms* f = stock.forms; f; f = f->next) {
        const double lead = turncut::AuxValue(f->aux, turncut::kAuxThreadLead);
        if (!(lead > kPlainLead) || (f->start.x <= 0 && f->end.x <= 0))
            continue;
        const double length = std::hypot(f->end.x - f->start.x, f->end.z - f->start.z);
        if (!(length > 0))
            continue;
        const ThreadElement e{f->start, f->end, f->startNormal, lead,
                              std::max(1L, static_cast<long>(std::ceil(length / lead)))};
        DrawThread(e, a0, a1, step);
    }
}

// The hexagonal bar: corners at every 60 degrees from 0, its flats at the inner radius.
struct Hexagon {
    double inner;
    // The boundary's radius at theta degrees.
    double RadiusAt(double theta) const
    {
        double off = std::fmod(std::fabs(theta + 30.0), 60.0);
        off = std::min(off, 60.0 - off);
        return inner / std::cos(off * kDegree);
    }
};

txpos At(double r, double z, double degrees)
{
    return {r * std::cos(degrees * kDegree), r * std::sin(degrees * kDegree), z};
}

// A quad as two triangles facing away from `inside` (a point the face looks away from).
void Quad(const txpos& a, const txpos& b, const txpos& c, const txpos& d, const txpos& outward)
{
    const txpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{d.x - a.x, d.y - a.y, d.z - a.z};
    const double facing = (u.y * v.z - u.z * v.y) * outward.x + (u.z * v.x - u.x * v.z) * outward.y +
                          (u.x * v.y - u.y * v.x) * outward.z;
    if (facing >= 0) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    } else {
        Triangle(a, c, b);
        Triangle(a, d, c);
    }
}

void SetElementColour(int index)
{
    float rgba[4] = {0, 0, 0, 1};
    slGetColor(index, rgba);
    slSetAlpha(index, 0.52f);
    slSetColor(index);
    slSetAlpha(index, rgba[3]);
}

// One element of the profile over the step from a0 to a1 degrees: where it stands beyond the
// hexagon the bar's flat face between its end heights, within it the turned surface; an
// element crossing the boundary split where its radius meets it.
void DrawPrismSector(const tagRvls& stock, const tagRvlForms& e, const Hexagon& hex, double a0, double a1,
                     bool elementColours)
{
    const double h0 = hex.RadiusAt(a0), h1 = hex.RadiusAt(a1), h = (h0 + h1) / 2;
    const double r0 = e.start.x, r1 = e.end.x, z0 = e.start.z, z1 = e.end.z;
    const double mid = (a0 + a1) / 2, flat = 60.0 * std::floor(mid / 60.0) + 30.0;
    const txpos flatNormal = At(1, 0, flat), turnedNormal = At(e.startNormal.x, e.startNormal.z, mid);
    auto flatFace = [&](double za, double zb) {
        if (std::fabs(zb - za) < 1e-10)
            return; // an end face's piece beyond the flats lies outside the bar
        SetElementColour(stock.color);
        glBegin(GL_TRIANGLES);
        Quad(At(h0, za, a0), At(h1, za, a1), At(h1, zb, a1), At(h0, zb, a0), flatNormal);
        glEnd();
    };
    auto turned = [&](double ra, double za, double rb, double zb) {
        SetElementColour(elementColours ? e.color : stock.color);
        glBegin(GL_TRIANGLES);
        Quad(At(ra, za, a0), At(ra, za, a1), At(rb, zb, a1), At(rb, zb, a0), turnedNormal);
        glEnd();
    };
    // an element on both sides of the boundary has two different end radii
    if (r0 >= h && r1 >= h)
        flatFace(z0, z1);
    else if (r0 <= h && r1 <= h)
        turned(r0, z0, r1, z1);
    else {
        const double t = (h - r0) / (r1 - r0), zt = z0 + t * (z1 - z0);
        if (r0 > r1) {
            flatFace(z0, zt);
            turned(h, zt, r1, z1);
        } else {
            turned(r0, z0, h, zt);
            flatFace(zt, z1);
        }
    }
}

// The profile's section at `angle` degrees, cut back to the hexagon there.
void DrawPrismSection(GLUtesselator* tess, const tagRvls& stock, const Hexagon& hex, double angle, double normalY)
{
    const double bound = hex.RadiusAt(angle);
    glPushMatrix();
    glRotated(angle, 0, 0, 1);
    glNormal3d(0, normalY, 0);
    slBeginPolygonGLTess(tess);
    for (const tagRvlForms* f = stock.forms; f; f = f->next)
        slPushVertexGLTess(tess, {std::min(f->start.x, bound), 0, f->start.z});
    slEndPolygonGLTess(tess);
    glPopMatrix();
}

} // namespace

TXL_API long txlShowTurnPrismStock(long flags, tagRvls* stock, long cutAway, double b, double c, long showRest,
                                   double d)
{
    if (!stock || !stock->forms)
        return 1;
    const Hexagon hex{d / 2 * std::cos(30 * kDegree)};
    const double step = std::max(1.0, std::trunc(360.0 / std::max(1, stock->stepCount)));
    const double start = cutAway ? 60.0 * std::trunc(c / 60.0) : 0.0;
    double end = cutAway ? 60.0 * std::trunc(b / 60.0) : 360.0;
    if (cutAway && end <= start)
        end += 360.0;
    slRender((flags & kDrawShaded) ? 1 : 2);
    const bool elementColours = (flags & kDrawElementColours) != 0;
    auto sweep = [&](double from, double to) {
        for (double a = from; a + step <= to + 1e-9; a += step)
            for (const tagRvlForms* f = stock->forms; f; f = f->next)
                if (f->start.x > 0 || f->end.x > 0)
                    DrawPrismSector(*stock, *f, hex, a, a + step, elementColours);
    };
    sweep(start, end);
    if ((flags & kDrawShaded))
        DrawThreads(*stock, start, end);
    if (cutAway) {
        const GLfloat grey[4] = {0.7f, 0.7f, 0.7f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
        if (GLUtesselator* tess = slCreateGLTess()) {
            gluTessNormal(tess, 0, -1, 0);
            DrawPrismSection(tess, *stock, hex, start, -1);
            DrawPrismSection(tess, *stock, hex, end, 1);
            slDestroyGLTess(tess);
        }
        if (showRest) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
            glDepthMask(GL_FALSE);
            sweep(end, start + 360.0);
            glDepthMask(GL_TRUE);
            glBlendFunc(GL_ONE, GL_ZERO);
            glDisable(GL_BLEND);
        }
    }
    slSetRvlAux(stock, nullptr);
    return 0;
}

TXL_API long txlShowTurnRvlStock(long flags, tagRvls* stock, long cutAway, double b, double c, long showRest)
{
    if (!stock || !stock->forms)
        return 1;
    // The whole turn transparent: blended over what is drawn, without hiding it.
    const bool blended = (flags & kDrawTransparent) && !cutAway;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
        glDepthMask(GL_FALSE);
    }
    const double end = cutAway && b < c ? b + 360 : b;
    slShowRvl(RvlMode(flags), stock, cutAway ? 1 : 0, end, c, showRest ? 1 : 0);
    // the teeth are no element's quad: a pick pass names the elements only
    if ((flags & kDrawShaded) && !(flags & kDrawPickNames))
        DrawThreads(*stock, cutAway ? c : 0, cutAway ? end : 360);
    if (blended) {
        glDepthMask(GL_TRUE);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
    }
    slSetRvlAux(stock, nullptr);
    return 0;
}
