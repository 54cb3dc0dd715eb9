// The feature search: a move's swept tool is rasterised into the picked tiles only, the
// tool's bars are built on the boards of the pending picks, and each pending pick is tested
// against its whole tool list. The search keeps its cells to itself; the stock is only read.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "sl_bass_analysis.h"
#include "sl_facets.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_feature_pick.h"
#include "tilestock/bass_packet.h"
#include "tilestock/bass_raster.h"

namespace {

constexpr int kRasterModeSearch = 2;  // rasterised like a cut
constexpr uint32_t kEndCollapsed = 0x02;
constexpr double kParallel = 1e-10;
// Stands for the side of a tool piece that is full width at both ends. It has to differ from 0 and
// from kBarSign, the two values a pick's side can have, so that the side comparison fails.
constexpr int32_t kSideFull = kBassFullWidth;

// Joins the four flag bytes with flags lowest. Each is widened before its shift, so that zero[2]
// << 24 cannot run into the sign bit of an int.
uint32_t FlagWord(const tagNrm8x2s& e)
{
    return uint32_t(e.flags) | uint32_t(e.zero[0]) << 8 | uint32_t(e.zero[1]) << 16 | uint32_t(e.zero[2]) << 24;
}

// True when the second or third vertex normal differs from the first by more than 0.001 in some
// component. Rasterise then passes kBarSmooth for the triangle; equal normals give 0.
bool SharpTriangle(const float* n)
{
    for (int k = 0; k < 3; ++k)
        if (std::fabs(n[3 + k] - n[k]) > 0.001f || std::fabs(n[6 + k] - n[k]) > 0.001f)
            return true;
    return false;
}

// True when the run holding vertex i goes on to vertex i + 1 (a wall step stays in its run).
bool ContinuesRun(const BassBarVector& v, uint32_t i)
{
    // Answers true without looking for a bar i + 1, so a caller that goes on to read that bar must
    // check the bound itself.
    if (v[i].Aux & kBarUpperSolid)
        return true;
    return (v[i].Aux & kBarWall) && i + 1 < v.size() && (v[i + 1].Aux & kBarWall) && v[i + 1].Z() == v[i].Z();
}

// Positions above full width count as full, so comparing with kBassFullWidth is enough to
// recognise a full bar.
int32_t Width(const BassBar& b)
{
    return std::min(b.Position(), kBassFullWidth);
}

// The cells of the tool on the picked tiles: one per tile and board set.
struct SearchCells {
    // Index 0 holds X boards and index 1 Y boards, keyed by tile number. A cell exists only once
    // an item was put in it, so a missing key means the tool left nothing on that board.
    std::map<int32_t, BassPacketCell> cells[2];
};

// With any rotation the inverse posture applies, combined with extra when given; without rotation
// extra stands alone, or the identity if it is null.
tagSLm4x4s StockPlacement(const SLbass* stock, const tagSLm4x4s* extra)
{
    const bool tilted = std::fabs(stock->dRotA) > kParallel || std::fabs(stock->dRotB) > kParallel ||
                        std::fabs(stock->dRotC) > kParallel;
    tagSLm4x4s m;
    slM4x4pReset(&m);
    if (tilted) {
        m = stock->MatPostureInv;
        if (extra)
            slM4x4pConcate(&m, extra, &stock->MatPostureInv);
    } else if (extra) {
        m = *extra;
    }
    return m;
}

void Rasterise(SLbass* stock, const tagfacets* facets, const CBassFeature& feature, SearchCells& out)
{
    const BassTiles& t = *stock->pTiles;
    // The block of columns c0 to c1 and rows r0 to r1 excludes its upper ends. With 10 columns,
    // tiles 12 and 25 give columns 1 to 5 and rows 1 to 3. It starts inverted, so an empty tile
    // list leaves c0 >= c1 and ends the work below.
    int32_t c0 = t.nTileCntX, r0 = t.nTileCntY, c1 = 0, r1 = 0;
    for (int32_t tile : feature.tiles) {
        const int32_t c = (tile - 1) % t.nTileCntX, r = (tile - 1) / t.nTileCntX;
        c0 = std::min(c0, c), r0 = std::min(r0, r), c1 = std::max(c1, c + 1), r1 = std::max(r1, r + 1);
    }
    if (c0 >= c1)
        return;
    // The block can also hold tiles without a pick. The binary search relies on the ascending
    // order that CollectTiles leaves.
    auto picked = [&feature](int32_t tile) {
        return std::binary_search(feature.tiles.begin(), feature.tiles.end(), tile);
    };
    const BassRasterTarget target(
        kRasterModeSearch, c0, r0, c1, r1,
        [&](SLbass* s, int count, int* const z, int* const position, tagNrm8x2s* const entries, int* column,
            int* row) {
            // Entries come in pairs, the two ends of one item, and the first end alone decides the
            // tile and board. A last entry without a partner is skipped.
            for (int k = 0; k + 1 < count; k += 2) {
                if (column[k] < 0 || row[k] < 0 || column[k] >= t.nTileCntX || row[k] >= t.nTileCntY)
                    continue;
                const int32_t tile = BassTileNumber(t, column[k], row[k]);
                const uint32_t flagsA = FlagWord(entries[k]);
                const int set = (flagsA & kBarXBoard) ? 0 : 1;
                // The grid check above must come first, since the board is dereferenced here. A
                // board without bars gets no cell, so picks on it stay unfound.
                if (!picked(tile) || BassBoard(s, set, tile)->empty())
                    continue;
                int zB = z[k + 1], posB = position[k + 1];
                uint32_t flagsB = FlagWord(entries[k + 1]);
                const tagNrm8x2s* endB = &entries[k + 1];
                // A collapsed second end repeats the first one's height, flags and bytes at
                // position 0. All four values change together, so that the item's ends agree.
                if (flagsB & kEndCollapsed) {
                    zB = z[k], posB = 0, flagsB = flagsA, endB = &entries[k];
                }
                BassPacketItem item{};
                item.a = BassPacketEnd{z[k], position[k], {}, flagsA};
                item.b = BassPacketEnd{zB, posB, {}, flagsB};
                std::memcpy(item.a.bar, &entries[k], 8);
                std::memcpy(item.b.bar, endB, 8);
                BassPacketCell& cell = out.cells[set][tile];
                cell.items.push_back(item);
                cell.lowZ = std::min({cell.lowZ, item.a.z, item.b.z});
                cell.highZ = std::max({cell.highZ, item.a.z, item.b.z});
            }
        });
    const double d = stock->dTileSize;
    const txpos& o = stock->BassOriginInBody;
    for (int32_t k = 0; k < facets->triangleCount; ++k) {
        // Without an index list the triangle number is the slot itself. Attributes are looked up
        // by slot too, not by k.
        const int32_t slot = facets->triangleIndex ? facets->triangleIndex[k] : k;
        const double* v = slFacetsVertexSlot(facets, slot);
        const float* n = slFacetsNormalSlot(facets, slot);
        const double x0 = std::min({v[0], v[3], v[6]}), x1 = std::max({v[0], v[3], v[6]});
        const double y0 = std::min({v[1], v[4], v[7]}), y1 = std::max({v[1], v[4], v[7]});
        // Drops triangles whose box lies wholly outside the block. With tile size 10, origin -50
        // and columns 1 to 5, the block spans x from -40 to 0; a triangle that just touches an
        // edge is kept.
        if (x1 < c0 * d + o.x || x0 > c1 * d + o.x || y1 < r0 * d + o.y || y0 > r1 * d + o.y)
            continue;
        txpos vertices[3], normals[3];
        for (int i = 0; i < 3; ++i) {
            vertices[i] = txpos{v[3 * i], v[3 * i + 1], v[3 * i + 2]};
            normals[i] = txpos{n[3 * i], n[3 * i + 1], n[3 * i + 2]};
        }
        const uint8_t colour = facets->attributes ? facets->attributes[slot] : 0;
        BassScanConvertFacets(target, stock, vertices, normals, colour, SharpTriangle(n) ? kBarSmooth : 0);
    }
}

// Tests every pending pick of the touched tiles against the tool bars of its board.
bool TestPicks(CBassFeaturePick& picks, SearchCells& cells)
{
    bool any = false;
    BassBoardWork work;
    // The work lists are set up once and reused for every pick, then released after the loop; a
    // return added in between would skip the release.
    BassPacket::InitLists(work);
    BassBarVector tool;
    for (BassFeaturePickItem& pick : picks.Items()) {
        if (!pick.Pending())
            continue;
        // Has to choose the board as Rasterise does, or the pick would be tested against the other
        // board's cells.
        const int set = (pick.bar.Aux & kBarXBoard) ? 0 : 1;
        auto at = cells.cells[set].find(pick.tile);
        if (at == cells.cells[set].end())
            continue;
        tool.clear();
        // A failed build may leave part of a list, so it is emptied; an empty tool covers nothing
        // and the pick stays pending.
        if (BassPacket::BuildBoardBars(at->second, work, 0, static_cast<int32_t>(kBassZMax), tool) != 0)
            tool.clear();
        if (BassFeatureToolCovers(pick, tool)) {
            pick.found = true;
            any = true;
        }
    }
    BassPacket::ReleaseLists(work);
    return any;
}

CBassFeaturePick* ActivePicks(SLbass* stock)
{
    if (!stock || !stock->pTiles || !stock->pTiles->pFeatureTarget)
        return nullptr;
    return stock->pTiles->pFeaturePick.get();
}

} // namespace

// Walks the tool's pieces, each between two successive bars of one run, and compares widths at the
// pick's height. The pick is covered when tool width and pick width together come to at least full
// width less one: with p at full width less 30, a tool width of 29 passes and 28 does not. A face
// pick can also pass by lying on the tool's side, but only where a run starts or ends.
bool BassFeatureToolCovers(const BassFeaturePickItem& pick, const BassBarVector& tool)
{
    const int32_t p = Width(pick.bar), w = static_cast<int32_t>(pick.bar.Z());
    const int32_t side = pick.bar.Aux & kBarSign;
    const bool face = pick.flag != 0, up = pick.bar.Aux & kBarUpperSolid, low = pick.bar.Aux & kBarLowerSolid;
    for (uint32_t i = 0; i + 1 < tool.size(); ++i) {
        const BassBar &lo = tool[i], &hi = tool[i + 1];
        // Leaves out the gaps between runs and wall steps of no height; the latter would also make
        // the interpolation divide by zero.
        if (!ContinuesRun(tool, i) || hi.Z() <= lo.Z())
            continue;
        const int32_t tz0 = lo.Z(), tz1 = hi.Z(), q0 = Width(lo), q1 = Width(hi);
        const bool startsRun = i == 0 || !ContinuesRun(tool, i - 1);
        const bool endsRun = !ContinuesRun(tool, i + 1);
        // The sign is read from the first end that is not full width, lower end before upper.
        const int32_t toolSide = q0 != kBassFullWidth ? (lo.Aux & kBarSign)
                                 : q1 == kBassFullWidth ? kSideFull
                                                        : (hi.Aux & kBarSign);
        double width = 0;
        // The tool starts one unit above the pick, as with w = 99 and tz0 = 100. Only a face with
        // no material above it can count here, and only at the start of a run.
        if (w + 1 == tz0) {
            if (face && !up && startsRun && (toolSide == side || q0 + p > kBassFullWidth - 2))
                return true;
            continue;
        }
        if (w < tz0 || w > tz1)
            continue;
        if (face) {
            if (w == tz0) {
                if (up || !startsRun)
                    continue;
                if (toolSide == side)
                    return true;
                width = q0;
            } else {
                if (w != tz1 || low || !endsRun)
                    continue;
                if (toolSide == side)
                    return true;
                width = q1;
            }
        } else if (w == tz0) {
            // The picked material ends where the tool begins, so they merely touch.
            if (!up && startsRun)
                continue;
            width = q0;
        } else if (w == tz1) {
            // Skips a mere touch from below. It also skips a pick with material above when the run
            // goes on: the next piece starts at this height and decides with its own width, which
            // may differ after a wall step.
            if ((!low && endsRun) || (up && !endsRun))
                continue;
            width = q1;
        } else {
            // Only wall picks get here. Widths 20 at height 100 and 60 at 200 give 20 + 40 * 50 /
            // 100 = 40 at height 150.
            width = q0 + double(q1 - q0) * (w - tz0) / (tz1 - tz0);
        }
        if (width + p > kBassFullWidth - 2)
            return true;
    }
    return false;
}

void BassFeatureAxisDistance(BassFeaturePickItem& pick, const SLbass* stock, const txpos& start, const txpos& end,
                             const txpos& axis)
{
    using namespace slvec;
    const txpos d = Sub(end, start);
    // Also catches a move of no length. Returning here keeps the divisions below away from zero
    // and leaves the stored distance as it was.
    if (Length(Cross(axis, d)) <= kParallel || Length(axis) <= kParallel)
        return;
    const txpos a = Scale(axis, 1.0 / Length(axis));
    // The point is made relative to the body origin, so start and end have to be given in that
    // frame as well.
    const txpos p = Sub(pick.point, stock->BodyOriginInWorld);
    // The pick projected onto the plane through the move spanned by the move and the axis,
    // then moved along the axis onto the move's line.
    const txpos n = Cross(Scale(d, 1.0 / Length(d)), a);
    // n has length 1 only when move and axis are perpendicular, so the projection divides by its
    // squared length.
    const double k = Dot(n, n);
    const txpos q = Sub(p, Scale(n, Dot(n, Sub(p, start)) / k));
    const double qa[3] = {q.x, q.y, q.z}, sa[3] = {start.x, start.y, start.z}, aa[3] = {a.x, a.y, a.z},
                 da[3] = {d.x, d.y, d.z};
    double t = 0;
    // Solves q + t * a = a point of the move's line, using the first coordinate pair whose
    // determinant is not near zero. For a move along x from the origin, axis z and pick (4, 3, 5),
    // q is (4, 0, 5), the pair z, x is used, and t = -5 gives distance 5.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const double det = da[i] * aa[j] - aa[i] * da[j];
        if (std::fabs(det) < 1e-10)
            continue;
        t = ((sa[j] - qa[j]) * da[i] - (sa[i] - qa[i]) * da[j]) / det;
        break;
    }
    pick.distance = std::fabs(t);
}

void CBassFeaturePick::CollectTiles(std::vector<int32_t>& out) const
{
    out.clear();
    for (const BassFeaturePickItem& item : items_)
        out.push_back(item.tile);
    // Sorting comes first because unique removes only neighbouring duplicates: 25, 12, 25 becomes
    // 12, 25.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void CBassFeaturePick::CollectColours(std::set<int32_t>& out) const
{
    out.clear();
    for (const BassFeaturePickItem& item : items_)
        out.insert(item.Colour());
}

bool CBassFeaturePick::HasNumberedPick() const
{
    return std::any_of(items_.begin(), items_.end(), [](const BassFeaturePickItem& i) { return i.number > 0; });
}

void CBassFeaturePick::Measure(const SLbass* stock, const txpos& start, const txpos& end, const tagSLm4x4s& posture)
{
    if (!foundInLastSearch)
        return;
    // The tool axis turns with the posture's rotation only; its translation is no direction.
    const txpos axis = slMultiM3x3(txpos{0, 0, 1}, &posture);
    // A distance of 0 or more counts as measured, so a found pick keeps its first value through
    // later searches.
    for (BassFeaturePickItem& item : items_)
        if (item.found && item.distance < 0)
            BassFeatureAxisDistance(item, stock, start, end, axis);
}

SL_API void slSetFeatureTargetBass(SLbass* stock, long target)
{
    if (!stock || !stock->pTiles)
        return;
    BassTiles& t = *stock->pTiles;
    // The target only points at the list that pFeaturePick owns. Any other target value switches
    // the search off.
    t.pFeatureTarget = target == kBassFeatureTargetPicks ? t.pFeaturePick.get() : nullptr;
    if (CBassFeature* f = t.pFeatureTarget) {
        // Colours and tiles are copied at this moment; picks added later are not in them until the
        // target is set again.
        f->CollectColours(f->colours);
        f->CollectTiles(f->tiles);
    }
}

SL_API bool slNeedSearchFeatureBass(SLbass* stock, long colour)
{
    CBassFeaturePick* picks = ActivePicks(stock);
    if (!picks)
        return false;
    // An empty colour set filters nothing; otherwise the colour must belong to one of the picks.
    if (!picks->colours.empty() && !picks->colours.count(static_cast<int32_t>(colour)))
        return false;
    return picks->HasNumberedPick();
}

// Numbers the pick added last, so it has to be called before the next pick is added. Until then
// the number is 0 and searches pass over the pick.
SL_API void slSetFeaturePickNumberBass(SLbass* stock, long number)
{
    if (!stock || !stock->pTiles || !stock->pTiles->pFeaturePick)
        return;
    auto& items = stock->pTiles->pFeaturePick->Items();
    if (!items.empty())
        items.back().number = static_cast<int32_t>(number);
}

// Returns 0 whether or not a pick was hit; the hits are fetched with slGetDataFeaturePickBass. The
// target must have been set before, or the call fails.
SL_API long slFeatureBass(SLbass* stock, tagfacets* facets, txpos start, txpos end, const tagSLm4x4s* posture,
                          const tagSLm4x4s* extra)
{
    CBassFeaturePick* picks = ActivePicks(stock);
    if (!picks || !BassHasStore(stock))
        return kSlErrGeneral;
    if (!facets)
        return kBassColErrNoFacets;
    // Cleared before the first step that can fail, so an error does not leave the previous
    // search's result standing.
    picks->foundInLastSearch = false;
    const tagSLm4x4s m = StockPlacement(stock, extra);
    if (const long status = slMultiM4x4Facets(facets, &m); status != 0)
        return status;
    SearchCells cells;
    Rasterise(stock, facets, *picks, cells);
    picks->foundInLastSearch = TestPicks(*picks, cells);
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    // Has to follow TestPicks, whose flag and found marks decide what is measured. Without a
    // posture the tool axis is plain z.
    picks->Measure(stock, start, end, posture ? *posture : identity);
    return 0;
}

SL_API bool slGetDataFeaturePickBass(SLbass* stock, long* number, txpos* point, txpos* second, double* distance)
{
    if (!stock || !stock->pTiles || !stock->pTiles->pFeaturePick)
        return false;
    auto& items = stock->pTiles->pFeaturePick->Items();
    auto it = std::find_if(items.begin(), items.end(), [](const BassFeaturePickItem& i) { return i.found; });
    if (it == items.end() || it->number <= 0)
        return false;
    if (number)
        *number = it->number;
    if (point)
        *point = it->point;
    if (second)
        *second = it->normal;
    if (distance)
        *distance = it->distance;
    // Reading uses the hit up: it is not reported twice, and with number 0 it is no longer
    // pending. A caller can therefore repeat the call until it returns false.
    it->found = false;
    it->number = 0;
    return true;
}

SL_API void slBassFeatureFree(SLbass* stock)
{
    if (!stock || !stock->pTiles)
        return;
    // Cleared before the list is freed, so the target never points at a deleted object.
    stock->pTiles->pFeatureTarget = nullptr;
    stock->pTiles->pFeaturePick.reset();
}
