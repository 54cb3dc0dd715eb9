/*
 * Exercises the support containers: hash table, queue, growing stack, bit map and alias list. Each
 * is created empty, and the hash table, stack and bit map also need a build call that sets their
 * size before use. Failures come back as error codes or null pointers. Several calls return
 * pointers into the container's own storage, so the order of calls decides how long a result can
 * be read.
 */
#include "sl_containers.h"
#include "sl_geom_status.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A hash table built with the given flags and freed after the test.
struct HashTable {
    // The member initializer of h runs before this body although it is declared further down, so
    // the table exists when it is built. A fatal assertion cannot be used in a constructor, hence
    // EXPECT.
    HashTable(long flags, long keySize, long buckets)
    {
        EXPECT_EQ(slBuildHash(h, flags, keySize, buckets, nullptr), 0);
    }
    ~HashTable() { slDestroyHash(h); }
    tagHash* h = slCreateHash();
};

TEST(Hash, UnitSizeAndByteHash)
{
    EXPECT_EQ(slGetHashUnitSize(8), 6);
    EXPECT_EQ(slGetHashUnitSize(5), 5);
    const int8_t one[1] = {1};
    const int8_t negative[2] = {-1, 0};
    EXPECT_EQ(slMakeHashBin(one, 1, 1000), 47);
    // A key byte of -1 lands in the same bucket as 1, so a negative byte still yields an index
    // that is not below zero.
    EXPECT_EQ(slMakeHashBin(negative, 2, 1000), 47);
    // The text hash adds up character codes; 131 is below the 1000 buckets and so stays as it is.
    EXPECT_EQ(slMakeHashText(L"AB", 0, 1000), 65 + 66);
    tagHash* fresh = slCreateHash();
    EXPECT_EQ(fresh->flags, 10);
    EXPECT_EQ(fresh->keyFunction, slMakeHashBin);
    slDestroyHash(fresh);
}

TEST(Hash, UniqueTableRefusesDuplicateAndReturnsFirstValue)
{
    HashTable t(kSlHashUnique | kSlHashByteKeys, 4, 16);
    const char key[4] = {'a', 'b', 'c', 'd'};
    // The value argument works both ways. The second entry offers 9, is refused as a duplicate,
    // and v comes back holding the stored 7.
    long v = 7;
    EXPECT_EQ(slEntryHash(t.h, key, &v), 0);
    v = 9;
    EXPECT_EQ(slEntryHash(t.h, key, &v), kSlErrHashDuplicate);
    EXPECT_EQ(v, 7);
}

TEST(Hash, QueueTableKeepsAllValuesOfAByteKey)
{
    HashTable t(14, 4, 16);
    const char key[4] = {1, 2, 3, 4};
    long results[3];
    for (long i = 0; i < 3; ++i) {
        long v = 100 + i;
        results[i] = slEntryHash(t.h, key, &v);
    }
    // The first value of a key returns 0 and later ones return 1, so a positive result here is
    // still a success.
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(results[2], 1);
    long v = 0;
    // Stepping to the next value continues from the last slQueryHash, so without one there is
    // nothing to continue.
    EXPECT_EQ(slQueryNextHash(t.h, key, &v), kSlErrHashNoRecord); // no query yet
    const long at = slQueryHash(t.h, key, &v);
    ASSERT_GE(at, 0);
    EXPECT_EQ(v, 100);
    // The position stays the same while the value moves on: the values are queued behind one unit,
    // in the order they were entered.
    EXPECT_EQ(slQueryNextHash(t.h, key, &v), at);
    EXPECT_EQ(v, 101);
    EXPECT_EQ(slQueryNextHash(t.h, key, &v), at);
    EXPECT_EQ(v, 102);
    EXPECT_EQ(slQueryNextHash(t.h, key, &v), kSlErrHashNotFound);
    EXPECT_EQ(slClearHash(t.h), 0);
    EXPECT_EQ(slQueryHash(t.h, key, &v), kSlErrHashNotFound);
}

TEST(Hash, TextKeysGetOneUnitPerInsertion)
{
    HashTable t(0, 8, 16);
    long v = 1;
    EXPECT_EQ(slEntryHash(t.h, L"tool", &v), 0);
    v = 2;
    EXPECT_EQ(slEntryHash(t.h, L"tool", &v), 1);
    long found = 0;
    EXPECT_GE(slQueryHash(t.h, L"tool", &found), 0);
    // Queries also return repeated text keys oldest first. The position is only checked for not
    // being negative, since each insertion has its own unit.
    EXPECT_EQ(found, 1);
    EXPECT_GE(slQueryNextHash(t.h, L"tool", &found), 0);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(slQueryNextHash(t.h, L"tool", &found), kSlErrHashNotFound);
    EXPECT_EQ(slQueryHash(t.h, L"Tool", &found), kSlErrHashNotFound);
}

TEST(Hash, LongTextKeyIsCutToItsUnit)
{
    // One unit of 4 words holds three UTF-16 characters and the terminator; a longer key
    // is cut there and nothing is written past the table (the sanitizer build checks).
    HashTable t(0, 4, 1);
    long v = 3, found = 0;
    ASSERT_EQ(slEntryHash(t.h, L"abcdefgh", &v), 0);
    // The query key is cut in the same way as the stored one, so the long key still finds itself.
    // The shorter key below differs in its third character, which lies within the part that is
    // kept.
    EXPECT_EQ(slQueryHash(t.h, L"abcdefgh", &found), 0);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(slQueryHash(t.h, L"abd", &found), kSlErrHashNotFound);
}

TEST(Hash, FullTableAndNullRecords)
{
    HashTable t(kSlHashByteKeys, 4, 4);
    for (int32_t k = 0; k < 4; ++k) {
        long v = k;
        EXPECT_GE(slEntryHash(t.h, &k, &v), 0);
    }
    int32_t fifth = 99;
    long v = 0;
    // Four different keys have filled the four buckets. The table does not grow, so a fifth is
    // refused.
    EXPECT_EQ(slEntryHash(t.h, &fifth, &v), kSlErrHashFull);
    EXPECT_EQ(slEntryHash(nullptr, &fifth, &v), kSlErrHashNoRecord);
    EXPECT_EQ(slBuildHash(nullptr, 0, 4, 4, nullptr), kSlErrHashNoRecord);
    EXPECT_EQ(slGetHashUnitPointer(t.h, -1), nullptr);
    // Positions wrap round at the bucket count, 5 modulo 4 being 1, while a negative one gives
    // null.
    EXPECT_EQ(slGetHashUnitPointer(t.h, 5), slGetHashUnitPointer(t.h, 1));
    EXPECT_EQ(*slGetHashUnitPointer(t.h, 0), kSlHashUnitInUse);
    EXPECT_EQ(slDestroyHash(nullptr), nullptr);
}

TEST(Fifo, NodesAreReusedAfterGet)
{
    tagFifo* f = slCreateFifo();
    slPutFifo(f, 1);
    slPutFifo(f, 2);
    // The result points into the node that was just released. It can be read only until the next
    // put, which reuses the node and changes the value seen through it.
    int32_t* got = slGetFifo(f);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*got, 1);
    slPutFifo(f, 3);
    EXPECT_EQ(*got, 3); // the freed node came back
    EXPECT_EQ(*slPeekFifo(f, 0), 2);
    EXPECT_EQ(*slPeekFifo(f, 1), 3);
    EXPECT_EQ(slPeekFifo(f, 2), nullptr);
    EXPECT_EQ(slPeekFifo(f, -1), nullptr);
    slClearFifo(f);
    EXPECT_EQ(slGetFifo(f), nullptr);
    EXPECT_EQ(slDestroyFifo(f), nullptr);
}

TEST(Stack, GrowsByStepAndKeepsOrder)
{
    tagPushPop* s = slCreatePushPop();
    ASSERT_EQ(slBuildPushPop(s, 2), 0);
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(slPush(s, i), 0);
    // The third push finds both places taken and adds one step of 2, giving 4.
    EXPECT_EQ(s->capacity, 4);
    EXPECT_EQ(*slPop(s), 3);
    EXPECT_EQ(*slPop(s), 2);
    EXPECT_EQ(*slPop(s), 1);
    EXPECT_EQ(slPop(s), nullptr);
    slDestroyPushPop(s);

    tagPushPop* zero = slCreatePushPop();
    ASSERT_EQ(slBuildPushPop(zero, 0), 0);
    EXPECT_EQ(slPush(zero, 5), 0); // grows one at a time
    EXPECT_EQ(slPush(zero, 6), 0);
    EXPECT_EQ(*slPop(zero), 6);
    slDestroyPushPop(zero);
    EXPECT_EQ(slPush(nullptr, 1), kSlErrNoStack);
}

TEST(Bitmem, BitsAndRangeChecks)
{
    tagBitmem* b = slCreateBitmem();
    ASSERT_EQ(slBuildBitmem(b, 16), 0);
    // The size is 16 / 8 + 1 = 3 bytes, so bits up to 23 can be set and 24 is the first one
    // refused.
    EXPECT_EQ(b->byteCount, 3);
    EXPECT_EQ(slSetBitmem(b, 9), 0);
    EXPECT_EQ(b->bytes[1], 2);
    // Bit 9 is bit 1 of byte 1, and the masked byte is returned as it is: 2, not 1. Callers should
    // test for nonzero.
    EXPECT_EQ(slGetBitmem(b, 9), 2);
    EXPECT_EQ(slGetBitmem(b, 8), 0);
    EXPECT_EQ(slSetBitmem(b, 24), -1);
    EXPECT_EQ(slSetBitmem(b, -1), -1);
    EXPECT_EQ(slGetBitmem(b, 100000), 0);
    EXPECT_EQ(slSetOffBitmem(b, 9), 0);
    EXPECT_EQ(slGetBitmem(b, 9), 0);
    EXPECT_EQ(slGetBitmem(nullptr, 0), 176);
    EXPECT_EQ(slSetBitmem(nullptr, 0), kSlErrNoBitmem);
    EXPECT_EQ(slDestroyBitMem(b), nullptr);
}

TEST(Alias, CaseInsensitiveNamesAndFallback)
{
    tagAlias* list = slCreateAlias();
    EXPECT_EQ(slPutAlias(list, L"Spindle", L"S1"), 0);
    EXPECT_EQ(slPutAlias(list, L"Turret", L"T1"), 0);
    // The names differ only in case, so this is a duplicate and the first entry, S1, stays.
    EXPECT_EQ(slPutAlias(list, L"SPINDLE", L"S2"), kSlErrAliasDuplicate);
    EXPECT_STREQ(slGetAlias(list, L"spindle"), L"S1");
    EXPECT_STREQ(slGetAlias(list, L"turret"), L"T1");
    // An unknown name comes back as its own text, so callers need no null check for it.
    EXPECT_STREQ(slGetAlias(list, L"Chuck"), L"Chuck");
    EXPECT_EQ(slPutAlias(nullptr, L"a", L"b"), kSlErrNoAlias);
    EXPECT_EQ(slDestroyAlias(list), nullptr);
}

} // namespace
