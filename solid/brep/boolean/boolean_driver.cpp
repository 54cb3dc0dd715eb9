// The boolean driver: sequences the stages on a joint working copy of both solids and
// commits the result to src only when it is a closed solid, so a failure leaves both
// solids exactly as they were. Also the drifting difference and the debug dumps.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "brep/boolean/boolean_internal.h"
#include "brep/boolean/boolean_stage_clock.h"
#include "brep/brep_internal.h"
#include "brep/convert/brep_link.h"
#include "sl_box.h"
#include "sl_brep_boolean.h"
#include "sl_vec.h"

namespace {

// Process-wide by design: the call counter and the drift phase. Everything else is per call.
long lBooleanCallID = 0;
// Call ids start at 1, so -1 selects no call.
long lBooleanDebugCallID = -1;
std::wstring g_debugFolder;
// Index into kDriftFactor. It carries over from one drift call to the next, so repeated calls on
// the same src start with different lengths.
int g_driftPhase = 0;
// The shift the last drift call succeeded with; zero when it needed none or failed.
txpos g_lastDrift{0, 0, 0};
long g_driftCount = 0;
constexpr int kDriftAttempts = 7;
// One slot more than the shifted attempts, for the final try without a shift.
txpos g_tried[kDriftAttempts + 1];
long g_triedCount = 0;

constexpr double kDriftFactor[4] = {1.0, 0.25, 0.75, 0.5};

// The box of the live facets' vertices; false for an empty or non-finite solid.
bool LiveBox(const tagBreps* s, tagMinMax3* box, bool* broken)
{
    // Two cases return false, and broken tells them apart: unset for a solid with no live facet,
    // set for a bad vertex index or a non-finite coordinate. Vertices no live facet uses have no
    // effect on the box.
    bool any = false;
    *broken = false;
    for (int32_t f = 0; f < s->fcnt; ++f) {
        if ((s->ftbl[f].life & kBrepAlive) == 0)
            continue;
        for (int32_t v : s->ftbl[f].vid) {
            if (v < 0 || v >= s->vcnt) {
                *broken = true;
                return false;
            }
            const txpos p = s->vtbl[v].pos;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                *broken = true;
                return false;
            }
            // The first vertex starts the box, so no artificial extreme can remain in it.
            if (!any)
                *box = {p.x, p.y, p.z, p.x, p.y, p.z};
            any = true;
            *box = {std::fmin(box->minx, p.x), std::fmin(box->miny, p.y), std::fmin(box->minz, p.z),
                    std::fmax(box->maxx, p.x), std::fmax(box->maxy, p.y), std::fmax(box->maxz, p.z)};
        }
    }
    return any;
}

void DumpInputs(const tagBreps* src, const tagBreps* dst)
{
    // Writes only when a folder is set and this is the call picked with brSetDebugCall.
    if (g_debugFolder.empty() || lBooleanCallID != lBooleanDebugCallID)
        return;
    wchar_t title[256];
    std::swprintf(title, 256, L"_slBooleanBrepCallID_:%ld", lBooleanCallID);
    slOutputBrep((g_debugFolder + L"/BrepSrc.brp").c_str(), src, title);
    slOutputBrep((g_debugFolder + L"/BrepDst.brp").c_str(), dst, title);
}

// The result replaces src's live tables; both snapshots hold the solids as they were.
long Commit(tagBreps* src, tagBreps* dst, tagBreps& built)
{
    // Both snapshots are taken before src's tables are replaced, so a failure of either leaves the
    // live tables alone. Commit disposes of built on every path, and callers need not reset it
    // afterwards.
    if (long r = slSaveBrep(src); r < 0) {
        slResetBrep(&built);
        return r;
    }
    if (long r = slSaveBrep(dst); r < 0) {
        slResetBrep(&built);
        return r;
    }
    brep::InstallTables(src, built);
    // src holds these tables now, so built is blanked rather than reset, which would release them.
    std::memset(&built, 0, sizeof(built));
    // An empty result, such as the intersection of two separate solids, has no vertices to take a
    // box from.
    if (src->fcnt > 0)
        brSetMinMax(src);
    // 1 means src received a new result; the paths that return 0 leave it as it was.
    return 1;
}

// Both solids' shells side by side, dst turned inside out for a cavity.
long Shells(const tagBreps* a, const tagBreps* b, bool turnB, tagBreps& built)
{
    // Either solid may be null to leave it out, and turnB affects b alone. The caller must reset
    // built on failure.
    brep::FacetBuild build;
    for (const tagBreps* s : {a, b}) {
        if (s == nullptr)
            continue;
        // Vertex indices of the second solid move up by the first one's count: after 8 vertices,
        // index 3 becomes 11.
        const auto base = static_cast<int32_t>(build.vertices.size());
        for (int32_t v = 0; v < s->vcnt; ++v)
            build.vertices.push_back(s->vtbl[v]);
        for (int32_t f = 0; f < s->fcnt; ++f) {
            if ((s->ftbl[f].life & kBrepAlive) == 0)
                continue;
            tagBrepFacets facet = s->ftbl[f];
            for (int32_t& v : facet.vid)
                v += base;
            if (s == b && turnB) {
                // Each normal belongs to the corner with the same index, so the normals swap along
                // with the corners before they are inverted.
                std::swap(facet.vid[1], facet.vid[2]);
                std::swap(facet.nrm[1], facet.nrm[2]);
                // The first normal's spare byte holds the colour; it is put aside because the loop
                // clears that byte on all three.
                const int8_t colour = facet.nrm[0].spare;
                for (tagNrm8s& n : facet.nrm) {
                    n = invertnrm8(n);
                    n.spare = 0;
                }
                facet.nrm[0].spare = colour;
            }
            build.facets.push_back(facet);
        }
    }
    // Unused and dead vertices go: the build must hold no dead element.
    std::vector<int32_t> renumber(build.vertices.size(), -1);
    std::vector<tagBrepVrtxs> used;
    for (tagBrepFacets& f : build.facets)
        for (int32_t& v : f.vid) {
            // Vertices are numbered in order of first use: corners 5, 2, 7 become 0, 1, 2, and a
            // later 5 becomes 0 again.
            if (renumber[v] < 0) {
                renumber[v] = static_cast<int32_t>(used.size());
                tagBrepVrtxs vertex = build.vertices[v];
                vertex.life = kBrepAlive;
                used.push_back(vertex);
            }
            v = renumber[v];
        }
    build.vertices = std::move(used);
    // With no live facet built stays empty, and committing it empties src.
    if (build.facets.empty())
        return 0;
    return brep::LinkAndInstall(&built, build) == 0 ? 0 : kBrepErrStitch;
}

// A point well inside one of the solid's facets that does not lie on the other solid.
long Containment(const tagBreps* s, const tagBreps* other)
{
    // Because the surfaces do not cross, one facet centre off the other solid's surface speaks for
    // the whole shell.
    for (int32_t f = 0; f < s->fcnt; ++f) {
        const tagBrepFacets& facet = s->ftbl[f];
        if ((facet.life & kBrepAlive) == 0)
            continue;
        txpos c{0, 0, 0};
        for (int32_t v : facet.vid)
            c = slvec::Add(c, s->vtbl[v].pos);
        const long place = brbPointInSolid(other, slvec::Scale(c, 1.0 / 3));
        // A centre on the other surface says nothing about either side, so the next facet is
        // tried; if all lie on it, the answer is outside.
        if (place != 2)
            return place;
    }
    return 0;
}

// The true result of solids whose surfaces do not cross.
long WithoutCrossing(tagBreps* src, tagBreps* dst, long op, bool boxesMeet)
{
    // Boxes that do not meet rule out containment, which saves the ray tests. The second test runs
    // only if the first failed, so at most one flag is true.
    const bool srcInDst = boxesMeet && Containment(src, dst) == 1;
    const bool dstInSrc = boxesMeet && !srcInDst && Containment(dst, src) == 1;
    tagBreps built{};
    long r = 0;
    switch (op) {
    // With dst inside src, src already is the union. With src inside dst the result is dst alone,
    // and for separate solids both shells stand side by side.
    case kBrepUnion:
        if (dstInSrc)
            return 0;
        r = Shells(srcInDst ? nullptr : src, dst, false, built);
        break;
    // The inner solid is the result; separate solids commit an empty one.
    case kBrepIntersection:
        if (srcInDst)
            return 0;
        r = dstInSrc ? Shells(nullptr, dst, false, built) : 0;
        break;
    // Separate solids leave src as it is, src inside dst leaves nothing, and dst inside src
    // becomes a cavity with its shell turned.
    default:
        if (!srcInDst && !dstInSrc)
            return 0;
        r = srcInDst ? 0 : Shells(src, dst, true, built);
        break;
    }
    if (r < 0) {
        slResetBrep(&built);
        return r;
    }
    return Commit(src, dst, built);
}

// Adds the time from its making to its end to one stage of the clock.
class StageTimer {
public:
    explicit StageTimer(brb::Stage stage) : stage_(stage), start_(std::chrono::steady_clock::now()) {}
    ~StageTimer()
    {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
        brb::stageClock().seconds[static_cast<int>(stage_)] += spent.count();
    }
    // A copy would add the same span to the clock twice.
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;

private:
    brb::Stage stage_;
    std::chrono::steady_clock::time_point start_;
};

// Runs one stage under its timer.
template <class Body>
auto Timed(brb::Stage stage, Body body)
{
    // The timer ends after body returns or throws, so failed stages are charged as well.
    StageTimer timer(stage);
    return body();
}

// The stages share w and must run in this order, each reading what earlier ones put there. Results
// gather in w, queue, pieces and kept, and only the install stage hands a result to Commit.
long RunStages(tagBreps* src, tagBreps* dst, long op, const tagMinMax3& overlap, long symbolLimit)
{
    using brb::Stage;
    ++brb::stageClock().calls;
    brb::Work w;
    w.overlap = overlap;
    if (long r = Timed(Stage::Bind, [&] { return brb::brbBuildBindBrep(w, src, dst); }); r < 0)
        return r;
    const long symbols = Timed(Stage::Symbols, [&] { return brb::brbIntersectWelsFacets(w, symbolLimit); });
    if (symbols < 0)
        return symbols;
    if (w.merges > kBrepMaxMerges)
        return kBrepErrMerges;
    // The boxes meet but no facet is cut, so containment alone decides the result.
    if (w.cuts.empty())
        return Timed(Stage::Install, [&] { return WithoutCrossing(src, dst, op, true); });
    if (Timed(Stage::Loops, [&] { return brb::brbTraceLoops(w, nullptr); }) < 0)
        return kBrepErrLoops;
    // Holds more than the facets in w.cuts: a neighbour that shares a split edge must be split at
    // the same points, or the two sides would not match.
    std::unordered_set<int64_t> queue;
    if (long r = Timed(Stage::Spread, [&] { return brb::brbQueueCutFacets(w, queue); }); r < 0)
        return r;
    // Facets without an entry here are taken whole by brbFloodKeepSide.
    std::unordered_map<int64_t, std::vector<brb::Piece>> pieces;
    if (long r = Timed(Stage::Cut, [&] { return brb::brbCutFacets(w, queue, pieces); }); r < 0)
        return r;
    std::vector<brb::Piece> kept;
    if (long r = Timed(Stage::Classify, [&] {
            const long flooded = brb::brbFloodKeepSide(w, pieces, op, kept);
            // The turn applies to the difference alone, where dst's kept part bounds a cavity.
            return flooded < 0 || op != kBrepDifference ? flooded : brb::brbFlipDestination(kept);
        }); r < 0)
        return r;
    Timed(Stage::Collapse, [&] {
        // Collapsing comes first because it rewrites corner indices and drops triangles, and the
        // separation should see the final ones.
        brb::brbCollapseShortEdges(w, kept);
        brb::brbSeparateTouchingEdges(w, kept);
        return 0;
    });
    return Timed(Stage::Install, [&] {
        tagBreps built{};
        if (long r = brb::InstallResult(w, &built, kept); r < 0) {
            slResetBrep(&built);
            return r;
        }
        // built starts zeroed, so src's colour is carried over before its tables are replaced.
        built.color = src->color;
        return Commit(src, dst, built);
    });
}

} // namespace

brb::StageClock& brb::stageClock()
{
    static StageClock clock;
    return clock;
}

const char* brb::stageName(Stage stage)
{
    // Indexed by the stage's value, so the names must stay in the order of Stage.
    static const char* const names[] = {"bind", "symbols", "loops", "spread", "cut", "classify", "collapse", "install"};
    return names[static_cast<int>(stage)];
}

long brb::BooleanWithLimit(tagBreps* src, tagBreps* dst, long op, long symbolLimit)
{
    // Counted before any check, so refused calls use up an id too.
    ++lBooleanCallID;
    if (src == nullptr || dst == nullptr || op < kBrepUnion || op > kBrepIntersection)
        return kSlErrGeneral;
    tagMinMax3 a{}, b{};
    bool brokenA = false, brokenB = false;
    const bool liveA = LiveBox(src, &a, &brokenA), liveB = LiveBox(dst, &b, &brokenB);
    if (brokenA || brokenB)
        return kBrepErrInput;
    if (!liveB)
        return 0;
    // With nothing in src, a union is a copy of dst, while the other operations leave src empty.
    if (!liveA) {
        if (op != kBrepUnion)
            return 0;
        tagBreps built{};
        if (long r = Shells(nullptr, dst, false, built); r < 0)
            return r;
        return Commit(src, dst, built);
    }
    tagMinMax3 overlap{};
    // Also fills overlap, which RunStages passes on to the working copy; without a common box the
    // stages are skipped altogether.
    if (!slGetCross3DMinMaxD(&overlap, &a, &b))
        return WithoutCrossing(src, dst, op, false);
    DumpInputs(src, dst);
    // The working containers are freed as the exception unwinds, and the caller gets an error code
    // in its place.
    try {
        return RunStages(src, dst, op, overlap, symbolLimit);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
}

SL_API long slBooleanBrep(tagBreps* src, tagBreps* dst, long op, txpos* out)
{
    (void)out;
    return brb::BooleanWithLimit(src, dst, op, kBrepMaxSymbols);
}

// Always performs a difference, whatever op says. It tries dst in place first, then up to seven
// shifted copies, then an unshifted copy, and stops at the first success.
SL_API long slBooleanBrepDrift(tagBreps* src, tagBreps* dst, long op, txpos* out, long dirMask, double drift)
{
    (void)op;
    (void)out;
    g_lastDrift = {0, 0, 0};
    g_triedCount = 0;
    if (src == nullptr || dst == nullptr)
        return kSlErrGeneral;
    // A src without a saved table restarts the phase, so the sequence of lengths is repeatable
    // from there.
    if (src->ftbl_sav == nullptr)
        g_driftPhase = 0;
    txpos scratch{};
    long r = slBooleanBrep(src, dst, kBrepDifference, &scratch);
    if (r >= 0)
        return r;
    // The shifts are applied to this copy, so dst is never moved; in these tries Commit takes its
    // second snapshot of the copy, not of dst.
    tagBreps* moved = slCreateBrep();
    if (moved == nullptr)
        return kSlErrNoMemory;
    constexpr txpos kSixWays[kDriftAttempts] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 1, 0}};
    for (int i = 0; i <= kDriftAttempts; ++i) {
        txpos shift{0, 0, 0};
        if (i < kDriftAttempts) {
            g_driftPhase = (g_driftPhase + 1) % 4;
            const double d = drift * kDriftFactor[g_driftPhase];
            // 63 has all six direction bits set: each try takes the next direction from the table.
            // With any other mask the direction stays fixed and only the length varies.
            if (dirMask == 63) {
                shift = slvec::Scale(kSixWays[i], d);
            } else {
                // Bits 1, 2 and 4 push along positive x, y and z, bits 8, 16 and 32 along the
                // negative axes, and the positive bit wins if both are set. Mask 17 gives x = d, y
                // = -d.
                shift.x = (dirMask & 1) ? d : (dirMask & 8) ? -d : 0;
                shift.y = (dirMask & 2) ? d : (dirMask & 16) ? -d : 0;
                shift.z = (dirMask & 4) ? d : (dirMask & 32) ? -d : 0;
            }
        }
        // Recorded before the attempt, so failed shifts are listed too; the loop's eight rounds
        // exactly fill the array.
        g_tried[g_triedCount++] = shift;
        // Copied afresh for each try, so shifts do not add up.
        if (slCopyBrep(moved, dst) < 0) {
            slDestroyBrep(moved);
            return kSlErrNoMemory;
        }
        slTransBrep(moved, shift);
        brSetMinMax(moved);
        r = slBooleanBrep(src, moved, kBrepDifference, &scratch);
        if (r >= 0) {
            g_lastDrift = shift;
            // The last round has no shift, so its success is not counted as a drift.
            if (i < kDriftAttempts)
                ++g_driftCount;
            break;
        }
    }
    slDestroyBrep(moved);
    return r;
}

SL_API txpos slBooleanBrepLastDrift()
{
    return g_lastDrift;
}

SL_API long slBooleanBrepDriftCount()
{
    return g_driftCount;
}

SL_API long slBooleanBrepDriftTried(txpos* shifts, long max)
{
    // The full count is returned even when max is smaller or shifts is null, so a caller can ask
    // for the size first.
    for (long i = 0; i < g_triedCount && i < max && shifts != nullptr; ++i)
        shifts[i] = g_tried[i];
    return g_triedCount;
}

SL_API long slBooleanBrepCallId()
{
    return lBooleanCallID;
}

SL_API void brSetDebugFolder(const wchar_t* folder)
{
    g_debugFolder = folder == nullptr ? L"" : folder;
}

SL_API void brSetDebugCall(long call)
{
    // Drift attempts use up ids as well; the next boolean call has the id slBooleanBrepCallId() +
    // 1.
    lBooleanDebugCallID = call;
}

SL_API long brDebug()
{
    brb::Work w;
    const txpos corners[7] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {4, -2, 0}, {8, -2, 0}, {8, -6, 0}, {4, -6, 0}};
    for (const txpos& p : corners)
        w.AddVertex(p);
    const brb::Tri facet{{0, 1, 2}, 0, brb::kSrc};
    // The square touches no side of the facet, so the check also covers the bridging of a loose
    // loop to the boundary.
    const std::vector<brb::Segment> hole{{3, 4}, {4, 5}, {5, 6}, {6, 3}};
    std::vector<brb::Piece> pieces;
    if (long r = brb::brbRetriangulateFacet(w, facet, &hole, pieces); r < 0)
        return r;
    double inside = 0;
    for (const brb::Piece& p : pieces) {
        const txpos a = w.pos[p.v[0]], b = w.pos[p.v[1]], c = w.pos[p.v[2]];
        const double area = slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a)).z / 2;
        const txpos m = slvec::Scale(slvec::Add(slvec::Add(a, b), c), 1.0 / 3);
        // No piece may straddle the square's sides, so its centre tells which region it belongs
        // to; the square spans 4 by 4, hence the 16 below.
        if (m.x > 4 && m.x < 8 && m.y > -6 && m.y < -2)
            inside += area;
    }
    return std::fabs(inside - 16) < 1e-9 ? 0 : kBrepErrStitch;
}
