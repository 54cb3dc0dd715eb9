// The holder lists of a magazine: creating, finding, sorting and freeing holders, their
// derived sizes, combined holders and the holder data block of the dialogs.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>
#include <vector>

#include "txl_holder.h"
#include "txl_magazine.h"
#include "win_string.h"

// Keeps the holders of a magazine as singly linked lists that own their nodes, and derives
// lengths, diameters and outlines from the raw values of each holder. A combined holder refers to
// its members by id through the address of the list head, so lookups follow the list when it is
// sorted or loses nodes. Member lengths and diameters must be current before
// txlVerifyCombineHolder sums them, and the outline box then reads these derived sizes instead of
// the values. Functions that free nodes return the new head, which the caller has to store. The
// last functions work on the separate, array-based data block of the dialogs.
tagHolderList* txlMallocNewHolderList()
{
    return new (std::nothrow) tagHolderList{};
}

namespace {

// The holder owns its combination object, but the members in it are only ids, so freeing a
// combined holder leaves the holders it names alone.
void FreeHolder(tagHolderList* holder)
{
    delete holder->combine;
    delete holder;
}

// (radius, height) points of a holder that is not combined, raised by base.
std::vector<double> HolderToOutline(const tagHolderList* h, double base)
{
    // Values 0, 2 and 3 of the fixed kinds are diameters and are halved here, while a user holder
    // already stores radii. For example, TSTEP values 40 30 50 60 20 with base 10 give (20, 10),
    // (25, 40), (30, 40), (30, 60).
    const double* v = h->values;
    switch (h->kind) {
    case kHolderStd:
        return {v[0] / 2, base, v[0] / 2, base + v[1]};
    case kHolderTaper:
        return {v[0] / 2, base, v[2] / 2, base + v[1]};
    case kHolderStep:
        return {v[0] / 2, base, v[0] / 2, base + v[1], v[2] / 2, base + v[1], v[2] / 2, base + v[1] + v[3]};
    case kHolderTStep:
        return {v[0] / 2, base, v[2] / 2, base + v[1], v[3] / 2, base + v[1], v[3] / 2, base + v[1] + v[4]};
    case kHolderUser: {
        std::vector<double> points;
        // Stops before an odd last value, which has no height to pair with.
        for (int i = 0; i + 1 < h->valueCount; i += 2) {
            points.push_back(v[i]);
            points.push_back(base + v[i + 1]);
        }
        return points;
    }
    // A combined holder also ends here, so combinations are not expanded within combinations.
    default:
        return {};
    }
}

} // namespace

// Stacks the members from the last to the first, since the last one sits at the tool end. Missing
// members and members without points are skipped and add no height. Returns false when no point
// was produced.
bool CTxlHolderCombine::MakeOutline(std::vector<double>* values, std::vector<double>* radii) const
{
    values->clear();
    radii->clear();
    double height = 0.0;
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        const tagHolderList* holder = txlGetHolder(holderListHead ? *holderListHead : nullptr, member->holderId);
        if (!holder)
            continue;
        std::vector<double> points = HolderToOutline(holder, height);
        if (points.empty())
            continue;
        std::vector<double> pointRadii(points.size() / 2, 0.0);
        // Only user holders carry corner radii; points of the other kinds, and user points beyond
        // the radius array, keep 0.
        if (holder->kind == kHolderUser)
            for (size_t i = 0; i < pointRadii.size() && i < size_t(kTxlHolderRadii); ++i)
                pointRadii[i] = holder->radii[i];
        // Where a member starts exactly at the point the previous one ended, the shared point is
        // dropped together with its radius, so that radii stay at one per pair. STD 40 30 below
        // STD 40 20 gives (20, 0), (20, 30), (20, 50): three points, not four.
        const size_t n = values->size();
        if (n >= 2 && std::fabs((*values)[n - 2] - points[0]) <= 1e-10 && std::fabs((*values)[n - 1] - points[1]) <= 1e-10) {
            points.erase(points.begin(), points.begin() + 2);
            pointRadii.erase(pointRadii.begin());
        }
        values->insert(values->end(), points.begin(), points.end());
        radii->insert(radii->end(), pointRadii.begin(), pointRadii.end());
        height += holder->length;
    }
    return !values->empty();
}

bool txlSetTypeHolderList(tagHolderList* holder, tagToolMagazine* magazine, long kind)
{
    if (!holder || (kind == kHolderCombine && !magazine))
        return false;
    delete holder->combine;
    // The combination gets the address of the head pointer, not the head itself, so it still finds
    // its members after the list is sorted or its first node is removed. The new member list
    // replaces the old one even if the kind was already combined.
    holder->combine = kind == kHolderCombine ? new (std::nothrow) CTxlHolderCombine(&magazine->holderList) : nullptr;
    holder->kind = static_cast<int32_t>(kind);
    return false;
}

tagHolderList* txlFreeHolderList(tagHolderList* head)
{
    while (head) {
        // The link must be read before the node that holds it is freed.
        tagHolderList* next = head->next;
        FreeHolder(head);
        head = next;
    }
    return nullptr;
}

// Unlinks and frees one holder and returns the head to use from then on; the old head pointer
// dangles if it was the node removed. A holder that is not in the list is not freed.
tagHolderList* txlDeleteHolderList(tagHolderList* head, tagHolderList* holder)
{
    if (!head || !holder)
        return head;
    if (head == holder) {
        tagHolderList* next = head->next;
        FreeHolder(holder);
        return next;
    }
    for (tagHolderList* before = head; before->next; before = before->next) {
        if (before->next == holder) {
            before->next = holder->next;
            FreeHolder(holder);
            break;
        }
    }
    return head;
}

tagHolderList* txlGetHolder(tagHolderList* head, long id)
{
    for (; head; head = head->next)
        if (head->id == id)
            return head;
    return nullptr;
}

tagHolderList* txlGetHolderList(tagToolMagazine* magazine, long id)
{
    return magazine ? txlGetHolder(magazine->holderList, id) : nullptr;
}

tagHolderList* txlGetMasterHolderList(tagToolMagazine* magazine, long id)
{
    return magazine ? txlGetHolder(magazine->masterHolderList, id) : nullptr;
}

// The line reader gives each named holder the id -2, so the name is what tells them apart.
tagHolderList* txlGetMasterHolder(tagToolMagazine* magazine, const wchar_t* name)
{
    if (!magazine || !name)
        return nullptr;
    for (tagHolderList* holder = magazine->masterHolderList; holder; holder = holder->next)
        if (lstrcmpW(holder->name, name) == 0)
            return holder;
    return nullptr;
}

// A holder that is listed but has no values counts as absent; a reset leaves holders in that
// state.
int txlExistHolder(tagToolMagazine* magazine, long id)
{
    const tagHolderList* holder = txlGetHolderList(magazine, id);
    return holder && holder->valueCount != 0 ? 1 : 0;
}

namespace {

// Empties the definition but keeps the node linked under its id, so pointers to it stay valid and
// txlExistHolder reports 0.
void ResetHolder(tagHolderList* holder)
{
    holder->valueCount = 0;
    holder->kind = 0;
    holder->comment[0] = L'\0';
    std::fill(std::begin(holder->values), std::end(holder->values), 0.0);
    std::fill(std::begin(holder->radii), std::end(holder->radii), 0.0);
}

} // namespace

void txlResetAllHolder(tagToolMagazine* magazine)
{
    if (!magazine)
        return;
    for (tagHolderList* holder = magazine->holderList; holder; holder = holder->next)
        ResetHolder(holder);
}

void txlResetHolder(tagToolMagazine* magazine, long id)
{
    if (!magazine)
        return;
    for (tagHolderList* holder = magazine->holderList; holder; holder = holder->next)
        if (holder->id == id)
            ResetHolder(holder);
}

// Derives the length from the values and must run again whenever they change. For a user holder it
// is the height of the last pair: 15 0 25 40 gives 40. A combined holder keeps its length, which
// VerifyCombined sets.
void txlReturnHolderLength(tagHolderList* holder)
{
    if (!holder)
        return;
    const double* v = holder->values;
    switch (holder->kind) {
    case kHolderStd: case kHolderTaper: holder->length = v[1]; break;
    case kHolderStep: holder->length = v[1] + v[3]; break;
    case kHolderTStep: holder->length = v[1] + v[4]; break;
    case kHolderUser: holder->length = holder->valueCount > 0 ? v[holder->valueCount - 1] : 0.0; break;
    case kHolderCombine: break;
    default: holder->length = 0.0; break;
    }
}

// Sets dia to the diameter at the tool end and maxDia to the largest one. User values are radii
// and are doubled: 15 0 25 40 gives dia 30 and maxDia 50.
void txlReturnHolderDia(tagHolderList* holder)
{
    if (!holder)
        return;
    const double* v = holder->values;
    switch (holder->kind) {
    case kHolderStd: holder->dia = holder->maxDia = v[0]; break;
    case kHolderTaper: case kHolderStep:
        holder->dia = v[0];
        holder->maxDia = std::max(v[0], v[2]);
        break;
    case kHolderTStep:
        holder->dia = v[0];
        holder->maxDia = std::max({v[0], v[2], v[3]});
        break;
    case kHolderUser: {
        double largest = 0.0;
        for (int i = 0; i + 1 < holder->valueCount; i += 2)
            largest = std::max(largest, v[i]);
        holder->dia = holder->valueCount > 0 ? 2.0 * v[0] : 0.0;
        holder->maxDia = 2.0 * largest;
        break;
    }
    case kHolderCombine: break;
    default: holder->dia = holder->maxDia = 0.0; break;
    }
}

// Orders the list by rising id by relinking the nodes; none is copied, so pointers to holders stay
// valid. Holders with equal ids keep their order, so txlGetHolder still finds the same one first.
void txlSortHolderList(tagHolderList** head)
{
    if (!head)
        return;
    std::vector<tagHolderList*> holders;
    for (tagHolderList* holder = *head; holder; holder = holder->next)
        holders.push_back(holder);
    std::stable_sort(holders.begin(), holders.end(),
                     [](const tagHolderList* a, const tagHolderList* b) { return a->id < b->id; });
    for (size_t i = 0; i + 1 < holders.size(); ++i)
        holders[i]->next = holders[i + 1];
    // The new last node may still link to a node now ahead of it, as 7 does after 7, 3, 5 is
    // sorted; without the null the list would be a ring.
    if (!holders.empty())
        holders.back()->next = nullptr;
    *head = holders.empty() ? nullptr : holders.front();
}

// Tells whether a is b or a direct member of b. The order of the arguments matters: a combined a
// that contains b gives 0.
int txlIsIncludedHolderID(const tagHolderList* a, const tagHolderList* b)
{
    if (!a || !b)
        return 0;
    if (a->id == b->id)
        return 1;
    if (b->kind == kHolderCombine && b->combine)
        for (const auto& member : b->combine->members)
            if (member.holderId == a->id)
                return 1;
    return 0;
}

namespace {

// Drops members that name the holder itself, a missing holder or another combined
// holder; sums the kept lengths and takes the largest member diameter.
void VerifyCombined(tagToolMagazine* magazine, tagHolderList* holder, bool refreshLengths)
{
    // A reference, because the erasures below must change the holder's own member list.
    auto& members = holder->combine->members;
    double sum = 0.0, widest = 0.0;
    for (auto member = members.begin(); member != members.end();) {
        const tagHolderList* target = txlGetHolder(magazine->holderList, member->holderId);
        if (member->holderId == holder->id || !target || target->kind == kHolderCombine) {
            member = members.erase(member);
            continue;
        }
        // Members read from a tool file start with length 0, so their first check needs
        // refreshLengths; without it the stored lengths are summed as they stand.
        if (refreshLengths)
            member->memberLength = target->length;
        sum += member->memberLength;
        widest = std::max(widest, target->maxDia);
        ++member;
    }
    if (members.empty())
        return;
    holder->length = sum;
    holder->maxDia = widest;
    // The last member is at the tool end and gives the lower diameter. It passed the lookup in the
    // loop, so the result is not null here.
    holder->dia = txlGetHolder(magazine->holderList, members.back().holderId)->dia;
    std::vector<double> values, radii;
    if (!holder->combine->MakeOutline(&values, &radii))
        return;
    // The stacked outline may hold more values than the holder's fixed array, so the rest is cut
    // off.
    holder->valueCount = static_cast<int32_t>(std::min<size_t>(values.size(), kTxlHolderValues));
    std::copy_n(values.begin(), holder->valueCount, holder->values);
    const size_t radiusCount = std::min<size_t>(holder->valueCount / 2, radii.size());
    std::copy_n(radii.begin(), radiusCount, holder->radii);
}

} // namespace

// A negative id checks every combined holder, any other id just the holders with that number.
// Combined holders left without members are removed from the list and freed, so pointers to them
// must not be kept across this call.
long txlVerifyCombineHolder(tagToolMagazine* magazine, long id, bool refreshLengths)
{
    if (!magazine)
        return kTxlOk;
    for (tagHolderList* holder = magazine->holderList; holder;) {
        // Taken first because the holder may be deleted below.
        tagHolderList* next = holder->next;
        if (holder->kind == kHolderCombine && (id < 0 || holder->id == id)) {
            if (!holder->combine)
                holder->combine = new (std::nothrow) CTxlHolderCombine(&magazine->holderList);
            if (holder->combine)
                VerifyCombined(magazine, holder, refreshLengths);
            if (!holder->combine || holder->combine->members.empty())
                magazine->holderList = txlDeleteHolderList(magazine->holderList, holder);
        }
        holder = next;
    }
    return kTxlOk;
}

namespace {

// Widens the box only where the holder reaches beyond it: x symmetrically about the axis, z only
// upward. It relies on maxDia and length having been derived already.
void WidenOutlineBox(const tagHolderList* holder, double z, txpos* min, txpos* max)
{
    if (max->x < holder->maxDia / 2) {
        max->x = holder->maxDia / 2;
        min->x = -holder->maxDia / 2;
    }
    if (max->z < z + holder->length)
        max->z = z + holder->length;
}

} // namespace

long txlGetMinMaxHolderOutline(tagHolderList* holder, double z, txpos* min, txpos* max)
{
    if (!holder || !min || !max)
        return kTxlErrArgument;
    // A combined holder is measured member by member, each raised by the stored lengths of those
    // below it; without a combination object its own sizes are used.
    if (holder->kind != kHolderCombine || !holder->combine) {
        WidenOutlineBox(holder, z, min, max);
        return kTxlOk;
    }
    const tagHolderList* head = holder->combine->holderListHead ? *holder->combine->holderListHead : nullptr;
    const auto& members = holder->combine->members;
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        if (const tagHolderList* target = txlGetHolder(const_cast<tagHolderList*>(head), member->holderId)) {
            WidenOutlineBox(target, z, min, max);
            z += member->memberLength;
        }
    }
    return kTxlOk;
}

long txlSetHolderParam(tagHolderData* data, long kind, const double* values, long count)
{
    if (!data || !values || kind < kHolderStd || kind > kHolderUser || count < 1)
        return kTxlErrArgument;
    // The array is replaced only if the count changes. The new one is allocated before the old one
    // is deleted, so a failed allocation leaves the data as it was.
    if (count != data->valueCount || !data->values) {
        double* array = new (std::nothrow) double[count]();
        if (!array)
            return kTxlErrNoMemory;
        delete[] data->values;
        data->values = array;
    }
    data->valueCount = static_cast<int32_t>(count);
    std::copy_n(values, count, data->values);
    return kTxlOk;
}

long txlUpdateHolderData(tagHolderData* data)
{
    if (!data)
        return kTxlErrArgument;
    // Values are counted from 1 here: value k is v[k - 1].
    const double* v = data->values;
    // The fixed kinds read up to v[4], so with fewer than five values their stored sizes are left
    // untouched.
    const bool enough = v && data->valueCount >= 5;
    switch (data->kind) {
    case kHolderStd: case kHolderTaper:
        if (enough) {
            data->maxDia = v[0];
            data->length = v[1];
        }
        break;
    case kHolderStep:
        if (enough) {
            data->maxDia = std::max(v[0], v[2]);
            data->length = v[3] + v[1];
        }
        break;
    case kHolderTStep:
        if (enough) {
            data->maxDia = std::max({v[0], v[2], v[3]});
            data->length = v[4] + v[1];
        }
        break;
    case kHolderUser:
        // Triples of radius, height and corner radius.
        data->maxDia = data->length = 0.0;
        // The last triple may be incomplete: with four values the second radius is still used, but
        // no height is read for it.
        for (int i = 0; v && i < data->valueCount; i += 3) {
            data->maxDia = std::max(data->maxDia, v[i]);
            if (i + 1 < data->valueCount)
                data->length = std::max(data->length, v[i + 1]);
        }
        break;
    default:
        break;
    }
    return kTxlOk;
}
