// The holder optimisation's previews, drawn from what the dialog set for each level: the
// tool's tip at the origin, the tool up to the level's length, the holder from there up.
#include "view/holder_opt_preview.h"

#include <GL/gl.h>

#include <algorithm>

#include "analysis/holder_opt.h"
#include "tools/channel_tools.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

constexpr int kLevels = 3;
constexpr GLubyte kToolColour[3] = {230, 140, 30}, kHolderColour[3] = {40, 90, 200},
                  kUsedColour[3] = {150, 150, 150}, kNearColour[3] = {220, 0, 0};
constexpr double kMinLength = 1e-6;

bool shown(long level) { return level >= 0 && level < kLevels && optHolderData().previewSafe >= 0; }

tagToolMagazine* magazine() { return toolChannelRecord(0).magazine; }

const tagToolList* previewTool()
{
    const tagToolMagazine* m = magazine();
    for (const tagToolList* t = m ? m->toolList : nullptr; t; t = t->next)
        if (t->letter == L'T' && t->number == optHolderData().previewTool)
            return t;
    return nullptr;
}

tagHolderList* holder(int32_t number)
{
    tagToolMagazine* m = magazine();
    return m && number > 0 ? txlGetHolderList(m, number) : nullptr;
}

double toolRadius()
{
    const tagToolList* t = previewTool();
    return t && t->dia > 0 ? t->dia / 2.0 : 0.0;
}

// The length the tool sticks out of the holder it is mounted in now.
double usedLength()
{
    const OptHolderState& s = optHolderData();
    const size_t safe = static_cast<size_t>(s.previewSafe);
    if (safe < s.tools.size() && !s.tools[safe].candidates.empty())
        return s.tools[safe].candidates.front().ownLength;
    const tagToolList* t = previewTool();
    return t ? t->length : 0.0;
}

double levelLength(long level) { return std::max(optHolderData().previewUnderneck[level], 0.0); }

void colour(const GLubyte (&c)[3]) { glColor3ub(c[0], c[1], c[2]); }

} // namespace

void pvDrawHolderOptPreview(long level)
{
    if (!shown(level))
        return;
    const OptHolderState& s = optHolderData();
    const double length = levelLength(level), radius = toolRadius();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    if (s.showUsed) {
        colour(kUsedColour);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(2, 0xAAAA);
        txlDrawHolderOutline(holder(s.previewUsed), usedLength());
        glDisable(GL_LINE_STIPPLE);
    }
    if (radius > 0 && length > kMinLength) {
        colour(kToolColour);
        glBegin(GL_QUADS);
        glVertex3d(-radius, 0, 0);
        glVertex3d(radius, 0, 0);
        glVertex3d(radius, 0, length);
        glVertex3d(-radius, 0, length);
        glEnd();
    }
    colour(kHolderColour);
    glLineWidth(2);
    txlDrawHolderOutline(holder(s.previewHolder[level]), length);
    if (s.showNear) {
        // the stock the holder came nearest to, on both sides of the axis
        const double x = s.previewNear[level][0], z = s.previewNear[level][1];
        glDisable(GL_DEPTH_TEST);
        colour(kNearColour);
        glPointSize(7);
        glBegin(GL_POINTS);
        glVertex3d(x, 0, z);
        glVertex3d(-x, 0, z);
        glEnd();
    }
    glPopAttrib();
}

bool pvHolderOptPreviewBox(long level, txpos* lo, txpos* hi)
{
    if (!shown(level) || !lo || !hi)
        return false;
    const OptHolderState& s = optHolderData();
    const double length = levelLength(level), radius = toolRadius();
    txpos a{-radius, -radius, 0}, b{radius, radius, length};
    bool any = radius > 0 && length > kMinLength;
    const auto widen = [&](tagHolderList* h, double z) {
        txpos min{0, 0, z}, max{0, 0, z};
        if (!h || txlGetMinMaxHolderOutline(h, z, &min, &max) != 0 || !(max.z > min.z))
            return;
        if (!any)
            a = min, b = max;
        a = {std::min(a.x, min.x), std::min(a.y, min.y), std::min(a.z, min.z)};
        b = {std::max(b.x, max.x), std::max(b.y, max.y), std::max(b.z, max.z)};
        any = true;
    };
    widen(holder(s.previewHolder[level]), length);
    if (s.showUsed)
        widen(holder(s.previewUsed), usedLength());
    if (any)
        *lo = a, *hi = b;
    return any;
}

void pvEndHolderOptPreview() { optHolderData().previewSafe = -1; }
