// The turning mode's stock slots. The turn-centre stock is the cutting back-end's; these
// slots build it from the work's shape, read and write it as a work file (saved at the
// origin, put back where it works afterwards), draw it, measure it, export its profile as
// a drawing and turn it end for end.
#include "tilestock/turn_slots.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "handlers/machine_functions.h"
#include "tilestock/tile_stock.h"
#include "tilestock/turn_centre_cut.h"
#include "tilestock/turn_compare.h"
#include "work/work_shape.h"
#include "dxf/dxf_turn_overlay.h"
#include "mchdef/mch_definition.h"
#include "sl_brep.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_facet_io.h"
#include "sl_facets.h"
#include "sl_vec.h"
#include "sl_wireframe.h"
#include "gui_work.h"
#include "txl_cwj.h"
#include "txl_stock_brep.h"
#include "txl_tcstock.h"
#include "txl_turning.h"
#include "tx_math.h"
#include "vml_machine.h"
#include "tilestock/tile_stock.h"
#include "stockengine/stock_engine.h"
#include "work/work_file.h"
#include "work/work_gui.h"
#include "work/work_placement.h"
#include "work/work_units.h"

namespace {

constexpr int32_t kSaveLocation = 0x1000036;
constexpr int32_t kBuildLocation = 0x10001A8;
constexpr int32_t kEditNoStock = 0x100014F;
constexpr int32_t kEditForMill = 0x200014F;
constexpr int32_t kEditForTurn = 0x300014F;
constexpr int32_t kEditTurn = 0x500014F;
constexpr int32_t kEditReverse = 2;
constexpr int32_t kEditOriginA = 10, kEditOriginB = 11;
constexpr int32_t kMirrorAboutX = 501;
constexpr double kCentreLineMargin = 0.05;
constexpr uint32_t kPickPassBits = 0x3FF0000;
constexpr int32_t kDisplaySolid = 6;
constexpr int kShowFacetColours = 9;         // shaded, each element in its own colour
constexpr int kShowPickFacets = 0x10000009;  // the same, named for picking
constexpr int32_t kShowBySolid = 1;          // the show-colour mode drawing the B-rep
constexpr uint32_t kPlainShowBits = 0xE;
constexpr long kShowBrepPoints = 256;
constexpr long kShowBrepSharpEdges = 194;
constexpr double kSolidEdgeAngle = 60.0;

TurnEngineState g_engine;

TXLtcstock* stock() { return cutTurnCentreStock(); }

// Diameter and length of the stock as the GUI shows them.
void measureStock()
{
    const TXLtcstock* s = stock();
    if (!s || !s->turnRvl || !s->turnRvl->forms)
        return;
    double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
    slGetRvlMinMax(s->turnRvl, &zmin, &zmax, &xmin, &xmax);
    g_engine.diameter = 2 * xmax;
    g_engine.length = zmax - zmin;
}

// Shapes the stock takes as a bar along Z.
int32_t turningShapeCode(int32_t code)
{
    return code == kShapeCylinderX || code == kShapeCylinderY ? kShapeCylinder : code;
}

// The work's shape as a stock definition for the cutting library.
tagCwjDef definitionOf(const WorkShapeDef& shape)
{
    tagCwjDef d{};
    d.code = shape.code;
    double slots[kTxlShapeSlots];
    std::memcpy(slots, shape.dims, sizeof slots);
    txlConvShapeParams(shape.code, slots, d.params, 1);
    std::wcsncpy(d.path, shape.path, kCwjPathChars - 1);
    return d;
}

// An STL stock is read as a solid first and its profile taken from that solid, so a
// milled stock starts from the file's own faces. Short of memory, its failures are the
// file's: one that cannot be opened, or one that is cut short, malformed or no closed solid.
long buildStlShape(TXLtcstock* s, const WorkShapeDef& shape)
{
    const long r = txlBuildTCStockSTL(s, shape.path, 0, txpos{0, 0, 0});
    if (r >= 0 || r == kTxlErrNoMemory || r == kSlErrNoMemory)
        return r;
    return r == kSlErrOpenRead ? kEngErrOpen : kEngErrRead;
}

// A six-sided prism is a hexagonal bar: its flats are drawn wherever the turning left them.
void takeHexBar(const tagCwjDef& definition)
{
    const bool hexagonal = definition.code == kShapePrism && std::lround(definition.params[2]) == 6;
    g_engine.hexBarDiameter = hexagonal ? definition.params[0] : 0.0;
    g_engine.hexBarTurn = hexagonal ? definition.params[3] : 0.0;
}

// The other shapes build their profile, and their solid from their facets when milled.
long buildShape(TXLtcstock* s, const WorkShapeDef& shape)
{
    if (shape.code == kShapeStlStock)
        return buildStlShape(s, shape);
    tagCwjDef definition = definitionOf(shape);
    takeHexBar(definition);
    const long r = txlBuildCwjTCStock(s, &definition);
    slDestroyFacet(definition.facet);
    // the library's own codes overlap the engine's texts: a profile that is no closed loop
    // must not be told as some unrelated engine message
    return r < 0 && r != kTxlErrNoMemory ? wrkMapShapeResult(r) : r;
}

bool millingOnTurning() { return mchDef().keywords.turnMillToolCode != 0; }

long buildFailed(long error)
{
    msgReport(kMsgStockBuildFailed, error == kTxlErrNoMemory ? kEngNoMemory : error, kBuildLocation, 1);
    stkBuildFailed() = 1;
    return kEngFailed;
}

txpos workMachinePos(const WorkItem* item)
{
    txpos p = item ? item->pos : txpos{0, 0, 0};
    wrkToMachinePos(&p);
    return p;
}

// ---- the profile's start against another profile ----------------------------------------

struct Point2 {
    double r, z;
};

bool properCross(Point2 a, Point2 b, Point2 c, Point2 d, Point2* at)
{
    const double den = (b.r - a.r) * (d.z - c.z) - (b.z - a.z) * (d.r - c.r);
    if (std::fabs(den) < 1e-14)
        return false;
    const double t = ((c.r - a.r) * (d.z - c.z) - (c.z - a.z) * (d.r - c.r)) / den;
    const double u = ((c.r - a.r) * (b.z - a.z) - (c.z - a.z) * (b.r - a.r)) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return false;
    *at = {a.r + t * (b.r - a.r), a.z + t * (b.z - a.z)};
    return true;
}

bool insideProfile(const tagRvls* other, Point2 p)
{
    bool inside = false;
    for (const tagRvlForms* f = other->forms; f; f = f->next) {
        const Point2 a{f->start.x, f->start.z}, b{f->end.x, f->end.z};
        if ((a.z > p.z) != (b.z > p.z) && p.r < a.r + (p.z - a.z) * (b.r - a.r) / (b.z - a.z))
            inside = !inside;
    }
    return inside;
}

struct BeginCandidate {
    Point2 point;
    tagRvlForms* form;
};

std::vector<BeginCandidate> wrkFindProfileCrossings(const tagRvls* other, tagRvls* profile)
{
    std::vector<BeginCandidate> out;
    for (tagRvlForms* f = profile->forms; f; f = f->next) {
        const Point2 a{f->start.x, f->start.z}, b{f->end.x, f->end.z};
        for (const tagRvlForms* g = other->forms; g; g = g->next) {
            Point2 at;
            if (properCross(a, b, {g->start.x, g->start.z}, {g->end.x, g->end.z}, &at))
                out.push_back({at, f});
        }
        if (insideProfile(other, a))
            out.push_back({a, f});
    }
    return out;
}

} // namespace

TurnEngineState& tileTurnEngine() { return g_engine; }

long wrkTurnReadStockFile(const wchar_t* path, TXLtcstock* s)
{
    const long r = txlLoadTCStock(s, path);
    if (r >= 0)
        return 0;
    ncSetErrorText(path ? path : L"");
    switch (r) {
    case kTcsErrOtherEdition:
    case kTxlErrBodyKind: msgSetCauseLocation(0x4000034); return kEngErrOtherBody;
    case kTcsErrOtherWriter: msgSetCauseLocation(0x3000034); return kWrkErrKindWord;
    case kTxlErrFileOpen:
    case kTxlErrRefused: msgSetCauseLocation(0x1000034); return kEngErrOpen;
    default: msgSetCauseLocation(0x2000034); return kEngErrRead;
    }
}

long tileTurnSetSettingPos(const txpos& position)
{
    txlSetSettingPos(stock(), position);
    return 0;
}

long wrkTurnLoadStock(int32_t work, const wchar_t* path, const txpos* position, const txpos* /*rotation*/)
{
    if (const long r = cutResetTCStock(); r < 0)
        return r;
    // A stock file keeps the turned profile only; the standard stock is the work's own shape
    // just built, so a hexagonal bar keeps its flats through it.
    const WorkItem* item = wrkFindWork(work);
    if (item && wrkIsStdStockName(path))
        takeHexBar(definitionOf(item->shape));
    else
        g_engine.hexBarDiameter = 0.0;
    if (const long r = wrkTurnReadStockFile(path, stock())) {
        wrkClearWorkFilePath(work);
        return r;
    }
    txpos p = position ? *position : txpos{0, 0, 0};
    wrkToMachinePos(&p);
    tileTurnSetSettingPos(p);
    measureStock();
    ++g_engine.turnChanges;
    return 0;
}

long wrkTurnSaveStock(int32_t work, const wchar_t* path)
{
    TXLtcstock* s = stock();
    if (!s)
        return kEngFailed;
    char header[kWrkHeaderBytes];
    wrkComposeStockHeader(engState().ncEngineModeFlags, kWrkBodyTurning, header);
    const txpos at = s->settingPos;
    txlSetSettingPos(s, txpos{0, 0, 0});
    const long r = txlSaveTCStock(s, path, header);
    txlSetSettingPos(s, at);
    measureStock();
    (void)work;
    if (r == 0)
        return 0;
    ncSetErrorText(path ? path : L"");
    msgSetCauseLocation(kSaveLocation);
    if (r == kTxlErrFileOpen || r == kTxlErrRefused)
        return kEngErrOpen;
    return r == kTxlErrWrite ? kEngErrWrite : kEngOperationFailed;
}

long wrkTurnBuildStock(int32_t work, WorkItem* item)
{
    if (!item || item->shape.code == kShapeNone)
        return 0;
    item->shape.code = turningShapeCode(item->shape.code);
    if (const long r = cutResetTCStock(); r < 0)
        return buildFailed(r);
    TXLtcstock* s = stock();
    if (!millingOnTurning())
        txlDisableTCStock(s, kTcsMilling);
    const long r = buildShape(s, item->shape);
    if (r != 0)
        return buildFailed(r);
    txlSetSettingPos(s, workMachinePos(wrkFindWork(work)));
    measureStock();
    ++g_engine.turnChanges;
    return 0;
}

namespace {

// The DXF overlay in the turning plane over the stock; a pick pass leaves it out, it
// names nothing to pick.
void wrkDrawTurnOverlay(const TXLtcstock& s, uint32_t flags)
{
    dxfTurnOverlay overlay;
    if (!(flags & kPickPassBits) && dxfGetTurnOverlay(s.settingPos, &overlay))
        dxfDrawTurnOverlay(overlay);
}

// The solid form in the show pass: its vertices when the view's flags ask for a plain
// drawing, else the edges where neighbouring facets meet at 60 degrees or more and the
// silhouette, hidden ones dashed.
void showSolid(const TXLtcstock& s, uint32_t flags)
{
    if (!s.brep)
        return;
    if (flags & kPlainShowBits) {
        slShowBrep(kShowBrepPoints, s.brep);
        return;
    }
    slSetCharAngleBrep(kSolidEdgeAngle);
    slShowBrep(kShowBrepSharpEdges, s.brep);
}

} // namespace

void wrkTurnDraw(int32_t work, postures* view, uint32_t flags)
{
    TXLtcstock* s = stock();
    if (!view || !s || !s->turnRvl || !s->turnRvl->forms)
        return;
    const bool pick = (flags & kPickPassBits) != 0;
    const int section = g_engine.displayKind == kDisplaySolid ? 1 : 0;
    if ((engStartup().flag(kFlagTurnStockAsBrep) || g_engine.showColourMode == kShowBySolid) && s->brep) {
        txlShowBrepRvl(pick ? kShowPickFacets : kShowFacetColours, s->brep, section, g_engine.sectionStart,
                       g_engine.sectionEnd, g_engine.showRemoved, &s->settingPos);
    } else {
        glPushMatrix();
        glTranslated(s->settingPos.x, s->settingPos.y, s->settingPos.z);
        // the revolved profile takes the cut-away sector too, once one is set
        const int sector = section && g_engine.sectionStart != g_engine.sectionEnd ? 1 : 0;
        const double end = sector ? g_engine.sectionEnd : 0, start = sector ? g_engine.sectionStart : 0;
        const int rest = sector ? g_engine.showRemoved : 0;
        // the bar's flats name no element: a pick pass takes the turned profile
        if (g_engine.hexBarDiameter > 0 && !pick) {
            glRotated(g_engine.hexBarTurn, 0, 0, 1);
            txlShowTurnPrismStock(kShowFacetColours, s->turnRvl, sector, end - g_engine.hexBarTurn,
                                  start - g_engine.hexBarTurn, rest, g_engine.hexBarDiameter);
        } else {
            txlShowTurnRvlStock(pick ? kShowPickFacets : kShowFacetColours, s->turnRvl, sector, end, start, rest);
        }
        glPopMatrix();
    }
    // the one turning stock is drawn for every work; its overlay once
    if (work == 0)
        wrkDrawTurnOverlay(*s, flags);
}

void wrkTurnShow(int32_t work, postures* view, uint32_t flags)
{
    TXLtcstock* s = stock();
    if (!view || !s)
        return;
    if (g_engine.showColourMode == kShowBySolid) {
        showSolid(*s, flags);
        return;
    }
    if (!s->turnRvl || !s->turnRvl->forms)
        return;
    g_engine.pickedForm = 0;
    const bool pick = (flags & kPickPassBits) != 0;
    if (pick) {
        glLoadName(static_cast<GLuint>(work + 1));
        glPushName(static_cast<GLuint>(work + 1));
    }
    glPushMatrix();
    glTranslated(s->settingPos.x, s->settingPos.y, s->settingPos.z);
    slShowRvlContour(pick ? 0x10000002 : 2, s->turnRvl);
    glPopMatrix();
    if (pick)
        glPopName();
    wrkDrawTurnOverlay(*s, flags);
}


namespace {

// How much more a circle of radius r holds than its part inside the hexagon whose corners
// stand at radius corner: the six caps beyond the flats, or all beyond the hexagon.
double capsBeyondFlats(double r, double corner)
{
    const double flat = corner * std::cos(kPi / 6);
    if (r <= flat)
        return 0;
    if (r >= corner)
        return kPi * r * r - 3 * std::sqrt(3.0) / 2 * corner * corner;
    return 6 * (r * r * std::acos(flat / r) - flat * std::sqrt(r * r - flat * flat));
}

// What the hexagonal bar's corners leave out of the round profile's volume: the caps of
// every element's slice, taken along the element (signed like the volume's own terms).
double volumeBeyondFlats(const tagRvls& profile, double cornerDiameter)
{
    constexpr int kSteps = 64; // Simpson's rule, even
    const double corner = cornerDiameter / 2, flat = corner * std::cos(kPi / 6);
    double sum = 0;
    for (const tagRvlForms* f = profile.forms; f; f = f->next) {
        if (std::max(f->start.x, f->end.x) <= flat || f->start.z == f->end.z)
            continue;
        double part = 0;
        for (int k = 0; k <= kSteps; ++k) {
            const double t = static_cast<double>(k) / kSteps;
            const double weight = k == 0 || k == kSteps ? 1 : (k % 2 ? 4 : 2);
            part += weight * capsBeyondFlats(f->start.x + t * (f->end.x - f->start.x), corner);
        }
        sum += part / (3 * kSteps) * (f->end.z - f->start.z);
    }
    return sum;
}

} // namespace

long wrkTurnStockVolume(double* volume, txpos* size, txpos* centroid)
{
    const TXLtcstock* s = stock();
    const tagRvls* profile = s ? s->turnRvl : nullptr;
    if (!profile || !profile->forms) {
        if (volume)
            *volume = 0;
        return 0;
    }
    // Milling cuts the solid alone; the profile learns of it when turning next rebuilds it,
    // and even then not of a hole off the axis. The solid's facets stand inside the round
    // profile, so the profile stays the measure and what the milling took off the solid
    // that the profile still holds is taken off it.
    const bool milled = cutMilledSinceTurning();
    if (volume)
        *volume = slVolumeRvl(profile) - cutVolumeMilledBeyondProfile() -
                  (g_engine.hexBarDiameter > 0 ? volumeBeyondFlats(*profile, g_engine.hexBarDiameter) : 0.0);
    if (size) {
        double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
        slGetRvlMinMax(profile, &zmin, &zmax, &xmin, &xmax);
        // the size is read as the stock's diameter: a bored bar's is still its outer one
        *size = txpos{2 * xmax, 2 * xmax, zmax - zmin};
    }
    if (centroid && milled) {
        *centroid = slGravityBrep(s->brep); // the solid stands where the stock is set
    } else if (centroid) {
        const txpos g = slGravityRvl(profile);
        *centroid = txpos{s->settingPos.x, s->settingPos.y, g.z + s->settingPos.z};
    }
    return 0;
}

long wrkSaveAsDxf(const wchar_t* path)
{
    const TXLtcstock* s = stock();
    if (!s || !s->turnRvl || !s->turnRvl->forms) {
        msgSetCauseLocation(0x5000036);
        return kEngErrWrite;
    }
    // a well-cut profile holds many short arc pieces and small gaps between cuts: the drawing
    // is made from a tidied copy, each arc whole again and every element meeting the next
    const std::unique_ptr<tagRvls, decltype(&slDestroyRvl)> tidied(slCreateRvl(), &slDestroyRvl);
    if (!tidied) {
        msgSetCauseLocation(0x4000036);
        return kEngNoMemory;
    }
    if (slRefreshRvl(tidied.get(), s->turnRvl, 0) != 0) {
        msgSetCauseLocation(0x5000036);
        return kEngErrWrite;
    }
    tagWireframe* profile = slCreateWireFrame();
    if (!profile) {
        msgSetCauseLocation(0x6000036);
        return kEngNoMemory;
    }
    long result = 0;
    tagWireframe* mirrored = slCreateWireFrame();
    tagWireframe* combined = nullptr;
    txpos max{}, min{};
    if (slCnvRvlToWireFrame(tidied.get(), profile) < 0 || slGetMinMaxWireFrame(&max, &min, profile) < 0) {
        msgSetCauseLocation(0x7000036);
        result = kEngErrWrite;
    } else if (!mirrored || slCopyWireFrame(profile, mirrored) < 0 || slMirrorWireFrame(mirrored, kMirrorAboutX) < 0 ||
               !(combined = slCombineWireFrame(profile, mirrored))) {
        msgSetCauseLocation(0xB000036);
        result = kEngErrWrite;
    } else {
        const double margin = (max.x - min.x) * kCentreLineMargin;
        tagWireframe* centre = slBuildWireFrameLine1(min.x - margin, 0, 0, max.x + margin, 0, 0);
        tagWireframe* last = combined;
        while (last->next)
            last = last->next;
        last->next = centre;
        if (!centre || slWriteWireFrameToDXF(path, combined, 0) < 0) {
            msgSetCauseLocation(0xD000036);
            result = kEngErrWrite;
        }
    }
    slDestroyWireFrame(combined);
    slDestroyWireFrame(mirrored);
    slDestroyWireFrame(profile);
    return result;
}

long wrkTurnEditOp(int32_t kind)
{
    TXLtcstock* s = stock();
    if (!s || !s->turnRvl) {
        msgSetCauseLocation(kEditNoStock);
        return kMsgNoItem;
    }
    if (kind == kEditOriginA || kind == kEditOriginB) {
        txlSetSettingPos(s, txpos{0, 0, 0});
        return 0;
    }
    if (kind != kEditReverse)
        return 0;
    if (g_engine.millChanges < g_engine.turnChanges || !s->brep) {
        if (txlTCStockForMill(s, 0.01) != 0) {
            msgSetCauseLocation(kEditForMill);
            return kEngOperationFailed;
        }
        txlRefreshUpdeteRvlForm(s);
    }
    if (g_engine.turnChanges < g_engine.millChanges && txlTCStockForTurn(s, -g_engine.turnAngle) != 0) {
        msgSetCauseLocation(kEditForTurn);
        return kEngOperationFailed;
    }
    slMirrorXRvl(s->turnRvl);
    if (s->baseRvl)
        slMirrorXRvl(s->baseRvl);
    if (s->brep && slRotateBrep(s->brep, 1, 0, 0, 180) != 0) {
        msgSetCauseLocation(kEditTurn);
        return kEngOperationFailed;
    }
    return 0;
}

long wrkTurnPickFilter(uint32_t flags)
{
    if (flags & 0x1)
        return 0;
    return g_engine.displayColour == 0 ? 1 : 0;
}

long wrkSetProfileBegin(const tagRvls* other, tagRvls* profile, int32_t direction)
{
    if (!profile || !profile->forms)
        return 0;
    double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
    slGetRvlMinMax(profile, &zmin, &zmax, &xmin, &xmax);
    if (!other || !other->forms) {
        const int32_t kind = direction == 1 ? 34 : 4;
        return slSetRvlBegin(profile, kind, txpos{xmin, 0, zmin + 1e-4}, nullptr) == 0 ? 1 : 0;
    }
    const std::vector<BeginCandidate> candidates = wrkFindProfileCrossings(other, profile);
    if (candidates.empty())
        return 0;
    const BeginCandidate* best = &candidates.front();
    for (const BeginCandidate& c : candidates) {
        const bool sameRadius = std::fabs(c.point.r - best->point.r) <= 1e-10;
        const bool better = direction == 1 ? c.point.r < best->point.r : c.point.r > best->point.r;
        if (better || (sameRadius && c.point.z < best->point.z))
            best = &c;
    }
    const txpos at{best->point.r, 0, best->point.z};
    const tagRvlForms* f = best->form;
    const bool atStart = std::fabs(at.x - f->start.x) <= 1e-10 && std::fabs(at.z - f->start.z) <= 1e-10;
    const bool atEnd = std::fabs(at.x - f->end.x) <= 1e-10 && std::fabs(at.z - f->end.z) <= 1e-10;
    const int32_t kind = atStart ? 128 : atEnd ? 160 : 192;
    return slSetRvlBegin(profile, kind, at, best->form) == 0 ? 1 : 0;
}

namespace {

long turnMachineComponent(int32_t work, tagSpecCompInterfaces* rec)
{
    if (TXLtcstock* s = cutTurnCentreStock()) {
        rec->rvl = s->turnRvl;
        rec->rvlFacets = tileRevolvedCollisionFacets(work, s->turnRvl);
        rec->brep = s->brep;
        rec->rvlPosition = s->settingPos;
        if (ncModal().turnMillMode != 1) // the work spindle turns it about the axis the gap lowers
            rec->rvlPosition.y -= ncMachineFunctions().chuckTableGap;
    }
    return kStockShapeTurning;
}

// A turning work file read into a turn-centre stock of its own: the revolved solid's box.
long turningModelInfo(const wchar_t* path, tagGUIPackParams* params)
{
    TXLtcstock* stock = txlCreateTCStock();
    if (!stock)
        return kEngFailed;
    const long r = wrkTurnReadStockFile(path, stock);
    if (r == 0 && stock->turnRvl) {
        double z1 = 0, z2 = 0, x1 = 0, x2 = 0;
        slGetRvlMinMax(stock->turnRvl, &z1, &z2, &x1, &x2);
        const double radius = std::max(std::fabs(x1), std::fabs(x2));
        wrkPutModelBox(params, {-radius, -radius, z1}, {radius, radius, z2});
    }
    txlDestroyTCStock(stock);
    if (r != 0)
        wrkClearWorkFilePath(0);
    return r < 0 ? wrkModelInfoFailed(path, r) : 0;
}

// The one turn-centre stock serves whichever work the turning engine built into it.
tagRvls* turnRevolvedStock(int32_t)
{
    TXLtcstock* s = cutTurnCentreStock();
    return s ? s->turnRvl : nullptr;
}

long turnEditStep(int16_t step, int32_t, int32_t, const txpos*, const txpos&) { return wrkTurnEditOp(step); }

void turnEditProperties(long, tagGUIPackParams* params)
{
    const TXLtcstock* s = cutTurnCentreStock();
    if (s && s->turnRvl) {
        double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
        slGetRvlMinMax(s->turnRvl, &zmin, &zmax, &xmin, &xmax);
        params->dbls[1] = 2 * std::max(std::fabs(xmin), std::fabs(xmax));
        params->dbls[5] = zmax - zmin;
    }
}

bool turnMeasure(int32_t, StockMeasures* m) { return wrkTurnStockVolume(&m->volume, &m->size, &m->centre) == 0; }

// Moves every vertex of the mesh by the offset: the stock's meshes are made at its origin.
void moveMesh(SLfacet& mesh, const txpos& by)
{
    for (tagfacetlist* p = mesh.polygons; p; p = p->next)
        for (uint16_t k = 0; k < p->count; ++k)
            p->vertices[k] = slvec::Add(p->vertices[k], by);
}

long stlStatus(long written)
{
    switch (written) {
    case 0: return 0;
    case kSlErrOpenFile: return kEngErrOpen;
    case kSlErrWrite: return kEngErrWrite;
    default: return kEngOperationFailed;
    }
}

// The solid form, written triangle by triangle: it stands where the stock is set already.
long brepStl(const tagBreps* brep, const wchar_t* path, bool text)
{
    return stlStatus(slOutputStlBrep(path, text ? 1 : 0, brep));
}

// The turned stock as STL where it stands: the solid when the views draw the solid, else
// the turned profile swept about the spindle axis in its steps.
long turnExportStl(int32_t, const wchar_t* path, bool text)
{
    const TXLtcstock* s = cutTurnCentreStock();
    if (!s || !s->turnRvl || !s->turnRvl->forms)
        return kEngFailed;
    if ((engStartup().flag(kFlagTurnStockAsBrep) || g_engine.showColourMode == kShowBySolid) && s->brep)
        return brepStl(s->brep, path, text);
    SLfacet* mesh = slCreateFacet();
    if (!mesh)
        return kEngNoMemory;
    long status = slCnvRvlToFacet(mesh, s->turnRvl, 0.0);
    if (status == 0) {
        moveMesh(*mesh, s->settingPos);
        status = stlStatus(slOutputSTLFacet(path, text ? 1 : 0, mesh));
    } else {
        status = kEngOperationFailed;
    }
    slDestroyFacet(mesh);
    return status;
}

} // namespace

void tileTurnInstallSlots(StockEngineSlots& slots)
{
    slots.load = wrkTurnLoadStock;
    slots.save = wrkTurnSaveStock;
    slots.build = wrkTurnBuildStock;
    slots.draw = wrkTurnDraw;
    slots.cut = cutTurnAndBrepMove;
    slots.setStockPosition = wrkSetStockSettingPos;
    slots.stockBoxAt = tileStockBoxAt;
    slots.machineComponent = turnMachineComponent;
    slots.measureStock = turnMeasure;
    slots.exportStl = turnExportStl;
    slots.workFileModelInfo = turningModelInfo;
    slots.edit.step = turnEditStep;
    slots.edit.properties = turnEditProperties;
    slots.stockBox = tileStockBoxOnMachine;
    slots.pickTurnedStock = wrkPickCallback;
    slots.compareTurnedProfile = compTurnModelCompare;
    slots.revolvedStock = turnRevolvedStock;
    slots.gripStock = wrkSetProfileBegin;
}
