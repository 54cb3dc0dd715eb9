// Paged bytes: the unnamed file, its shared mapping and the resident span moved over it.
#include "core/paged_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "plat_files.h"

namespace {

// Two megabytes: the blocks around the running one, the look-ahead and the windows decoded
// from them fit many times over, so a run moves its span only every few thousand blocks.
constexpr int64_t kDefaultSpanBytes = 2 << 20;
int64_t g_spanBytes = kDefaultSpanBytes;

constexpr uint64_t kWholeSpan = UINT64_MAX / 2;

int64_t pageBytes()
{
    static const int64_t bytes = sysconf(_SC_PAGESIZE);
    return bytes;
}

int64_t pageStart(int64_t at) { return at - at % pageBytes(); }

// The file gets its blocks up front: a write through the mapping never meets a full disk.
uint8_t* mapFile(int fd, int64_t size)
{
    if (ftruncate(fd, size) != 0 || posix_fallocate(fd, 0, size) != 0)
        return nullptr;
    void* p = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

uint8_t* mapMemory(int64_t size)
{
    void* p = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

} // namespace

void PagedBytes::SetSpanBytes(int64_t bytes) { g_spanBytes = std::max(bytes, pageBytes()); }
int64_t PagedBytes::SpanBytes() { return g_spanBytes; }

PagedBytes::~PagedBytes() { Release(); }

PagedBytes::PagedBytes(PagedBytes&& other) noexcept { *this = std::move(other); }

PagedBytes& PagedBytes::operator=(PagedBytes&& other) noexcept
{
    if (this != &other) {
        Release();
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_mapped, other.m_mapped);
        std::swap(m_fd, other.m_fd);
        std::swap(m_spans, other.m_spans);
        std::swap(m_current, other.m_current);
        std::swap(m_clock, other.m_clock);
        std::swap(m_spanStart, other.m_spanStart);
        std::swap(m_spanBytes, other.m_spanBytes);
    }
    return *this;
}

void PagedBytes::Release()
{
    if (m_data)
        munmap(m_data, static_cast<size_t>(m_mapped));
    if (m_fd >= 0)
        close(m_fd);
    m_data = nullptr;
    m_size = m_mapped = 0;
    m_fd = -1;
    std::fill(std::begin(m_spans), std::end(m_spans), Span{});
    m_current = 0;
    m_clock = 0;
    m_spanStart = 0;
    m_spanBytes = 0;
}

bool PagedBytes::Allocate(int64_t size)
{
    Release();
    if (size <= 0)
        return false;
    m_fd = platOpenUnlinkedTempFile();
    if (m_fd >= 0 && !(m_data = mapFile(m_fd, size))) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_data && !(m_data = mapMemory(size)))
        return false;
    m_size = m_mapped = size;
    m_spanBytes = FileBacked() ? static_cast<uint64_t>(g_spanBytes) : kWholeSpan;
    // no span placed yet: the first read places one
    m_spanStart = FileBacked() ? -static_cast<int64_t>(m_spanBytes) - 1 : 0;
    return true;
}

bool PagedBytes::Write(int64_t at, const uint8_t* bytes, int64_t n)
{
    if (at < 0 || n < 0 || at + n > m_size)
        return false;
    if (!FileBacked()) {
        std::memcpy(m_data + at, bytes, static_cast<size_t>(n));
        return true;
    }
    // through the file, which the shared mapping sees, so the pages stay out of the span
    return platWriteAt(m_fd, static_cast<uint64_t>(at), bytes, static_cast<size_t>(n)) == static_cast<size_t>(n);
}

void PagedBytes::Shrink(int64_t size)
{
    if (size < 0 || size >= m_size)
        return;
    m_size = size;
    // the file's tail is freed; the mapping keeps its length, and nothing reads past m_size
    if (FileBacked() && ftruncate(m_fd, size) != 0)
        return; // the tail stays allocated: only space, never the text
}

void PagedBytes::MakeCurrent(int span)
{
    m_current = span;
    m_spans[span].used = ++m_clock;
    m_spanStart = m_spans[span].start;
}

// A walk out of the current span (the next or the previous span's length) moves that span
// on; a read far from it takes a span never placed, else the one used longest ago.
int PagedBytes::SpanToReplace(int64_t from) const
{
    const auto span = static_cast<int64_t>(m_spanBytes);
    if (m_spans[m_current].start < 0 ||
        (from >= m_spanStart - span && from < m_spanStart + 2 * span))
        return m_current;
    int oldest = m_current == 0 ? 1 : 0;
    for (int i = 0; i < kSpans; ++i)
        if (i != m_current && m_spans[i].used < m_spans[oldest].used)
            oldest = i;
    return oldest;
}

void PagedBytes::FindSpan(int64_t from, int64_t to)
{
    const auto span = static_cast<int64_t>(m_spanBytes);
    for (int i = 0; i < kSpans; ++i)
        if (m_spans[i].start >= 0 && from >= m_spans[i].start && to <= m_spans[i].start + span) {
            MakeCurrent(i);
            return;
        }
    // the replaced span's pages go back to the file (a shared mapping keeps what was written
    // in them), and the span is laid so that it holds [from, to) with room behind it for walks
    // backwards
    const int i = SpanToReplace(from);
    Span& s = m_spans[i];
    const int64_t oldEnd = std::min(m_size, std::max(s.residentEnd, s.start + span));
    if (s.start >= 0 && oldEnd > s.start)
        madvise(m_data + s.start, static_cast<size_t>(oldEnd - s.start), MADV_DONTNEED);
    s.start = pageStart(std::max<int64_t>(0, from - span / 4));
    s.residentEnd = std::max(to, s.start + span);
    MakeCurrent(i);
}
