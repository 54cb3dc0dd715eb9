// FIFO queue with node reuse, growable stack, bit set and name/alias list.
#include "sl_containers.h"
#include "sl_geom_status.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

bool sameIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    return *a == *b;
}

wchar_t* copyText(const wchar_t* text)
{
    const size_t n = std::wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, n);
    return copy;
}

bool bitInRange(const tagBitmem* b, int i) { return i >= 0 && i / 8 < b->byteCount; }

void freeNodes(tagFifoNode* n)
{
    while (n) {
        tagFifoNode* next = n->next;
        std::free(n);
        n = next;
    }
}

} // namespace

tagFifo* slCreateFifo() { return static_cast<tagFifo*>(std::calloc(1, sizeof(tagFifo))); }

long slPutFifo(tagFifo* f, long value)
{
    if (!f)
        return kSlErrGeneral;
    tagFifoNode* n = f->free;
    if (n)
        f->free = n->next;
    else if (!(n = static_cast<tagFifoNode*>(std::malloc(sizeof(tagFifoNode)))))
        return kSlErrNoMemory;
    n->next = nullptr;
    n->value = static_cast<int32_t>(value);
    if (f->last)
        f->last->next = n;
    else
        f->first = n;
    f->last = n;
    return 0;
}

int32_t* slGetFifo(tagFifo* f)
{
    if (!f || !f->first)
        return nullptr;
    tagFifoNode* n = f->first;
    f->first = n->next;
    if (!f->first)
        f->last = nullptr;
    n->next = f->free;
    f->free = n;
    return &n->value;
}

int32_t* slPeekFifo(tagFifo* f, long k)
{
    if (!f || k < 0)
        return nullptr;
    tagFifoNode* n = f->first;
    for (; n && k > 0; --k)
        n = n->next;
    return n ? &n->value : nullptr;
}

void slClearFifo(tagFifo* f)
{
    if (!f || !f->first)
        return;
    f->last->next = f->free;
    f->free = f->first;
    f->first = f->last = nullptr;
}

tagFifo* slDestroyFifo(tagFifo* f)
{
    if (!f)
        return nullptr;
    freeNodes(f->first);
    freeNodes(f->free);
    std::free(f);
    return nullptr;
}

tagPushPop* slCreatePushPop() { return static_cast<tagPushPop*>(std::calloc(1, sizeof(tagPushPop))); }

int slBuildPushPop(tagPushPop* s, int n)
{
    if (!s)
        return static_cast<int>(kSlErrNoStack);
    if (n < 0)
        return static_cast<int>(kSlErrGeneral);
    s->values = static_cast<int32_t*>(std::calloc(n > 0 ? n : 1, sizeof(int32_t)));
    if (!s->values)
        return static_cast<int>(kSlErrNoMemory);
    s->capacity = s->step = n;
    s->count = 0;
    return 0;
}

int slPush(tagPushPop* s, int value)
{
    if (!s)
        return static_cast<int>(kSlErrNoStack);
    if (s->count >= s->capacity) {
        const int32_t capacity = s->capacity + (s->step > 0 ? s->step : 1);
        auto* grown = static_cast<int32_t*>(std::realloc(s->values, capacity * sizeof(int32_t)));
        if (!grown)
            return static_cast<int>(kSlErrNoMemory);
        s->values = grown;
        s->capacity = capacity;
    }
    s->values[s->count++] = value;
    return 0;
}

int* slPop(tagPushPop* s)
{
    if (!s || s->count <= 0)
        return nullptr;
    return &s->values[--s->count];
}

void slClearPushPop(tagPushPop* s)
{
    if (s)
        s->count = 0;
}

tagPushPop* slDestroyPushPop(tagPushPop* s)
{
    if (s)
        std::free(s->values);
    std::free(s);
    return nullptr;
}

tagBitmem* slCreateBitmem() { return static_cast<tagBitmem*>(std::calloc(1, sizeof(tagBitmem))); }

int slBuildBitmem(tagBitmem* b, int bits)
{
    if (!b || bits < 0)
        return static_cast<int>(kSlErrNoBitmem);
    const int bytes = bits / 8 + 1;
    b->bytes = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!b->bytes)
        return static_cast<int>(kSlErrNoMemory);
    b->byteCount = bytes;
    b->bitCount = bits;
    return 0;
}

int slClearBitmem(tagBitmem* b)
{
    if (!b)
        return static_cast<int>(kSlErrNoBitmem);
    for (int i = 0; i < b->byteCount; ++i)
        b->bytes[i] = 0;
    return 0;
}

unsigned char slGetBitmem(tagBitmem* b, int i)
{
    if (!b)
        return static_cast<unsigned char>(kSlErrNoBitmem);
    if (!bitInRange(b, i))
        return 0;
    return b->bytes[i / 8] & (1u << (i % 8));
}

int slSetBitmem(tagBitmem* b, int i)
{
    if (!b)
        return static_cast<int>(kSlErrNoBitmem);
    if (!bitInRange(b, i))
        return static_cast<int>(kSlErrGeneral);
    b->bytes[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    return 0;
}

int slSetOffBitmem(tagBitmem* b, int i)
{
    if (!b)
        return static_cast<int>(kSlErrNoBitmem);
    if (!bitInRange(b, i))
        return static_cast<int>(kSlErrGeneral);
    b->bytes[i / 8] &= static_cast<uint8_t>(~(1u << (i % 8)));
    return 0;
}

tagBitmem* slDestroyBitMem(tagBitmem* b)
{
    if (b)
        std::free(b->bytes);
    std::free(b);
    return nullptr;
}

tagAlias* slCreateAlias() { return static_cast<tagAlias*>(std::calloc(1, sizeof(tagAlias))); }

long slPutAlias(tagAlias* list, const wchar_t* name, const wchar_t* alias)
{
    if (!list)
        return kSlErrNoAlias;
    if (!name || !alias)
        return kSlErrGeneral;
    tagAlias* last = list;
    for (tagAlias* e = list; e; e = e->next) {
        if (e->name && sameIgnoringCase(e->name, name))
            return kSlErrAliasDuplicate;
        last = e;
    }
    tagAlias* entry = list->name ? static_cast<tagAlias*>(std::calloc(1, sizeof(tagAlias))) : list;
    if (!entry)
        return kSlErrNoMemory;
    entry->name = copyText(name);
    entry->alias = copyText(alias);
    if (!entry->name || !entry->alias) {
        std::free(entry->name);
        std::free(entry->alias);
        entry->name = entry->alias = nullptr;
        if (entry != list)
            std::free(entry);
        return kSlErrNoMemory;
    }
    if (entry != list)
        last->next = entry;
    return 0;
}

const wchar_t* slGetAlias(tagAlias* list, const wchar_t* name)
{
    if (!name)
        return nullptr;
    for (tagAlias* e = list; e; e = e->next)
        if (e->name && sameIgnoringCase(e->name, name))
            return e->alias;
    return name;
}

tagAlias* slDestroyAlias(tagAlias* list)
{
    while (list) {
        tagAlias* next = list->next;
        std::free(list->name);
        std::free(list->alias);
        std::free(list);
        list = next;
    }
    return nullptr;
}
