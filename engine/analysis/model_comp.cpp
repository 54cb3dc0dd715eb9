// The model comparison's exports. Tile stock: the design is read when it is named, placed
// when the reference or rotation changes, and at each run rasterised on the grid of a
// private copy of the target work's stock, which the comparison grades and colours. Turning:
// the settings go to the turning comparison, which works on the turned profile itself. The
// 3-axis grid compares its cells with a design grid itself, through the stock-engine slots.
#include "analysis/model_comp.h"
#include "analysis/model_comp_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gui_modelcomp.h"
#include "plat_files.h"
#include "sl_bass.h"
#include "sl_bass_compare.h"
#include "sl_bass_pool.h"
#include "sl_facets.h"
#include "stockengine/stock_engine.h"
#include "txl_stock.h"
#include "work/work_units.h"
#include "analysis/turn_compare_settings.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kCompFunction = 0x1F0;
constexpr double kUsed = 1e-10; // a threshold at or below this is a class that is off
// Upper limit of the divisions stored by guiSetAreaModelComp.
constexpr long kMostDivisions = 100;
constexpr double kDefaultTurnTolerance = 0.1;

constexpr std::array<double, 9> kGougeColours{255, 255, 160, 255, 145, 10, 255, 0, 0};
constexpr std::array<double, 9> kUncutColours{0, 255, 255, 80, 120, 255, 116, 129, 173};

// Fills in the colours alone, scaled from 0..255 to 0..1; the other settings get their start
// values from ModelCompSettings itself. It must therefore follow each reset of the settings.
ModelCompState& defaults(ModelCompState& s)
{
    for (size_t i = 0; i < kGougeColours.size(); ++i) {
        s.settings.gougeColours[i] = kGougeColours[i] / 255.0;
        s.settings.uncutColours[i] = kUncutColours[i] / 255.0;
    }
    return s;
}

// Tile stock takes precedence: with both modes set the session is treated as tile stock.
bool turningMode() { return !engTileStockMode() && (engState().ncEngineModeFlags & kModeTurning) != 0; }

// Reports the code and returns kEngFailed whatever the code is, so a caller can refuse and leave
// in one statement. The site number tells the places of refusal apart in the message's location.
long refuse(long code, int site, const std::wstring& detail = {})
{
    if (!detail.empty())
        ncSetErrorText(detail.c_str());
    msgReport(code, 0, msgLocation(kCompFunction, site), kMsgNoBlockPosition);
    return kEngFailed;
}

// A turning comparison that did not run: an already compared stock and a tolerance below
// the least one are said as they are, any other failure as a failed comparison with its
// status as the cause.
void reportTurnRefused(long status)
{
    constexpr int kTurnSite = 19;
    const long location = msgLocation(kCompFunction, kTurnSite);
    if (status == kCompAlreadyCompared || status == kCompToleranceTooSmall)
        msgReport(status, 0, location, kMsgNoBlockPosition);
    else
        msgReport(kMsgExportFailed, status == kEngFailed ? 0 : status, location, kMsgNoBlockPosition);
}

bool finite(const txpos& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
// The trailing doubles of the block hold points at fixed places: the reference point at 18, the
// area corners at 21 and 24, the rotation at 27. The places before 18 hold the colours.
txpos tailPoint(const tagGUIPackParams& p, int at) { return txpos{p.trailDbls[at], p.trailDbls[at + 1], p.trailDbls[at + 2]}; }
void setTail(tagGUIPackParams& p, int at, const txpos& v)
{
    p.trailDbls[at] = v.x;
    p.trailDbls[at + 1] = v.y;
    p.trailDbls[at + 2] = v.z;
}

void copyPath(wchar_t* to, const std::wstring& text)
{
    // Longer text is cut so that the terminator still fits; the target must hold kGuiPathChars
    // characters.
    const size_t n = std::min(text.size(), static_cast<size_t>(kGuiPathChars - 1));
    std::wmemcpy(to, text.c_str(), n);
    to[n] = 0;
}

// The thresholds of one kind as the comparison takes them: the used classes in order.
std::vector<double> usedLevels(const std::array<double, kCompClasses>& levels)
{
    std::vector<double> used;
    for (const double v : levels) {
        // The first class that is off ends the list, so levels starting 0.1, 0 give one used
        // class. This relies on the order that validLevels enforces.
        if (!(v > kUsed))
            break;
        used.push_back(v);
    }
    return used;
}

// Used classes come first and rise strictly; an off class turns off every later one.
bool validLevels(const double* levels)
{
    bool off = false;
    double last = 0;
    for (int i = 0; i < kCompClasses; ++i) {
        const double v = levels[i];
        if (!std::isfinite(v) || v < 0)
            return false;
        if (!(v > kUsed)) {
            off = true;
            continue;
        }
        if (off || (i > 0 && !(v > last)))
            return false;
        last = v;
    }
    return true;
}

// The placement offset of the reference kind.
txpos referenceOffset(const ModelCompSettings& s)
{
    // Kind 1 takes the setting position of the target work's stock, or the origin if that work has
    // no stock. Kind 2 takes the user's point, and any other kind the origin.
    switch (s.referenceKind) {
    case 1: {
        txpos at{0, 0, 0};
        if (TXLstock* stock = wrkTileStock(static_cast<int32_t>(s.targetWork)))
            txlGetStockSettingPos(stock, &at);
        return at;
    }
    case 2: return s.referencePoint;
    default: return txpos{0, 0, 0};
    }
}

long placeDesign(ModelCompState& state)
{
    // The old placement goes first, so a failure cannot leave the design standing at a former
    // position.
    state.placed.reset();
    // Without a design there is nothing to place, and that is no error: the reference and rotation
    // may be chosen before the design is named.
    if (!state.design)
        return 0;
    // a work file keeps the machine coordinates it was saved in
    const bool asLoaded = state.settings.designKind == DesignKind::kWork;
    const txpos rotation = asLoaded ? txpos{0, 0, 0} : state.settings.rotation;
    const txpos offset = asLoaded ? txpos{0, 0, 0} : referenceOffset(state.settings);
    state.placed = compPlaceDesign(state.design.get(), rotation, offset);
    return state.placed ? 0 : refuse(kMsgExportFailed, 1);
}

long setDesignTile(ModelCompState& state, const tagGUIPackParams& p, tagGUIPackParams* answer)
{
    ModelCompSettings next = state.settings;
    // Flags in the block say which parts are given: leadInts[4] a design path, leadInts[0] a
    // reference kind. leadInts[6] marks a point, whose meaning depends on leadInts[0].
    if (p.leadInts[4] == 1) {
        const std::wstring path = p.paths[0];
        const DesignKind kind = compDesignKind(path);
        FacetsPtr design = kind == DesignKind::kNone ? nullptr : compReadDesign(path, kind);
        if (!design)
            return refuse(kEngErrRead, 2, path);
        next.designPath = path;
        next.designKind = kind;
        if (kind == DesignKind::kWork)
            next.referenceKind = 0;
        state.design = std::move(design);
        // The caller learns here that the design is a work file, for which the reference kind is
        // forced to 0.
        answer->flags[0] = kind == DesignKind::kWork ? 1 : 0;
    }
    // Together with a reference kind, leadInts[6] means the reference point; alone it means the
    // rotation. One call therefore cannot set both.
    if (p.leadInts[0] == 1) {
        const long kind = p.ints[0];
        const txpos point = tailPoint(p, 18);
        if (kind < 0 || kind > 2 || (p.leadInts[6] == 1 && !finite(point)))
            return refuse(kMsgModelCompBadValue, 3);
        next.referenceKind = next.designKind == DesignKind::kWork ? 0 : kind;
        // the point is kept under the other kinds too: it is the user's for a later switch
        // back to a point of its own, and the project stores it
        if (p.leadInts[6] == 1)
            next.referencePoint = point;
    } else if (p.leadInts[6] == 1) {
        const txpos rotation = tailPoint(p, 27);
        if (!finite(rotation))
            return refuse(kMsgModelCompBadValue, 4);
        next.rotation = rotation;
    }
    state.settings = next;
    // Placed at once, so that guiGetModelCompMinMax can give the placed design's extent before any
    // comparison has run.
    return placeDesign(state);
}

long setDesignTurning(const tagGUIPackParams& p)
{
    TurnCompareSettings& turn = compTurnSettings();
    if (p.leadInts[4] == 1) {
        const std::wstring path = p.paths[0];
        // The drawing is only checked to be an existing file here; its contents are not read in
        // this call.
        if (!platPathExists(path.c_str()) || platIsDirectory(path.c_str()))
            return refuse(kEngErrRead, 5, path);
        turn.dxfPath = path;
        // The path is stored twice: the turning comparison takes it from its own settings, and the
        // general ones show it as the design path.
        compState().settings.designPath = path;
    }
    if (p.leadInts[6] == 1) {
        const txpos point = tailPoint(p, 18);
        if (!finite(point))
            return refuse(kMsgModelCompBadValue, 6);
        compState().settings.referencePoint = point;
    }
    return 0;
}

// The box to compare in, from the two corners, or none.
bool areaBox(const ModelCompSettings& s, tagMinMax3* box)
{
    // The box is left untouched when no area is set. The corners may come in any order, because
    // each axis is sorted on its own.
    if (!s.area)
        return false;
    box->minx = std::min(s.corner1.x, s.corner2.x);
    box->miny = std::min(s.corner1.y, s.corner2.y);
    box->minz = std::min(s.corner1.z, s.corner2.z);
    box->maxx = std::max(s.corner1.x, s.corner2.x);
    box->maxy = std::max(s.corner1.y, s.corner2.y);
    box->maxz = std::max(s.corner1.z, s.corner2.z);
    return true;
}

long runTile(ModelCompState& state)
{
    // A standing result is kept and answered with 1. Whatever changes an input of the comparison
    // must call compDiscardResult first, or this line would return the outdated result.
    if (state.result)
        return 1;
    if (!state.design)
        return refuse(kMsgModelCompNoDesign, 7);
    const std::vector<double> gouge = usedLevels(state.settings.gouge), uncut = usedLevels(state.settings.uncut);
    if (gouge.empty() && uncut.empty())
        return refuse(kMsgModelCompBadValue, 8);
    SLbass* stock = wrkTileBassOf(static_cast<int32_t>(state.settings.targetWork));
    if (!stock)
        return refuse(kMsgExportFailed, 9);
    // The design is placed here if no placement stands. placeDesign has then already reported a
    // failure, so no second message is raised.
    if (!state.placed && placeDesign(state) != 0)
        return kEngFailed;
    // the subtractions still queued on the stock land first
    slBassThreadPoolWait();
    // The comparison works on a copy, so the stock being machined is not altered. The design is
    // rasterised on that copy's grid, so the two can be compared tile by tile.
    BassPtr compared = compCopyStock(stock);
    BassPtr target = compared ? compRasteriseDesign(state.placed.get(), compared.get()) : nullptr;
    if (!target)
        return refuse(kMsgExportFailed, 10);
    auto info = std::make_unique<CBassModelCompInfo>();
    tagMinMax3 box{};
    const bool restricted = areaBox(state.settings, &box);
    CBassModelComp comparison;
    comparison.SetParams(state.placed.get(), target.get(), gouge, uncut, nullptr, restricted ? &box : nullptr);
    if (const long r = comparison.BuildReport(compared.get(), info.get()); r != 0) {
        msgReport(kMsgExportFailed, r, msgLocation(kCompFunction, 11), kMsgNoBlockPosition);
        return kEngFailed;
    }
    // The state takes these over only after the report has succeeded; a failed run frees them on
    // return and leaves no result behind.
    state.compared = std::move(compared);
    state.target = std::move(target);
    state.info = std::move(info);
    state.result = true;
    // This comes last because it works from the state, which must already hold the grids and the
    // report.
    compBuildResultAreas(state);
    return 0;
}

} // namespace

ModelCompState& compState()
{
    static ModelCompState state = [] {
        ModelCompState s;
        defaults(s);
        return s;
    }();
    return state;
}

// Drops what a run produced but keeps the design, its placement and the settings, so the next run
// can start without reading the design again.
void compDiscardResult()
{
    ModelCompState& s = compState();
    s.result = false;
    s.info.reset();
    s.compared.reset();
    s.target.reset();
    s.areas = ModelCompAreas{};
}

// Also lets go of the design and its placement. The settings stay, the design path among them, so
// a path in the settings does not prove that a design is loaded.
void compFreeModelComp()
{
    compDiscardResult();
    ModelCompState& s = compState();
    s.design.reset();
    s.placed.reset();
}

namespace {

// The comparison settings back to their defaults, and the stock engine's own comparison with them.
void workResetModelSettings()
{
    ModelCompState& s = compState();
    s.settings = ModelCompSettings{};
    // The fresh settings have no default colours yet, so these must be filled in again.
    defaults(s);
    if (const auto reset = stkSlots().resetComparison)
        reset();
}

} // namespace

void compResetModelComp()
{
    compFreeModelComp();
    workResetModelSettings();
}

// Returns the index of the highest used class the magnitude reaches, or -1 for none. With levels
// 0.1 and 0.3, a value of 0.2 gives 0, 0.3 gives 1 and 0.05 gives -1. The small margin lets a
// value equal to a level count despite rounding.
long compReachedClass(const std::array<double, kCompClasses>& levels, double magnitude)
{
    long reached = -1;
    for (int i = 0; i < kCompClasses && levels[i] > kUsed; ++i)
        if (magnitude - levels[i] > -kUsed)
            reached = i;
    return reached;
}

// The return value is the number of all reported differences. It can exceed the sum of the class
// counts, since a difference below the first used class is counted in the total alone.
long compGetResultCounts(long gouge[kCompClasses], long uncut[kCompClasses])
{
    std::fill(gouge, gouge + kCompClasses, 0L);
    std::fill(uncut, uncut + kCompClasses, 0L);
    ModelCompState& s = compState();
    if (!s.result || !s.info)
        return 0;
    long total = 0;
    double value = 0;
    txpos from{}, to{};
    // Sets the walk back to its start, so that repeated calls count the same entries.
    s.info->GetInit();
    while (s.info->GetNext(value, from, to)) {
        ++total;
        // The sign gives the kind: above zero is a gouge, anything else is uncut material. The
        // levels are therefore compared with the absolute value.
        const bool isGouge = value > 0;
        const long level = compReachedClass(isGouge ? s.settings.gouge : s.settings.uncut, std::fabs(value));
        if (level >= 0)
            ++(isGouge ? gouge : uncut)[level];
    }
    return total;
}

TurnCompareSettings& compTurnSettings()
{
    static TurnCompareSettings settings;
    return settings;
}

long guiDoModelComp()
{
    CEngineLockGuard lock;
    if (turningMode()) {
        // the comparison work file goes beside the drawing unless a folder was chosen; the
        // drawing's folder serves this comparison only, so the next drawing's file goes
        // beside that one
        TurnCompareSettings& turn = compTurnSettings();
        const bool besideDrawing = turn.folder.empty();
        // The folder keeps its slash: "/parts/a.dxf" gives "/parts/". Without a slash npos + 1
        // wraps to 0 and the folder stays empty.
        if (besideDrawing)
            turn.folder = turn.dxfPath.substr(0, turn.dxfPath.find_last_of(L'/') + 1);
        const auto compareProfile = stkSlots().compareTurnedProfile;
        const long r = compareProfile ? compareProfile() : kEngFailed;
        // Cleared after the comparison whatever its outcome, since a remaining folder would look
        // like one the user chose.
        if (besideDrawing)
            turn.folder.clear();
        // Only 0 marks a result. A positive status is passed back without a message, while a
        // negative one is reported and becomes kEngFailed.
        compState().result = r == 0;
        if (r < 0)
            reportTurnRefused(r);
        return r < 0 ? kEngFailed : r;
    }
    // An engine that brings its own comparison takes over here; what follows serves tile stock
    // alone.
    if (const auto compare = stkSlots().compareWithDesign)
        return compare();
    if (!engTileStockMode())
        return refuse(kMsgExportFailed, 12); // the 5-axis grid has no comparison
    return runTile(compState());
}

void guiTermModelComp()
{
    CEngineLockGuard lock;
    compFreeModelComp();
    if (const auto discard = stkSlots().discardComparison)
        discard();
    if (turningMode())
        compTurnSettings().dxfPath.clear();
}

long guiBuildWorkModelComp(const wchar_t* shapePath, const wchar_t* workPath)
{
    CEngineLockGuard lock;
    const auto build = stkSlots().buildDesignWork;
    // Without a builder a grid session reports a failure; in other sessions there is nothing to
    // build and 0 is returned.
    if (!build)
        return (engState().ncEngineModeFlags & kModeMaskGridStock) ? refuse(kMsgExportFailed, 13) : 0;
    if (!shapePath || !workPath || !*workPath)
        return refuse(kMsgModelCompBadValue, 18);
    return build(shapePath, workPath);
}

void guiGetModelComp(tagGUIPackParams* p)
{
    if (!p)
        return;
    CEngineLockGuard lock;
    const ModelCompState& state = compState();
    const ModelCompSettings& s = state.settings;
    // The path is written before the branches, so a later one may replace it, as turning does with
    // its drawing path.
    copyPath(p->paths[0], s.designPath);
    if (const auto settings = stkSlots().comparisonSettings) {
        settings(p);
        return;
    }
    if (turningMode()) {
        const TurnCompareSettings& turn = compTurnSettings();
        copyPath(p->paths[0], turn.dxfPath);
        // Until a comparison has succeeded, both tolerances are shown as 0.1 even if others are
        // stored; guiGetModelCompT is the call that gives the chosen ones.
        const bool present = state.result;
        p->dbls[0] = present ? turn.toleranceA : kDefaultTurnTolerance;
        p->dbls[3] = present ? turn.toleranceB : kDefaultTurnTolerance;
        p->flags[2] = present ? 1 : 0;
        setTail(*p, 18, s.referencePoint);
        return;
    }
    p->ints[0] = static_cast<int32_t>(s.referenceKind);
    p->ints[1] = static_cast<int32_t>(s.divisions);
    for (int i = 0; i < kCompClasses; ++i) {
        // The gouge levels come first and the uncut levels follow directly; guiSetTolModelComp
        // reads them from the same places.
        p->dbls[i] = s.gouge[i];
        p->dbls[kCompClasses + i] = s.uncut[i];
    }
    for (size_t i = 0; i < s.gougeColours.size(); ++i) {
        p->trailDbls[i] = s.gougeColours[i];
        p->trailDbls[9 + i] = s.uncutColours[i];
    }
    setTail(*p, 18, s.referencePoint);
    setTail(*p, 21, s.corner1);
    setTail(*p, 24, s.corner2);
    setTail(*p, 27, s.rotation);
    p->flags[1] = s.designKind == DesignKind::kWork ? 1 : 0;
    p->flags[3] = s.area ? 1 : 0;
}

long guiSetDesignModelComp(tagGUIPackParams* p)
{
    if (!p)
        return kEngFailed;
    CEngineLockGuard lock;
    // The result goes before the new design is looked at, so even a refused call leaves no result.
    compDiscardResult();
    if (turningMode())
        return setDesignTurning(*p);
    if (const auto setDesign = stkSlots().setComparisonDesign)
        return setDesign(std::wstring(p->paths[0], wcsnlen(p->paths[0], kGuiPathChars)));
    // The same block serves as input and as answer.
    return setDesignTile(compState(), *p, p);
}

void guiSetTolModelComp(tagGUIPackParams* p)
{
    if (!p)
        return;
    CEngineLockGuard lock;
    ModelCompSettings& s = compState().settings;
    if (turningMode()) {
        // Checked before the result is discarded, so a refused call keeps the old result and
        // tolerances.
        if (!std::isfinite(p->dbls[0]) || !std::isfinite(p->dbls[3])) {
            refuse(kMsgModelCompBadValue, 14);
            return;
        }
        compDiscardResult();
        compTurnSettings().toleranceA = p->dbls[0];
        compTurnSettings().toleranceB = p->dbls[3];
        compTurnSettings().tolerancesChosen = true;
        return;
    }
    if (const auto setTolerances = stkSlots().setComparisonTolerances) {
        if (!setTolerances(*p))
            refuse(kMsgModelCompBadValue, 17);
        return;
    }
    bool coloursValid = true;
    // Nine gouge components and nine uncut ones must lie within 0..1. A NaN fails both comparisons
    // and is refused as well.
    for (int i = 0; i < 18; ++i)
        coloursValid = coloursValid && p->trailDbls[i] >= 0 && p->trailDbls[i] <= 1;
    if (!validLevels(p->dbls) || !validLevels(p->dbls + kCompClasses) || !coloursValid) {
        refuse(kMsgModelCompBadValue, 15);
        return;
    }
    compDiscardResult();
    for (int i = 0; i < kCompClasses; ++i) {
        // Values at or below the threshold are stored as exactly 0, so a class that is off has one
        // form.
        s.gouge[i] = p->dbls[i] > kUsed ? p->dbls[i] : 0;
        s.uncut[i] = p->dbls[kCompClasses + i] > kUsed ? p->dbls[kCompClasses + i] : 0;
    }
    for (size_t i = 0; i < s.gougeColours.size(); ++i) {
        s.gougeColours[i] = p->trailDbls[i];
        s.uncutColours[i] = p->trailDbls[9 + i];
    }
}

void guiSetAreaModelComp(uint8_t on, long divisions, const txpos* corner1, const txpos* corner2)
{
    CEngineLockGuard lock;
    if (!engTileStockMode())
        return;
    if (divisions <= 0 || (corner1 && !finite(*corner1)) || (corner2 && !finite(*corner2))) {
        refuse(kMsgModelCompBadValue, 16);
        return;
    }
    compDiscardResult();
    ModelCompSettings& s = compState().settings;
    s.area = on != 0;
    // Divisions above the limit are reduced and not refused: 250 is stored as 100. Zero and
    // negative counts were turned away above.
    s.divisions = std::min(divisions, kMostDivisions);
    // A null corner keeps the one stored before.
    if (corner1)
        s.corner1 = *corner1;
    if (corner2)
        s.corner2 = *corner2;
}

void guiSetTargetIDModelComp(long work)
{
    CEngineLockGuard lock;
    ModelCompState& s = compState();
    // Choosing the same work again keeps the result.
    if (work == s.settings.targetWork)
        return;
    compDiscardResult();
    s.settings.targetWork = work;
    // Only reference kind 1 depends on the target work's stock; under the other kinds the
    // placement stays valid.
    if (s.settings.referenceKind == 1)
        placeDesign(s);
}

long guiGetTargetIDModelComp()
{
    CEngineLockGuard lock;
    return compState().settings.targetWork;
}

// Derives the smallest sensible tolerance from the tile size of the target work. A size of 25
// gives 0.025, cut to 0.02; a size of 12 is cut to 0.01 and takes the last branch, which gives
// 0.01 again. Without a stock the caller's value is left as it was.
void compPickPrecision(double* precision)
{
    const SLbass* stock = wrkTileBassOf(static_cast<int32_t>(compState().settings.targetWork));
    if (!precision || !stock)
        return;
    const double pitch = slGetBassTileSize(stock);
    // cut, not rounded, to two decimals; the small guard keeps 0.02 from becoming 0.01
    const double cut = std::floor(pitch / 1000.0 * 100.0 + 1e-9) / 100.0;
    if (cut > 0.01)
        *precision = cut;
    else
        *precision = pitch <= 0.05 ? 0.001 : 0.01;
}

void guiGetMinTolModelComp(double* tolerance)
{
    CEngineLockGuard lock;
    compPickPrecision(tolerance);
}

long guiGetModelCompMinMax(txpos* min, txpos* max)
{
    CEngineLockGuard lock;
    const ModelCompState& s = compState();
    if (!engTileStockMode() || !s.placed || !min || !max)
        return 0;
    // The inner call reports success as 0, which is turned into 1 for the caller.
    return slGetMinMaxFacets(min, max, s.placed.get()) == 0 ? 1 : 0;
}

long guiGetResultModelComp(long* gouge, long* uncut)
{
    CEngineLockGuard lock;
    const ModelCompState& s = compState();
    if (!engTileStockMode() || !s.result || !s.info)
        return 0;
    // Either output may be null. -1 means that the largest difference of that kind reaches no used
    // class.
    if (gouge)
        *gouge = compReachedClass(s.settings.gouge, s.info->GetGougeMax());
    if (uncut)
        *uncut = compReachedClass(s.settings.uncut, s.info->GetUncutMax());
    return 1;
}

void guiSetShowElmModelComp(long mask)
{
    CEngineLockGuard lock;
    // The mask is no input of the comparison, so the result stays.
    compState().settings.showMask = mask;
}

long guiGetShowElmModelComp()
{
    CEngineLockGuard lock;
    return compState().settings.showMask;
}

long guiGetModelCompT(tagGUIPackParams* p)
{
    if (!p)
        return kEngFailed;
    CEngineLockGuard lock;
    const TurnCompareSettings& turn = compTurnSettings();
    // Zeros tell the caller that no tolerance was chosen, even though usable default values are in
    // force.
    p->dbls[0] = turn.tolerancesChosen ? turn.toleranceA : 0;
    p->dbls[3] = turn.tolerancesChosen ? turn.toleranceB : 0;
    return 0;
}

long guiSetModelCompT(tagGUIPackParams* p)
{
    if (!p || !std::isfinite(p->dbls[0]) || !std::isfinite(p->dbls[3]))
        return kEngFailed;
    CEngineLockGuard lock;
    TurnCompareSettings& turn = compTurnSettings();
    // A fresh object supplies the default tolerances that stand in for values of zero or less.
    const TurnCompareSettings defaults;
    const double inner = p->dbls[0] > 0 ? p->dbls[0] : defaults.toleranceA;
    const double outer = p->dbls[3] > 0 ? p->dbls[3] : defaults.toleranceB;
    // Compared before the new values are stored; setting the same tolerances again keeps the
    // result.
    if (inner != turn.toleranceA || outer != turn.toleranceB)
        compDiscardResult(); // a result of other tolerances is no longer the one in force
    turn.toleranceA = inner;
    turn.toleranceB = outer;
    // One positive value is enough: 0.05 and 0 store 0.05 with the default outer tolerance, and
    // guiGetModelCompT then returns both.
    turn.tolerancesChosen = p->dbls[0] > 0 || p->dbls[3] > 0;
    return 0;
}
