// Works, jigs and chucks as special components of the machine model.
#include "work/work_attach.h"

#include <GL/gl.h>

#include <cmath>
#include <cwchar>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "gui_work.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/vm_link.h"
#include "sl_color.h"
#include "sl_facet_ops.h"
#include "sl_facets.h"
#include "gui_engine.h"
#include "sl_matrix.h"
#include "sl_stl.h"
#include "sl_view.h"
#include "txl_stock.h"
#include "txl_tcstock.h"
#include "vml_machine.h"
#include "stockengine/stock_engine.h"
#include "work/work_draw.h"
#include "work/work_placement.h"
#include "work/work_shape.h"

namespace {

constexpr int32_t kFnWorkAttach = 376;
constexpr long kComponentAsTileStock = 2;
constexpr long kComponentAsRevolved = 3;
// Display settings (draw options).
constexpr double kAngleEpsilon = 1e-10;

long model() { return vmModelNumber(); }

int32_t mode() { return engState().ncEngineModeFlags; }

bool tableTransformed() { return kinCurrentRecord().tableTransform != kKinIdentity; }

// Chucks have no switch of their own: whatever is not a work follows the jigs' bit.
bool shown(int32_t kind)
{
    return (runOptions().draw.bits & (kind == kWrkKindWork ? kDrawShowWorks : kDrawShowJigs)) != 0;
}

// An item's own exclusion wins. Otherwise a work is always checked, while jigs and chucks also
// need the jig collision switch.
bool collides(int32_t kind, const WorkItem& item)
{
    if (item.noCollisionCheck)
        return false;
    return kind == kWrkKindWork || (runOptions().simSwitches & kSimJigCollision) != 0;
}

// Hands the result through so that a caller can record the site and return in one statement;
// workShape passes 0 just to record the site.
long failAt(int site, long result)
{
    msgSetCauseLocation(msgLocation(kFnWorkAttach, site));
    return result;
}

// The auxiliary STL model standing in for a 5-axis grid work, read when missing and moved
// by its offset as the current table frame sees it.
tagfacets* auxStlFacets(WorkItem& work)
{
    // The offset goes into the facets as they are read, so a change of offset or table frame takes
    // effect only once auxStlFacets has been cleared.
    if (work.auxStlFacets)
        return work.auxStlFacets;
    txpos offset = work.auxStlOffset;
    if (tableTransformed())
        offset = posMultiM4x4(offset, kinCurrentRecord().tableTransform);
    work.auxStlFacets = slBuildFacetsSTL(work.auxStlPath, 0, offset);
    return work.auxStlFacets;
}

// The work's shape for the machine: 0, the facet-build failure, -1 (3-axis grid) or -7.
long workShape(WorkItem& work, tagSpecCompInterfaces* rec)
{
    // An engine with a component slot describes its stock itself; the facet shapes below serve the
    // engines without one.
    if (const auto component = stkSlots().machineComponent) {
        rec->shapeKind = component(work.id, rec);
        return 0;
    }
    const int32_t flags = mode();
    if (flags & kModeGrid3Axis)
        return kEngFailed;
    long result = 0;
    rec->shapeKind = kStockShapeFacets;
    if (wrkStandsAsAuxStl(work)) {
        if ((rec->facets = auxStlFacets(work)) != nullptr)
            return 0;
        // A failed read turns auxStl off, so the work falls through to its own facets and later
        // attaches do not try the file again. The read error is still returned, together with a
        // filled record.
        ncSetErrorText(work.auxStlPath);
        failAt(1, 0);
        work.auxStl = 0;
        result = kEngErrRead;
    }
    if (!work.shape.facets)
        if (const long built = wrkBuildShapeFacets(&work.shape, 0, kWrkFacetsMain); built < 0)
            return built;
    rec->facets = work.shape.facets;
    return result;
}

// Placement matrix, then the table frame turned back, in one matrix owned by the caller.
tagSLm4x4s* placement(int32_t kind, const WorkItem& item, tagSLm4x4s* room)
{
    // In tile mode a work's own matrix is left out here; a jig's or chuck's is still used.
    const bool own = item.matrix && !(kind == kWrkKindWork && (mode() & kModeTileStock));
    if (!own && !tableTransformed())
        return nullptr;
    slM4x4pReset(room);
    if (own)
        *room = *item.matrix;
    // The item's own turn comes first and the inverse table frame second; the matrices do not
    // commute, so swapping them would give another placement.
    if (tableTransformed())
        *room = slM4x4Concate(*room, slM4x4Inverse(kinToSL(kinCurrentRecord().tableTransform)));
    return room;
}

// The item's position relative to the set point of its unit's base component.
long offsetFromBase(int32_t unit, const WorkItem& item, txpos* offset)
{
    // Position plus machine origin minus base point, with x halved first on a lathe. For a lathe x
    // of 80, an origin of 100 and a base point of 30 the offset is 40 + 100 - 30 = 110.
    txpos position = item.pos;
    if (ncLatheMachine())
        position.x /= 2;
    const txpos& origin = kinEngine().origin;
    txpos base{};
    if (wrkUnitBasePoint(unit, &base) != 0)
        return failAt(2, kEngOperationFailed);
    *offset = {position.x + origin.x - base.x, position.y + origin.y - base.y, position.z + origin.z - base.z};
    return 0;
}

void reportAttachFailure(const WorkItem& item, long result)
{
    msgReport(kMsgAttachFailed, result, msgLocation(kFnWorkAttach, 3), kMsgNoBlockPosition, item.name);
}

bool rotated(const txpos& a)
{
    return std::fabs(a.x) > kAngleEpsilon || std::fabs(a.y) > kAngleEpsilon || std::fabs(a.z) > kAngleEpsilon;
}

WorkItem* firstOf(const WorkUnit& unit, int32_t kind)
{
    return kind == kWrkKindWork ? unit.works : kind == kWrkKindJig ? unit.jigs : unit.chucks;
}

} // namespace

bool wrkStandsAsAuxStl(const WorkItem& work) { return (mode() & kModeGridMultiAxis) && work.auxStl; }

// Adds the base component's position and its set point. Without a base component the position
// counts as zero, and when the set point cannot be read the output is left unchanged.
long wrkUnitBasePoint(int32_t unit, txpos* point)
{
    const long base = vmlGetVmSetSpecCompID(model(), kVmTypeWork, unit);
    txpos at{0, 0, 0}, setPoint{0, 0, 0};
    if (base >= 0)
        vmlGetVmCompMchPos0(model(), base, &at, nullptr);
    if (const long r = vmlGetSetSpecPoint(model(), kVmTypeWork, unit, 0, &setPoint, nullptr); r != 0)
        return r;
    *point = {at.x + setPoint.x, at.y + setPoint.y, at.z + setPoint.z};
    return 0;
}

// Gets the unit's movement as the inverse of its home placement followed by its present one, each
// built as turn, then shift. For an unturned base that went from x 100 to x 130 this is -100 +
// 130, a shift of 30. On false the matrix is not written.
bool wrkUnitDisplacement(int32_t unit, tagSLm4x4s* moved)
{
    const long base = model() < 0 ? -1 : vmlGetVmSetSpecCompID(model(), kVmTypeWork, unit);
    txpos homeOrigin{}, nowOrigin{};
    tagSLm4x4s homeTurn{}, nowTurn{};
    if (base < 0 || vmlGetVmCompMchPos0(model(), base, &homeOrigin, &homeTurn) != 0 ||
        vmlGetVmCompMchPos(model(), base, &nowOrigin, &nowTurn) != 0)
        return false;
    tagSLm4x4s home{}, now{}, homeInverse{}, shift{};
    slM4x4pTransPosn(&shift, &homeOrigin);
    slM4x4pConcate(&home, &homeTurn, &shift);
    slM4x4pTransPosn(&shift, &nowOrigin);
    slM4x4pConcate(&now, &nowTurn, &shift);
    slInvertMatrix(&homeInverse, &home);
    slM4x4pConcate(moved, &homeInverse, &now);
    return true;
}

long wrkSpecCompId(int32_t kind, int32_t id)
{
    // The kind's bit keeps a work, a jig and a chuck with the same number apart, so item numbers
    // must stay clear of these bits.
    const long bit = kind == kWrkKindWork ? kVmSpecWork : kind == kWrkKindJig ? kVmSpecFixture : kVmSpecChuck;
    return static_cast<long>(static_cast<uint32_t>(id) | static_cast<uint32_t>(bit));
}

// Replaces the item's component in the machine model: the old one is detached, a record is filled
// with shape, colour, placement and position, and that record is attached. A shape or position
// failure returns after the detach, so the item is then absent from the model.
long wrkAttachItem(int32_t unit, int32_t kind, WorkItem* item)
{
    if (model() < 0 || !item)
        return 0;
    const long id = wrkSpecCompId(kind, item->id);
    wchar_t errorState = 0;
    // The error state is read before the detach so that it can be carried over to the new
    // component. kVmlErrNoComp just means that the item was not attached yet.
    const long read = vmlGetErrSpecComp(model(), id, &errorState);
    if (read != 0 && read != kVmlErrNoComp)
        return failAt(4, kEngOperationFailed);
    vmlDettachSpecComponet(model(), id);

    tagSpecCompInterfaces rec{};
    long result = 0;
    if (kind == kWrkKindWork)
        result = workShape(*item, &rec);
    else {
        rec.shapeKind = kStockShapeFacets;
        rec.facets = kind == kWrkKindChuck ? wrkGetChuckAttachFacets(unit, item) : item->shape.facets;
    }
    // After a read error the record holds the work's own facets, so the attach goes on; the code
    // is returned at the end and the caller learns of it although the work is attached.
    if (result < 0 && result != kEngErrRead)
        return result;
    rec.carrierKind = kVmTypeWork;
    rec.carrierNumber = unit;
    rec.specialId = id;
    std::wcsncpy(rec.name, item->name, kWrkNameChars);
    // Colour bytes become fractions of one: 51 gives 0.2 and 255 gives 1.
    for (int c = 0; c < 3; ++c)
        rec.colour[c] = static_cast<float>(item->col[c]) / 255.0f;
    rec.colour[3] = 1.0f;
    // The record may point at this local matrix, so it has to live until the attach call has
    // returned.
    tagSLm4x4s matrix;
    rec.placement = placement(kind, *item, &matrix);
    rec.show = shown(kind) ? 1 : 0;
    rec.checkEnabled = collides(kind, *item) ? 1 : 0;
    if (const long placed = offsetFromBase(unit, *item, &rec.position))
        return placed;
    if (vmlAttachSpecComponet(model(), &rec) != 0)
        return failAt(5, kEngOperationFailed);
    // Set only now, as the component the state belongs to exists again only after the attach.
    if (errorState)
        vmlSetErrSpecComp(model(), id, errorState);
    if (kind == kWrkKindWork)
        wrkHandStockPolygon(item->id);
    return result;
}

long wrkAttachJigChuck(int32_t unit, int32_t kind, WorkItem* item)
{
    if (!item)
        return kEngFailed;
    // The matrix follows the rotation and must be settled before the attach, which reads it. An
    // unturned item loses its matrix, so no placement of its own is passed on.
    if (!rotated(item->rot)) {
        delete item->matrix;
        item->matrix = nullptr;
    } else {
        if (!item->matrix)
            item->matrix = new tagSLm4x4s;
        wrkGetStockMatrix(item->matrix, &item->rot);
    }
    const long result = wrkAttachItem(unit, kind, item);
    if (result != 0)
        reportAttachFailure(*item, result);
    return result;
}

void wrkDetachItem(int32_t kind, const WorkItem* item)
{
    if (model() >= 0 && item)
        vmlDettachSpecComponet(model(), wrkSpecCompId(kind, item->id));
}

long wrkReattachWork(int32_t id)
{
    int32_t unit = -1;
    WorkItem* work = wrkFindWork(id, &unit);
    // An unknown number is no failure: there is nothing to attach.
    if (!work)
        return 0;
    const long result = wrkAttachItem(unit, kWrkKindWork, work);
    if (result != 0)
        reportAttachFailure(*work, result);
    return result;
}

long wrkApplyShowSetting(int32_t kind)
{
    if (model() < 0)
        return 0;
    long last = 0;
    const unsigned char show = shown(kind) ? 1 : 0;
    wrkForEachItem(kind, [&](int32_t, WorkItem* item) {
        // Only the show property changes, so no component is rebuilt. One failure does not stop
        // the others; the last negative result is returned.
        const long r = vmlSetSpecCompPropUC(model(), wrkSpecCompId(kind, item->id), kVmPropShow, show);
        if (r < 0)
            last = r;
    });
    return last;
}

void wrkRefreshWorkComponents()
{
    if (model() < 0)
        return;
    wrkForEachItem(kWrkKindWork, [](int32_t unit, WorkItem* work) { wrkAttachItem(unit, kWrkKindWork, work); });
    // Comes after the loop because attaching replaces the components whose shape is chosen here.
    wrkSetWorkShowShapes();
}

long wrkReattachJigsAndChucks()
{
    if (model() < 0)
        return 0;
    // A failure does not end the loop, and the last non-zero result is returned without a message.
    long last = 0;
    for (int32_t kind : {kWrkKindJig, kWrkKindChuck})
        wrkForEachItem(kind, [&](int32_t unit, WorkItem* item) {
            if (const long r = wrkAttachItem(unit, kind, item))
                last = r;
        });
    return last;
}

long wrkSetWorkShowShape(const WorkItem* item, bool rotating)
{
    if (model() < 0 || !item || !(mode() & kModeTileStock))
        return 0;
    const long id = wrkSpecCompId(kWrkKindWork, item->id);
    // A work kept without a revolved form is shown and checked as it stands, never skipped.
    const long component = vmlGetSpecCompID(model(), id);
    // The revolved form needs all three: a rotating unit, an attached component and a revolved
    // shape on it. Otherwise the tile stock is used.
    const bool revolved = rotating && component >= 0 && vmlGetVmCompRvlPtr(model(), component) != nullptr;
    const long kind = revolved ? kComponentAsRevolved : kComponentAsTileStock;
    // Display and collision check get the same form; if the display call fails, the collision form
    // is left as it was.
    if (const long shown = vmlSetShowSpecCompShape(model(), id, kind))
        return shown;
    return vmlSetColCheckSpecCompShape(model(), id, kind);
}

void wrkSetWorkShowShapes()
{
    wrkForEachItem(kWrkKindWork, [](int32_t unit, WorkItem* work) {
        const WorkUnit* u = wrkGetUnit(unit);
        wrkSetWorkShowShape(work, u && u->rotating);
    });
}

tagfacets* wrkGetChuckAttachFacets(int32_t unit, const WorkItem* chuck)
{
    if (!chuck)
        return nullptr;
    const WorkUnit* u = unit >= 0 ? wrkGetUnit(unit) : nullptr;
    // A negative unit leaves nothing to ask and counts as turning. Even then a chuck without
    // revolved facets falls back to its plain ones.
    const bool turning = unit < 0 || (u && u->rotating);
    return turning && chuck->shape.rvlFacets ? chuck->shape.rvlFacets : chuck->shape.facets;
}

long guiVmAttachWJ(long unitNo)
{
    // The range is tested on the long value, before it is narrowed to 32 bits.
    const WorkUnit* unit = unitNo >= 0 && unitNo < kWrkUnitCount ? wrkGetUnit(static_cast<int32_t>(unitNo)) : nullptr;
    if (!unit)
        return 0;
    const int32_t u = static_cast<int32_t>(unitNo);
    long last = 0;
    for (int32_t kind : {kWrkKindWork, kWrkKindJig, kWrkKindChuck})
        for (WorkItem* item = firstOf(*unit, kind); item; item = item->next)
            if (const long r = wrkAttachItem(u, kind, item)) {
                reportAttachFailure(*item, r);
                // Each failure is reported with its item and the loop goes on, so one bad item
                // does not keep the rest of the unit from being attached.
                last = r;
            }
    return last;
}

tagSLm4x4s wrkItemPlacement(const WorkItem& item)
{
    tagSLm4x4s m;
    if (item.matrix)
        m = *item.matrix;
    else
        slM4x4pReset(&m);
    txpos at = item.pos;
    wrkToMachinePos(&at);
    // Elements 12 to 14 hold the translation. Adding to them sets the item down after its turn, so
    // the position itself is not rotated: a matrix shift of 5 and a machine x of 100 give 105.
    m.m[12] += at.x;
    m.m[13] += at.y;
    m.m[14] += at.z;
    return m;
}

void wrkDrawItemFacets(const WorkItem& item, const tagfacets* facets, bool hit)
{
    if (!facets)
        return;
    const tagSLm4x4s placement = wrkItemPlacement(item);
    // Push and pop enclose the drawing so that this item's placement does not carry over to the
    // next one.
    glPushMatrix();
    glMultMatrixd(placement.m);
    constexpr long kShaded = 1;
    constexpr float kAlpha = 0.5f;
    slRender(kShaded);
    // A hit item is drawn in red instead of its own colour, at the same half transparency.
    if (hit)
        slSetColorRGBA(1, 0, 0, kAlpha);
    else
        slSetColorRGBA(item.col[0] / 255.0f, item.col[1] / 255.0f, item.col[2] / 255.0f, kAlpha);
    slShowFacets(facets, kShaded | kSlShowKeepColour);
    glPopMatrix();
}

void wrkDrawJigsAndChucks()
{
    // With a machine model loaded, jigs and chucks are components of that model, so they are drawn
    // here only without one. The jigs' switch covers the chucks too.
    if (model() >= 0 || !shown(kWrkKindJig))
        return;
    for (const int32_t kind : {kWrkKindJig, kWrkKindChuck})
        wrkForEachItem(kind, [kind](int32_t unit, WorkItem* item) {
            // One mark set among the three is enough to draw the item as hit.
            const int16_t* marks = item->motItemCollisionMarks;
            wrkDrawItemFacets(*item, kind == kWrkKindChuck ? wrkGetChuckAttachFacets(unit, item) : item->shape.facets,
                              marks[0] || marks[1] || marks[2]);
        });
}
