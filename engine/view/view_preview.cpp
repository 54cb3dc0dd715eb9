// Previews: views 6 to 8 on a dialog's surface with their own items (facet slots built from
// shape codes, wire boxes, axis figures, labelled points, arrows), kept under the engine
// lock with the preview's view record and freed when the preview ends.
#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <map>
#include <optional>

#include "tools/tool_preview.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "motion/vm_link.h"
#include "sl_angle.h"
#include "sl_matrix.h"
#include "vml_machine.h"
#include "gui_view.h"
#include "sl_facet_ops.h"
#include "sl_facets.h"
#include "sl_vec.h"
#include "sl_view.h"
#include "drawing/frame_outside_lock.h"
#include "stockengine/stock_engine.h"
#include "analysis/hole_preview.h"
#include "view/attachment_preview.h"
#include "view/holder_opt_preview.h"
#include "view/view_draw.h"
#include "drawing/view_postures.h"
#include "view/view_preview.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include "work/assembly.h"
#include "work/stl_view_file.h"
#include "work/work_draw.h"
#include "work/work_edit.h"
#include "work/work_shape.h"
#include "work/work_units.h"
#include "core/engine_status.h"
#include "core/axis_table.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "work/work_placement.h"

namespace {

constexpr long kFirstPreview = 6, kLastPreview = 8;
constexpr long kLastNumber = 9; // the fit refuses numbers above
constexpr int kFacetSlots = 64, kAxisSlots = 5, kPoints = 64;
constexpr int32_t kShapeFileBit = 0x80;
constexpr long kMsgPreviewShape = -3921;
constexpr int kLabelChars = 8;
constexpr double kAxisLength = 10; // of an axis figure's arms, mm
// The machine model's axis figures: the turned machine coordinate system, the machine's
// own axes; their arms are as long as the machine coordinate dialog's view shows them.
constexpr long kVmAxisTurned = 0x08, kVmAxisMachine = 0x10;
constexpr double kVmAxisLength = 100;
constexpr long kPreviewPickFacet = 1;
constexpr int32_t kSideViewPlane = 1; // along -Y: x to the right, z up

// The plane a preview opens in: the collision preview shows the tool from the side, where
// its limit lines lie along the window's axes; the others the views' start plane.
int32_t openingPlane(long kind, int32_t start) { return kind == kPreviewCollision ? kSideViewPlane : start; }

struct Rgb {
    long r = 255, g = 255, b = 255;
};
struct FacetSlot {
    tagfacets* facets = nullptr; // owned
    std::optional<long> component; // a machine-model component the model draws itself
    Rgb colour;
    txpos offset{0, 0, 0}, angles{0, 0, 0};
    bool boxSet = false, boxHighlight = false;
    txpos boxMin{}, boxMax{}, boxOffset{0, 0, 0}, boxAngles{0, 0, 0};
};
struct AxisSlot {
    bool made = false;
    Rgb colours[3];
    txpos origin{0, 0, 0};
    // where the figure's X, Y and Z arms point, and how long they are
    std::array<txpos, 3> arms{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    double length = kAxisLength;
    bool onTable = false; // drawn where the work table's turn carries it
};
struct Point {
    bool made = false;
    txpos at{};
    wchar_t label[kLabelChars] = {};
    Rgb colour;
};
struct Arrow {
    txpos at{}, direction{};
    double length = 0;
    Rgb colour;
};
struct Preview {
    long kind = 0;
    std::array<FacetSlot, kFacetSlots> slots;
    std::array<AxisSlot, kAxisSlots> axes;
    std::array<Point, kPoints> points;
    std::map<long, Arrow> arrows;
    // the last facet pick: the slot hit, the point and the normal facing the viewer
    bool picked = false;
    long pickedSlot = -1;
    txpos pickPoint{}, pickNormal{};
};
std::array<Preview, kLastPreview - kFirstPreview + 1> g_previews;

Preview* preview(long number)
{
    if (number < kFirstPreview || number > kLastPreview || !viewSlot(number))
        return nullptr;
    return &g_previews[static_cast<size_t>(number - kFirstPreview)];
}
FacetSlot* facetSlot(long number, long slot)
{
    Preview* p = preview(number);
    return p && slot >= 0 && slot < kFacetSlots ? &p->slots[static_cast<size_t>(slot)] : nullptr;
}
// Changes the slot under the engine lock: 0, or -1 for a bad number or slot.
template <class Change>
long onFacetSlot(long number, long slot, Change change)
{
    CEngineLockGuard lock;
    FacetSlot* s = facetSlot(number, slot);
    if (!s)
        return kNoIndex;
    change(*s);
    return 0;
}

Point* point(long number, long index)
{
    Preview* p = preview(number);
    return p && index >= 0 && index < kPoints ? &p->points[static_cast<size_t>(index)] : nullptr;
}
Rgb rgb(long r, long g, long b) { return {std::clamp(r, 0L, 255L), std::clamp(g, 0L, 255L), std::clamp(b, 0L, 255L)}; }

// Which of the holder optimisation's levels a preview of the index-head kind shows: its rank
// among the previews of that kind, in the order the dialog opened them.
long holderLevel(const Preview& p)
{
    long level = 0;
    for (long number = kFirstPreview; number <= kLastPreview; ++number) {
        const Preview& other = g_previews[static_cast<size_t>(number - kFirstPreview)];
        if (&other == &p)
            return level;
        if (other.kind == kPreviewIndexHead && viewSlot(number))
            ++level;
    }
    return kNoIndex;
}

void freePreview(Preview& p)
{
    for (FacetSlot& s : p.slots)
        slDestroyFacets(s.facets);
    p = Preview{};
}

long refusePreview()
{
    msgReport(kViewErrNoSlot, 0, 0, kMsgNoBlockPosition);
    return kViewErrNoSlot;
}

// Turns p by the angles about X, then Y, then Z (degrees).
txpos turned(const txpos& p, const txpos& angles)
{
    const double a = angles.x * kDegree, b = angles.y * kDegree, c = angles.z * kDegree;
    txpos q{p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
    q = {q.x * std::cos(b) + q.z * std::sin(b), q.y, -q.x * std::sin(b) + q.z * std::cos(b)};
    return {q.x * std::cos(c) - q.y * std::sin(c), q.x * std::sin(c) + q.y * std::cos(c), q.z};
}

// The work table's current turn, from the set-up frame into the machine's; the identity
// while the works are being set up, as the works' own placement takes it.
KinM4 tableTurn()
{
    if (wrkPlacement().placementState == kWrkPlacementSetup)
        return kKinIdentity;
    return kinCurrentRecord().tableTransform;
}

// A direction carried by the matrix (its rotation part only).
txpos carriedDirection(const KinM4& m, const txpos& d)
{
    const txpos o = posMultiM4x4({0, 0, 0}, m), t = posMultiM4x4(d, m);
    return {t.x - o.x, t.y - o.y, t.z - o.z};
}

// Where the figure is drawn: a figure bound to the work table goes with the table's turn.
void drawnAxis(const AxisSlot& a, txpos* origin, std::array<txpos, 3>* arms)
{
    *origin = a.origin;
    *arms = a.arms;
    if (!a.onTable)
        return;
    const KinM4 table = tableTurn();
    if (table == kKinIdentity)
        return;
    *origin = posMultiM4x4(a.origin, table);
    for (txpos& arm : *arms)
        arm = carriedDirection(table, arm);
}

void widen(txpos* lo, txpos* hi, const txpos& p, bool* any)
{
    if (!*any)
        *lo = *hi = p;
    lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y), lo->z = std::min(lo->z, p.z);
    hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y), hi->z = std::max(hi->z, p.z);
    *any = true;
}

// Each triangle of the slot as the preview places it (turned, then moved): the slot's own
// facets, or its machine component's mesh turned into the component's frame.
template <class Visit>
void forEachPlacedTriangle(const FacetSlot& s, Visit visit)
{
    tagfacets* machineMesh = s.component && vmModelNumber() >= 0
                                 ? vmlGetVmCompFacets(vmModelNumber(), *s.component)
                                 : nullptr;
    const tagfacets* mesh = s.facets ? s.facets : machineMesh;
    const long n = mesh ? slGetFacetsCount(mesh) : 0;
    for (long t = 0; t < n; ++t) {
        std::array<txpos, 3> v;
        slGetFposVertexFacets(&v[0], &v[1], &v[2], mesh, t);
        for (txpos& q : v)
            q = slvec::Add(turned(q, s.angles), s.offset);
        visit(v);
    }
    slDestroyFacets(machineMesh);
}

// The placed box of a slot's facets.
bool facetBox(const FacetSlot& s, txpos* lo, txpos* hi)
{
    bool any = false;
    forEachPlacedTriangle(s, [&](const std::array<txpos, 3>& v) {
        for (const txpos& p : v)
            widen(lo, hi, p, &any);
    });
    return any;
}

// The STL view's model as the view's transform (three rows of four) places it.
void stlPlaced(const txpos& v, const double* t, txpos* out)
{
    out->x = t[0] * v.x + t[1] * v.y + t[2] * v.z + t[3];
    out->y = t[4] * v.x + t[5] * v.y + t[6] * v.z + t[7];
    out->z = t[8] * v.x + t[9] * v.y + t[10] * v.z + t[11];
}

// The placed corners of the loaded model's box; false without a model.
bool stlViewBox(txpos* lo, txpos* hi)
{
    const StlViewModel& m = stlViewModel();
    if (m.count <= 0 || m.facets.empty())
        return false;
    const double* t = stlViewSettings().vertexTransform;
    bool any = false;
    for (int corner = 0; corner < 8; ++corner) {
        const txpos v{(corner & 1) ? m.max.x : m.min.x, (corner & 2) ? m.max.y : m.min.y,
                      (corner & 4) ? m.max.z : m.min.z};
        txpos placedAt{};
        stlPlaced(v, t, &placedAt);
        widen(lo, hi, placedAt, &any);
    }
    return any;
}

void drawStlViewModel()
{
    const StlViewModel& m = stlViewModel();
    const double* t = stlViewSettings().vertexTransform;
    const double* n = stlViewSettings().normalTransform;
    const GLfloat colour[4] = {0.75f, 0.75f, 0.8f, 1.0f};
    glColor4fv(colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
    glBegin(GL_TRIANGLES);
    for (size_t f = 0; f + 12 <= m.facets.size(); f += 12) {
        const float* v = &m.facets[f];
        txpos normal{};
        stlPlaced({v[9], v[10], v[11]}, n, &normal);
        glNormal3d(normal.x, normal.y, normal.z);
        for (int k = 0; k < 3; ++k) {
            txpos at{};
            stlPlaced({v[3 * k], v[3 * k + 1], v[3 * k + 2]}, t, &at);
            glVertex3d(at.x, at.y, at.z);
        }
    }
    glEnd();
}

bool showsEditedWork(long kind) { return kind == kPreviewWorkErase || kind == kPreviewWorkScrap; }

// The box of everything the preview holds: placed facets, wire boxes and points.
bool itemsBox(const Preview& p, txpos* lo, txpos* hi)
{
    bool any = false;
    for (const FacetSlot& s : p.slots) {
        txpos a{}, b{};
        if (facetBox(s, &a, &b)) {
            widen(lo, hi, a, &any);
            widen(lo, hi, b, &any);
        }
        if (s.boxSet) {
            widen(lo, hi, {s.boxMin.x + s.boxOffset.x, s.boxMin.y + s.boxOffset.y, s.boxMin.z + s.boxOffset.z}, &any);
            widen(lo, hi, {s.boxMax.x + s.boxOffset.x, s.boxMax.y + s.boxOffset.y, s.boxMax.z + s.boxOffset.z}, &any);
        }
    }
    for (const Point& pt : p.points)
        if (pt.made)
            widen(lo, hi, pt.at, &any);
    txpos a{}, b{};
    // the tool dialogs' previews show their tool, insert or holder; the assembly's its items;
    // the holder optimisation's its level
    // the collision preview shows the preview tool where its engine draws it
    const bool collisionTool = p.kind == kPreviewCollision && stkSlots().drawCollisionPreview;
    if (toolPreviewBox(collisionTool ? kPreviewMill : p.kind, &a, &b) || (p.kind == kPreviewAssembly && assemPreviewBox(&a, &b)) ||
        (p.kind == kPreviewIndexHead && pvHolderOptPreviewBox(holderLevel(p), &a, &b))) {
        widen(lo, hi, a, &any);
        widen(lo, hi, b, &any);
    }
    if ((p.kind == kPreviewStlView && stlViewBox(&a, &b)) || (showsEditedWork(p.kind) && wrkEditedWorkBox(&a, &b)) ||
        holePreviewBox(p.kind, &a, &b)) {
        widen(lo, hi, a, &any);
        widen(lo, hi, b, &any);
    }
    return any;
}

void placed(const txpos& offset, const txpos& angles)
{
    glTranslated(offset.x, offset.y, offset.z);
    glRotated(angles.z, 0, 0, 1);
    glRotated(angles.y, 0, 1, 0);
    glRotated(angles.x, 1, 0, 0);
}

} // namespace

bool viewIsPreview(long number) { return number >= kFirstPreview && number <= kLastPreview; }

long viewPreviewKind(long number)
{
    const Preview* p = preview(number);
    return p ? p->kind : kNoIndex;
}

void viewDrawPreviewItems(long number)
{
    Preview* p = preview(number);
    if (!p)
        return;
    toolDrawPreviewProfile(p->kind);
    if (p->kind == kPreviewIndexHead) {
        pvDrawAttachmentCallback();
        pvDrawHolderOptPreview(holderLevel(*p));
    }
    if (p->kind == kPreviewAssembly)
        assemDrawCallback(&viewSlotTable()[static_cast<size_t>(number)], 0);
    if (p->kind == kPreviewStlView)
        drawStlViewModel();
    if (const auto drawCollision = stkSlots().drawCollisionPreview; p->kind == kPreviewCollision && drawCollision)
        drawCollision(&viewSlotTable()[static_cast<size_t>(number)]);
    holeDrawPreview(p->kind);
    if (showsEditedWork(p->kind) && wrkEditedWork() >= 0) {
        // the edited work alone, as the edit places it
        postures& slot = viewSlotTable()[static_cast<size_t>(number)];
        slot.shownWork = wrkEditedWork();
        wrkDrawWorks(&slot, 0);
    }
    for (const FacetSlot& s : p->slots) {
        if (s.facets) {
            glPushMatrix();
            placed(s.offset, s.angles);
            // lit drawing takes its colour from the material
            const GLfloat colour[4] = {s.colour.r / 255.0f, s.colour.g / 255.0f, s.colour.b / 255.0f, 1.0f};
            glColor4fv(colour);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
            slShowFacets(s.facets, 1 | kSlShowKeepColour);
            glPopMatrix();
        }
        if (s.component && vmModelNumber() >= 0) {
            // the machine draws its component in the component's own frame and colour
            glPushMatrix();
            placed(s.offset, s.angles);
            const txpos atOrigin{0, 0, 0};
            vmlDrawLocalComponent(vmModelNumber(), *s.component, viewSlotTable()[static_cast<size_t>(number)].view, 1,
                                  &atOrigin, 0);
            glPopMatrix();
        }
        if (s.boxSet) {
            glPushMatrix();
            placed(s.boxOffset, s.boxAngles);
            slShowAABB(&s.boxMin, &s.boxMax, s.boxHighlight ? 2 : 7, 0, nullptr);
            glPopMatrix();
        }
    }
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    for (const AxisSlot& a : p->axes) {
        if (!a.made)
            continue;
        txpos origin{};
        std::array<txpos, 3> arms{};
        drawnAxis(a, &origin, &arms);
        for (int k = 0; k < 3; ++k) {
            glColor3ub(static_cast<GLubyte>(a.colours[k].r), static_cast<GLubyte>(a.colours[k].g),
                       static_cast<GLubyte>(a.colours[k].b));
            const txpos& arm = arms[static_cast<size_t>(k)];
            glVertex3d(origin.x, origin.y, origin.z);
            glVertex3d(origin.x + arm.x * a.length, origin.y + arm.y * a.length, origin.z + arm.z * a.length);
        }
    }
    for (const auto& [number, a] : p->arrows) {
        glColor3ub(static_cast<GLubyte>(a.colour.r), static_cast<GLubyte>(a.colour.g), static_cast<GLubyte>(a.colour.b));
        glVertex3d(a.at.x, a.at.y, a.at.z);
        glVertex3d(a.at.x + a.direction.x * a.length, a.at.y + a.direction.y * a.length, a.at.z + a.direction.z * a.length);
    }
    glEnd();
    glPointSize(5);
    glBegin(GL_POINTS);
    for (const Point& pt : p->points)
        if (pt.made) {
            glColor3ub(static_cast<GLubyte>(pt.colour.r), static_cast<GLubyte>(pt.colour.g), static_cast<GLubyte>(pt.colour.b));
            glVertex3d(pt.at.x, pt.at.y, pt.at.z);
        }
    glEnd();
}

long guiInitPreview(HWND, PlatDrawSurface* surface, long kind, long width, long height, const wchar_t*)
{
    CEngineLockGuard lock;
    if (!surface || width <= 0 || height <= 0 || width >= 32768 || height >= 32768)
        return refusePreview();
    for (long number = kFirstPreview; number <= kLastPreview; ++number) {
        postures& slot = viewSlotTable()[static_cast<size_t>(number)];
        if (slot.used)
            continue;
        SLview* view = slCreateView();
        if (!view || slBuildView(view, surface, "preview") != 0) {
            slDestroyView(view);
            return refusePreview();
        }
        slot = postures{};
        slot.used = true;
        slot.view = view;
        slot.surface = surface;
        viewApplySize(slot, static_cast<int32_t>(width), static_cast<int32_t>(height));
        viewSetStdPlane(slot, openingPlane(kind, slot.plane));
        Preview& p = g_previews[static_cast<size_t>(number - kFirstPreview)];
        freePreview(p);
        p.kind = kind;
        return number;
    }
    return refusePreview();
}

long guiTermPreview(long number, long)
{
    CEngineLockGuard lock;
    viewAwaitFrameOf(number);
    Preview* p = preview(number);
    if (!p)
        return kEngFailed;
    const bool indexHead = p->kind == kPreviewIndexHead;
    if (indexHead)
        pvFreeAttachmentPreview();
    freePreview(*p);
    postures& slot = viewSlotTable()[static_cast<size_t>(number)];
    slDestroyView(slot.view);
    slot = postures{};
    if (indexHead && std::none_of(g_previews.begin(), g_previews.end(),
                                  [](const Preview& other) { return other.kind == kPreviewIndexHead; }))
        pvEndHolderOptPreview();
    return 0;
}

long guiCreatePreviewFacet(long number, long slot, tagGUIPackParams* block)
{
    CEngineLockGuard lock;
    FacetSlot* s = facetSlot(number, slot);
    if (!s || !block)
        return kEngFailed;
    s->facets = slDestroyFacets(s->facets);
    s->component.reset();
    const int32_t code = block->ints[0];
    if (code == 0)
        return 0;
    if ((code & kShapeFileBit) && !block->paths[0][0])
        return kEngFailed;
    WorkShapeDef shape{};
    shape.code = code;
    std::copy_n(block->dbls, std::min<size_t>(kWrkShapeDims, 13), shape.dims);
    std::wcsncpy(shape.path, block->paths[0], kWrkPathChars - 1);
    const long cause = wrkBuildShapeFacets(&shape, 0, kWrkFacetsMain);
    if (cause != 0 || !shape.facets) {
        slDestroyFacets(shape.facets);
        slDestroyFacets(shape.rvlFacets);
        msgReport(kMsgPreviewShape, cause != 0 ? cause : kEngOperationFailed, 0, kMsgNoBlockPosition, shape.path);
        return cause != 0 ? cause : kEngOperationFailed;
    }
    slDestroyFacets(shape.rvlFacets);
    s->facets = shape.facets;
    return 0;
}

namespace {

// The slot shows the machine component (the one found by the lookup), placed where the
// machine holds it; empty without a model or component. 0, or -1 for a bad number or slot.
template <class Lookup>
long showMachineComponent(long number, long slot, Lookup component)
{
    CEngineLockGuard lock;
    FacetSlot* s = facetSlot(number, slot);
    if (!s)
        return kEngFailed;
    s->facets = slDestroyFacets(s->facets);
    s->component.reset();
    if (vmModelNumber() >= 0 && vmlGetVmCompFacetsPtr(vmModelNumber(), component(vmModelNumber())))
        s->component = component(vmModelNumber());
    return 0;
}

} // namespace

long guiCreatePvVmCompFacet(long number, long slot, long component)
{
    return showMachineComponent(number, slot, [component](long) { return component; });
}

long guiCreatePvWorkCompFacet(long number, long slot, long unit, long, const txpos*)
{
    return showMachineComponent(number, slot,
                                [unit](long model) { return vmlGetVmSetSpecCompID(model, kVmTypeWork, unit); });
}

long guiDestroyPreviewFacet(long number, long slot)
{
    return onFacetSlot(number, slot, [&](FacetSlot& s) {
        s.facets = slDestroyFacets(s.facets);
        s.component.reset();
    });
}

long guiSetPreviewFacetColor(long number, long slot, long red, long green, long blue)
{
    return onFacetSlot(number, slot, [&](FacetSlot& s) {
        s.colour = rgb(red, green, blue);
        // the machine draws its components in their own colours: a component tinted for the
        // caller (the collision detail's pair) is shown as the slot's own copy in the tint
        if (s.component && vmModelNumber() >= 0 && !s.facets)
            s.facets = vmlGetVmCompFacets(vmModelNumber(), *s.component);
        s.component.reset();
    });
}

long guiSetPreviewFacetOffset(long number, long slot, txpos offset, int16_t)
{
    return onFacetSlot(number, slot, [&](FacetSlot& s) { s.offset = offset; });
}

long guiSetPreviewFacetMatrix(long number, long slot, txpos angles, int16_t)
{
    return onFacetSlot(number, slot, [&](FacetSlot& s) { s.angles = angles; });
}

long guiGetPreviewFacetMinMax(long number, long slot, txpos* minimum, txpos* maximum)
{
    CEngineLockGuard lock;
    const FacetSlot* s = facetSlot(number, slot);
    if (!s)
        return kEngFailed;
    txpos lo{0, 0, 0}, hi{0, 0, 0};
    facetBox(*s, &lo, &hi);
    if (minimum)
        *minimum = lo;
    if (maximum)
        *maximum = hi;
    return 0;
}

long guiSetPvMinMaxBox(long number, long slot, const txpos* minimum, const txpos* maximum)
{
    return onFacetSlot(number, slot, [&](FacetSlot& s) {
        s.boxSet = minimum && maximum;
        if (s.boxSet) {
            s.boxMin = {std::min(minimum->x, maximum->x), std::min(minimum->y, maximum->y), std::min(minimum->z, maximum->z)};
            s.boxMax = {std::max(minimum->x, maximum->x), std::max(minimum->y, maximum->y), std::max(minimum->z, maximum->z)};
        }
    });
}

long guiSetPvMinMaxBoxHiLight(long number, long slot, int highlight)
{
    return onFacetSlot(number, slot, [&](FacetSlot& s) { s.boxHighlight = highlight != 0; });
}

long guiSetPvMinMaxBoxOffset(long number, long slot, txpos offset)
{
    return onFacetSlot(number, slot, [&](FacetSlot& s) { s.boxOffset = offset; });
}

long guiSetPvMinMaxBoxMatrix(long number, long slot, txpos angles)
{
    return onFacetSlot(number, slot, [&](FacetSlot& s) { s.boxAngles = angles; });
}

long guiRotateMinMax(txpos* minimum, txpos* maximum, const txpos* angles)
{
    if (!minimum || !maximum || !angles)
        return kEngFailed;
    txpos lo{}, hi{};
    bool any = false;
    for (int corner = 0; corner < 8; ++corner) {
        const txpos p{(corner & 1) ? maximum->x : minimum->x, (corner & 2) ? maximum->y : minimum->y,
                      (corner & 4) ? maximum->z : minimum->z};
        widen(&lo, &hi, turned(p, *angles), &any);
    }
    *minimum = lo;
    *maximum = hi;
    return 0;
}

long guiCreatePreviewAxis(long number, long slot, long xr, long xg, long xb, long yr, long yg, long yb, long zr,
                          long zg, long zb)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || slot < 0 || slot >= kAxisSlots)
        return kEngFailed;
    AxisSlot& a = p->axes[static_cast<size_t>(slot)];
    a.made = true;
    a.colours[0] = rgb(xr, xg, xb);
    a.colours[1] = rgb(yr, yg, yb);
    a.colours[2] = rgb(zr, zg, zb);
    return 0;
}

long guiCreatePreviewVmAxis(long number, long slot, long kind)
{
    if (!(kind & (kVmAxisTurned | kVmAxisMachine)))
        return kEngFailed;
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || slot < 0 || slot >= kAxisSlots)
        return 0;
    // the machine coordinate system in the axis colours; the machine's own axes in grey
    AxisSlot a;
    a.made = true;
    a.length = kVmAxisLength;
    const bool turned = (kind & kVmAxisTurned) != 0;
    a.colours[0] = turned ? Rgb{255, 0, 0} : Rgb{128, 128, 128};
    a.colours[1] = turned ? Rgb{0, 192, 0} : Rgb{128, 128, 128};
    a.colours[2] = turned ? Rgb{0, 0, 255} : Rgb{128, 128, 128};
    p->axes[static_cast<size_t>(slot)] = a;
    return 0;
}

long guiSetPreviewVmAxisRotate(long number, long slot, const txpos* angles)
{
    if (!angles)
        return kEngFailed;
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || slot < 0 || slot >= kAxisSlots)
        return 0;
    // the machine model's own turn of its coordinate system by these angles
    txpos given = *angles;
    tagSLm4x4s m{};
    if (vmlCalcMchAxisMc(&given, &m) != 0)
        return 0;
    const txpos origin = slMultiM4x4({0, 0, 0}, &m);
    const txpos units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    AxisSlot& a = p->axes[static_cast<size_t>(slot)];
    for (size_t k = 0; k < 3; ++k) {
        const txpos tip = slMultiM4x4(units[k], &m);
        a.arms[k] = {tip.x - origin.x, tip.y - origin.y, tip.z - origin.z};
    }
    return 0;
}

long guiGetPreviewAxisArms(long number, long slot, txpos* arms)
{
    CEngineLockGuard lock;
    const Preview* p = preview(number);
    if (!p || !arms || slot < 0 || slot >= kAxisSlots || !p->axes[static_cast<size_t>(slot)].made)
        return kEngFailed;
    txpos origin{};
    std::array<txpos, 3> drawn{};
    drawnAxis(p->axes[static_cast<size_t>(slot)], &origin, &drawn);
    std::copy(drawn.begin(), drawn.end(), arms);
    return 0;
}

long guiGetPreviewAxisOrigin(long number, long slot, txpos* origin)
{
    CEngineLockGuard lock;
    const Preview* p = preview(number);
    if (!p || !origin || slot < 0 || slot >= kAxisSlots || !p->axes[static_cast<size_t>(slot)].made)
        return kEngFailed;
    std::array<txpos, 3> arms{};
    drawnAxis(p->axes[static_cast<size_t>(slot)], origin, &arms);
    return 0;
}

long guiSetPrevieAxisMcWorkTable(long number, long slot)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || slot < 0 || slot >= kAxisSlots)
        return kEngFailed;
    p->axes[static_cast<size_t>(slot)].onTable = true;
    return 0;
}

long guiSetPreviewWorkCoordAxisRotate(long number, long slot, txpos rotation)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || slot < 0 || slot >= kAxisSlots)
        return kEngFailed;
    const KinM4 back = kinM4x4Inverse(tableTurn());
    const txpos units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    AxisSlot& a = p->axes[static_cast<size_t>(slot)];
    for (size_t k = 0; k < 3; ++k)
        a.arms[k] = carriedDirection(back, turned(units[k], rotation));
    return 0;
}

txpos guiPreviewWorkCoord(txpos position, txpos)
{
    CEngineLockGuard lock;
    // as the run takes a work offset: X a diameter on a turning machine, from the setting
    // origin; the set-up frame is the table's before its turn
    const bool diameter = ncLatheMachine() != 0;
    if (diameter)
        position.x *= 0.5;
    const txpos& origin = ncProcessSettings().settingOrigin;
    position = {position.x + origin.x, position.y + origin.y, position.z + origin.z};
    position = posMultiM4x4(position, kinM4x4Inverse(tableTurn()));
    if (diameter)
        position.x *= 2;
    return position;
}

long guiGetPreviewPickInfo(long number, long* kind, long* identifier, txpos* point, txpos* normal)
{
    CEngineLockGuard lock;
    const Preview* p = preview(number);
    if (!p || !p->picked)
        return kEngFailed;
    if (kind)
        *kind = kPreviewPickFacet;
    if (identifier)
        *identifier = p->pickedSlot;
    if (point)
        *point = p->pickPoint;
    if (normal)
        *normal = p->pickNormal;
    return 0;
}

long viewPickPreviewFacets(long number, SLview& view)
{
    Preview* p = preview(number);
    if (!p)
        return 0;
    p->picked = false;
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble n[3], f[3];
    const GLdouble x = view.pickX + 0.5, y = view.pickY + 0.5;
    if (gluUnProject(x, y, 0, model, projection, viewport, &n[0], &n[1], &n[2]) != GL_TRUE ||
        gluUnProject(x, y, 1, model, projection, viewport, &f[0], &f[1], &f[2]) != GL_TRUE)
        return 0;
    using namespace slvec;
    const txpos start{n[0], n[1], n[2]}, dir{f[0] - n[0], f[1] - n[1], f[2] - n[2]};
    if (Length(dir) <= 0)
        return 0;
    double nearest = 0;
    for (size_t slot = 0; slot < p->slots.size(); ++slot) {
        forEachPlacedTriangle(p->slots[slot], [&](const std::array<txpos, 3>& v) {
            // the ray against the placed triangle (either side)
            const txpos e1 = Sub(v[1], v[0]), e2 = Sub(v[2], v[0]);
            const txpos h = Cross(dir, e2);
            const double det = Dot(e1, h);
            if (std::fabs(det) < 1e-14)
                return;
            const txpos d = Sub(start, v[0]);
            const double u = Dot(d, h) / det;
            const txpos q = Cross(d, e1);
            const double w = Dot(dir, q) / det;
            const double along = Dot(e2, q) / det;
            if (u < 0 || u > 1 || w < 0 || u + w > 1 || along < 0 || (p->picked && along >= nearest))
                return;
            txpos normalAt = Cross(e1, e2);
            const double length = Length(normalAt);
            if (length > 0)
                normalAt = Scale(normalAt, (Dot(normalAt, dir) > 0 ? -1.0 : 1.0) / length);
            p->picked = true;
            nearest = along;
            p->pickedSlot = static_cast<long>(slot);
            p->pickPoint = Add(start, Scale(dir, along));
            p->pickNormal = normalAt;
        });
    }
    return p->picked ? 1 : 0;
}

long guiDestroyPreviewAxis(long number, long slot)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || slot < 0 || slot >= kAxisSlots)
        return kEngFailed;
    p->axes[static_cast<size_t>(slot)] = AxisSlot{};
    return 0;
}

long guiSetPreviewAxisOrigin(long number, long slot, const txpos* origin)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || slot < 0 || slot >= kAxisSlots || !origin)
        return kEngFailed;
    p->axes[static_cast<size_t>(slot)].origin = *origin;
    return 0;
}

long guiCreatePreviewPoint(long number, long index, const txpos* position, const wchar_t* label, int16_t)
{
    CEngineLockGuard lock;
    Point* pt = point(number, index); // 64 points: index 64 would write past them
    if (!pt)
        return kEngFailed;
    if (!position)
        return 0;
    if (!pt->made)
        *pt = Point{};
    pt->made = true;
    pt->at = *position;
    const size_t n = label ? wcsnlen(label, kLabelChars - 1) : 0;
    std::wmemcpy(pt->label, label ? label : L"", n);
    pt->label[n] = 0;
    return 0;
}

long guiDestroyPreviewPoint(long number, long index)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || index < -1 || index >= kPoints)
        return kEngFailed;
    if (index == -1)
        p->points.fill(Point{});
    else
        p->points[static_cast<size_t>(index)] = Point{};
    return 0;
}

long guiSetPreviewPointColor(long number, long index, long red, long green, long blue)
{
    CEngineLockGuard lock;
    Point* pt = point(number, index);
    if (!pt || !pt->made)
        return kEngFailed;
    pt->colour = rgb(red, green, blue);
    return 0;
}

long guiSetPreviewArrow(long number, long arrow, txpos at, txpos direction, const double* length, int16_t)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p)
        return kEngFailed;
    Arrow& a = p->arrows[arrow];
    a.at = at;
    a.direction = slvec::Unit(direction);
    a.length = length ? *length : 0;
    return 0;
}

long guiSetPreviewArrowColor(long number, long arrow, long red, long green, long blue)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p || !p->arrows.count(arrow))
        return kEngFailed;
    p->arrows[arrow].colour = rgb(red, green, blue);
    return 0;
}

long guiDestroyPreviewArrow(long number, long arrow)
{
    CEngineLockGuard lock;
    Preview* p = preview(number);
    if (!p)
        return kEngFailed;
    p->arrows.erase(arrow);
    return 0;
}

long guiSetMinMaxPreview(long number, long, long, int16_t)
{
    CEngineLockGuard lock;
    postures* slot = number <= kLastNumber ? viewSlot(number) : nullptr;
    if (!slot)
        return kEngFailed;
    const Preview* p = preview(number);
    txpos lo{}, hi{};
    if (p && itemsBox(*p, &lo, &hi)) {
        slSetViewRange(slot->view, hi.x, hi.y, hi.z, lo.x, lo.y, lo.z);
        slSetViewPlane(slot->view, slot->plane);
        slot->zoom = 1;
    }
    return viewRedraw(number, 0);
}

int guiSetPreviewIdxhead(tagGUIPackParams* block, int rebuild)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    const wchar_t* files[3] = {block->paths[0], block->paths[1], block->paths[2]};
    const long result = pvBuildIndexHead(block->ints[1], block->dbls, files, rebuild != 0);
    for (long number = kFirstPreview; number <= kLastPreview; ++number) {
        const Preview* p = preview(number);
        if (!p || p->kind != kPreviewIndexHead)
            continue;
        pvFitAttachmentView(viewSlot(number)->view);
        viewRedraw(number, 0);
    }
    return static_cast<int>(result);
}
