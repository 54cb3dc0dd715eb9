// A conversion buffer that lives on the stack for the common short text and moves to the
// heap only when a text needs more, keeping what it holds.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T, size_t StackSize = 512>
class SmallBuffer {
public:
    explicit SmallBuffer(size_t size) { Resize(size); }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;

    // Makes room for size elements; the elements held so far are kept.
    void Resize(size_t size)
    {
        if (size > StackSize) {
            if (m_heap.empty())
                m_heap.assign(m_stack, m_stack + std::min(m_size, StackSize));
            m_heap.resize(size);
            m_data = m_heap.data();
        }
        m_size = size;
    }

    T* data() { return m_data; }
    size_t size() const { return m_size; }
    // The size as the int32_t capacity ICU takes; never above what the buffer holds.
    int32_t Capacity() const { return static_cast<int32_t>(std::min<size_t>(m_size, INT32_MAX)); }

private:
    T m_stack[StackSize];
    std::vector<T> m_heap;
    T* m_data = m_stack;
    size_t m_size = 0;
};
