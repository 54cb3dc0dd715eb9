// Angle, chamfer and corner engines for turning: a linear cut in the Z-X plane may give
// its end by one coordinate and an angle (A), or by the angle alone and the line of the
// next block, and may ask for a chamfer or a rounding to the next move.
#include <cmath>

#include "core/modal_state.h"
#include "handlers/comp_path.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "ncdata/block_words.h"
#include "sl_angle.h"
#include "sl_gf2.h"

namespace {

// Compared with the sum of the Z and X distances, not with the true length of the move.
constexpr double kShortestMove = 0.001;

enum CornerKind { kNoCorner = 0, kChamfer = 1, kRounding = 2 };

struct ZX {
    double z = 0, x = 0;
};

double normalAngle(double a) { return compNormalAngle(a); }

// The angle's line reduced to 0 .. pi.
double lineAngle(double a)
{
    // A direction and its opposite lie on one line, so 190 and 10 degrees both give 10 degrees.
    a = normalAngle(a);
    return a >= kPi ? a - kPi : a;
}

// The block's word table as the engine found it, put back on every way out: the look-ahead
// reads the next block's words through the live table.
class WordTableGuard {
public:
    WordTableGuard() { ncCopyWordTable(saved(), ncBlockWords()); }
    ~WordTableGuard() { ncCopyWordTable(ncBlockWords(), saved()); }
    WordTableGuard(const WordTableGuard&) = delete;
    WordTableGuard& operator=(const WordTableGuard&) = delete;

private:
    // There is one static copy for all guards, so two must never be alive at once: the inner one
    // would overwrite what the outer one saved.
    static BlockWordTable& saved()
    {
        static BlockWordTable table;
        // Runs once, on first use, so the table's word chains are linked before anything is copied
        // into it.
        static const bool linked = (ncLinkWordChains(table), true);
        (void)linked;
        return table;
    }
};

// The next block's words as written: z and x are distances in incremental mode, while a is already
// in radians. When found is false the rest means nothing.
struct NextBlock {
    bool found = false;
    bool hasZ = false, hasX = false, hasA = false;
    double z = 0, x = 0, a = 0;
};

NextBlock lookAhead()
{
    NextBlock n;
    if (ncLookAheadNextMove(ncCurrentBlockWords(), kLookAheadTurnEngine, engRunState().blockIndex) == 0)
        return n;
    BlockWordTable& words = ncLookAheadWords();
    n.found = true;
    n.hasZ = words.at(L'Z').present != 0, n.z = words.at(L'Z').value;
    n.hasX = words.at(L'X').present != 0, n.x = words.at(L'X').value;
    n.hasA = words.at(L'A').present != 0, n.a = words.at(L'A').value * kDegree;
    return n;
}

// PE where the line through p0 at angle a1 meets the line of the next block.
int endFromNextLine(ZX p0, double a1, const NextBlock& next, int incremental, ZX& pe)
{
    // The next block's angle gives only a direction, so its Z and X are needed to fix the line in
    // the plane. In incremental mode they would count from the very end point being sought, so
    // that case is refused.
    if (!next.found || !next.hasZ || !next.hasX || !next.hasA || incremental)
        return kMsgCornerAngle;
    // From Z0 X0 at 45 degrees, with a next block of Z10 X0 A90, the lines meet at Z10 X10.
    // Parallel lines give no single point and end in the angle message.
    const gF2entity here = gF2line_vec1p1(std::cos(a1), std::sin(a1), p0.z, p0.x);
    const gF2entity there = gF2line_vec1p1(std::cos(next.a), std::sin(next.a), next.z, next.x);
    const gF2solution sol = gF2sol_lxl(here, there);
    if (sol.count != 1)
        return kMsgCornerAngle;
    pe = {sol.x[0], sol.y[0]};
    return 0;
}

double nextDirection(const NextBlock& next, ZX pe, int incremental)
{
    // A written angle takes precedence over the coordinates; without one, a coordinate the block
    // omits stays at that of pe.
    if (next.hasA)
        return next.a;
    ZX end = pe;
    if (next.hasZ)
        end.z = incremental ? pe.z + next.z : next.z;
    if (next.hasX)
        end.x = incremental ? pe.x + next.x : next.x;
    return normalAngle(std::atan2(end.x - pe.x, end.z - pe.z));
}

// Both coordinates are tested, and the widening in ncValueWithin lets a move parallel to an axis
// pass, where one range has no width.
bool within(ZX p0, ZX pe, ZX t) { return ncValueWithin(p0.z, pe.z, t.z) && ncValueWithin(p0.x, pe.x, t.x); }

void setLine(GeneratedBlock& b, int32_t motionCode, ZX p)
{
    b.motionCode = motionCode;
    b.words[3] = {1, p.z};
    b.words[1] = {1, p.x};
}

struct TurnCorner {
    int kind = kNoCorner;
    double size = 0.0;
};

// Angles run from +Z toward +X. The sturn flag only adds the radius check against the move's
// length.
int turnEngine(const BlockWords& words, const TurnCorner& request, int incremental, GeneratedBlock* out0, GeneratedBlock* out1, bool sturn)
{
    ModalState& m = ncModal();
    const int64_t blockText = engRunState().fetchedBlock;
    *out0 = GeneratedBlock{};
    *out1 = GeneratedBlock{};
    out0->blockText = out1->blockText = blockText;
    const BlockWord* zw = words.word(L'Z');
    const BlockWord* xw = words.word(L'X');
    const BlockWord* aw = words.word(L'A');
    if (!zw->present && !xw->present && !aw->present)
        return 0;
    const ZX p0{m.programPos.z, m.programPos.x};
    ZX pe = p0;
    if (zw->present)
        pe.z = incremental ? p0.z + zw->value : zw->value;
    if (xw->present)
        pe.x = incremental ? p0.x + xw->value : xw->value;
    double a1 = 0.0;
    NextBlock next;
    bool lookedAhead = false;
    if (aw->present) {
        a1 = aw->value * kDegree;
        // Z is tried first: if X is written beside Z and A, the X computed from the angle replaces
        // it.
        if (zw->present) {
            if (const int r = ncAngleEndSecond(p0.x, &pe.x, a1, pe.z, p0.z); r < 0)
                return r;
        } else if (xw->present) {
            if (const int r = ncAngleEndFirst(p0.x, &pe.z, a1, pe.x, p0.z); r < 0)
                return r;
        } else {
            next = lookAhead();
            lookedAhead = true;
            if (const int r = endFromNextLine(p0, a1, next, incremental, pe); r < 0)
                return r;
        }
    } else {
        a1 = normalAngle(std::atan2(pe.x - p0.x, pe.z - p0.z));
    }
    // Too short to give a usable direction; out0 still has no motion, and the handler runs the
    // block itself.
    if (std::fabs(p0.x - pe.x) + std::fabs(p0.z - pe.z) < kShortestMove)
        return 0;
    out0->kind = 2;
    setLine(*out0, kMoveCutting, pe);
    if (request.kind == kNoCorner)
        return 1;
    if (!lookedAhead)
        next = lookAhead();
    // With no next move the path is taken to go straight on: a chamfer then stays on the line, and
    // a rounding ends in the in-line message below.
    const double a2 = next.found ? nextDirection(next, pe, incremental) : a1;
    const double s = std::fabs(request.size);
    ZX t1, t2;
    if (request.kind == kChamfer) {
        // The size is measured along each move from the corner. From Z0 X0 to Z10 X0 with the next
        // move at 90 degrees, size 2 gives t1 at Z8 X0 and t2 at Z10 X2.
        t1 = {pe.z - s * std::cos(a1), pe.x - s * std::sin(a1)};
        t2 = {pe.z + s * std::cos(a2), pe.x + s * std::sin(a2)};
        if (!within(p0, pe, t1))
            return kMsgCornerOutside;
        setLine(*out1, kMoveCutting, t2);
    } else {
        const double dz = pe.z - p0.z, dx = pe.x - p0.x;
        if (sturn && s * s >= dz * dz + dx * dx)
            return kMsgCornerOutside;
        // k points from the corner back along this move, so h is half the angle between the two
        // moves as seen from the corner.
        const double k = normalAngle(a1 - kPi);
        // brought into 0 .. 2 pi first, so that two moves in line give pi/2 whichever way they run
        const double h = normalAngle(k - a2) / 2;
        // h differs from a right angle by half the change of direction, so turns of less than
        // about two degrees are refused.
        if (std::fabs(h - kPi / 2) < kDegree)
            return kMsgCornerInLine;
        // Distance from the corner to each tangent point. With a1 = 0, a2 = 90 degrees and radius
        // 2, h is 45 degrees and t is 2. For a2 = 270 degrees h is 135 degrees and its tangent
        // negative, hence the absolute value.
        const double t = std::fabs(s / std::tan(h));
        t1 = {pe.z - t * std::cos(a1), pe.x - t * std::sin(a1)};
        t2 = {pe.z + t * std::cos(a2), pe.x + t * std::sin(a2)};
        if (!within(p0, pe, t1))
            return kMsgCornerOutside;
        // In the same example a2 - k normalizes to 270 degrees for a2 = 90, giving the
        // counterclockwise arc, and to 90 degrees for a2 = 270, giving the clockwise one.
        setLine(*out1, normalAngle(a2 - k) < kPi ? kMoveClw : kMoveCcw, t2);
        // The arc is given by end point and radius; its centre words stay absent.
        out1->words[4] = {1, s};
    }
    // Only now, with every check passed, is the move's end pulled back from the corner to t1.
    setLine(*out0, kMoveCutting, t1);
    out0->kind = out1->kind = 0;
    return 2;
}

} // namespace

int ncAngleEndFirst(double x0, double* out, double a, double xe, double z0)
{
    // A line parallel to Z never reaches another X, and its zero tangent would be the divisor
    // below. On refusal out is left untouched.
    if (std::fabs(lineAngle(a)) < 1e-10)
        return kMsgCornerAngle;
    *out = (xe - x0) / std::tan(a) + z0;
    return 0;
}

int ncAngleEndSecond(double x0, double* out, double a, double ze, double z0)
{
    // At 90 or 270 degrees Z does not change along the line and the tangent has no finite value.
    // Otherwise, from Z0 X0 at 45 degrees, Z10 gives X10.
    if (std::fabs(lineAngle(a) - kPi / 2) < 1e-10)
        return kMsgCornerAngle;
    *out = std::tan(a) * (ze - z0) + x0;
    return 0;
}

int cornerEngineOturn(const BlockWords& words, AddressDefinition*, KeywordDefinition*, int incremental, GeneratedBlock* out0,
                      GeneratedBlock* out1)
{
    if (!out0 || !out1)
        return 0;
    const WordTableGuard guard;
    const CornerEngineState& s = ncCornerEngines();
    TurnCorner request;
    // L asks for a corner only while one of the modes is set; a chamfer request wins over a fillet
    // request.
    if (const BlockWord* l = words.word(L'L'); l->present) {
        if (s.chamferRequest)
            request = {kChamfer, l->value};
        else if (s.filletRequest)
            request = {kRounding, l->value};
    }
    return turnEngine(words, request, incremental, out0, out1, false);
}

int cornerEngineSturn(const BlockWords& words, AddressDefinition*, KeywordDefinition*, int incremental, GeneratedBlock* out0,
                      GeneratedBlock* out1)
{
    if (!out0 || !out1)
        return 0;
    const WordTableGuard guard;
    TurnCorner request;
    // R and C count as corner words only in a block with a comma, and R wins when both are there.
    if (words.present(L',')) {
        if (const BlockWord* r = words.word(L'R'); r->present)
            request = {kRounding, r->value};
        else if (const BlockWord* c = words.word(L'C'); c->present)
            request = {kChamfer, c->value};
    }
    return turnEngine(words, request, incremental, out0, out1, true);
}
