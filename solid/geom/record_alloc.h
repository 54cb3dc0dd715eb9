// Allocation of the kernel's plain records (private to txsolid): created zero-filled with
// calloc (null when memory runs out), freed with free; destroy accepts null and gives null.
#pragma once
#include <cstdlib>

template <typename T>
T* createZeroed()
{
    return static_cast<T*>(std::calloc(1, sizeof(T)));
}

template <typename T>
T* destroyRecord(T* p)
{
    std::free(p);
    return nullptr;
}
