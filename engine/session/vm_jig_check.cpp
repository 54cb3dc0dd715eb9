// The tool against the jigs and chucks of the path's work unit. The tool and holder solids
// have their tip at the origin and stand along +Z, so a step places them by translation;
// the mounted attachment's parts take their own transforms at the tip first. Jigs and
// chucks stand where their unit's table places them. A step is sampled at the
// check pitch, but only for items whose grown box meets the box the part sweeps.
#include "session/vm_jig_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "motion/motion_buffer.h"
#include "motion/vm_link.h"
#include "gui_engine.h"
#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "tools/tool_vm_components.h"
#include "txl_attach.h"
#include "txl_biteshape.h"
#include "txl_stock.h"
#include "txl_toolshape.h"
#include "vml_machine.h"
#include "tools/cut_warnings.h"
#include "tilestock/tile_stock.h"
#include "work/work_attach.h"
#include "work/work_placement.h"
#include "work/work_shape.h"
#include "work/work_units.h"

namespace {

constexpr double kLeastPitch = 0.01;
constexpr wchar_t kErrorStateColliding = 2;

// The tool, its holder and the three parts of the mounted attachment.
enum Part : int { kPartTool = 0, kPartHolder = 1, kPartAttachment = 2, kPartCount = 2 + kTxlAttachParts };
constexpr long kPartMessages[kPartCount] = {kMsgToolHitsJig, kMsgHolderHitsJig, kMsgAttachmentHitsJig,
                                            kMsgAttachmentHitsJig, kMsgAttachmentHitsJig};
constexpr long kPartToolBits[kPartCount] = {kToolPartTool, kToolPartHolder, kToolPartAttachments,
                                            kToolPartAttachments, kToolPartAttachments};
constexpr uint32_t kPartRecordFlags[kPartCount] = {kMofFlagToolTouchedJig, kMofFlagHolderTouchedJig,
                                                   kMofFlagToolTouchedJig, kMofFlagToolTouchedJig,
                                                   kMofFlagToolTouchedJig};

// The items already reported in the current block, per part: kind and identifier.
struct HitTable {
    int32_t blockCounter = -1;
    int64_t blockPosition = -1;
    std::map<std::pair<int32_t, int32_t>, std::array<bool, kPartCount>> hits;
};

HitTable& hitTable()
{
    static HitTable table;
    return table;
}

// Cleared whenever a new block runs: each item is reported once per block for each part.
void forgetHitsOfEarlierBlocks()
{
    HitTable& t = hitTable();
    const int32_t counter = engRunState().blockCounter;
    const int64_t position = prgIsEmpty() ? -1 : prgCurrentBlockText();
    if (counter != t.blockCounter || position != t.blockPosition) {
        t.hits.clear();
        t.blockCounter = counter;
        t.blockPosition = position;
    }
}

bool checkOn()
{
    if (!(runOptions().simSwitches & kSimJigCollision))
        return false;
    return !(engState().ncEngineModeFlags & kModeGridMultiAxis) || vmModelNumber() >= 0;
}

// The smallest tile size of the works' tile stocks (0 outside the tile modes), at least 0.01.
double checkPitch()
{
    double pitch = 0.0;
    if (engState().ncEngineModeFlags & kModeMaskTileStock)
        wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* work) {
            const TXLstock* stock = wrkTileStock(work->id);
            const double size = stock ? slGetBassTileSize(stock->bass) : 0.0;
            if (size > 0.0 && (pitch <= 0.0 || size < pitch))
                pitch = size;
        });
    return std::max(pitch, kLeastPitch);
}

bool hasTree(tagfacets* facets)
{
    return facets && facets->triangleCount > 0 && (facets->aabbTree || slBuildAABBTreeModelFacets(facets) == 0);
}

struct Box {
    txpos lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    void add(const txpos& p)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bool meets(const Box& o) const
    {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z &&
               o.lo.z <= hi.z;
    }
};

Box placedBox(const tagfacets& facets, const tagSLm4x4s& m, double grow)
{
    Box box;
    for (int corner = 0; corner < 8; ++corner) {
        const txpos c{corner & 1 ? facets.boxMax.x : facets.boxMin.x, corner & 2 ? facets.boxMax.y : facets.boxMin.y,
                      corner & 4 ? facets.boxMax.z : facets.boxMin.z};
        box.add(slMultiM4x4(c, &m));
    }
    box.lo = {box.lo.x - grow, box.lo.y - grow, box.lo.z - grow};
    box.hi = {box.hi.x + grow, box.hi.y + grow, box.hi.z + grow};
    return box;
}

tagSLm4x4s translation(const txpos& p)
{
    tagSLm4x4s m;
    slM4x4pTransn(&m, p.x, p.y, p.z);
    return m;
}

// A part with its own transform (identity for the tool and the holder), which the step's
// point then moves.
struct Sweep {
    tagfacets* facets = nullptr;
    tagSLm4x4s own{};
    Box box; // the part's box at the step's start and end

    tagSLm4x4s at(const txpos& p) const { return slM4x4Concate(own, translation(p)); }
};

bool touchesAlongStep(const Sweep& part, tagfacets* item, const tagSLm4x4s& placement, const txpos& p0,
                      const txpos& q, double pitch)
{
    const txpos d{q.x - p0.x, q.y - p0.y, q.z - p0.z};
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const long n = static_cast<long>(std::floor(length / pitch)) + 1;
    for (long k = 0; k <= n; ++k) {
        const double f = static_cast<double>(k) / static_cast<double>(n);
        const tagSLm4x4s at = part.at({p0.x + f * d.x, p0.y + f * d.y, p0.z + f * d.z});
        if (slCollisionFacetsXFacets(part.facets, item, &at, &placement, pitch) == 3)
            return true;
    }
    return false;
}

// The tool's and the holder's solids (a turning tool's insert and holder standing as they do
// on the machine), and the mounted attachment's parts placed by their transforms at the
// tool's tip. False without a tool solid.
bool partsOf(long channel, const StationState& station, std::array<Sweep, kPartCount>& parts)
{
    for (Sweep& s : parts)
        slM4x4pReset(&s.own);
    if (const tagToolShape* solid = toolMillSolid(channel, station.tool)) {
        parts[kPartTool].facets = solid->toolFacet;
        parts[kPartHolder].facets = station.holder ? solid->holderFacet : nullptr;
    } else if (const tagBiteShape* bite = toolTurnSolid(station.tool)) {
        tagSLm4x4s turned;
        const txpos p = toolTurnPlacement(channel, *station.tool, bite, &turned);
        parts[kPartTool] = {bite->insertFacets, slM4x4Concate(turned, translation({-p.x, -p.y, -p.z})), {}};
        parts[kPartHolder] = {bite->holderFacets, parts[kPartTool].own, {}};
    } else {
        return false;
    }
    const tagAttachment* attachment = station.attachment ? station.attachment->attachment : nullptr;
    if (!attachment)
        return true;
    txpos tip{};
    toolGetTipOffset(channel, ncCurrentPath(), &tip);
    for (long part = 0; part < kTxlAttachParts; ++part) {
        Sweep& s = parts[kPartAttachment + part];
        if (toolGetAttachmentPartMatrix(&s.own, channel, ncCurrentPath(), part, tip.x, tip.y, tip.z) == 0)
            s.facets = attachment->facets[part];
    }
    return true;
}

// The ring a chuck's jaws sweep while its spindle turns, built when first needed and again
// whenever the jaw set was rebuilt (a new set, a new count or new extents).
struct JawRing {
    const tagfacets* jaws = nullptr;
    int32_t triangles = 0;
    txpos lo{}, hi{};
    tagfacets* ring = nullptr;
    JawRing() = default;
    JawRing(const JawRing&) = delete;
    JawRing& operator=(const JawRing&) = delete;
    ~JawRing() { slDestroyFacets(ring); }
};

tagfacets* jawRingOf(const WorkItem& chuck)
{
    static std::map<std::pair<const WorkItem*, int32_t>, JawRing> rings;
    JawRing& r = rings[{&chuck, chuck.id}];
    const tagfacets* jaws = chuck.jaw.facets;
    const auto same = [](const txpos& a, const txpos& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (r.ring && jaws == r.jaws && jaws && jaws->triangleCount == r.triangles && same(jaws->boxMin, r.lo) &&
        same(jaws->boxMax, r.hi))
        return r.ring;
    r.ring = slDestroyFacets(r.ring);
    r.jaws = jaws;
    if (!jaws)
        return nullptr;
    r.triangles = jaws->triangleCount;
    r.lo = jaws->boxMin;
    r.hi = jaws->boxMax;
    r.ring = wrkJawEnvelopeFacets(chuck.jaw);
    return r.ring;
}

void reportHit(long code, const WorkItem& item)
{
    toolSetCutDetail(item.name);
    msgReport(code, 0, kLocationJigCheck, 0);
}

// The work unit of the path in execution, when it holds a jig or a chuck to check.
const WorkUnit* unitWithJigs(int32_t path)
{
    const auto& paths = mchDef().machine.paths;
    const WorkUnit* unit =
        path >= 0 && static_cast<size_t>(path) < paths.size() ? wrkGetUnit(paths[static_cast<size_t>(path)].workUnit) : nullptr;
    return unit && (unit->jigs || unit->chucks) ? unit : nullptr;
}

} // namespace

// A run without jigs and chucks needs no step-by-step check: its arcs keep their one-go steps.
bool vmJigCheckWatching() { return checkOn() && unitWithJigs(ncCurrentPath()); }

long vmCheckToolAgainstJigs(const txpos& start, const txpos& end)
{
    if (!checkOn())
        return 0;
    // called for every step of a run: one without jigs or chucks is told so first
    const int32_t path = ncCurrentPath();
    const WorkUnit* unit = unitWithJigs(path);
    if (!unit)
        return 0;
    const long channel = toolChannelOfPath(path);
    StationState& station = toolChannelRecord(channel).station;
    const auto& paths = mchDef().machine.paths;
    std::array<Sweep, kPartCount> parts{};
    if (!partsOf(channel, station, parts))
        return 0;
    forgetHitsOfEarlierBlocks();
    const double pitch = checkPitch();
    for (Sweep& part : parts) {
        if (!hasTree(part.facets)) {
            part.facets = nullptr;
            continue;
        }
        part.box = placedBox(*part.facets, part.at(start), 0.0);
        const Box box1 = placedBox(*part.facets, part.at(end), 0.0);
        part.box.add(box1.lo);
        part.box.add(box1.hi);
    }
    const int32_t unitIndex = paths[static_cast<size_t>(path)].workUnit;
    long hits = 0, toolBits = 0;
    const long model = vmModelNumber();
    for (const int32_t kind : {kWrkKindJig, kWrkKindChuck}) {
        for (WorkItem* item = kind == kWrkKindJig ? unit->jigs : unit->chucks; item; item = item->next) {
            tagfacets* facets = kind == kWrkKindChuck ? wrkGetChuckAttachFacets(unitIndex, item) : item->shape.facets;
            if (item->noCollisionCheck || !hasTree(facets))
                continue;
            // while the spindle turns, the jaws are wherever they sweep, not only where they
            // stood when it started
            tagfacets* ring = kind == kWrkKindChuck && unit->rotating ? jawRingOf(*item) : nullptr;
            if (!hasTree(ring))
                ring = nullptr;
            const tagSLm4x4s placement = wrkItemPlacement(*item);
            const Box itemBox = placedBox(*facets, placement, pitch);
            const Box ringBox = ring ? placedBox(*ring, placement, pitch) : Box{};
            auto& marked = hitTable().hits[{kind, item->id}];
            for (int part = 0; part < kPartCount; ++part) {
                const Sweep& s = parts[part];
                if (!s.facets || marked[part])
                    continue;
                const bool body = itemBox.meets(s.box) && touchesAlongStep(s, facets, placement, start, end, pitch);
                if (!body && !(ring && ringBox.meets(s.box) && touchesAlongStep(s, ring, placement, start, end, pitch)))
                    continue;
                marked[part] = true;
                item->motItemCollisionMarks[part] = 1;
                toolBits |= kPartToolBits[part];
                mofBuffer().stepFlags |= kPartRecordFlags[part];
                ++hits;
                reportHit(kPartMessages[part], *item);
                if (model >= 0)
                    vmlSetErrSpecComp(model, wrkSpecCompId(kind, item->id), kErrorStateColliding);
            }
        }
    }
    if (toolBits)
        toolSetVmCompError(channel, toolBits);
    return hits;
}
