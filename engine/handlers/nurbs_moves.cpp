// NURBS moves: the blocks of a curve are collected in a sliding window of control points
// and knots; whenever the window holds one span (order points, twice order knots) the span
// is evaluated with the Cox-de Boor basis and put as straight cutting records, and the
// window moves on by one point and one knot.
#include "handlers/nurbs_moves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/planes.h"
#include "handlers/position_transforms.h"
#include "handlers/spline_basis.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "work/work_cut.h"
#include "core/engine_status.h"

namespace {

constexpr long kMsgNurbsWithoutKnot = -2043;
constexpr long kLocationNurbsWithoutKnot = 236;
constexpr int kDefaultOrder = 4;
constexpr int kMinPieces = 4;
constexpr int kBoxSamples = 5;
constexpr double kChordPerTolerance = 10.0;
// The interpolation shown when the keyword takes any value: G6.2 for K knots, G132 for Q.
constexpr double kKnotKStatusCode = 6.2;
constexpr double kKnotQStatusCode = 132.0;

struct NurbsState {
    int nurbsOrder = 0; // 0: no curve in progress
    wchar_t knotLetter = L'K';
    txpos lastControlPoint{0, 0, 0};
    double lastWeight = 1.0;
    std::vector<NurbsControlPoint> controlPoints;
    std::vector<double> knotValues;
    double spanStep = 0.0;
    int nurbsOutputOn = 0; // 1 while a span is put
};

NurbsState& nurbsState()
{
    static NurbsState state;
    return state;
}

void nurbsClearLists()
{
    NurbsState& s = nurbsState();
    s.controlPoints.clear();
    s.knotValues.clear();
}

void nurbsPutPoint(int flag, const txpos& point)
{
    if (flag == 1)
        mofPutLine(ncRecordPoint(point), kMotionTypeCutting, kLineKindCutting);
}

// Basis values of the given order at t over the window's knots: the span is the window's
// own interval (order - 1), closed so that t may be its end.
std::array<double, kNurbsMaxOrder> basisAt(const NurbsSpan& span, double t)
{
    std::array<double, kNurbsMaxOrder> basis{};
    splineBasisValues(span.knots.data(), span.order, basis.data(), t, span.order, span.order);
    return basis;
}

double spanStart(const NurbsSpan& span) { return span.knots[span.order - 1]; }
double spanEnd(const NurbsSpan& span) { return span.knots[span.order]; }

// The point at the i-th of pieces equal steps over the span, the last one held at its end.
txpos pointAtStep(const NurbsSpan& span, int i, int pieces, bool* ok)
{
    const double start = spanStart(span);
    const double t = std::min(start + i * ((spanEnd(span) - start) / pieces), spanEnd(span));
    txpos p{0, 0, 0};
    *ok = nurbsPointAt(span, t, &p);
    return p;
}

void showInterpolation(const BlockWords&, const AddressDefinition* address, const KeywordDefinition* def, wchar_t knotLetter)
{
    const double fallback = knotLetter == L'Q' ? kKnotQStatusCode : kKnotKStatusCode;
    const double code = def && def->kind == kDefKindCode ? def->value : fallback;
    const wchar_t letter = address ? address->letter : L'G';
    ncShowMoveModeText(statFormatAddressValue(letter, code, false));
}

void startCurve(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def)
{
    NurbsState& s = nurbsState();
    showInterpolation(words, address, def, s.knotLetter);
    if (const BlockWord* p = words.word(L'P'); p->present)
        s.nurbsOrder = p->value >= 2 && p->value < kNurbsMaxOrder + 1 ? static_cast<int>(p->value) : kDefaultOrder;
    if (s.nurbsOrder < 2 || s.nurbsOrder > kNurbsMaxOrder)
        s.nurbsOrder = kDefaultOrder;
    nurbsClearLists();
    s.spanStep = kChordPerTolerance * wrkGetMinTolerance();
}

// In incremental mode the words add to the last control point (not to the last point put);
// in absolute mode a missing word keeps its coordinate.
void appendControlPoint(const BlockWords& words)
{
    NurbsState& s = nurbsState();
    ModalState& m = ncModal();
    const bool incremental = m.incrementalMode == 1;
    txpos p = s.lastControlPoint;
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    double* coords[3] = {&p.x, &p.y, &p.z};
    for (int i = 0; i < 3; ++i)
        if (const BlockWord* w = words.word(letters[i]); w->present)
            *coords[i] = (incremental ? *coords[i] : 0.0) + ncScaledValue(*w);
    const BlockWord* r = words.word(L'R');
    const double weight = r->present ? r->value : s.lastWeight;
    s.controlPoints.push_back({p.x, p.y, p.z, weight});
    s.lastControlPoint = p;
    s.lastWeight = weight;
    ncSetPositionFromProgram(p.x, p.y, p.z);
}

NurbsSpan windowSpan()
{
    const NurbsState& s = nurbsState();
    NurbsSpan span;
    span.order = s.nurbsOrder;
    span.spanStep = s.spanStep;
    std::copy_n(s.controlPoints.begin(), s.nurbsOrder, span.points.begin());
    for (int i = 0; i < 2 * s.nurbsOrder; ++i)
        span.knots[i] = s.knotValues[std::min<size_t>(i, s.knotValues.size() - 1)];
    return span;
}

// With a full window the first span is put and the window moves on; the curve ends when
// the knots left fit the points left.
void advanceWindow()
{
    NurbsState& s = nurbsState();
    const size_t order = static_cast<size_t>(s.nurbsOrder);
    if (s.knotValues.size() != 2 * order || s.controlPoints.size() < order)
        return;
    nurbsEvaluateSpan(windowSpan());
    const size_t knotsBefore = s.knotValues.size();
    s.controlPoints.erase(s.controlPoints.begin());
    s.knotValues.erase(s.knotValues.begin());
    const size_t points = s.controlPoints.size();
    if (knotsBefore == points + order + 1 && order == points + 1)
        s.nurbsOrder = 0;
}

} // namespace

bool nurbsPointAt(const NurbsSpan& span, double t, txpos* point)
{
    if (span.order < 2 || span.order > kNurbsMaxOrder)
        return false;
    const double start = spanStart(span), end = spanEnd(span);
    if (!(start < end) || t < start || t > end)
        return false;
    const std::array<double, kNurbsMaxOrder> basis = basisAt(span, t);
    double sum = 0.0;
    txpos p{0, 0, 0};
    for (int i = 0; i < span.order; ++i) {
        const NurbsControlPoint& c = span.points[i];
        const double factor = basis[i] * c.weight;
        p.x += factor * c.x;
        p.y += factor * c.y;
        p.z += factor * c.z;
        sum += factor;
    }
    if (sum == 0.0)
        return false;
    *point = {p.x / sum, p.y / sum, p.z / sum};
    return true;
}

int nurbsPieceCount(const NurbsSpan& span)
{
    txpos low{0, 0, 0}, high{0, 0, 0};
    bool any = false;
    for (int i = 0; i < kBoxSamples; ++i) {
        bool ok = false;
        const txpos p = pointAtStep(span, i, kBoxSamples - 1, &ok);
        if (!ok)
            continue;
        low = any ? txpos{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)} : p;
        high = any ? txpos{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)} : p;
        any = true;
    }
    const double diagonal = std::sqrt((high.x - low.x) * (high.x - low.x) + (high.y - low.y) * (high.y - low.y) +
                                      (high.z - low.z) * (high.z - low.z));
    const double pieces = span.spanStep > 0.0 ? std::trunc(diagonal / span.spanStep) : 0.0;
    return static_cast<int>(std::clamp(pieces, double(kMinPieces), double(kNurbsMaxPiecesPerSpan)));
}

void nurbsEvaluateSpan(const NurbsSpan& span)
{
    const int pieces = nurbsPieceCount(span);
    NurbsState& s = nurbsState();
    s.nurbsOutputOn = 1;
    for (int i = 0; i <= pieces; ++i) {
        bool ok = false;
        const txpos p = pointAtStep(span, i, pieces, &ok);
        if (ok)
            nurbsPutPoint(1, p);
    }
    s.nurbsOutputOn = 0;
}

void ncResetNurbsState()
{
    nurbsState().nurbsOrder = 0;
    nurbsState().nurbsOutputOn = 0;
    nurbsClearLists();
}

long kwNurbsMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvNone)
        ncApplyAxisConversion(words, 0);
    if (ncInPreScan())
        return 0;
    NurbsState& s = nurbsState();
    const bool firstBlock = s.nurbsOrder == 0;
    if (firstBlock) {
        s.knotLetter = words.present(L'K') || !words.present(L'Q') ? L'K' : L'Q';
        s.lastControlPoint = m.programPos;
        s.lastWeight = 1.0;
    }
    const bool hasPoint = words.present(L'X') || words.present(L'Y') || words.present(L'Z');
    const BlockWord* knot = words.word(s.knotLetter);
    if (!hasPoint && !knot->present)
        return 0;
    m.motionCode = kMoveNurbs;
    if (ncInInitialModal())
        return 0;
    if (firstBlock)
        startCurve(words, address, def);
    if (hasPoint)
        appendControlPoint(words);
    if (!knot->present) {
        s.nurbsOrder = 0;
        if (ncInDisplayingRun()) // once a block: the search run before it meets the block too
            ncReportBlockMessage(kMsgNurbsWithoutKnot, kLocationNurbsWithoutKnot);
        return kEngFailed;
    }
    s.knotValues.push_back(knot->value);
    advanceWindow();
    ncBlockConsumed() = 1;
    return 0;
}
