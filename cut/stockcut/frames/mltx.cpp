// The cutting library's multi-axis transform: rotary positions, their change rules and
// the matrices from machine positions to the stock. Only the spindle-B / table-C
// structure computes; every other machine type is the null transform.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <new>

#include "sl_matrix.h"
#include "txl_frames.h"
#include "tx_math.h"

namespace {

// Turns the positions of rotary axes into matrices and signed axis travel. A tagMltx carries a
// transform function chosen by machine type, and callers drive it with a command: start up, tool
// vector, rotary change, advance or stock matrix. Axis settings and centres are stored first, the
// transform rebuilds the matrices from them, and txlGetStockRelPos then applies the stock matrix
// to a point. Types that compute nothing share one function that returns zeros and leaves the
// matrices alone.
constexpr int kA = 0, kB = 1, kC = 2;
constexpr int kMaxType = 20;

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

tagSLm4x4s RotY(double degrees)
{
    tagSLm4x4s m;
    slM4x4pRotY(&m, degrees * kDegToRad);
    return m;
}

tagSLm4x4s RotZ(double degrees)
{
    tagSLm4x4s m;
    slM4x4pRotZ(&m, degrees * kDegToRad);
    return m;
}

// Brought into 0 up to below 360 by whole turns.
double Wrap360(double degrees)
{
    double w = std::fmod(degrees, 360.0);
    if (w < 0)
        w += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which would break the
    // range, so it becomes 0.
    return w >= 360.0 ? 0.0 : w;
}

// Returns the travel from current and rewrites the target as the position reached, wrapped except
// in mode 3. A negative sign flips the returned travel but not the target.
double RotaryChange(int mode, int code, double sign, double current, double* target)
{
    if (!target)
        return 0;
    double change = 0;
    switch (mode) {
    case 0:
    case 4: { // shortest way
        // From 350 to 10 the wrapped difference is 20, so the axis goes forward through 0; from 10
        // to 200 it is 190, which becomes -170.
        change = Wrap360(*target - current);
        if (change > 180.0)
            change -= 360.0;
        *target = Wrap360(*target);
        break;
    }
    case 1: { // the target's sign gives the direction
        // The position is the absolute value and the sign is only a direction. From 30, a target
        // of -90 means going down to 90: 60 - 360 = -300. A zero target counts as positive.
        const double t = *target, p = std::fabs(t);
        change = p - current;
        if (t >= 0 && current > p)
            change += 360.0;
        else if (t < 0 && current < p)
            change -= 360.0;
        *target = Wrap360(p);
        break;
    }
    case 2: { // one direction, chosen by the axis code
        const double n = Wrap360(*target);
        change = n - current;
        // Codes 411 and 0 travel downwards, the others upwards: from 30 to 90 that is -300 or 60.
        // Equal positions give no travel.
        if (code == 411 || code == 0) {
            if (n > current)
                change -= 360.0;
        } else if (n < current) {
            change += 360.0;
        }
        *target = n;
        break;
    }
    case 3: // no wrap
        change = *target - current;
        break;
    default:
        return 0;
    }
    return sign < 0 ? -change : change;
}

void RebuildStockMatrix(tagMltx* m)
{
    tagSLm4x4s toPivot, fromPivot;
    slM4x4pTransi(&toPivot, m->pivotC.x, m->pivotC.y, m->pivotC.z);
    slM4x4pTransn(&fromPivot, m->pivotC.x, m->pivotC.y, m->pivotC.z);
    // The C rotation sits between two translations built from pivotC, so the stock turns about the
    // pivot and not about the origin.
    m->stockMatrix = slM4x4Concate(slM4x4Concate(toPivot, m->cRotation), fromPivot);
}

void Rebuild(tagMltx* m)
{
    RebuildStockMatrix(m);
    m->rotMatrix = slM4x4Concate(m->bRotation, m->cRotation);
    m->bRotationCopy = m->bRotation;
    // The inverse of a product takes the inverses in the opposite order, hence C before B here and
    // B before C in rotMatrix. Both reverse matrices must be kept in step with their rotations.
    m->invRotMatrix = slM4x4Concate(m->cReverse, m->bReverse);
}

// The machine type table: codes 0 to 20, of which only one computes.
TxlMltxFn TransformOfType(int type)
{
    if (type == kMltxSpindleBTableC)
        return txlMltx_spnBtblC;
    // Null marks a code outside the table, which lets txlSetMltxType refuse it before it has
    // changed anything.
    return type >= 0 && type <= kMaxType ? txlMltx_null : nullptr;
}

} // namespace

txpos txlMltx_null(tagMltx*, long, double*, double*, double*, txpos*) { return txpos{0, 0, 0}; }

#define TXL_NULL_MLTX(name) const TxlMltxFn name = txlMltx_null;
#include "txl_null_mltx.inc"
#undef TXL_NULL_MLTX

txpos txlMltx_spnBtblC(tagMltx* m, long command, double* a, double* b, double* c, txpos*)
{
    txpos result{0, 0, 0};
    switch (command) {
    case kMltxInit:
        // The pivot is copied only here, so a centre given to txlSetRotCenter takes effect when
        // txlSetMltxType next runs this command.
        m->pivotC = m->centerC;
        m->bRotation = Identity();
        m->bReverse = Identity();
        Rebuild(m);
        break;
    case kMltxToolVector: {
        // The three values are added as lengths along the tool, a null counting as 0: 50 and 30
        // give (0, 0, 80) before the B rotation.
        const double length = (a ? *a : 0) + (b ? *b : 0) + (c ? *c : 0);
        result = slMultiM4x4(txpos{0, 0, length}, &m->bRotationCopy);
        break;
    }
    case kMltxRotaryChange:
        // The result carries the B travel in y and the C travel in z. The caller's b and c are
        // also rewritten by RotaryChange.
        result.y = RotaryChange(m->axisMode[kB], m->axisCode[kB], m->axisSign[kB], m->rotB, b);
        result.z = RotaryChange(m->axisMode[kC], m->axisCode[kC], m->axisSign[kC], m->rotC, c);
        break;
    case kMltxAdvance:
        // The new position is compared with the stored one, which this command does not update.
        // Calling txlSetRotPos with the new values beforehand would make them equal and leave the
        // old matrix in place.
        if (b && *b != m->rotB) {
            m->bRotation = RotY(-*b);
            m->bReverse = RotY(*b);
        }
        if (c && *c != m->rotC) {
            m->cRotation = RotZ(*c);
            m->cReverse = RotZ(-*c);
        }
        Rebuild(m);
        break;
    case kMltxStockMatrix:
        RebuildStockMatrix(m);
        break;
    default:
        break;
    }
    return result;
}

tagMltx* txlCreateMltx()
{
    auto* m = new (std::nothrow) tagMltx{};
    if (!m)
        return nullptr;
    m->transform = txlMltx_null;
    for (int axis = kA; axis <= kC; ++axis)
        m->axisCode[axis] = 1;
    // Identity matrices leave points unchanged under the null transform, which never sets a matrix
    // itself.
    for (tagSLm4x4s* matrix : {&m->rotMatrix, &m->bRotation, &m->cRotation, &m->bRotationCopy, &m->invRotMatrix,
                               &m->bReverse, &m->cReverse, &m->stockMatrix})
        *matrix = Identity();
    m->transform(m, kMltxInit, nullptr, nullptr, nullptr, nullptr);
    return m;
}

tagMltx* txlDestroyMltx(tagMltx* mltx)
{
    delete mltx;
    return nullptr;
}

int txlSetMltxType(tagMltx* mltx, int type, const int* codes, const int* modes, const double* signs)
{
    if (!mltx)
        return static_cast<int>(kTxlErrNoMltx);
    const TxlMltxFn transform = TransformOfType(type);
    if (!transform)
        return static_cast<int>(kTxlErrMltxType);
    mltx->transform = transform;
    for (int axis = kA; axis <= kC; ++axis) {
        // A null array keeps the present settings; a given one needs three entries, in the order
        // A, B, C.
        if (codes)
            mltx->axisCode[axis] = codes[axis];
        if (modes)
            mltx->axisMode[axis] = modes[axis];
        if (signs)
            mltx->axisSign[axis] = signs[axis];
    }
    mltx->type = type;
    mltx->transform(mltx, kMltxInit, nullptr, nullptr, nullptr, nullptr);
    return type;
}

int txlSetRotCenter(tagMltx* mltx, wchar_t axis, txpos centre)
{
    if (!mltx)
        return static_cast<int>(kTxlErrNoMltx);
    switch (axis) {
    case L'A': case L'a': mltx->centerA = centre; break;
    case L'B': case L'b': mltx->centerB = centre; break;
    case L'C': case L'c': mltx->centerC = centre; break;
    default: break;
    }
    return 0;
}

int txlSetRotPos(tagMltx* mltx, double a, double b, double c)
{
    if (!mltx)
        return static_cast<int>(kTxlErrNoMltx);
    mltx->rotA = a;
    mltx->rotB = b;
    mltx->rotC = c;
    return 0;
}

txpos txlGetStockRelPos(const tagMltx* mltx, txpos p) { return slMultiM4x4(p, &mltx->stockMatrix); }
