// Packing of user-defined profiles into a tool record's two parameter areas (48 items
// each) and back, with the sizes a milling tool derives from its profile.
#include <cmath>
#include <cstring>

#include "txl_formulas.h"

namespace {

bool IsPlain(const udefps& item)
{
    return item.letter == 0;
}

// Length, diameter, largest diameter below the edge and smallest diameter of a profile.
void DeriveSizesFromProfile(tagToolList* record, const udefps* items, long count)
{
    double maxZ = 0.0, maxX = 0.0, maxEdgeX = 0.0, minX = -1.0;
    double previousZ = -1.0;
    for (long i = 0; i < count;) {
        if (i + 1 < count && IsPlain(items[i]) && IsPlain(items[i + 1])) {
            const double x = items[i].value, z = items[i + 1].value;
            maxZ = std::fmax(maxZ, z);
            maxX = std::fmax(maxX, x);
            const bool belowEdge = z < record->edgeLength ||
                                   (std::fabs(z - record->edgeLength) <= 1e-5 && z - previousZ > 1e-5);
            if (belowEdge)
                maxEdgeX = std::fmax(maxEdgeX, x);
            if (x > 1e-5 && (minX < 0.0 || x < minX))
                minX = x;
            previousZ = z;
            i += 2;
            if (i + 1 < count && items[i].letter == 'R')
                ++i;
        } else {
            ++i;
        }
    }
    record->length = maxZ;
    record->dia = 2.0 * maxX;
    record->param3 = 2.0 * maxEdgeX;
    record->param4 = minX < 0.0 ? -2.0 : 2.0 * minX;
}

bool IsZeroPoint(const udefps* items, long i)
{
    return std::fabs(items[i].value) < 1e-10 && std::fabs(items[i + 1].value) < 1e-10;
}

// Where the last point begins when it ends the items (an 'R' item may follow it), or -1.
// Points pair plain items from the front, as the sizes are derived: a lone coordinate at
// the end is no point, and the items before it must not be paired across points.
long LastPointAtEnd(const udefps* items, long n)
{
    long last = -1, end = 0;
    for (long i = 0; i < n;) {
        if (i + 1 < n && IsPlain(items[i]) && IsPlain(items[i + 1])) {
            last = i;
            i += 2;
            if (i + 1 < n && items[i].letter == 'R')
                ++i;
            end = i;
        } else {
            ++i;
        }
    }
    const bool rounded = end == n - 1 && items[end].letter == 'R';
    return last >= 0 && (end == n || rounded) ? last : kTxlNoIndex;
}

// Drops zero points (with their 'R' items) at both ends; returns the kept count, the
// kept items moved to the front.
long TrimZeroEnds(udefps* items, long n)
{
    for (long last = LastPointAtEnd(items, n); last >= 0 && IsZeroPoint(items, last); last = LastPointAtEnd(items, n))
        n = last;
    long first = 0;
    while (first + 1 < n && IsPlain(items[first]) && IsPlain(items[first + 1]) && IsZeroPoint(items, first)) {
        first += 2;
        if (first < n && items[first].letter == 'R')
            ++first;
    }
    if (first > 0)
        std::memmove(items, items + first, sizeof(udefps) * static_cast<size_t>(n - first));
    return n - first;
}

} // namespace

void txlPackUdefPrm(tagToolList* record, const udefps* items, long count)
{
    if (!record || !items)
        return;
    record->biteParamCount = 0;
    record->biteParam2Count = 0;
    if (count > kTxlProfileItems)
        count = kTxlProfileItems;
    if (count < 0)
        count = 0;
    // The slots after the profile get end marks; only the counted items are read, so a
    // caller's array needs to hold no more than the profile.
    for (long i = 0; i < kTxlProfileItems; ++i) {
        tagBiteSlot& slot = i < kTxlBiteSlots ? record->biteParams[i] : record->biteParams2[i - kTxlBiteSlots];
        slot.item = i < count ? items[i] : udefps{-1, 0.0f};
        if (i < count)
            ++(i < kTxlBiteSlots ? record->biteParamCount : record->biteParam2Count);
    }
    if (record->kind >= kFirstMillKind)
        DeriveSizesFromProfile(record, items, count);
}

long txlUnPackUdefPrm(tagToolList* record, udefps* items)
{
    if (!record || !items)
        return 0;
    long n = 0;
    for (long i = 0; i < record->biteParamCount && i < kTxlBiteSlots; ++i)
        items[n++] = record->biteParams[i].item;
    for (long i = 0; i < record->biteParam2Count && i < kTxlBiteSlots; ++i)
        items[n++] = record->biteParams2[i].item;
    if (record->kind < kFirstMillKind)
        return n;
    DeriveSizesFromProfile(record, items, n);
    const long kept = TrimZeroEnds(items, n);
    if (kept < kTxlProfileItems)
        items[kept] = udefps{-1, 0.0f};
    txlPackUdefPrm(record, items, kept);
    return n;
}
