// The ZIP writer: local headers, the central directory and the end record of the plain
// (not 64-bit) format, every entry stored.
#include "tx_zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "plat_text.h"

namespace {

// Builds a ZIP archive in a temporary file and renames it over the target once complete. Open
// creates that file and fixes one timestamp for the archive; the Add calls then funnel into
// AddEntry, which writes header and data and remembers name, checksum, size and offset. Close
// turns those remembered entries into the central directory and end record. A non-null file_ marks
// an archive in progress, and written_ is the position where the next record starts.
constexpr uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50, kEndRecord = 0x06054b50;
constexpr uint16_t kVersion = 20;        // 2.0: folders and stored entries
constexpr uint16_t kUtf8Names = 0x0800;  // general-purpose flag bit 11
constexpr uint16_t kUnixMadeBy = 3 << 8; // the external attributes hold Unix modes
// Sizes and offsets are stored in 32-bit fields, so neither may pass this value.
constexpr uint64_t kLimit = 0xFFFFFFFFu;

// Low byte first, whatever the machine's byte order: 0x04034b50 passed through put32 comes out as
// 50 4B 03 04.
void put16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

const std::array<uint32_t, 256>& crcTable()
{
    // Built on the first call and shared afterwards. Each slot holds the effect of one byte value
    // after eight shifts, lowest bit first.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

// The inversion on entry and on exit cancels between calls, so passing an earlier result as crc
// continues it over the next block. Starting from 0, "123456789" gives 0xCBF43926.
uint32_t TxZipWriter::Crc32(const void* data, size_t size, uint32_t crc)
{
    const auto& table = crcTable();
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Makes a relative name with single forward slashes. Dot parts are dropped, not resolved:
// "\a\..\.\b/" becomes "a/b". The result is empty when no part remains.
std::string TxZipWriter::CleanName(const std::string& name)
{
    std::string text = name;
    std::replace(text.begin(), text.end(), '\\', '/');
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") {
            if (!out.empty())
                out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

TxZipWriter::~TxZipWriter() { Discard(); }

// Abandons an unfinished archive and its temporary file. After Close file_ is null, so the
// destructor leaves the finished target alone.
void TxZipWriter::Discard()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        ::unlink(temp_.c_str());
    }
    entries_.clear();
}

bool TxZipWriter::Open(const std::wstring& target)
{
    Discard();
    target_ = target;
    const std::filesystem::path path(platToUtf8(target));
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    // The temporary file sits in the target's own folder because rename cannot move a file across
    // file systems.
    std::string pattern = (folder / ".txzip-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    file_ = ::fdopen(fd, "wb");
    // Until fdopen succeeds no stream owns the descriptor, so it is closed here by hand.
    if (!file_) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    temp_ = pattern;
    written_ = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // Hours, minutes and two-second steps share 16 bits: 13:45:30 gives 13, 45 and 15, or 0x6DAF.
    // Years count from 1980, and earlier ones are raised to it.
    dosTime_ = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    dosDate_ = static_cast<uint16_t>(((std::max(local.tm_year, 80) - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                     local.tm_mday);
    return true;
}

bool TxZipWriter::Write(const void* data, size_t size)
{
    if (!file_ || std::fwrite(data, 1, size, file_) != size)
        return false;
    written_ += size;
    return true;
}

bool TxZipWriter::AddEntry(const std::string& given, const std::string& bytes, bool folder)
{
    std::string name = CleanName(given);
    if (!file_ || name.empty())
        return false;
    if (folder)
        name += '/';
    // 30 is the local header's fixed length before the name. The name length and the entry count
    // must each fit 16 bits.
    if (name.size() > 0xFFFF || bytes.size() > kLimit || written_ + bytes.size() + name.size() + 30 > kLimit ||
        entries_.size() >= 0xFFFF)
        return false;
    // The offset is taken before the header is written, since the directory must point at the
    // header's first byte.
    Entry entry{name, Crc32(bytes.data(), bytes.size()), static_cast<uint32_t>(bytes.size()),
                static_cast<uint32_t>(written_)};
    std::string header;
    put32(header, kLocalHeader);
    put16(header, kVersion);
    put16(header, kUtf8Names);
    put16(header, 0); // stored
    put16(header, dosTime_);
    put16(header, dosDate_);
    put32(header, entry.crc);
    put32(header, entry.size);
    put32(header, entry.size);
    put16(header, static_cast<uint16_t>(name.size()));
    put16(header, 0);
    header += name;
    if (!Write(header.data(), header.size()) || !Write(bytes.data(), bytes.size()))
        return false;
    // Recorded after both writes succeed, so the directory lists no entry that failed.
    entries_.push_back(std::move(entry));
    return true;
}

bool TxZipWriter::AddBytes(const std::string& name, const std::string& bytes) { return AddEntry(name, bytes, false); }

bool TxZipWriter::AddFile(const std::wstring& source, const std::string& name)
{
    std::ifstream in(platToUtf8(source), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return AddEntry(name, bytes, false);
}

bool TxZipWriter::AddFolder(const std::wstring& folder, const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root(platToUtf8(folder));
    if (!fs::is_directory(root, error))
        return false;
    std::vector<fs::path> items;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        items.push_back(it->path());
    if (error)
        return false;
    // Directory order is unspecified; sorting makes it repeatable and puts each folder ahead of
    // its contents.
    std::sort(items.begin(), items.end());
    // An empty prefix gets no folder entry, and the items land at the archive's top level.
    if (!CleanName(prefix).empty() && !AddEntry(prefix, {}, true))
        return false;
    for (const fs::path& item : items) {
        const std::string name = prefix + "/" + item.lexically_relative(root).generic_string();
        // The link itself is examined, not its target, so symbolic links match neither branch and
        // are skipped.
        const fs::file_status status = fs::symlink_status(item, error);
        if (fs::is_directory(status)) {
            if (!AddEntry(name, {}, true))
                return false;
        } else if (fs::is_regular_file(status)) {
            if (!AddFile(platFromUtf8(item.string()), name))
                return false;
        }
    }
    return true;
}

bool TxZipWriter::Close()
{
    if (!file_)
        return false;
    const uint64_t directoryStart = written_;
    std::string directory;
    for (const Entry& e : entries_) {
        const bool folder = !e.name.empty() && e.name.back() == '/';
        put32(directory, kCentralHeader);
        put16(directory, kUnixMadeBy | kVersion);
        put16(directory, kVersion);
        put16(directory, kUtf8Names);
        put16(directory, 0);
        put16(directory, dosTime_);
        put16(directory, dosDate_);
        put32(directory, e.crc);
        put32(directory, e.size);
        put32(directory, e.size);
        put16(directory, static_cast<uint16_t>(e.name.size()));
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        // The Unix type and mode go in the high 16 bits and the DOS folder flag 0x10 in the low
        // ones. Modes are fixed, not read from the source.
        put32(directory, (folder ? 0040755u : 0100644u) << 16 | (folder ? 0x10u : 0u));
        put32(directory, e.offset);
        directory += e.name;
    }
    // 22 is the length of the end record without a comment.
    bool ok = directoryStart + directory.size() + 22 <= kLimit;
    std::string end;
    put32(end, kEndRecord);
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<uint16_t>(entries_.size()));
    put16(end, static_cast<uint16_t>(entries_.size()));
    put32(end, static_cast<uint32_t>(directory.size()));
    put32(end, static_cast<uint32_t>(directoryStart));
    put16(end, 0);
    ok = ok && Write(directory.data(), directory.size()) && Write(end.data(), end.size());
    // Data reaches the disk before the rename, so the target name is not switched to contents
    // still waiting in buffers.
    ok = ok && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    // fclose stands first so that it runs even after an earlier failure.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    ok = ok && ::rename(temp_.c_str(), platToUtf8(target_).c_str()) == 0;
    if (!ok)
        ::unlink(temp_.c_str());
    entries_.clear();
    return ok;
}
