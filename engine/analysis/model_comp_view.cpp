// The model comparison's result in the 3D views.
#include "analysis/model_comp_view.h"

#include "analysis/model_comp.h"
#include "sl_bass.h"
#include "sl_bass_compare.h"
#include "sl_facet_ops.h"
#include "sl_facets.h"
#include "sl_view.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Thresholds at or below this count as switched off, so a class is disabled by setting its
// threshold to zero.
constexpr double kUsed = 1e-10;

// Classes in use: up to the last threshold above kUsed.
long levelsInUse(const std::array<double, kCompClasses>& thresholds)
{
    // Searches from the top down, so a gap does not end the count: {0.1, 0.5, 0} gives 2, but
    // {0.1, 0, 1.0} gives 3.
    for (long n = kCompClasses; n > 0; --n)
        if (thresholds[static_cast<size_t>(n - 1)] > kUsed)
            return n;
    return 0;
}

// Unpacks the flat colour list into one row per class: the green of class 1 comes from rgb[3 * 1 +
// 1], element 4. All classes are copied, used or not; the level count passed beside them tells how
// many apply.
void fillClasses(const std::array<double, kCompClasses>& thresholds, const std::array<double, 3 * kCompClasses>& rgb,
                 double limit[3], float colour[3][3])
{
    for (size_t n = 0; n < kCompClasses; ++n) {
        limit[n] = thresholds[n];
        for (size_t c = 0; c < 3; ++c)
            colour[n][c] = static_cast<float>(rgb[3 * n + c]);
    }
}

// The overlays compDrawResult draws. The design and the class colouring have their own bits,
// tested in compDrawDesign and compFillResultView.
constexpr long kAreaOverlays = kCompShowContours | kCompShowGougeAreas | kCompShowUncutAreas;
// the region's outer faces, in the colour of the comparison's frame
constexpr float kContourColour[3] = {173.0f / 255, 132.0f / 255, 118.0f / 255};

txpos lower(const txpos& a, const txpos& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
txpos upper(const txpos& a, const txpos& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The region the areas divide: the comparison area when one is set, else the box of the
// design and the compared stock together (a deviation lies on the stock's surface).
bool comparedRegion(const ModelCompState& s, txpos* lo, txpos* hi)
{
    // The two corners may be given in any order: (10, 0, 5) and (0, 20, 0) become the box from (0,
    // 0, 0) to (10, 20, 5).
    if (s.settings.area) {
        *lo = lower(s.settings.corner1, s.settings.corner2);
        *hi = upper(s.settings.corner1, s.settings.corner2);
        return true;
    }
    txpos a{}, b{}, c{}, d{};
    if (!s.placed || !s.compared || slGetMinMaxFacets(&a, &b, s.placed.get()) != 0 ||
        slMinMaxBassInWorld(&c, &d, s.compared.get()) != 0)
        return false;
    *lo = lower(a, c);
    *hi = upper(b, d);
    return true;
}

// Both the filling and the drawing of the areas rebuild the map here from the stored box and
// divisions. That keeps an index found during filling pointing at the same area when it is drawn.
CSlAreaMap areaMapOf(const ModelCompAreas& areas)
{
    CSlAreaMap map;
    map.SetAreaCnt(areas.divisions, areas.divisions, areas.divisions);
    txpos lo = areas.min, hi = areas.max;
    map.BuildArea(lo, hi);
    return map;
}

// The box's bottom and top as closed loops and its four upright edges.
void drawBoxEdges(const txpos& lo, const txpos& hi)
{
    // Sets no colour, width or lighting; the caller must have done so.
    for (const double z : {lo.z, hi.z}) {
        glBegin(GL_LINE_LOOP);
        glVertex3d(lo.x, lo.y, z);
        glVertex3d(hi.x, lo.y, z);
        glVertex3d(hi.x, hi.y, z);
        glVertex3d(lo.x, hi.y, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const double x : {lo.x, hi.x})
        for (const double y : {lo.y, hi.y}) {
            glVertex3d(x, y, lo.z);
            glVertex3d(x, y, hi.z);
        }
    glEnd();
}

// Keeps the maximum, so the order of the records does not matter and the starting -1 gives way to
// any class.
void raise(int8_t& reached, long level) { reached = std::max<int8_t>(reached, static_cast<int8_t>(level)); }

// Every area holding a class of that kind, as a wire box in the class's colour.
void drawAreas(CSlAreaMap& map, const std::vector<int8_t>& classes, const std::array<double, 3 * kCompClasses>& rgb)
{
    // The position in the list is the area's index in the map, so the map must come from the same
    // ModelCompAreas. Class 2 takes its colour from elements 6 to 8.
    for (size_t i = 0; i < classes.size(); ++i) {
        if (classes[i] < 0)
            continue;
        const size_t c = 3 * static_cast<size_t>(classes[i]);
        glColor3d(rgb[c], rgb[c + 1], rgb[c + 2]);
        map.Draw(static_cast<long>(i));
    }
}

} // namespace

void compBuildResultAreas(ModelCompState& s)
{
    // Cleared first, so that every early return leaves divisions at 0, which compDrawResult takes
    // as nothing to draw.
    s.areas = ModelCompAreas{};
    if (!s.info || s.settings.divisions <= 0 || !comparedRegion(s, &s.areas.min, &s.areas.max))
        return;
    s.areas.divisions = s.settings.divisions;
    CSlAreaMap map = areaMapOf(s.areas);
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const size_t count = static_cast<size_t>(std::max(0L, map.GetAreaCount()));
    s.areas.gouge.assign(count, -1);
    s.areas.uncut.assign(count, -1);
    double value = 0;
    txpos from{}, to{};
    s.info->GetInit();
    while (s.info->GetNext(value, from, to)) {
        // Only the record's starting point decides its area. Records that start outside the region
        // are left out.
        const long index = map.GetIndex(from);
        if (index < 0 || static_cast<size_t>(index) >= count)
            continue;
        // The sign tells the kind and the magnitude the class: with uncut thresholds {0.1, 0.5,
        // 1.0}, a value of -0.6 is uncut and reaches class 1.
        const bool gouge = value > 0;
        // a record lies past the first threshold, so it reaches the first class at least
        const long level = std::max(0L, compReachedClass(gouge ? s.settings.gouge : s.settings.uncut, std::fabs(value)));
        raise((gouge ? s.areas.gouge : s.areas.uncut)[static_cast<size_t>(index)], level);
    }
}

// Needs the placed design but no result, so the design can be shown without a finished comparison.
void compDrawDesign(int32_t work)
{
    const ModelCompState& s = compState();
    txpos lo{}, hi{};
    if (!(s.settings.showMask & kCompShowDesign) || work != s.settings.targetWork || !s.placed ||
        slGetMinMaxFacets(&lo, &hi, s.placed.get()) != 0)
        return;
    // The saved groups cover what is changed below, including the blend function and the line
    // width, so the view's own state returns at the pop.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_LIGHTING_BIT);
    // translucent, so that the stock shows through where the design covers it
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    slShowFacets(s.placed.get(), 1 | kSlShowTranslucent);
    // The frame is drawn opaque and unlit, so it has its plain colour, and without depth test, so
    // the stock cannot hide it.
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1.0f);
    glColor3fv(kContourColour);
    drawBoxEdges(lo, hi);
    glPopAttrib();
}

void compDrawResult(int32_t work)
{
    const ModelCompState& s = compState();
    const long mask = s.settings.showMask & kAreaOverlays;
    if (!mask || !s.result || work != s.settings.targetWork || s.areas.divisions <= 0)
        return;
    CSlAreaMap map = areaMapOf(s.areas);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT);
    glShadeModel(GL_FLAT);
    // Filled faces would cover the stock; in line mode the map's polygons appear as outlines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (mask & kCompShowContours) {
        // Culling applies to the contours alone and is switched off again so that the area boxes
        // keep the edges of all their faces.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glColor3fv(kContourColour);
        map.DrawContours();
        glDisable(GL_CULL_FACE);
    }
    if (mask & kCompShowGougeAreas)
        drawAreas(map, s.areas.gouge, s.settings.gougeColours);
    // With the depth test off, later lines paint over earlier ones, so uncut colours win where an
    // area holds both kinds.
    if (mask & kCompShowUncutAreas)
        drawAreas(map, s.areas.uncut, s.settings.uncutColours);
    glPopAttrib();
}

// On false none of the outputs is written. On true the view's target and the graded stock are
// borrowed from the comparison state, so they must not be freed by the caller or used after the
// result is discarded.
bool compFillResultView(int32_t work, BassMdlcmpView* view, uint32_t* flags, SLbass** graded)
{
    const ModelCompState& s = compState();
    if (!view || !flags || !graded || !s.result || !s.target || !s.compared || work != s.settings.targetWork ||
        !(s.settings.showMask & kCompShowClasses))
        return false;
    *view = BassMdlcmpView{};
    view->target = s.target.get();
    view->gougeLevels = levelsInUse(s.settings.gouge);
    view->uncutLevels = levelsInUse(s.settings.uncut);
    fillClasses(s.settings.gouge, s.settings.gougeColours, view->gougeLimit, view->gougeColour);
    fillClasses(s.settings.uncut, s.settings.uncutColours, view->uncutLimit, view->uncutColour);
    view->areaOnly = s.settings.area ? 1 : 0;
    // The box is filled in even without a comparison area; areaOnly tells whether it applies.
    view->areaMin = {std::min(s.settings.corner1.x, s.settings.corner2.x), std::min(s.settings.corner1.y, s.settings.corner2.y),
                     std::min(s.settings.corner1.z, s.settings.corner2.z)};
    view->areaMax = {std::max(s.settings.corner1.x, s.settings.corner2.x), std::max(s.settings.corner1.y, s.settings.corner2.y),
                     std::max(s.settings.corner1.z, s.settings.corner2.z)};
    *graded = s.compared.get();
    *flags = (view->gougeLevels ? kBassShowGouge : 0) | (view->uncutLevels ? kBassShowUncut : 0);
    // True does not mean that a class is in use: with all thresholds at zero the flags are 0.
    return true;
}
