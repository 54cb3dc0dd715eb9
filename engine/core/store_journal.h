// The variable stores a block makes while it runs, kept until the block ends, so that a
// block refused with an error assigns nothing: its stores are taken back, newest first, and
// the later blocks see every variable as it was before it. Every dialect's stores note
// themselves here: macro variable tables, calculator parameters, named and system variables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// While one lives, the stores noted are kept; the outermost one forgets them at its end.
// A block run inside another (a call made by a statement) nests its own.
class StoreJournalScope {
public:
    StoreJournalScope();
    ~StoreJournalScope();
    StoreJournalScope(const StoreJournalScope&) = delete;
    StoreJournalScope& operator=(const StoreJournalScope&) = delete;
    // Whether an error was reported since this scope began, not counting the errors of the
    // blocks nested in it (they are refused on their own).
    bool ErrorReported() const;
    // Takes back, newest first, every store noted since this scope began.
    void Undo();

private:
    size_t mark_;
    int64_t errorsAtStart_;
    int64_t nestedErrorsAtStart_;
};

// Puts a store back: target and key as noted, old the bytes of the value it had.
using StoreRestore = void (*)(void* target, int64_t key, const void* old);

// Notes how to take one store back: the old value's bytes are copied. Nothing is kept
// outside a scope or while undoing, so that the cost outside a block is one test.
void ncNoteStore(StoreRestore restore, void* target, int64_t key, const void* old, size_t size);
// Whether a store noted now would be kept.
bool ncStoresJournaled();

// The common case: a value in place, put back by copying the old value over it.
template <class T>
void ncNoteStoredSlot(T& slot)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (!ncStoresJournaled())
        return;
    ncNoteStore([](void* target, int64_t, const void* old) { *static_cast<T*>(target) = *static_cast<const T*>(old); },
                &slot, 0, &slot, sizeof(T));
}

// The entry of an integer key that a store writes, made when missing: noted so that a refused
// block puts it back to its old value, or takes it out again when the store made it.
template <class Map>
typename Map::mapped_type& ncStoredMapEntry(Map& map, typename Map::key_type key)
{
    using Value = typename Map::mapped_type;
    static_assert(std::is_trivially_copyable_v<Value> && std::is_integral_v<typename Map::key_type>);
    const auto [entry, made] = map.try_emplace(key);
    if (!ncStoresJournaled())
        return entry->second;
    struct Old {
        bool existed;
        Value value;
    };
    const Old old{!made, entry->second};
    ncNoteStore(
        [](void* target, int64_t k, const void* value) {
            Map& m = *static_cast<Map*>(target);
            const Old& before = *static_cast<const Old*>(value);
            if (before.existed)
                m[static_cast<typename Map::key_type>(k)] = before.value;
            else
                m.erase(static_cast<typename Map::key_type>(k));
        },
        &map, static_cast<int64_t>(key), &old, sizeof old);
    return entry->second;
}
