// Checks of turning-insert records: the user-defined insert profile, the value groups
// by hand and kind, the insert shape (second group) and the kind's geometry rules.
#include <cmath>

#include "tooldata/tolerance.h"
#include "txl_biteshape.h"
#include "txl_checks.h"
#include "txl_formulas.h"
#include "txl_tool.h"
#include "tx_math.h"

namespace {


double A(const tagToolList* r, int k)
{
    return r->biteParams[k].value;
}

double B(const tagToolList* r, int k)
{
    return r->biteParams2[k].value;
}

long CheckUserDefBite(tagToolList* record)
{
    if (record->biteParamCount < 5)
        return kTxlChkUserDefined;
    udefps items[kTxlProfileItems];
    const long n = txlUnPackUdefPrm(record, items);
    for (long i = 2; i < n; ++i) {
        const int32_t letter = items[i].letter;
        if (letter == 'L')
            return items[i].value > 0.0f ? kTxlOk : kTxlChkUserDefined;
        if (letter == 'H' || letter == 'D' || letter == 'A')
            return kTxlOk;
    }
    return kTxlChkBiteShape;
}

constexpr int kEveryIndex = -1;

// Highest index at which a left or right insert of the kind may hold a value that is
// not above 0; kEveryIndex when every index may.
int NonPositiveLimit(int32_t kind)
{
    switch (kind) {
    case kBiteOuterCut: return 5;
    case kBiteOuterProfile: return 4;
    case kBiteOuterGroove: case kBiteOuterThread: case kBiteLDrill: return 3;
    case kBiteInnerCut: return 8;
    case kBiteInnerProfile: return 9;
    case kBiteInnerGroove: case kBiteInnerThread: return 7;
    case kBiteInnerDrill: return 2;
    default: return kEveryIndex;
    }
}

bool CenterAllowsNonPositive(int32_t kind, int k)
{
    switch (kind) {
    case kBiteOuterCut: return k == 0 || k == 3;
    case kBiteOuterProfile: return k == 2;
    case kBiteOuterGroove: return k == 0 || k == 2;
    case kBiteOuterThread: return k == 1 || k == 2;
    default: return false;
    }
}

long CheckFirstGroupValues(const tagToolList* record)
{
    for (int k = 0; k < record->biteParamCount && k < kTxlBiteSlots; ++k) {
        if (txl::Above(A(record, k), 0.0))
            continue;
        if (record->hand == kHandLeft || record->hand == kHandRight) {
            const int limit = NonPositiveLimit(record->biteKind);
            if (limit >= 0 && k <= limit)
                return kTxlChkBiteGeometry;
        } else if (record->hand == kHandCenter) {
            if (!CenterAllowsNonPositive(record->biteKind, k))
                return kTxlChkBiteGeometry;
        } else if (k < 3) {
            return kTxlChkBiteGeometry;
        }
    }
    return kTxlOk;
}

// The insert shape of the second group; *done is set when the check ends here with 0.
long CheckInsertShape(const tagToolList* record, bool* done)
{
    const int32_t kind = record->biteKind;
    switch (record->biteSideLetter) {
    case 'L':
        if (!txl::Above(B(record, 0), 0.0) || !txl::Above(B(record, 1), 0.0))
            return kTxlChkBiteShape;
        if (kind == kBiteOuterGroove && (txl::Above(B(record, 2), B(record, 1) / 2) || txl::Below(B(record, 0), B(record, 2))))
            return kTxlChkBiteShape;
        if (kind == kBiteInnerGroove && (txl::Above(B(record, 2), B(record, 0) / 2) || txl::Below(B(record, 1), B(record, 2))))
            return kTxlChkBiteShape;
        *done = kind != kBiteOuterGroove && kind != kBiteInnerGroove;
        return kTxlOk;
    case 'Q': {
        const double angle = B(record, 0);
        if (!txl::Above(B(record, 1), 0.0) || !(txl::Above(angle, 0.0) && txl::Below(angle, 180.0)))
            return kTxlChkBiteShape;
        return txl::Below(B(record, 2), B(record, 1) / (std::cos(angle * kDegToRad) + 1.0)) ? kTxlOk : kTxlChkBiteShape;
    }
    case 'R':
        return txl::Above(B(record, 0), 0.0) ? kTxlOk : kTxlChkBiteShape;
    case 'S':
    case 'T':
        return txl::Above(B(record, 0), 0.0) && txl::Above(B(record, 0), B(record, 1)) ? kTxlOk : kTxlChkBiteShape;
    case 'U':
        *done = true;
        return kTxlOk;
    default:
        return kTxlOk;
    }
}

bool Inside(double value, double low, double high)
{
    return txl::Above(value, low) && txl::Below(value, high);
}

bool Differ(double a, double b)
{
    return std::fabs(a - b) > txl::kTolerance;
}

// The first-level rule of an outer cutting insert; *done when the check ends with it.
long CheckOuterCut(const tagToolList* record, bool* done)
{
    if (record->hand == kHandCenter)
        return kTxlOk;
    *done = true;
    if (record->hand != kHandLeft && record->hand != kHandRight)
        return kTxlOk;
    // The shank's back end (a1) may lie before or behind the end of its lower side (a2):
    // both give a simple outline, and the outline test below refuses any that crosses.
    if (!Inside(A(record, 0), 0.0, 180.0))
        return kTxlChkBiteGeometry;
    double inclination;
    switch (record->biteSideLetter) {
    case 'T': inclination = A(record, 0) - 120.0; break;
    case 'S': inclination = A(record, 0) - 90.0; break;
    case 'Q': inclination = A(record, 0) + (B(record, 0) - 180.0); break;
    default: return kTxlOk;
    }
    if (!Inside(inclination, -90.0, 90.0))
        return kTxlChkBiteGeometry;
    *done = false;
    return kTxlOk;
}

bool AnyHand(const tagToolList* record)
{
    return record->hand == kHandLeft || record->hand == kHandRight || record->hand == kHandCenter;
}

// The insert against its holder body: the tool's outline formed from the record must not
// cross itself (a holder that runs back over the insert's edges, or marks out of order).
bool OutlineFits(const tagToolList* record)
{
    tagToolList copy(*record);
    copy.biteShape = nullptr;
    tagBiteShape* shape = txlCreateBiteShape();
    if (!shape)
        return true; // no memory to look: the build itself will tell
    const long result = txlFormBite(shape, 0.0, 0.0, &copy);
    if (copy.biteShape != shape)
        txlDestroyBiteShape(shape);
    return result != kBiteCrossing && result != kBiteMarksUnordered;
}

long CheckGeometry(const tagToolList* record)
{
    bool done = false;
    const bool ok = [&] {
        switch (record->biteKind) {
        case kBiteOuterCut: return CheckOuterCut(record, &done) == kTxlOk;
        case kBiteOuterProfile:
            done = !AnyHand(record);
            return !(record->hand == kHandLeft || record->hand == kHandRight) || txl::Above(A(record, 0), A(record, 1));
        case kBiteOuterGroove:
        case kBiteOuterThread:
            done = !AnyHand(record);
            return true;
        case kBiteInnerCut:
            return Differ(A(record, 7), 2 * A(record, 3)) && txl::Above(A(record, 7), A(record, 1)) &&
                   Inside(A(record, 0), 0.0, 180.0);
        case kBiteInnerProfile:
            return Differ(A(record, 8), 2 * A(record, 4)) && Inside(A(record, 0), 0.0, 180.0) &&
                   txl::Above(A(record, 7), A(record, 1));
        case kBiteInnerGroove:
            return Differ(A(record, 6), 2 * A(record, 2)) && txl::Above(A(record, 5), A(record, 0)) &&
                   txl::Above(A(record, 1), B(record, 1));
        case kBiteInnerThread:
            return Differ(A(record, 6), 2 * A(record, 2)) && txl::Above(A(record, 5), A(record, 0));
        case kBiteLDrill:
            done = true;
            return !txl::Below(A(record, 0), A(record, 1)) && Inside(A(record, 3), 0.0, 180.0);
        case kBiteInnerDrill:
            done = true;
            return !txl::Below(A(record, 0), A(record, 1));
        default:
            done = true;
            return true;
        }
    }();
    if (!ok)
        return kTxlChkBiteGeometry;
    return done || OutlineFits(record) ? kTxlOk : kTxlChkBiteGeometry;
}

} // namespace

long txlChkBiteParams(tagToolList* record)
{
    if (!record)
        return kTxlErrArgument;
    if (record->biteKind == kBiteUserDef)
        return CheckUserDefBite(record);
    for (int k = 0; k < record->biteParam2Count && k < kTxlBiteSlots; ++k)
        if (B(record, k) < -txl::kTolerance)
            return kTxlChkBiteShape;
    if (long status = CheckFirstGroupValues(record))
        return status;
    bool done = false;
    if (long status = CheckInsertShape(record, &done))
        return status;
    return done ? kTxlOk : CheckGeometry(record);
}

long txlIsUserDefBite(const tagToolList* record)
{
    if (!record || record->biteKind != kBiteUserDef)
        return kTxlErrRefused;
    for (int i = 0; i < kTxlProfileItems; ++i) {
        const tagBiteSlot& slot = i < kTxlBiteSlots ? record->biteParams[i] : record->biteParams2[i - kTxlBiteSlots];
        if (slot.item.letter == 'L')
            return 1;
    }
    return 0;
}
