// An append-only list of plain records for the long-lived per-move lists (the tool path and
// its block records), kept in fixed chunks. The finished chunks all such lists hold in
// memory share one budget; a chunk finished beyond it moves to an unnamed temporary file of
// its list and comes back when it is walked or indexed. A chunk the file cannot take (no
// file, a failed write) stays in memory, so nothing is ever lost; the newest chunk is always
// in memory, so the last record can be changed in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

// The bytes of finished chunks all lists keep in memory before they use their files.
size_t pagedListMemoryLimit();
void pagedListSetMemoryLimit(size_t bytes);
// What opens a list's file (a descriptor, or -1 for none): platOpenUnlinkedTempFile unless
// set; nullptr puts that back.
using PagedFileOpener = int (*)();
void pagedListSetFileOpener(PagedFileOpener opener);

// A list's file: chunks appended one after another.
class PagedFile {
public:
    PagedFile() = default;
    PagedFile(const PagedFile&) = delete;
    PagedFile& operator=(const PagedFile&) = delete;
    ~PagedFile() { close(); }
    // Appends the bytes and gives their place; false, nothing kept, when the file cannot be
    // opened or written (and from then on: the list keeps its chunks in memory).
    bool append(const void* data, size_t bytes, uint64_t* offset);
    // Reads bytes appended before; a read the file refuses leaves zeros.
    void read(uint64_t offset, void* data, size_t bytes) const;
    // Frees the file and its space; the next append opens a new one.
    void close();

private:
    int m_fd = -1;
    uint64_t m_size = 0;
    bool m_failed = false;
};

// Takes bytes from the shared memory budget: false, nothing taken, when they do not fit.
bool pagedListTakeMemory(size_t bytes);
void pagedListGiveMemory(size_t bytes);

template <class T, size_t ChunkBytes = 64 * 1024>
class PagedList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t kChunkItems = ChunkBytes / sizeof(T);

    PagedList() = default;
    PagedList(const PagedList&) = delete;
    PagedList& operator=(const PagedList&) = delete;
    ~PagedList() { clear(); }

    size_t size() const { return m_chunks.size() * kChunkItems + m_tailCount; }
    // The newest chunk holds an item whenever the list does: a full one is finished only to
    // take the next item.
    bool empty() const { return m_tailCount == 0; }

    void push_back(const T& item)
    {
        if (!m_tail)
            m_tail = std::make_unique_for_overwrite<T[]>(kChunkItems);
        else if (m_tailCount == kChunkItems)
            finishTail();
        m_tail[m_tailCount++] = item;
    }
    T& back() { return m_tail[m_tailCount - 1]; }
    const T& back() const { return m_tail[m_tailCount - 1]; }

    // Item i, read through a one-chunk cache when it lies in the file.
    T operator[](size_t i) const
    {
        const size_t chunk = i / kChunkItems, at = i % kChunkItems;
        if (chunk == m_chunks.size())
            return m_tail[at];
        const Chunk& c = m_chunks[chunk];
        if (c.items)
            return c.items[at];
        std::lock_guard lock(m_cacheMutex);
        if (m_cachedChunk != chunk) {
            if (!m_cache)
                m_cache = std::make_unique_for_overwrite<T[]>(kChunkItems);
            m_file.read(c.offset, m_cache.get(), kChunkStoredBytes);
            m_cachedChunk = chunk;
        }
        return m_cache[at];
    }

    // Empties the list, gives its memory back and frees its file.
    void clear()
    {
        for (const Chunk& c : m_chunks)
            if (c.items && c.budgeted)
                pagedListGiveMemory(kChunkStoredBytes);
        std::vector<Chunk>().swap(m_chunks);
        m_tail.reset();
        m_tailCount = 0;
        m_cache.reset();
        m_cachedChunk = SIZE_MAX;
        m_file.close();
    }

    // Walks the items in order, a chunk at a time; the list must not change meanwhile.
    class Cursor {
    public:
        explicit Cursor(const PagedList& list) : m_list(list) {}
        // The next item; there must be one.
        const T& next()
        {
            if (m_at == m_count)
                load(m_loaded ? m_chunk + 1 : 0);
            return m_items[m_at++];
        }

    private:
        void load(size_t chunk)
        {
            m_chunk = chunk;
            m_loaded = true;
            m_at = 0;
            if (chunk == m_list.m_chunks.size()) {
                m_items = m_list.m_tail.get();
                m_count = m_list.m_tailCount;
                return;
            }
            m_count = kChunkItems;
            const Chunk& c = m_list.m_chunks[chunk];
            if (c.items) {
                m_items = c.items.get();
                return;
            }
            if (!m_buffer)
                m_buffer = std::make_unique_for_overwrite<T[]>(kChunkItems);
            m_list.m_file.read(c.offset, m_buffer.get(), kChunkStoredBytes);
            m_items = m_buffer.get();
        }

        const PagedList& m_list;
        const T* m_items = nullptr;
        size_t m_chunk = 0, m_at = 0, m_count = 0;
        bool m_loaded = false;
        std::unique_ptr<T[]> m_buffer;
    };

    // Range-for over the items: a reference stays valid while the list is unchanged, or,
    // for an item in the file, while its iterator lives.
    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        explicit iterator(const PagedList& list) : m_cursor(list), m_left(list.size())
        {
            if (m_left > 0)
                m_item = &m_cursor.next();
        }
        const T& operator*() const { return *m_item; }
        const T* operator->() const { return m_item; }
        iterator& operator++()
        {
            if (--m_left > 0)
                m_item = &m_cursor.next();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return m_left == 0; }

    private:
        Cursor m_cursor;
        size_t m_left;
        const T* m_item = nullptr;
    };
    iterator begin() const { return iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    static constexpr size_t kChunkStoredBytes = kChunkItems * sizeof(T);

    struct Chunk {
        std::unique_ptr<T[]> items; // null: in the file at offset
        uint64_t offset = 0;
        bool budgeted = false; // its bytes count against the shared budget
    };

    // The full newest chunk joins the finished ones: in memory while the budget lasts, else
    // in the file, else (the file failing) in memory beyond the budget.
    void finishTail()
    {
        Chunk c;
        if (pagedListTakeMemory(kChunkStoredBytes)) {
            c.items = std::move(m_tail);
            c.budgeted = true;
        } else if (!m_file.append(m_tail.get(), kChunkStoredBytes, &c.offset)) {
            c.items = std::move(m_tail);
        }
        m_chunks.push_back(std::move(c));
        if (!m_tail)
            m_tail = std::make_unique_for_overwrite<T[]>(kChunkItems);
        m_tailCount = 0;
    }

    std::vector<Chunk> m_chunks; // the finished chunks, kChunkItems items each
    std::unique_ptr<T[]> m_tail;
    size_t m_tailCount = 0;
    PagedFile m_file;
    mutable std::mutex m_cacheMutex;
    mutable std::unique_ptr<T[]> m_cache;
    mutable size_t m_cachedChunk = SIZE_MAX;
};
