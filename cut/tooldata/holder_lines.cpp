// Holder lines of the tool file: "/id KIND values..." defines or redefines a numbered
// holder, "/$name KIND values..." a named one; corner radii follow value pairs as "R".
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "tooldata/keyword_tables.h"
#include "tooldata/reader_support.h"

namespace txl {

namespace {

constexpr long kMaxHolderId = 99999999;

// Finds or creates the holder that the line's first item names; null with *status set
// when the line defines nothing.
tagHolderList* HolderOfLine(tagToolMagazine* magazine, const LineItems& line, bool append, long* status,
                            bool* created)
{
    const wchar_t* first = line.Item(0);
    if (first[1] == L'$') {
        tagHolderList* holder = txlGetMasterHolder(magazine, first);
        if (!holder) {
            holder = txlMallocNewHolderList();
            if (!holder) {
                *status = kTxlErrNoRecordMemory;
                return nullptr;
            }
            holder->id = -2;
            *created = true;
            // Kept in file order so that a written file lists them as they were read.
            tagHolderList** end = &magazine->masterHolderList;
            while (*end)
                end = &(*end)->next;
            *end = holder;
        }
        if (std::wcslen(first) >= 128) {
            *status = kTxlErrHolderName;
            return nullptr;
        }
        return holder;
    }
    // A number that is not one ("/x") names no holder; it must not become holder 0.
    const long id = first[1] >= L'0' && first[1] <= L'9' ? ItemWhole(first + 1) : -1;
    if (id < 0 || id > kMaxHolderId) {
        *status = kTxlErrHolderLine;
        return nullptr;
    }
    if (tagHolderList* existing = txlGetHolderList(magazine, id)) {
        if (append) {
            *status = RecordError(magazine, id, kTxlErrDuplicateHolder);
            return nullptr;
        }
        return existing;
    }
    tagHolderList* holder = txlMallocNewHolderList();
    if (!holder) {
        *status = kTxlErrNoRecordMemory;
        return nullptr;
    }
    holder->id = static_cast<int32_t>(id);
    *created = true;
    holder->next = magazine->holderList;
    magazine->holderList = holder;
    return holder;
}

void RemoveHolder(tagToolMagazine* magazine, tagHolderList* holder)
{
    tagHolderList** list = holder->id == -2 ? &magazine->masterHolderList : &magazine->holderList;
    *list = txlDeleteHolderList(*list, holder);
}

// Reads the values of a shaped holder; returns the number of values kept.
int ReadShapeValues(tagHolderList* holder, const LineItems& line)
{
    int k = 0;
    bool keptPair = false;
    for (int i = 2; i < line.n && k < kTxlHolderValues; ++i) {
        const wchar_t* item = line.Item(i);
        if (item[0] == L'R' && k % 2 == 0) {
            if (k >= 2)
                holder->radii[k / 2 - 1] = ItemReal(item + 1);
            continue;
        }
        holder->values[k++] = ItemReal(item);
        if (holder->kind != kHolderUser || k % 2 != 0)
            continue;
        // A user profile skips leading zero pairs and ends at a pair on the axis.
        const double r = holder->values[k - 2], z = holder->values[k - 1];
        if (!keptPair && std::fabs(r) < 1e-10 && std::fabs(z) < 1e-10) {
            k -= 2;
        } else if (keptPair && std::fabs(r) < 1e-10) {
            k -= 2;
            break;
        } else {
            keptPair = true;
        }
    }
    return k;
}

int ReadCombineMembers(tagHolderList* holder, const LineItems& line)
{
    for (int i = 2; i < line.n && holder->combine->members.size() < size_t(kTxlCombineMembers); ++i)
        holder->combine->members.push_back({static_cast<int32_t>(ItemWhole(line.Item(i))), 0.0});
    return static_cast<int>(holder->combine->members.size());
}

bool ValuesValid(const tagHolderList* holder)
{
    static const int kExactCounts[] = {2, 3, 4, 5}; // STD, TAPER, STEP, TSTEP
    if (holder->kind == kHolderCombine)
        return holder->valueCount >= 1;
    if (holder->kind != kHolderUser && holder->valueCount != kExactCounts[holder->kind - kHolderStd])
        return false;
    for (int i = 0; i < holder->valueCount; ++i)
        if (holder->values[i] < 0.0)
            return false;
    return true;
}

// The shape of a holder without a combination, kept to be put back.
struct HolderShape {
    int32_t kind = 0;
    int32_t valueCount = 0;
    double values[kTxlHolderValues] = {};
    double radii[kTxlHolderRadii] = {};
    wchar_t comment[64] = {};
};

HolderShape ShapeOf(const tagHolderList& holder)
{
    HolderShape shape;
    shape.kind = holder.kind;
    shape.valueCount = holder.valueCount;
    std::copy(std::begin(holder.values), std::end(holder.values), shape.values);
    std::copy(std::begin(holder.radii), std::end(holder.radii), shape.radii);
    std::copy(std::begin(holder.comment), std::end(holder.comment), shape.comment);
    return shape;
}

void RestoreShape(tagHolderList* holder, const HolderShape& shape)
{
    delete holder->combine;
    holder->combine = nullptr;
    holder->kind = shape.kind;
    holder->valueCount = shape.valueCount;
    std::copy(std::begin(shape.values), std::end(shape.values), holder->values);
    std::copy(std::begin(shape.radii), std::end(shape.radii), holder->radii);
    std::copy(std::begin(shape.comment), std::end(shape.comment), holder->comment);
}

} // namespace

long ReadHolderLine(tagToolMagazine* magazine, const LineItems& line, bool append)
{
    long status = kTxlOk;
    bool created = false;
    tagHolderList* holder = HolderOfLine(magazine, line, append, &status, &created);
    if (!holder)
        return status;
    const long kind = FindKeywordCode(txl_holderdeflang, line.Item(1));
    if (kind < 0) {
        // A bad line drops the holder it names, except the default holder 0 that every
        // tool without a holder of its own falls back to.
        if (created || holder->id != 0)
            RemoveHolder(magazine, holder);
        return kTxlErrHolderLine;
    }
    // The default holder 0 keeps its shape when a line would leave it undefined.
    const HolderShape fallback = !created && holder->id == 0 && !holder->combine ? ShapeOf(*holder) : HolderShape{};
    if (line.comment && line.comment[0])
        TakeComment(holder->comment, line.comment);
    delete holder->combine;
    holder->combine = nullptr;
    holder->kind = static_cast<int32_t>(kind);
    std::fill(std::begin(holder->values), std::end(holder->values), 0.0);
    std::fill(std::begin(holder->radii), std::end(holder->radii), 0.0);
    if (kind == kHolderCombine) {
        holder->combine = new (std::nothrow) CTxlHolderCombine(&magazine->holderList);
        if (!holder->combine) {
            holder->valueCount = 0;
            return kTxlErrNoRecordMemory;
        }
        holder->valueCount = ReadCombineMembers(holder, line);
    } else {
        holder->valueCount = ReadShapeValues(holder, line);
    }
    if (!ValuesValid(holder)) {
        holder->valueCount = 0;
        if (fallback.valueCount != 0)
            RestoreShape(holder, fallback);
        return kTxlErrHolderLine;
    }
    txlReturnHolderLength(holder); // a combined holder's length comes with txlVerifyCombineHolder
    txlReturnHolderDia(holder);
    if (holder->id == -2)
        CopyText(holder->name, 128, line.Item(0));
    txlSortHolderList(&magazine->holderList);
    return kTxlOk;
}

} // namespace txl
