// A long text's bytes kept in a private unnamed file and mapped into memory, of which only a
// few spans of pages stay resident: a read that walks out of its span hands the span's pages
// back to the file and moves the span on, so reading a long program from end to end costs a
// span, not the program; a read far from every span takes the span used longest ago, so a
// run that calls back and forth between two places (a sub-program at the end of the file)
// keeps both resident. When no file can be made the bytes live in anonymous memory, whole.
#pragma once

#include <cstdint>

class PagedBytes {
public:
    PagedBytes() = default;
    ~PagedBytes();
    PagedBytes(PagedBytes&& other) noexcept;
    PagedBytes& operator=(PagedBytes&& other) noexcept;
    PagedBytes(const PagedBytes&) = delete;
    PagedBytes& operator=(const PagedBytes&) = delete;

    // size NUL bytes; false (and empty) when neither a file nor memory takes them.
    bool Allocate(int64_t size);
    // Writes n bytes at `at` without bringing them into the resident span: the loader's path.
    bool Write(int64_t at, const uint8_t* bytes, int64_t n);
    // Gives up the bytes from `size` on (allocated for a text of unknown length).
    void Shrink(int64_t size);

    bool Empty() const { return m_data == nullptr; }
    int64_t Size() const { return m_size; }
    bool FileBacked() const { return m_fd >= 0; }

    uint8_t At(int64_t i)
    {
        Touch(i, i + 1);
        return m_data[i];
    }
    void Set(int64_t i, uint8_t c)
    {
        Touch(i, i + 1);
        m_data[i] = c;
    }
    // The bytes of [from, to) in place; a range longer than half a span is not kept to the
    // span (callers read long ranges a chunk of kChunkBytes at a time).
    const uint8_t* View(int64_t from, int64_t to)
    {
        Touch(from, to);
        return m_data + from;
    }

    static constexpr int64_t kChunkBytes = 256 << 10;
    // The size of one resident span; tests make it small.
    static void SetSpanBytes(int64_t bytes);
    static int64_t SpanBytes();

private:
    struct Span {
        int64_t start = -1; // -1: not placed
        int64_t residentEnd = 0; // the end of what may be resident: the span, or a longer view
        uint64_t used = 0;
    };
    static constexpr int kSpans = 4;

    // The current span first: a walk through one stretch of text tests two numbers a read.
    void Touch(int64_t from, int64_t to)
    {
        if (static_cast<uint64_t>(from - m_spanStart) >= m_spanBytes ||
            static_cast<uint64_t>(to - m_spanStart) > m_spanBytes)
            FindSpan(from, to);
    }
    void FindSpan(int64_t from, int64_t to);
    int SpanToReplace(int64_t from) const;
    void MakeCurrent(int span);
    void Release();

    uint8_t* m_data = nullptr;
    int64_t m_size = 0;
    int64_t m_mapped = 0; // the mapping's length, at least m_size
    int m_fd = -1;
    Span m_spans[kSpans];
    int m_current = 0;
    uint64_t m_clock = 0;
    int64_t m_spanStart = 0; // the current span's start
    uint64_t m_spanBytes = 0;
};
