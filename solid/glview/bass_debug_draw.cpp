// Debug drawing of a tile stock in the caller's GL context: the boards around a tile, the
// stock's box with axes, a schematic machine with A, B and C stages sized from the stock,
// and two test postures that place the stock as such a machine would.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "glview/bar_outlines.h"
#include "sl_bass_debug.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "sl_view_bass.h"
#include "tilestock/bass_record.h"
#include "tx_math.h"

namespace {

// Draws boards, boxes and a machine model around a tile stock, and writes test postures into it.
// Boards go through DrawBoard, which drops tiles outside the grid; the machine's parts go through
// Box, a unit cube scaled and moved into place. The stage turns exist twice, as GL calls in
// slDbgLikeVM_DrawComp and as a matrix in StagePlacement. Both turn a point by C first, then B,
// then A, so that a stage carries the ones above it, and a change of that order must be made in
// both.
constexpr int kBoardX = 128; // the board selector of the outline drawing for set 0
constexpr int kNeighbourhood = 5;

// Pushes the model-view matrix for one drawing and pops it whatever happens inside.
struct PushedMatrix {
    PushedMatrix()
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~PushedMatrix()
    {
        // The mode is selected again because the drawing may have left another stack current, and
        // the pop must hit the stack that was pushed.
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
};

bool InGrid(const SLbass* s, long column, long row)
{
    return s->pTiles && column >= 0 && row >= 0 && column < s->pTiles->nTileCntX && row < s->pTiles->nTileCntY;
}

// Callers may pass neighbours beyond the grid edge, which draw nothing. BassDrawColumnBars takes
// the row first and the column last, the reverse of the order here.
void DrawBoard(SLbass* stock, long column, long row, int set, bool highlight, bool thick, double zFactor)
{
    if (!InGrid(stock, column, row))
        return;
    const PushedMatrix pushed;
    BassDrawColumnBars(row, highlight, thick, set == 0 ? kBoardX : 0, zFactor, stock, column);
}

struct WorldBox {
    txpos min, max;
    double dx() const { return max.x - min.x; }
    double dy() const { return max.y - min.y; }
    double dz() const { return max.z - min.z; }
};

// The limits are stored relative to the body, so the body origin is added. Without a stock the box
// is all zeros and its sides are 0.
WorldBox StockBoxInWorld(const SLbass* s)
{
    if (!s)
        return {};
    const txpos o = s->BodyOriginInWorld;
    return {{s->MinInBody.x + o.x, s->MinInBody.y + o.y, s->MinInBody.z + o.z},
            {s->MaxInBody.x + o.x, s->MaxInBody.y + o.y, s->MaxInBody.z + o.z}};
}

const unsigned char kUnitBoxColours[20][3] = {
    {241, 241, 241}, {70, 180, 109}, {80, 120, 255}, {255, 255, 100}, {255, 0, 255},  {255, 145, 10}, {255, 38, 0},
    {0, 255, 255},   {180, 255, 180}, {255, 220, 0}, {255, 100, 0},   {255, 180, 180}, {255, 220, 255}, {255, 70, 130},
    {180, 180, 255}, {0, 255, 0},     {204, 204, 178}, {174, 184, 11}, {161, 150, 166}, {116, 129, 173}};

void Box(int colour, double tx, double ty, double tz, double sx, double sy, double sz, int solid)
{
    const PushedMatrix pushed;
    // The shift is issued before the scale so that it is not scaled itself: tx 5 with sx 2 spans 4
    // to 6.
    glTranslated(tx, ty, tz);
    glScaled(sx, sy, sz);
    DbgDrawUnitBox(colour, solid, 0);
}

// Rotation matrices in the row-vector convention, for an angle in degrees.
tagSLm4x4s Rotation(int axis, double degrees)
{
    // Positive angles turn counter-clockwise seen from the axis tip: 90 about Z makes s -1 and
    // m[1] 1, so the row vector (1, 0, 0) becomes (0, 1, 0). Y takes the opposite signs because
    // its pair, X then Z, runs against the cyclic order.
    const double t = -degrees * kPi / 180.0, c = std::cos(t), s = std::sin(t);
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    const int i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2; // the two turned coordinates
    m.m[i * 4 + i] = c, m.m[i * 4 + j] = axis == 1 ? s : -s;
    m.m[j * 4 + i] = axis == 1 ? -s : s, m.m[j * 4 + j] = c;
    return m;
}

tagSLm4x4s Translation(txpos t)
{
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    // A row vector picks up its shift from the fourth row, elements 12 to 14.
    m.m[12] = t.x, m.m[13] = t.y, m.m[14] = t.z;
    return m;
}

// R about the point p: T(-p) R T(p); the identity for an angle of 0.
tagSLm4x4s PivotRotation(int axis, double degrees, txpos p)
{
    if (degrees == 0)
        return Translation({0, 0, 0});
    // With p (10, 0, 0) and 90 about Z, the point (11, 0, 0) moves to (1, 0, 0), turns to (0, 1,
    // 0) and comes back as (10, 1, 0).
    return slM4x4Concate(slM4x4Concate(Translation({-p.x, -p.y, -p.z}), Rotation(axis, degrees)), Translation(p));
}

// The offsets a, b and c are measured from position. Because C turns first and A last, each pivot
// is given where it stands before any turn: when B turns, A has not moved its pivot yet.
tagSLm4x4s StagePlacement(txpos position, txpos angles, txpos a, txpos b, txpos c)
{
    return slM4x4Concate(slM4x4Concate(PivotRotation(2, angles.z, slvec::Add(position, c)),
                                       PivotRotation(1, angles.y, slvec::Add(position, b))),
                         PivotRotation(0, angles.x, slvec::Add(position, a)));
}

} // namespace

// Covers up to 11 by 11 tiles with the given one in the middle, two boards to a tile. The view is
// only tested for null; the drawing goes to the current context.
int slDbgCheckBuildBassCompGL(SLbass* stock, SLview* view, int, int column, int row, int highlight, int thick)
{
    if (!stock || !view)
        return kSlErrGeneral;
    for (long i = column - kNeighbourhood; i <= column + kNeighbourhood; ++i)
        for (long j = row - kNeighbourhood; j <= row + kNeighbourhood; ++j) {
            DrawBoard(stock, i, j, 0, highlight, thick, 1.0);
            DrawBoard(stock, i, j, 1, highlight, thick, 1.0);
        }
    return 0;
}

void slDbgShowBassBar(SLbass* stock, int column, int row, int, double zFactor)
{
    if (!stock)
        return;
    DrawBoard(stock, column, row, 0, true, true, zFactor);
    DrawBoard(stock, column, row, 1, true, true, zFactor);
    // The boards of a tile start at its low corner, so its far sides are drawn from the next
    // column and the next row. In the last column or row that side is left out.
    DrawBoard(stock, column + 1, row, 1, false, false, zFactor);
    DrawBoard(stock, column, row + 1, 0, false, false, zFactor);
}

void DbgDrawWorkBox(SLbass* stock, int mode)
{
    if (!stock)
        return;
    txpos lo{}, hi{};
    // Returns before any GL call, so a failure leaves the drawing state alone.
    if (slMinMaxBass(&lo, &hi, stock) != 0)
        return;
    const txpos o = stock->BodyOriginInWorld;
    lo = slvec::Add(lo, o), hi = slvec::Add(hi, o);
    const PushedMatrix pushed;
    glColor3f(mode == 1 ? 1.0f : 0.0f, 0.0f, mode == 1 ? 0.0f : 1.0f);
    glLineWidth(mode == 1 ? 1.0f : 3.0f);
    // A loop at the bottom and one at the top, with the four uprights after them, make the twelve
    // edges.
    for (double z : {lo.z, hi.z}) {
        glBegin(GL_LINE_LOOP);
        glVertex3d(lo.x, lo.y, z), glVertex3d(hi.x, lo.y, z), glVertex3d(hi.x, hi.y, z), glVertex3d(lo.x, hi.y, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (double x : {lo.x, hi.x})
        for (double y : {lo.y, hi.y})
            glVertex3d(x, y, lo.z), glVertex3d(x, y, hi.z);
    glEnd();
    glLineWidth(1.0f);
    glLineWidth(mode == 1 ? 5.0f : 8.0f);
    glBegin(GL_LINES);
    // The axes start at the body origin, not at a box corner, and are 200 units long whatever the
    // size of the stock.
    for (const txpos axis : {txpos{200, 0, 0}, txpos{0, 200, 0}, txpos{0, 0, 200}})
        glVertex3d(o.x, o.y, o.z), glVertex3d(o.x + axis.x, o.y + axis.y, o.z + axis.z);
    glEnd();
    glLineWidth(1.0f);
}

void DbgDrawUnitBox(int colour, int solid, double alpha)
{
    // A colour outside 1 to 19 falls back to entry 0, so the table is never read past its end.
    const unsigned char* rgb = kUnitBoxColours[colour >= 1 && colour <= 19 ? colour : 0];
    const float r = rgb[0] / 255.0f, g = rgb[1] / 255.0f, b = rgb[2] / 255.0f;
    const float h = 0.5f;
    const float corners[8][3] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                 {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    if (solid == 1) {
        // Alpha 0 stands for opaque, which is what Box passes.
        const float material[4] = {r, g, b, alpha != 0 ? static_cast<float>(alpha) : 1.0f};
        // Both material and current colour are set, so the colour takes effect with lighting on or
        // off.
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
        glColor4fv(material);
        // Each face lists its corners counter-clockwise seen from outside, in step with its
        // normal.
        const struct {
            float n[3];
            int c[4];
        } faces[] = {{{0, 0, -1}, {0, 3, 2, 1}}, {{0, 0, 1}, {4, 5, 6, 7}}, {{0, -1, 0}, {0, 1, 5, 4}},
                     {{0, 1, 0}, {3, 7, 6, 2}},  {{-1, 0, 0}, {0, 4, 7, 3}}, {{1, 0, 0}, {1, 2, 6, 5}}};
        for (const auto& f : faces) {
            glBegin(GL_POLYGON);
            glNormal3fv(f.n);
            for (int k : f.c)
                glVertex3fv(corners[k]);
            glEnd();
        }
        return;
    }
    glColor3f(r, g, b);
    glLineWidth(1.0f);
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& e : edges)
        glVertex3fv(corners[e[0]]), glVertex3fv(corners[e[1]]);
    glEnd();
}

void slDbgLikeVM_DrawComp(SLbass* stock, const txpos* position, const txpos* angles, int solid)
{
    if (!position || !angles)
        return;
    const WorldBox box = StockBoxInWorld(stock);
    const double dx = box.dx(), dy = box.dy(), dz = box.dz();
    // The thickness of the axis bars, 1% of the shortest side: for 300 by 200 by 50 it starts as
    // 2, and as 50 is below 200 it becomes 0.5.
    double u = 0.01 * std::min(dx, dy);
    if (dz < 100 * u)
        u = 0.01 * dz;
    const double v = std::max({dx, dy, dz});
    if (solid == 1) {
        glEnable(GL_LIGHTING), glEnable(GL_LIGHT0), glEnable(GL_LIGHT1), glEnable(GL_COLOR_MATERIAL);
    }
    const PushedMatrix pushed;
    glTranslated(position->x, position->y, position->z);
    // Four slabs, each a quarter of dz thick, stack up to z 0 at the given position. For dz 40 the
    // base spans -40 to -30, A -30 to -20, B -20 to -10 and C -10 to 0.
    Box(5, 0, 0, -0.875 * dz, 2 * dx, 2 * dy, 0.25 * dz, solid);
    // Each stage turns about its axis and carries the stages above it.
    auto turnAbout = [](double degrees, double ax, double ay, double az, double px, double py, double pz) {
        // GL applies the last of these calls to a vertex first: the pivot goes to the origin, the
        // turn follows, then the way back.
        glTranslated(px, py, pz);
        glRotated(degrees, ax, ay, az);
        glTranslated(-px, -py, -pz);
    };
    turnAbout(angles->x, 1, 0, 0, 0, -0.625 * dy, -0.625 * dz);
    Box(3, 0, 0, -0.625 * dz, 1.5 * dx, 1.5 * dy, 0.25 * dz, solid);
    // This thin bar lies along the line A turns about, so it marks the axis and keeps its place at
    // any angle. It is filled even when the slabs are drawn as edges.
    Box(3, 0, -0.625 * dy, -0.625 * dz, 3 * dx, u, u, 1);
    turnAbout(angles->y, 0, 1, 0, 0.625 * dx, 0, -0.375 * dz);
    Box(7, 0, 0, -0.375 * dz, 1.5 * dx, 1.5 * dy, 0.25 * dz, solid);
    Box(7, 0.625 * dx, 0, -0.375 * dz, u, 3 * dy, u, 1);
    // C turns about the vertical line through the position, so it needs no shift to a pivot.
    glRotated(angles->z, 0, 0, 1);
    Box(4, 0, 0, -0.125 * dz, 1.5 * dx, 1.5 * dy, 0.25 * dz, solid);
    // Lighting would alter the plain line colours. It, both lights and colour material are off on
    // return, even if the caller had them on.
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    glColor3f(1, 1, 0), glVertex3d(0, 0, 0), glVertex3d(2 * v, 0, 0);
    glColor3f(0, 1, 1), glVertex3d(0, 0, 0), glVertex3d(0, 2 * v, 0);
    glColor3f(1, 0, 1), glVertex3d(0, 0, 0), glVertex3d(0, 0, 2 * v);
    glEnd();
    glDisable(GL_LIGHT0), glDisable(GL_LIGHT1), glDisable(GL_COLOR_MATERIAL);
}

void slDbgLikeVM_BassPosture(SLbass* stock, const txpos* position, const txpos* angles)
{
    if (!stock || !position || !angles)
        return;
    stock->dRotA = -angles->x, stock->dRotB = -angles->y, stock->dRotC = -angles->z;
    stock->MatPosture = slM4x4Concate(slM4x4Concate(Rotation(0, angles->x), Rotation(1, angles->y)), Rotation(2, angles->z));
    // These pivots equal those of slDbgLikeVM_DrawComp for a box of 200 a side: 0.625 * 200 is 125
    // and 0.375 * 200 is 75. The actual size of the stock plays no part here.
    stock->MatPlacement = StagePlacement(*position, *angles, {0, -125, -125}, {125, 0, -75}, {0, 0, 0});
    stock->BassOriginInWorld = slvec::Add(*position, stock->FormOrigin);
}

void slDbgVM_BassMatrix(SLbass* stock, const txpos* position, const txpos* angles, tagdiffrotaxis* pivots)
{
    if (!stock || !position || !angles || !pivots)
        return;
    const tagdiffrotaxis zero{};
    // A record of all zero bytes means that no pivots are chosen yet. They are then taken from the
    // current box and handed back, so later calls with the same record keep them even if the box
    // has changed. For dy 200 and dz 100, A gets (0, -125, -62.5).
    if (std::memcmp(pivots, &zero, sizeof zero) == 0) {
        const WorldBox box = StockBoxInWorld(stock);
        pivots->a = {0, -0.625 * box.dy(), -0.625 * box.dz()};
        pivots->b = {0.625 * box.dx(), 0, -0.25 * box.dz()};
        pivots->c = {0, 0, 0};
    }
    // The stored rotation goes back to the identity ahead of the three turns below.
    stock->MatRotation = Translation({0, 0, 0});
    stock->BassOriginInWorld = slvec::Add(*position, stock->FormOrigin);
    stock->BodyOriginInWorld = slvec::Add(*position, stock->FormSpare);
    // The turns run C, B, A, the order StagePlacement uses; rotations do not commute, so swapping
    // two calls gives another posture.
    slRotateBass(stock, 0, 0, 1, angles->z);
    slRotateBass(stock, 0, 1, 0, angles->y);
    slRotateBass(stock, 1, 0, 0, angles->x);
    slSetBassPosture(stock);
    stock->MatPlacement = StagePlacement(*position, *angles, pivots->a, pivots->b, pivots->c);
}
