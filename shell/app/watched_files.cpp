// The watched-file records and their change check.
#include "app/watched_files.h"

#include <filesystem>
#include <system_error>

#include "plat_text.h"

namespace {

// The file's last-write time in the file system's own resolution (a second is too coarse:
// a program that writes twice within one would go unnoticed); 0 when it cannot be read.
int64_t lastWriteTime(const std::wstring& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(platToUtf8(path), error);
    if (error)
        return 0;
    const int64_t ticks = time.time_since_epoch().count();
    return ticks == 0 ? 1 : ticks;
}

} // namespace

void CTxWatchedFiles::Update(int kind, const std::wstring& path)
{
    TxWatchedFile& file = m_files[kind];
    if (!file.enabled)
        return;
    file.path = path;
    file.modified = path.empty() ? 0 : lastWriteTime(path);
}

void CTxWatchedFiles::Forget(int kind)
{
    if (auto found = m_files.find(kind); found != m_files.end()) {
        found->second.path.clear();
        found->second.modified = 0;
    }
}

void CTxWatchedFiles::Enable(int kind, bool enabled) { m_files[kind].enabled = enabled; }

const TxWatchedFile* CTxWatchedFiles::Find(int kind) const
{
    const auto found = m_files.find(kind);
    return found == m_files.end() ? nullptr : &found->second;
}

std::vector<int> CTxWatchedFiles::TakeChanged()
{
    std::vector<int> changed;
    for (auto& [kind, file] : m_files) {
        if (!file.enabled || file.path.empty())
            continue;
        const int64_t now = lastWriteTime(file.path);
        if (now == 0 || now == file.modified)
            continue;
        file.modified = now;
        changed.push_back(kind);
    }
    return changed;
}
