// Tile stock bodies in files at a byte offset: the classic form (older record image, then
// 16-byte bar records) and the "BASS_IOH_" headed forms, versions 1 and 2. The reader
// validates the stored box and every bar before a tile is filled; the writer goes through
// a temporary file so that a failed write leaves the target as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "plat_files.h"
#include "plat_text.h"
#include "sl_view_bass.h"
#include "tilestock/bass_record.h"
#include "tilestock/bass_dumps.h"
#include "tilestock/board_bars.h"
#include "tilestock/tile_grid.h"
#include "sl_geom_status.h"

static_assert(std::endian::native == std::endian::little, "stock files are little-endian");

namespace {

constexpr char kHeadedText[] = "BASS_IOH_";
constexpr size_t kLeadBytes = 18;          // headed text, eight hex digits, zero
constexpr size_t kClassicBytes = 9552;     // image of the older record
constexpr size_t kCompactBytes = 950 - kLeadBytes;
constexpr size_t kRecordsPerBatch = 1000;
constexpr size_t kShortRecord = 16;
constexpr size_t kLongRecord = 20;
constexpr int kMaxPackedColour = 12;       // 4-bit colours; codes from 12 up are not kept

// Offsets of the header fields; classic image and compact header differ only in these.
struct HeaderLayout {
    size_t tag, tagBytes, item0, item1, tileSize, barUnit, originInBody, minInBody, maxInBody, placement,
        placementInv, postureInv, posture, rotation, rotAngles, bodyOrigin, bassOriginInWorld, formMin, formMax,
        formDivisor, formOrigin, formSpare;
};
constexpr HeaderLayout kClassicLayout{0,   11,  16,  24,  32,  40,  48,  72,  96,  120,  248,
                                      376, 504, 632, 760, 784, 808, 912, 936, 960, 9488, 9512};
constexpr HeaderLayout kCompactLayout{0,   12,  12,  20,  28,  36,  44,  68,  92,  116, 244,
                                      372, 500, 628, 756, 780, 804, 828, 852, 876, 884, 908};

template <typename T>
void Put(std::string& buf, size_t at, const T& value)
{
    std::memcpy(buf.data() + at, &value, sizeof(T));
}
template <typename T>
T Get(const std::string& buf, size_t at)
{
    T value;
    std::memcpy(&value, buf.data() + at, sizeof(T));
    return value;
}

std::string EncodeHeader(const SLbass& s, const HeaderLayout& at, size_t bytes)
{
    std::string buf(bytes, '\0');
    std::memcpy(buf.data() + at.tag, s.szTag, at.tagBytes);
    Put(buf, at.item0, s.dTileCountFactor);
    Put(buf, at.item1, s.dTileSizeDivisor);
    Put(buf, at.tileSize, s.dTileSize);
    Put(buf, at.barUnit, s.dBarUnit);
    Put(buf, at.originInBody, s.BassOriginInBody);
    Put(buf, at.minInBody, s.MinInBody);
    Put(buf, at.maxInBody, s.MaxInBody);
    Put(buf, at.placement, s.MatPlacement);
    Put(buf, at.placementInv, s.MatPlacementInv);
    Put(buf, at.postureInv, s.MatPostureInv);
    Put(buf, at.posture, s.MatPosture);
    Put(buf, at.rotation, s.MatRotation);
    const double angles[3] = {s.dRotA, s.dRotB, s.dRotC};
    Put(buf, at.rotAngles, angles);
    Put(buf, at.bodyOrigin, s.BodyOriginInWorld);
    Put(buf, at.bassOriginInWorld, s.BassOriginInWorld);
    Put(buf, at.formMin, s.FormMin);
    Put(buf, at.formMax, s.FormMax);
    Put(buf, at.formDivisor, s.dFormTileSizeDivisor);
    Put(buf, at.formOrigin, s.FormOrigin);
    Put(buf, at.formSpare, s.FormSpare);
    return buf;
}

// What the reader takes from a stored header.
struct StoredHeader {
    char tag[8];
    txpos minInBody, maxInBody, originInBody, bodyOrigin, formMin, formMax;
    tagSLm4x4s rotation;
    double formDivisor;
};

StoredHeader DecodeHeader(const std::string& buf, const HeaderLayout& at)
{
    StoredHeader h{};
    std::memcpy(h.tag, buf.data() + at.tag, sizeof(h.tag));
    h.minInBody = Get<txpos>(buf, at.minInBody);
    h.maxInBody = Get<txpos>(buf, at.maxInBody);
    h.originInBody = Get<txpos>(buf, at.originInBody);
    h.bodyOrigin = Get<txpos>(buf, at.bodyOrigin);
    h.formMin = Get<txpos>(buf, at.formMin);
    h.formMax = Get<txpos>(buf, at.formMax);
    h.rotation = Get<tagSLm4x4s>(buf, at.rotation);
    h.formDivisor = Get<double>(buf, at.formDivisor);
    return h;
}

bool Finite(const txpos& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool HeaderIsSound(const StoredHeader& h)
{
    for (const txpos* p : {&h.minInBody, &h.maxInBody, &h.originInBody, &h.bodyOrigin, &h.formMin, &h.formMax})
        if (!Finite(*p))
            return false;
    for (double v : h.rotation.m)
        if (!std::isfinite(v))
            return false;
    return std::isfinite(h.formDivisor);
}

// One bar as a 16- or 20-byte record.
void EncodeRecord(char* out, const BassBar& b, bool more, bool longForm)
{
    uint32_t flag = more ? 1 : 0;
    std::memcpy(out, &flag, 4);
    std::memcpy(out + 4, b.U, 3);
    std::memcpy(out + 7, b.L, 3);
    if (longForm) {
        const uint8_t tail[6] = {b.CL, b.CU, b.Aux, b.spare, b.AttrL, b.AttrU};
        std::memcpy(out + 10, tail, 6);
        std::memcpy(out + 16, &b.BZ, 4);
        return;
    }
    auto packed = [](uint8_t c) { return c >= kMaxPackedColour ? 0 : c; };
    out[10] = static_cast<char>(packed(b.CL) | packed(b.CU) << 4);
    out[11] = static_cast<char>(b.Aux);
    std::memcpy(out + 12, &b.BZ, 4);
}

BassBar DecodeRecord(const char* in, bool longForm)
{
    BassBar b{};
    std::memcpy(b.U, in + 4, 3);
    std::memcpy(b.L, in + 7, 3);
    if (longForm) {
        uint8_t tail[6];
        std::memcpy(tail, in + 10, 6);
        b.CL = tail[0];
        b.CU = tail[1];
        b.Aux = tail[2];
        b.spare = tail[3];
        b.AttrL = tail[4];
        b.AttrU = tail[5];
        std::memcpy(&b.BZ, in + 16, 4);
    } else {
        uint8_t colours = static_cast<uint8_t>(in[10]);
        b.CL = colours & 0x0F;
        b.CU = colours >> 4;
        b.Aux = static_cast<uint8_t>(in[11]);
        std::memcpy(&b.BZ, in + 12, 4);
    }
    return b;
}

// A file descriptor closed exactly once on every way out.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    bool Close()
    {
        bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// Reads up to size bytes; the count read, or -1 on a read error.
ssize_t ReadUpTo(int fd, char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0)
            return kSlErrGeneral;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool ReadExactly(int fd, std::string& buf, size_t size)
{
    buf.assign(size, '\0');
    return ReadUpTo(fd, buf.data(), size) == static_cast<ssize_t>(size);
}

long WriteBody(int fd, const SLbass& stock, long form)
{
    std::string header;
    if (form == kBassFileClassic) {
        header = EncodeHeader(stock, kClassicLayout, kClassicBytes);
        header[11] = '\0';
    } else {
        char lead[kLeadBytes + 1];
        std::snprintf(lead, sizeof(lead), "%s%08x", kHeadedText, static_cast<unsigned>(form));
        header.assign(lead, kLeadBytes);
        header += EncodeHeader(stock, kCompactLayout, kCompactBytes);
    }
    if (!platWriteAll(fd, header.data(), header.size()))
        return kSlErrWrite;

    const bool longForm = form == kBassFileHeadedV2;
    const size_t recordBytes = longForm ? kLongRecord : kShortRecord;
    std::string batch;
    batch.reserve(kRecordsPerBatch * recordBytes);
    auto append = [&](const BassBar& bar, bool more) -> bool {
        size_t at = batch.size();
        batch.resize(at + recordBytes);
        EncodeRecord(batch.data() + at, bar, more, longForm);
        if (batch.size() < kRecordsPerBatch * recordBytes)
            return true;
        bool ok = platWriteAll(fd, batch.data(), batch.size());
        batch.clear();
        return ok;
    };
    const int32_t tiles = stock.pTiles ? stock.pTiles->nTileCount : 0;
    for (int32_t t = 1; t <= tiles; ++t) {
        const BassBarVector* x = BassBoard(&stock, 0, t);
        const BassBarVector* y = BassBoard(&stock, 1, t);
        const uint32_t nx = x ? x->size() : 0, ny = y ? y->size() : 0;
        bool ok = true;
        if (nx + ny == 0)
            ok = append(BassBar{}, false);
        for (uint32_t i = 0; ok && i < nx + ny; ++i)
            ok = append(i < nx ? (*x)[i] : (*y)[i - nx], i + 1 < nx + ny);
        if (!ok)
            return kSlErrWrite;
    }
    if (!batch.empty() && !platWriteAll(fd, batch.data(), batch.size()))
        return kSlErrWrite;
    return kSlOk;
}

// Reads the lead and the header; fills the header, the record form and the file position.
long ReadHeader(int fd, off_t offset, StoredHeader* header, bool* longForm, bool* bitFlag)
{
    std::string lead;
    if (offset < 0 || ::lseek(fd, offset, SEEK_SET) != offset || !ReadExactly(fd, lead, kLeadBytes))
        return kSlErrRead;
    std::string body;
    const HeaderLayout* layout = &kClassicLayout;
    *longForm = false;
    *bitFlag = false;
    if (lead.compare(0, sizeof(kHeadedText) - 1, kHeadedText) == 0) {
        std::string digits = lead.substr(sizeof(kHeadedText) - 1, 8);
        char* end = nullptr;
        unsigned long version = std::strtoul(digits.c_str(), &end, 16) % 65536;
        if (end == digits.c_str())
            return kSlErrRead;
        if (version == 1 || version == 2) {
            layout = &kCompactLayout;
            *longForm = version == 2;
            *bitFlag = true;
            if (!ReadExactly(fd, body, kCompactBytes))
                return kSlErrRead;
        } else if (version == 0) {
            if (!ReadExactly(fd, body, kClassicBytes))
                return kSlErrRead;
        } else {
            return kSlErrRead;
        }
    } else if (::lseek(fd, offset, SEEK_SET) != offset || !ReadExactly(fd, body, kClassicBytes)) {
        return kSlErrRead;
    }
    *header = DecodeHeader(body, *layout);
    return kSlOk;
}

// Takes a tile's bars as read: X-board bars first, then Y-board bars. Refuses bars that
// break the board rules so that no malformed chain reaches cutting or drawing.
bool StoreTile(SLbass* stock, int32_t tile, const std::vector<BassBar>& bars)
{
    for (const BassBar& b : bars)
        if (b.Position() > kBassFullWidthMark)
            return false;
    if (BassCheckBars(bars.data(), bars.data() + bars.size()) != kBoardOk)
        return false;
    BassSplitTileBars(*stock->pTiles->pStore, tile, bars.data(), bars.data() + bars.size());
    return true;
}

// Reads the tile records in batches; every tile of the grid must be present and sound.
long ReadTiles(int fd, SLbass* stock, bool longForm, bool bitFlag, int* endPosition)
{
    const size_t recordBytes = longForm ? kLongRecord : kShortRecord;
    std::string batch(kRecordsPerBatch * recordBytes, '\0');
    size_t have = 0, used = 0;
    auto nextRecord = [&]() -> const char* {
        if (used == have) {
            ssize_t n = ReadUpTo(fd, batch.data(), batch.size());
            if (n <= 0)
                return nullptr;
            have = static_cast<size_t>(n) / recordBytes * recordBytes;
            used = 0;
            if (have == 0)
                return nullptr;  // a partial record at the end of the file
            if (static_cast<size_t>(n) != have)
                ::lseek(fd, static_cast<off_t>(have) - n, SEEK_CUR);
        }
        const char* record = batch.data() + used;
        used += recordBytes;
        return record;
    };
    auto more = [&](const char* record) {
        uint32_t flag;
        std::memcpy(&flag, record, 4);
        return bitFlag ? (flag & 1) != 0 : flag != 0;
    };
    std::vector<BassBar> bars;
    long status = kSlOk;
    for (int32_t t = 1; t <= stock->pTiles->nTileCount && status == kSlOk; ++t) {
        bars.clear();
        const char* record = nextRecord();
        if (!record) {
            status = kSlErrRead;
            break;
        }
        if (!more(record))
            continue;
        for (;;) {
            bars.push_back(DecodeRecord(record, longForm));
            if (!more(record))
                break;
            if (!(record = nextRecord()))
                break;
        }
        if (!record || !StoreTile(stock, t, bars))
            status = kSlErrRead;
    }
    if (endPosition)
        *endPosition = static_cast<int>(::lseek(fd, 0, SEEK_CUR));
    return status;
}

// A loaded stock keeps no bar that lies on the straight line between its neighbours with
// their faces: the outline stays, the boards get shorter.
void ThinTiles(SLbass* stock)
{
    for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t)
        slOptimModelBass(stock, t);
}

// Every tile needs at least one record: a grid larger than the rest of the file can hold
// is refused before anything is allocated for it.
bool GridFitsFile(const SLbass& stock, const StoredHeader& header, int fd, off_t fileSize, bool longForm)
{
    BassGridPlan plan = BassPlanForm(&stock, header.formMin, header.formMax);
    off_t position = ::lseek(fd, 0, SEEK_CUR);
    double records = static_cast<double>(fileSize - position) / (longForm ? kLongRecord : kShortRecord);
    double tiles = BassPlannedTileCount(plan.ex, plan.ey, plan.d);
    double least = (std::trunc(plan.ex / plan.d) + 1) * (std::trunc(plan.ey / plan.d) + 1);
    return tiles <= kBassMaxTiles && least <= records;
}

// The body after the bytes already in the file; a failed append cuts the file back to
// them, so they stay as they were.
long AppendBody(const wchar_t* fileName, const SLbass& stock, long form)
{
    const std::string path = platToUtf8(fileName);
    FileHandle file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    struct stat before;
    if (!file.ok() || ::fstat(file.fd(), &before) != 0)
        return kSlErrOpenFile;
    long status = WriteBody(file.fd(), stock, form);
    if (!file.Close() && status == kSlOk)
        status = kSlErrWrite;
    if (status != kSlOk) {
        [[maybe_unused]] const bool restored = ::truncate(path.c_str(), before.st_size) == 0;
    }
    return status;
}

// A new file of the body alone, written into a temporary file beside the target that
// takes its place only when complete.
long CreateBody(const wchar_t* fileName, const SLbass& stock, long form)
{
    std::wstring temp;
    if (!platMakeTempFile(platFolderOf(fileName), L".bass-", &temp))
        return kSlErrOpenFile;
    FileHandle file(::open(platToUtf8(temp).c_str(), O_WRONLY | O_CLOEXEC));
    long status = file.ok() ? WriteBody(file.fd(), stock, form) : kSlErrOpenFile;
    if (!file.Close() && status == kSlOk)
        status = kSlErrWrite;
    if (status == kSlOk && !platMoveFileOver(temp.c_str(), fileName))
        status = kSlErrWrite;
    if (status != kSlOk)
        platRemoveFile(temp.c_str());
    return status;
}

} // namespace

SL_API long slWriteFileBass(const wchar_t* fileName, const SLbass* stock, long openMode, long form)
{
    if (!stock)
        return kSlErrGeneral;
    if (form != kBassFileClassic && form != kBassFileHeadedV1 && form != kBassFileHeadedV2)
        return kSlErrGeneral;
    if (!fileName || (openMode != kBassOpenAppend && openMode != kBassOpenCreate))
        return kSlErrOpenFile;
    return openMode == kBassOpenAppend ? AppendBody(fileName, *stock, form) : CreateBody(fileName, *stock, form);
}

SL_API int slReadFileBass(const wchar_t* fileName, int offset, int* endPosition, SLbass* stock, int,
                          wchar_t headerOnly)
{
    if (!stock || !stock->pTiles)
        return kSlErrGeneral;
    if (!fileName)
        return kSlErrOpenFile;
    FileHandle file(::open(platToUtf8(fileName).c_str(), O_RDONLY));
    struct stat info;
    if (!file.ok() || ::fstat(file.fd(), &info) != 0)
        return kSlErrOpenFile;
    StoredHeader header;
    bool longForm = false, bitFlag = false;
    if (long status = ReadHeader(file.fd(), offset, &header, &longForm, &bitFlag))
        return static_cast<int>(status);
    if (std::memcmp(header.tag, "BASS", 4) != 0)
        return static_cast<int>(kSlBassErrNoTag);
    if (std::memcmp(header.tag + 4, stock->szTag + 4, 4) > 0)
        return static_cast<int>(kSlBassErrLaterGeneration);
    if (!HeaderIsSound(header))
        return static_cast<int>(kSlErrRead);

    stock->dTileSizeDivisor = std::clamp(header.formDivisor, 0.1, 10.0);
    // The header-only read forms the same grid, so it is checked against the file as well.
    if (!GridFitsFile(*stock, header, file.fd(), info.st_size, longForm))
        return static_cast<int>(kSlErrRead);
    if (slFormBass(stock, &header.formMin, &header.formMax) != kSlOk || !BassHasStore(stock))
        return static_cast<int>(kSlErrNoMemory);
    stock->MinInBody = header.minInBody;
    stock->MaxInBody = header.maxInBody;
    stock->BassOriginInBody = header.originInBody;
    stock->BodyOriginInWorld = header.bodyOrigin;
    stock->MatRotation = header.rotation;
    stock->BassOriginInWorld = txpos{header.originInBody.x + header.bodyOrigin.x,
                                     header.originInBody.y + header.bodyOrigin.y,
                                     header.originInBody.z + header.bodyOrigin.z};
    if (headerOnly)
        return static_cast<int>(kSlOk);
    try {
        const long status = ReadTiles(file.fd(), stock, longForm, bitFlag, endPosition);
        if (status != kSlOk)
            return static_cast<int>(status);
        file.Close();
        ThinTiles(stock);
        return static_cast<int>(kSlOk);
    } catch (const std::bad_alloc&) {
        // Half a stock is no stock: the grid goes with the bars read so far.
        slClearBass(stock);
        return static_cast<int>(kSlErrNoMemory);
    }
}
