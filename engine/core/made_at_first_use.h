// Storage for an engine-wide record that is read many times a block but must be made at run
// time (it allocates, or holds texts clang cannot build at compile time): made at its first
// use, as a function-local record is, and from then on reached through a pointer without a
// call or a first-use check. Each record names its own tag, so two records of one type never
// share storage.
#pragma once
#include <atomic>

template <class T, class Tag>
class MadeAtFirstUse {
public:
    static T& get()
    {
        T* value = made_.load(std::memory_order_acquire);
        return value ? *value : make();
    }

private:
    [[gnu::noinline]] static T& make()
    {
        static T value;
        made_.store(&value, std::memory_order_release);
        return value;
    }
    static inline constinit std::atomic<T*> made_{nullptr};
};
