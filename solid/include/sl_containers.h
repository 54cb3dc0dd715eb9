// Small bookkeeping containers: an open-addressing hash table with byte or text keys
// (optionally several values per key), a FIFO queue of 32-bit values that recycles its
// nodes, a growable stack, a bit set and a list of name/alias pairs.
// Each container belongs to one thread at a time.
#pragma once
#include "sl_types.h"

#include <cstdint>

struct tagFifoNode {
    tagFifoNode* next;
    int32_t value;
};

struct tagFifo {
    tagFifoNode* first;
    tagFifoNode* last;
    tagFifoNode* free; // nodes kept for reuse
};

typedef long (*SLhashKeyFunction)(const void* key, long keySize, long buckets);

// Hash table flags.
constexpr long kSlHashUnique = 1;
constexpr long kSlHashWalkQueue = 2; // with kSlHashQueue: queries walk a unit's queue
constexpr long kSlHashQueue = 4;     // each unit keeps its values in a queue
constexpr long kSlHashByteKeys = 8;  // else wide-text keys
constexpr int32_t kSlHashUnitInUse = 12345;

// A unit is unitSize 32-bit words: word 0 the in-use marker, word 1 the value, the key
// from word 2 (byte keys: keySize bytes; text keys: UTF-16 units with a terminator).
// Queue tables keep each unit's queue in `queues` (one slot per unit, made on first use),
// so no pointer is ever squeezed into a 32-bit word.
struct tagHash {
    int32_t* table;
    long buckets;
    long unitSize;
    long flags;
    long keySize;
    long cursor;
    long cursorState;
    SLhashKeyFunction keyFunction;
    tagFifo** queues;
};

struct tagPushPop {
    int32_t* values;
    int32_t count;
    int32_t capacity;
    int32_t step;
};

struct tagBitmem {
    uint8_t* bytes;
    int32_t byteCount;
    int32_t bitCount;
};

struct tagAlias {
    tagAlias* next;
    wchar_t* name;
    wchar_t* alias;
};

SL_API tagHash* slCreateHash();
SL_API long slBuildHash(tagHash* h, long flags, long keySize, long buckets, SLhashKeyFunction keyFunction);
SL_API long slEntryHash(tagHash* h, const void* key, long* value);
SL_API long slQueryHash(tagHash* h, const void* key, long* value);
SL_API long slQueryNextHash(tagHash* h, const void* key, long* value);
SL_API long slClearHash(tagHash* h);
SL_API tagHash* slDestroyHash(tagHash* h);
SL_API long slMakeHashBin(const void* key, long length, long buckets);
SL_API long slMakeHashText(const void* key, long length, long buckets);
SL_API long slGetHashUnitSize(long keySize);
SL_API int32_t* slGetHashUnitPointer(tagHash* h, long i);
SL_API int32_t* slGetHashUnitAttrPointer(tagHash* h, long i);

SL_API tagFifo* slCreateFifo();
SL_API long slPutFifo(tagFifo* f, long value);
// The returned pointer stays valid until the next put, which may reuse the node.
SL_API int32_t* slGetFifo(tagFifo* f);
SL_API int32_t* slPeekFifo(tagFifo* f, long k);
SL_API void slClearFifo(tagFifo* f);
SL_API tagFifo* slDestroyFifo(tagFifo* f);

SL_API tagPushPop* slCreatePushPop();
SL_API int slBuildPushPop(tagPushPop* s, int n);
// A stack built with n = 0 grows one value at a time.
SL_API int slPush(tagPushPop* s, int value);
SL_API int* slPop(tagPushPop* s);
SL_API void slClearPushPop(tagPushPop* s);
SL_API tagPushPop* slDestroyPushPop(tagPushPop* s);

// Bit numbers outside the built bytes are refused: get gives 0, set and clear give -1.
SL_API tagBitmem* slCreateBitmem();
SL_API int slBuildBitmem(tagBitmem* b, int bits);
SL_API int slClearBitmem(tagBitmem* b);
SL_API unsigned char slGetBitmem(tagBitmem* b, int i);
SL_API int slSetBitmem(tagBitmem* b, int i);
SL_API int slSetOffBitmem(tagBitmem* b, int i);
SL_API tagBitmem* slDestroyBitMem(tagBitmem* b);

SL_API tagAlias* slCreateAlias();
SL_API long slPutAlias(tagAlias* list, const wchar_t* name, const wchar_t* alias);
// The alias of the name (compared ignoring case), or the name itself.
SL_API const wchar_t* slGetAlias(tagAlias* list, const wchar_t* name);
SL_API tagAlias* slDestroyAlias(tagAlias* list);
