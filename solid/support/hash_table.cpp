// Open-addressing hash table with fixed-size units of 32-bit words and linear probing.
#include "sl_containers.h"
#include "sl_geom_status.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr long kWeights[5] = {47, 1230, 11, 917, 3};

bool byteKeys(const tagHash* h) { return h->flags & kSlHashByteKeys; }
bool queueTable(const tagHash* h) { return h->flags & kSlHashQueue; }
bool walkQueue(const tagHash* h) { return (h->flags & kSlHashQueue) && (h->flags & kSlHashWalkQueue); }

int32_t* unit(const tagHash* h, long index) { return h->table + (index % h->buckets) * h->unitSize; }

// Text keys are stored as UTF-16 units, at most keySize - 1 of them and a terminator.
void storeKey(const tagHash* h, int32_t* u, const void* key)
{
    if (byteKeys(h)) {
        std::memcpy(u + 2, key, h->keySize);
        return;
    }
    auto* dest = reinterpret_cast<char16_t*>(u + 2);
    const auto* text = static_cast<const wchar_t*>(key);
    long n = 0;
    for (; text[n] && n < h->keySize - 1; ++n)
        dest[n] = static_cast<char16_t>(text[n]);
    dest[n] = 0;
}

bool keyEquals(const tagHash* h, const int32_t* u, const void* key)
{
    if (byteKeys(h))
        return std::memcmp(u + 2, key, h->keySize) == 0;
    const auto* stored = reinterpret_cast<const char16_t*>(u + 2);
    const auto* text = static_cast<const wchar_t*>(key);
    long n = 0;
    for (; n < h->keySize - 1 && text[n]; ++n)
        if (stored[n] != static_cast<char16_t>(text[n]))
            return false;
    return stored[n] == 0 && (n < h->keySize - 1 ? text[n] == 0 : true);
}

long home(const tagHash* h, const void* key)
{
    const long v = h->keyFunction(key, h->keySize, h->buckets) % h->buckets;
    return v < 0 ? v + h->buckets : v;
}

tagFifo*& queueOf(tagHash* h, long index) { return h->queues[index % h->buckets]; }

bool ensureQueues(tagHash* h)
{
    if (!h->queues)
        h->queues = static_cast<tagFifo**>(std::calloc(h->buckets, sizeof(tagFifo*)));
    return h->queues != nullptr;
}

// Probes from the home unit for the first unit holding key; -53 when none.
long findFrom(const tagHash* h, const void* key, long start)
{
    for (long j = 0; j < h->buckets; ++j) {
        const int32_t* u = unit(h, start + j);
        if (u[0] != kSlHashUnitInUse)
            return kSlErrHashNotFound;
        if (keyEquals(h, u, key))
            return start + j;
    }
    return kSlErrHashNotFound;
}

long occupyUnit(tagHash* h, long index, const void* key, long value)
{
    int32_t* u = unit(h, index);
    if (queueTable(h)) {
        tagFifo* q = slCreateFifo();
        if (!q || slPutFifo(q, value) != 0) {
            slDestroyFifo(q);
            return kSlErrNoMemory;
        }
        queueOf(h, index) = q;
        u[1] = 1;
    } else {
        u[1] = static_cast<int32_t>(value);
    }
    u[0] = kSlHashUnitInUse;
    storeKey(h, u, key);
    return 0;
}

int32_t firstValue(tagHash* h, long index)
{
    if (!queueTable(h))
        return unit(h, index)[1];
    const int32_t* v = h->queues ? slPeekFifo(queueOf(h, index), 0) : nullptr;
    return v ? *v : 0;
}

// The refusals shared by both queries; 0 when the query may go on.
long queryCheck(const tagHash* h, const void* key, const long* value)
{
    if (!h)
        return kSlErrHashNoRecord;
    if (!h->table || h->buckets <= 0)
        return kSlErrHashNotFound;
    return key && value ? 0 : kSlErrGeneral;
}

} // namespace

tagHash* slCreateHash()
{
    auto* h = static_cast<tagHash*>(std::calloc(1, sizeof(tagHash)));
    if (h) {
        h->flags = kSlHashByteKeys | kSlHashWalkQueue;
        h->keyFunction = slMakeHashBin;
    }
    return h;
}

long slGetHashUnitSize(long keySize) { return 2 + static_cast<long>(keySize / 2.0 + 0.5); }

long slBuildHash(tagHash* h, long flags, long keySize, long buckets, SLhashKeyFunction keyFunction)
{
    if (!h)
        return kSlErrHashNoRecord;
    if (keySize <= 0 || buckets <= 0)
        return kSlErrGeneral;
    h->unitSize = slGetHashUnitSize(keySize);
    h->table = static_cast<int32_t*>(std::calloc(static_cast<size_t>(buckets) * h->unitSize, sizeof(int32_t)));
    if (!h->table)
        return kSlErrNoMemory;
    h->flags = flags;
    h->keySize = keySize;
    h->buckets = buckets;
    h->keyFunction = keyFunction ? keyFunction : (flags & kSlHashByteKeys) ? slMakeHashBin : slMakeHashText;
    return 0;
}

long slEntryHash(tagHash* h, const void* key, long* value)
{
    if (!h)
        return kSlErrHashNoRecord;
    if (!h->table || !key || !value || h->buckets <= 0)
        return kSlErrGeneral;
    if (queueTable(h) && !ensureQueues(h))
        return kSlErrNoMemory;
    const long start = home(h, key);
    long equal = 0;
    for (long j = 0; j < h->buckets; ++j) {
        int32_t* u = unit(h, start + j);
        if (u[0] != kSlHashUnitInUse) {
            const long rc = occupyUnit(h, start + j, key, *value);
            return rc == 0 ? equal : rc;
        }
        if (!keyEquals(h, u, key))
            continue;
        if (h->flags & kSlHashUnique) {
            *value = firstValue(h, start + j);
            return kSlErrHashDuplicate;
        }
        if (byteKeys(h) && queueTable(h)) {
            if (slPutFifo(queueOf(h, start + j), *value) != 0)
                return kSlErrNoMemory;
            ++u[1];
            return 1;
        }
        ++equal;
    }
    return kSlErrHashFull;
}

long slQueryHash(tagHash* h, const void* key, long* value)
{
    if (const long rc = queryCheck(h, key, value))
        return rc;
    const long start = home(h, key);
    if (walkQueue(h)) {
        h->cursor = -1;
        h->cursorState = 0;
        const long at = findFrom(h, key, start);
        if (at < 0)
            return at;
        const int32_t* v = h->queues ? slPeekFifo(queueOf(h, at), 0) : nullptr;
        if (!v)
            return kSlErrHashNotFound;
        *value = *v;
        h->cursor = at;
        h->cursorState = 1;
        return at;
    }
    h->cursor = start;
    const long at = findFrom(h, key, start);
    if (at < 0)
        return at;
    *value = firstValue(h, at);
    h->cursor = at + 1;
    return at;
}

long slQueryNextHash(tagHash* h, const void* key, long* value)
{
    if (const long rc = queryCheck(h, key, value))
        return rc;
    if (walkQueue(h)) {
        if (h->cursor < 0 || h->cursorState <= 0)
            return kSlErrHashNoRecord;
        const int32_t* u = unit(h, h->cursor);
        if (u[0] != kSlHashUnitInUse || !keyEquals(h, u, key))
            return kSlErrHashNotFound;
        const int32_t* v = h->queues ? slPeekFifo(queueOf(h, h->cursor), h->cursorState) : nullptr;
        if (!v)
            return kSlErrHashNotFound;
        *value = *v;
        ++h->cursorState;
        return h->cursor;
    }
    const long start = home(h, key);
    for (long j = 0; j < h->buckets; ++j, ++h->cursor) {
        if (h->cursor % h->buckets == start)
            return kSlErrHashNotFound; // came round to the home unit
        const int32_t* u = unit(h, h->cursor);
        if (u[0] != kSlHashUnitInUse)
            return kSlErrHashNotFound;
        if (keyEquals(h, u, key)) {
            *value = firstValue(h, h->cursor);
            return h->cursor++;
        }
    }
    return kSlErrHashNotFound;
}

long slClearHash(tagHash* h)
{
    if (!h)
        return kSlErrHashNoRecord;
    if (h->queues)
        for (long i = 0; i < h->buckets; ++i)
            h->queues[i] = slDestroyFifo(h->queues[i]);
    if (h->table)
        std::memset(h->table, 0, static_cast<size_t>(h->buckets) * h->unitSize * sizeof(int32_t));
    return 0;
}

tagHash* slDestroyHash(tagHash* h)
{
    if (!h)
        return nullptr;
    slClearHash(h);
    std::free(h->queues);
    std::free(h->table);
    std::free(h);
    return nullptr;
}

long slMakeHashBin(const void* key, long length, long buckets)
{
    if (!key || buckets <= 0)
        return 0;
    const auto* bytes = static_cast<const int8_t*>(key);
    long sum = 0;
    for (long i = 0; i < length; ++i)
        sum += bytes[i] * kWeights[i % 5];
    return (sum < 0 ? -sum : sum) % buckets;
}

long slMakeHashText(const void* key, long, long buckets)
{
    if (!key || buckets <= 0)
        return 0;
    unsigned long sum = 0;
    for (const auto* text = static_cast<const wchar_t*>(key); *text; ++text)
        sum += static_cast<char16_t>(*text);
    return static_cast<long>(sum % static_cast<unsigned long>(buckets));
}

int32_t* slGetHashUnitPointer(tagHash* h, long i)
{
    if (!h || i < 0 || !h->table || h->buckets <= 0)
        return nullptr;
    return unit(h, i);
}

int32_t* slGetHashUnitAttrPointer(tagHash* h, long i)
{
    int32_t* u = slGetHashUnitPointer(h, i);
    return u ? u + 1 : nullptr;
}
