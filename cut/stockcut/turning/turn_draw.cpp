// Drawing a turned stock into the current GL context: its profile turned about the axis in
// the stock's steps, whole or as a cut-away sector with its two section faces, the rest of
// the turn shown blended on request. Elements made by a thread pass carry the thread's
// teeth over their surface.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "sl_angle.h"
#include "sl_rvl_ops.h"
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

} // namespace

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
