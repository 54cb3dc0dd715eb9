// The paged list's memory budget, shared by every list, and the file its older pages go to
// once a list is over the budget.
#include "drawing/paged_list.h"

#include "plat_files.h"

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace {

// A few megabytes: a short run's path never touches a file.
constexpr size_t kDefaultMemoryLimit = 4u << 20;

std::atomic<size_t> memoryLimit{kDefaultMemoryLimit};
std::atomic<size_t> memoryTaken{0};
std::atomic<PagedFileOpener> fileOpener{nullptr};

} // namespace

size_t pagedListMemoryLimit() { return memoryLimit; }
void pagedListSetMemoryLimit(size_t bytes) { memoryLimit = bytes; }
void pagedListSetFileOpener(PagedFileOpener opener) { fileOpener = opener; }

bool pagedListTakeMemory(size_t bytes)
{
    size_t taken = memoryTaken.load();
    do {
        if (taken + bytes > memoryLimit.load())
            return false;
    } while (!memoryTaken.compare_exchange_weak(taken, taken + bytes));
    return true;
}

void pagedListGiveMemory(size_t bytes) { memoryTaken -= bytes; }

bool PagedFile::append(const void* data, size_t bytes, uint64_t* offset)
{
    if (m_failed)
        return false;
    if (m_fd < 0) {
        const PagedFileOpener opener = fileOpener.load();
        m_fd = opener ? opener() : platOpenUnlinkedTempFile();
        if (m_fd < 0) {
            m_failed = true;
            return false;
        }
    }
    if (platWriteAt(m_fd, m_size, data, bytes) != bytes) {
        m_failed = true; // a full disk: the rest stays in memory
        return false;
    }
    *offset = m_size;
    m_size += bytes;
    return true;
}

void PagedFile::read(uint64_t offset, void* data, size_t bytes) const
{
    char* to = static_cast<char*>(data);
    const size_t done = platReadAt(m_fd, offset, to, bytes);
    std::memset(to + done, 0, bytes - done);
}

void PagedFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_failed = false;
}
