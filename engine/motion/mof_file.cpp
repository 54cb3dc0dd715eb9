// The motion-record file on plain descriptors: the writer appends one record per executed
// record; readers open their own descriptor and check every size field before they trust it.
#include "motion/mof_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <vector>

#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "motion/motion_buffer.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_timing.h"
#include "core/engine_status.h"
#include "core/made_at_first_use.h"

namespace {

struct MofWriter {
    int fd = -1;
    int64_t offset = 0;
    bool failed = false;
    std::wstring path;
    uint64_t nameChanges = 0; // the program text's record-file name changes when it opened
    // Records put but not yet written: a run puts a record per move, and one write per
    // record cost more than the move's stepping. The first pendingBytes of the room, which
    // stays between flushes, start at offset - pendingBytes.
    std::vector<unsigned char> pending;
    size_t pendingBytes = 0;
};

constexpr size_t kPendingBytes = 64 * 1024;

struct MofReader {
    int fd = -1;
    int64_t offset = 0;
    std::wstring path;
};

// every record asks
struct MofWriterTag;
MofWriter& writer() { return MadeAtFirstUse<MofWriter, MofWriterTag>::get(); }

MofReader& reader()
{
    static MofReader r;
    return r;
}

void copyText(char16_t* out, size_t room, const std::wstring& text)
{
    for (size_t i = 0; i < room; ++i)
        out[i] = i < text.size() ? static_cast<char16_t>(text[i]) : u'\0';
}

void copyPadded(char16_t* out, size_t room, const std::wstring& text)
{
    for (size_t i = 0; i < room; ++i)
        out[i] = i < text.size() ? static_cast<char16_t>(text[i]) : u' ';
}

std::wstring fileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void setPath(mof_path_block& block, const std::wstring& path)
{
    copyText(block.name, 256, fileNameOf(path));
    copyText(block.path, 256, path);
    block.zero = 0;
}

std::wstring registeredPath(int32_t kind)
{
    wchar_t path[kRegistryPathChars] = {};
    pathGetName(kind, 0, path);
    return path;
}

mof_infos buildHeader(const std::wstring& path)
{
    mof_infos h{};
    copyPadded(h.version, 16, L"V0102/1999.2.04");
    copyText(h.infoMark, 10, L"*mof*info*");
    wchar_t today[64] = {};
    if (slGetDateToday(today, 64) != 0 || std::wcslen(today) < 10)
        std::wcscpy(today, L"0000-00-00(XXX) 00:00");
    const std::wstring t = today;
    copyText(h.date, 8, t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2));
    copyPadded(h.blanks, 4, L"");
    // the files the run was made of, as registered now: itself, the program, the run
    // report, the machine definition, a slot left empty, the first work's file
    setPath(h.paths[0], path);
    setPath(h.paths[1], prgText().programPath);
    setPath(h.paths[2], registeredPath(kPathText));
    setPath(h.paths[3], registeredPath(kPathMachineDefinition));
    setPath(h.paths[4], L"");
    setPath(h.paths[5], registeredPath(kPathWorkFile));
    copyText(h.recordMark, 12, L"*mof*record*");
    return h;
}

// The 56 header bytes, field by field, little-endian as the host keeps them.
void packRecord(const mof_records& r, unsigned char* out)
{
    size_t at = 0;
    auto put = [&](const auto& field) {
        std::memcpy(out + at, &field, sizeof(field));
        at += sizeof(field);
    };
    put(r.kind), put(r.motionType), put(r.size), put(r.reserved), put(r.blockOffset), put(r.reserved2);
    put(r.flags), put(r.cutValue), put(r.stickOutMin), put(r.stickOutMax), put(r.plane), put(r.blockNumber);
}

void unpackRecord(const unsigned char* in, mof_records* r)
{
    size_t at = 0;
    auto get = [&](auto& field) {
        std::memcpy(&field, in + at, sizeof(field));
        at += sizeof(field);
    };
    get(r->kind), get(r->motionType), get(r->size), get(r->reserved), get(r->blockOffset), get(r->reserved2);
    get(r->flags), get(r->cutValue), get(r->stickOutMin), get(r->stickOutMax), get(r->plane), get(r->blockNumber);
}

bool sizeIsValid(int32_t size)
{
    return size >= kMofRecordBytes && size <= kMofMaxRecordBytes && (size - kMofRecordBytes) % 8 == 0;
}

long reportWrite(long location, bool withError)
{
    MofWriter& w = writer();
    std::wstring detail = w.path;
    if (withError)
        detail += L"(" + std::to_wstring(errno) + L")";
    ncSetErrorText(detail.c_str());
    msgReport(kMsgMofWrite, 0, location, 0);
    w.failed = true;
    return kMofWriteFailed;
}

long reportRead(long location)
{
    ncSetErrorText(reader().path.c_str());
    msgReport(kMsgFileUnreadable, 0, location, 0);
    return kMsgFileUnreadable;
}

bool writeAt(int fd, int64_t offset, const void* data, size_t size)
{
    return ::lseek(fd, offset, SEEK_SET) == offset && platWriteAll(fd, data, size);
}

bool openWriter()
{
    MofWriter& w = writer();
    const MotionRecordFile& file = prgText().motionRecordFile;
    w.path = file.name();
    w.nameChanges = file.changes();
    if (w.path.empty())
        return false;
    w.fd = ::open(platToUtf8(w.path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    w.offset = 0;
    if (w.fd < 0) {
        reportWrite(0x10000E2, true);
        return false;
    }
    const mof_infos header = buildHeader(w.path);
    if (!writeAt(w.fd, 0, &header, sizeof(header))) {
        reportWrite(0x20000E2, false);
        return false;
    }
    w.offset = kMofHeaderBytes;
    return true;
}

// Reads one record at the offset: 1 read, 0 at the very end, a status otherwise.
long readRecordAt(int fd, int64_t offset, mof_records* record, double* values, int64_t* next)
{
    unsigned char bytes[kMofRecordBytes];
    if (::lseek(fd, offset, SEEK_SET) != offset)
        return kEngFailed;
    const ssize_t got = ::read(fd, bytes, sizeof(bytes));
    if (got == 0)
        return 0;
    if (got != kMofRecordBytes)
        return kEngFailed;
    mof_records r;
    unpackRecord(bytes, &r);
    if (!sizeIsValid(r.size))
        return kMsgFileUnreadable;
    if (r.size > kMofRecordBytes && !platReadAll(fd, values, static_cast<size_t>(r.size - kMofRecordBytes)))
        return kMofShortRecord;
    *record = r;
    *next = offset + r.size;
    return 1;
}

// Where a write of the pending records stopped short: inside a record's header (0x30000E2)
// or inside its values (0x40000E2).
long shortWriteLocation(const unsigned char* pending, size_t size, size_t written)
{
    size_t start = 0;
    while (start + kMofRecordBytes <= size) {
        mof_records r;
        unpackRecord(pending + start, &r);
        if (written < start + static_cast<size_t>(r.size))
            return written < start + kMofRecordBytes ? 0x30000E2 : 0x40000E2;
        start += static_cast<size_t>(r.size);
    }
    return 0x30000E2;
}

// The name was set again since the file opened: a new name closes (and deletes) the open
// file, the next record opens the new one; the same name keeps it.
void followRenamedFile(MofWriter& w)
{
    w.nameChanges = prgText().motionRecordFile.changes();
    if (w.path != prgText().motionRecordFile.name())
        mofout_term();
}

} // namespace

long mofout_flush()
{
    MofWriter& w = writer();
    if (w.fd < 0 || w.pendingBytes == 0)
        return 0;
    const int64_t start = w.offset - static_cast<int64_t>(w.pendingBytes);
    const size_t written = platWriteAt(w.fd, static_cast<uint64_t>(start), w.pending.data(), w.pendingBytes);
    const bool complete = written == w.pendingBytes;
    const long location = complete ? 0 : shortWriteLocation(w.pending.data(), w.pendingBytes, written);
    w.pendingBytes = 0;
    return complete ? 0 : reportWrite(location, false);
}

long mofout_putValues(const mof_records* record, const double* values, int32_t count)
{
    MofWriter& w = writer();
    if (w.failed)
        return kEngFailed;
    // A program load names a new file and deletes the old one.
    if (w.fd >= 0 && w.nameChanges != prgText().motionRecordFile.changes())
        followRenamedFile(w);
    if (w.fd < 0 && !openWriter())
        return w.failed ? kEngFailed : 0;
    if (record == nullptr)
        return 0;
    mof_records r = *record;
    r.size = kMofRecordBytes + 8 * count;
    const size_t valueBytes = sizeof(double) * static_cast<size_t>(std::max(count, 0));
    // the room grows to its size once: the records are copied in, not appended one by one
    std::vector<unsigned char>& room = w.pending;
    const size_t at = w.pendingBytes;
    if (room.size() < at + kMofRecordBytes + valueBytes)
        room.resize(std::max(kPendingBytes + kMofMaxRecordBytes, at + kMofRecordBytes + valueBytes));
    packRecord(r, room.data() + at);
    if (valueBytes > 0)
        std::memcpy(room.data() + at + kMofRecordBytes, values, valueBytes);
    w.pendingBytes = at + kMofRecordBytes + valueBytes;
    w.offset += r.size;
    if (w.pendingBytes >= kPendingBytes)
        return mofout_flush() == 0 ? 1 : -110;
    return 1;
}

long mofout_put(const mof_records* record)
{
    const std::vector<double>& v = mofBuffer().currentValues;
    return mofout_putValues(record, v.data(), static_cast<int32_t>(v.size()));
}

long mofout_term()
{
    MofWriter& w = writer();
    if (w.fd < 0)
        return 0;
    ::close(w.fd);
    w.fd = -1;
    w.offset = 0;
    w.pendingBytes = 0; // the file goes: its unwritten records with it
    platRemoveFile(w.path.c_str());
    return 0;
}

void mofout_reset()
{
    writer().failed = false;
}

const std::wstring& mofout_path()
{
    return writer().path;
}

long mofin_init()
{
    MofReader& r = reader();
    if (r.fd >= 0)
        ::close(r.fd);
    r.fd = -1;
    r.offset = 0;
    return 0;
}

long mofin_begin(const wchar_t* path, mof_infos* header)
{
    MofReader& r = reader();
    const std::wstring wanted = path != nullptr && path[0] != L'\0' ? std::wstring(path) : writer().path;
    mofin_init();
    mofout_flush(); // a reader sees every record put so far
    r.path = wanted;
    if (wanted.empty())
        return kEngFailed;
    r.fd = ::open(platToUtf8(wanted).c_str(), O_RDONLY | O_CLOEXEC);
    if (r.fd < 0) {
        ncSetErrorText((wanted + L"(" + std::to_wstring(errno) + L")").c_str());
        msgReport(-5, 0, 0x50000E2, 0);
        return kEngFailed;
    }
    mof_infos local{};
    if (!platReadAll(r.fd, header != nullptr ? header : &local, sizeof(mof_infos))) {
        reportRead(0x60000E2);
        return kEngFailed;
    }
    r.offset = kMofHeaderBytes;
    return kMofHeaderBytes;
}

long mofin_get(mof_records* record, double* values)
{
    MofReader& r = reader();
    if (r.fd < 0 || record == nullptr || values == nullptr)
        return kEngFailed;
    mofout_flush();
    int64_t next = r.offset;
    const long got = readRecordAt(r.fd, r.offset, record, values, &next);
    if (got >= 0) {
        r.offset = next;
        return got;
    }
    const long reported = reportRead(got == kMofShortRecord ? 0x80000E2 : 0x70000E2);
    return got == kMsgFileUnreadable ? reported : kEngFailed;
}

long getmofrec(int64_t offset, mof_records* record, double* values)
{
    MofReader& r = reader();
    if (r.fd < 0)
        return kMofNoFile;
    if (record == nullptr || values == nullptr || offset < 0)
        return kMofShortRecord;
    mofout_flush();
    int64_t next = offset;
    const long got = readRecordAt(r.fd, offset, record, values, &next);
    if (got == 1) {
        r.offset = next;
        return 0;
    }
    reportRead(got == kMofShortRecord ? 0xA0000E2 : 0x90000E2);
    return got == kMsgFileUnreadable ? kMsgFileUnreadable : kMofShortRecord;
}

int64_t mofin_offset()
{
    return reader().offset;
}
