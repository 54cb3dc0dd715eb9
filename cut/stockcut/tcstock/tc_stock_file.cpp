// The turn-centre stock's work-file body: the caller's 128-byte header, the size table, the
// stock record, the turned profile as a plain revolved-solid block and, when there is one,
// the B-rep with its tables. Saves go through a temporary file beside the target; loads read
// the whole file and check every size, count and index against it before use. Files of the
// older layout (smaller records, single-precision B-rep boxes, possibly without a header)
// are still read.
#include <bit>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "plat_files.h"
#include "plat_text.h"
#include "sl_brep.h"
#include "sl_rvl.h"
#include "stockcut/tcstock/tc_internal.h"
#include "txl_tcstock.h"

static_assert(std::endian::native == std::endian::little, "bodies are written as stored in memory");

namespace {

constexpr int kHeaderBytes = 128;
constexpr int kFieldBytes = 32;
constexpr int kFieldChars = 31; // the 32nd byte of a field is never part of it
constexpr int kSizeCount = 7;
constexpr char kHeaderWord[] = "TARVEX_FILE_HEADER";
constexpr char kEditionWord[] = "Dravik";
constexpr char kBodyWord[] = "WORK_FILE";
constexpr const char* kOtherEditions[] = {"Kestal", "Brenmo"};

// Record sizes: stock record, solid header, profile element, B-rep header, facet, wel, vertex.
struct Layout {
    int32_t sizes[kSizeCount];
    bool current;
    int32_t stock() const { return sizes[0]; }
    int32_t brepHeader() const { return sizes[3]; }
    int32_t facet() const { return sizes[4]; }
    int32_t wel() const { return sizes[5]; }
    int32_t vertex() const { return sizes[6]; }
};
constexpr Layout kCurrent{{344, 24, 208, 176, 120, 80, 32}, true};
constexpr Layout kOld{{64, 24, 208, 128, 96, 56, 32}, false};
static_assert(sizeof(tagBrepFacets) == 120 && sizeof(tagBrepWels) == 80 && sizeof(tagBrepVrtxs) == 32);

// Byte offsets in the stock record.
constexpr int kEccentricityAt = 8;
constexpr int kTurnFlagAt = 16;
constexpr int kMillFlagAt = 24;
constexpr int kSettingAt = 32;
constexpr int kStockFlagAt = 56;
constexpr int kReservedAt = 64;
constexpr int kSourceAt = 80;

// The save's temporary file, beside its target; one left by a killed save is removed by a
// later save once it is an hour old.
constexpr wchar_t kSaveTempPrefix[] = L".txtcs-";
constexpr long kStaleSaveTempSeconds = 3600;

template <class T> void PutAt(std::string& out, size_t at, const T& value) { std::memcpy(&out[at], &value, sizeof value); }

template <class T> T GetAt(const uint8_t* in, size_t at)
{
    T value;
    std::memcpy(&value, in + at, sizeof value);
    return value;
}

std::string StockRecord(const TXLtcstock& s)
{
    std::string out(static_cast<size_t>(kCurrent.stock()), '\0');
    PutAt(out, kEccentricityAt, s.eccentricity);
    out[kTurnFlagAt] = static_cast<char>(s.turnEnabled & 0xff);
    out[kMillFlagAt] = static_cast<char>(s.millEnabled & 0xff);
    PutAt(out, kSettingAt, s.settingPos);
    PutAt(out, kStockFlagAt, s.stockFlag);
    std::memcpy(&out[kReservedAt], s.reserved, sizeof s.reserved);
    std::memcpy(&out[kSourceAt], s.sourceText, sizeof s.sourceText);
    out[kSourceAt + kTcsSourceChars - 1] = '\0';
    return out;
}

std::string Head(const TXLtcstock& stock, const char* header)
{
    std::string out;
    if (header) {
        char text[kHeaderBytes] = {};
        std::strncpy(text, header, kHeaderBytes - 1);
        out.append(text, kHeaderBytes);
    }
    out.append(reinterpret_cast<const char*>(kCurrent.sizes), sizeof kCurrent.sizes);
    return out + StockRecord(stock);
}

// A table up to its capacity, the records in use with their spare bytes cleared.
template <class T, class Clear> void PutTable(std::string& out, const T* table, int32_t count, int32_t capacity, Clear clear)
{
    for (int32_t i = 0; i < capacity; ++i) {
        T record{};
        if (i < count) {
            record = table[i];
            clear(record);
        }
        out.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
}

void ClearFacet(tagBrepFacets& f)
{
    f.nrm[1].spare = 0;
    f.nrm[2].spare = 0;
    f.reserved2 = 0;
}

template <class T> void ClearEdgeOrVertex(T& r)
{
    r.reserved1 = 0;
    r.reserved2 = 0;
}

std::string BrepBody(const tagBreps& b)
{
    uint8_t image[kBrepRecordBytes];
    slBrepRecordImage(&b, image);
    // The snapshot part repeats the solid's own values: a loaded B-rep takes its snapshot
    // from what it holds, so a stock saved again writes the same bytes.
    std::memcpy(image + 88, image, 4);
    std::memset(image + 92, 0, 12);
    std::memcpy(image + 104, image + 16, 72);
    std::string out(reinterpret_cast<const char*>(image), sizeof image);
    PutTable(out, b.ftbl, b.fcnt, b.fcap, ClearFacet);
    PutTable(out, b.wtbl, b.wcnt, b.wcap, ClearEdgeOrVertex<tagBrepWels>);
    PutTable(out, b.vtbl, b.vcnt, b.vcap, ClearEdgeOrVertex<tagBrepVrtxs>);
    return out;
}

bool AppendBytes(const std::wstring& path, const std::string& bytes, int flags)
{
    PlatFd file(::open(platToUtf8(path).c_str(), flags, 0666));
    if (!file.ok())
        return false;
    const bool written = platWriteAll(file.get(), bytes.data(), bytes.size());
    return file.Close() && written;
}

long WriteBody(const TXLtcstock& stock, const std::wstring& temp, const char* header)
{
    if (!AppendBytes(temp, Head(stock, header), O_WRONLY | O_TRUNC))
        return kTxlErrWrite;
    // The file holds the profile without turn marks: a loaded stock starts with its base
    // profile equal to the turned one, so marks would mean nothing there.
    tagRvls* unmarked = slCreateRvl();
    if (!unmarked || slCopyRvl(unmarked, stock.turnRvl) != 0) {
        slDestroyRvl(unmarked);
        return kTxlErrNoMemory;
    }
    for (tagRvlForms* f = unmarked->forms; f; f = f->next)
        setTurnMark(f->aux.bytes, 0.0);
    const long written = slWriteFileRvl(temp.c_str(), unmarked, kRvlOpenAppend, kRvlFilePlain);
    slDestroyRvl(unmarked);
    if (written != 0)
        return kTxlErrWrite;
    if (stock.brep && !AppendBytes(temp, BrepBody(*stock.brep), O_WRONLY | O_APPEND))
        return kTxlErrWrite;
    return 0;
}

// ---- reading ---------------------------------------------------------------------------

std::string Field(const uint8_t* header, int index)
{
    const char* field = reinterpret_cast<const char*>(header) + index * kFieldBytes;
    size_t n = 0;
    while (n < kFieldChars && field[n] != '\0' && field[n] != ' ')
        ++n;
    return std::string(field, n);
}

// The layout a headed file names, or a refusal.
long HeadedLayout(const uint8_t* header, const Layout** layout)
{
    const std::string edition = Field(header, 1);
    if (edition != kEditionWord) {
        for (const char* other : kOtherEditions)
            if (edition == other)
                return kTcsErrOtherEdition;
        return kTcsErrOtherWriter;
    }
    const std::string body = Field(header, 3);
    if (body == kBodyWord)
        *layout = &kOld;
    else if (body == std::string(kBodyWord) + "1")
        *layout = &kCurrent;
    else
        return kTxlErrBodyKind;
    return 0;
}

// The record's values; false when the eccentricity or the setting position is not a finite
// number (placing the B-rep by it would spoil every coordinate).
bool ReadStockRecord(TXLtcstock* s, const uint8_t* in, const Layout& layout)
{
    s->eccentricity = GetAt<double>(in, kEccentricityAt);
    s->turnEnabled = in[kTurnFlagAt];
    s->millEnabled = in[kMillFlagAt];
    s->settingPos = GetAt<txpos>(in, kSettingAt);
    s->stockFlag = GetAt<int32_t>(in, kStockFlagAt);
    std::memset(s->reserved, 0, sizeof s->reserved);
    std::memset(s->sourceText, 0, sizeof s->sourceText);
    if (layout.current) {
        std::memcpy(s->reserved, in + kReservedAt, sizeof s->reserved);
        std::memcpy(s->sourceText, in + kSourceAt, sizeof s->sourceText);
        s->sourceText[kTcsSourceChars - 1] = '\0';
    }
    const txpos& p = s->settingPos;
    return std::isfinite(s->eccentricity) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// An old single-precision box (minimum x, maximum x, minimum y, ...) widened.
tagMinMax3 OldBox(const uint8_t* in)
{
    const auto f = [in](int k) { return static_cast<double>(GetAt<float>(in, 4 * k)); };
    return tagMinMax3{f(0), f(2), f(4), f(1), f(3), f(5)};
}

void ReadCounts(tagBreps* b, const uint8_t* in)
{
    b->fcnt = GetAt<int32_t>(in, 16);
    b->wcnt = GetAt<int32_t>(in, 20);
    b->vcnt = GetAt<int32_t>(in, 24);
    b->fcap = GetAt<int32_t>(in, 28);
    b->wcap = GetAt<int32_t>(in, 32);
    b->vcap = GetAt<int32_t>(in, 36);
}

void ReadBrepHeader(tagBreps* b, const uint8_t* in, const Layout& layout)
{
    b->color = GetAt<int32_t>(in, 0);
    ReadCounts(b, in);
    if (layout.current) {
        b->minmax = GetAt<tagMinMax3>(in, 40);
        b->color_sav = GetAt<int32_t>(in, 88);
    } else {
        b->minmax = OldBox(in + 40);
        b->color_sav = GetAt<int32_t>(in, 64);
    }
}

void ReadFacet(tagBrepFacets* f, const uint8_t* in, const Layout& layout)
{
    if (layout.current) {
        std::memcpy(f, in, sizeof *f);
    } else {
        std::memcpy(f, in, 40);
        f->reserved1 = GetAt<int16_t>(in, 40);
        f->life = GetAt<uint16_t>(in, 42);
        f->minmax = OldBox(in + 44);
        f->pnrm = GetAt<txpos>(in, 72);
    }
    ClearFacet(*f);
}

void ReadWel(tagBrepWels* w, const uint8_t* in, const Layout& layout)
{
    if (layout.current) {
        std::memcpy(w, in, sizeof *w);
    } else {
        std::memcpy(w, in, 28);
        w->reserved2 = GetAt<int16_t>(in, 28);
        w->life = GetAt<uint16_t>(in, 30);
        w->minmax = OldBox(in + 32);
    }
    ClearEdgeOrVertex(*w);
}

void ReadVertex(tagBrepVrtxs* v, const uint8_t* in)
{
    std::memcpy(v, in, sizeof *v);
    ClearEdgeOrVertex(*v);
}

bool CountFits(int32_t count, int32_t capacity) { return count >= 0 && capacity >= 0 && count <= capacity; }

// The B-rep from `in` (n bytes, at least a header). The tables are sized only after the
// file was found to hold them.
long ReadBrep(tagBreps* b, const uint8_t* in, size_t n, const Layout& layout)
{
    ReadBrepHeader(b, in, layout);
    if (!CountFits(b->fcnt, b->fcap) || !CountFits(b->wcnt, b->wcap) || !CountFits(b->vcnt, b->vcap))
        return kTxlErrShortRead;
    const uint64_t need = static_cast<uint64_t>(layout.brepHeader()) + static_cast<uint64_t>(b->fcap) * layout.facet() +
                          static_cast<uint64_t>(b->wcap) * layout.wel() + static_cast<uint64_t>(b->vcap) * layout.vertex();
    if (need > n)
        return kTxlErrShortRead;
    if (brMALLOCfacet(b, b->fcap > 0 ? b->fcap : 1) != 0 || brMALLOCwel(b, b->wcap > 0 ? b->wcap : 1) != 0 ||
        brMALLOCvrtx(b, b->vcap > 0 ? b->vcap : 1) != 0)
        return kTxlErrNoMemory;
    const uint8_t* at = in + layout.brepHeader();
    for (int32_t i = 0; i < b->fcap; ++i, at += layout.facet())
        ReadFacet(&b->ftbl[i], at, layout);
    for (int32_t i = 0; i < b->wcap; ++i, at += layout.wel())
        ReadWel(&b->wtbl[i], at, layout);
    for (int32_t i = 0; i < b->vcap; ++i, at += layout.vertex())
        ReadVertex(&b->vtbl[i], at);
    if (!slBrepTablesFit(b))
        return kTxlErrShortRead;
    return slInitBrep_sav(b) == 0 ? 0 : kTxlErrNoMemory;
}

bool ReadWholeFile(const wchar_t* path, std::vector<uint8_t>* bytes)
{
    PlatFd file(::open(platToUtf8(path).c_str(), O_RDONLY));
    struct stat info;
    if (!file.ok() || ::fstat(file.get(), &info) != 0 || info.st_size < 0)
        return false;
    bytes->resize(static_cast<size_t>(info.st_size));
    return platReadAll(file.get(), bytes->data(), bytes->size());
}

// Where the body starts and its layout: after a header, or at the first byte of an old file.
long BodyStart(const std::vector<uint8_t>& file, const Layout** layout, size_t* start)
{
    const size_t wordLength = sizeof kHeaderWord - 1;
    const bool headed = file.size() >= wordLength && std::memcmp(file.data(), kHeaderWord, wordLength) == 0;
    if (!headed || (file.size() >= static_cast<size_t>(kHeaderBytes) && Field(file.data(), 0) != kHeaderWord)) {
        *layout = &kOld;
        *start = 0;
        return 0;
    }
    if (file.size() < static_cast<size_t>(kHeaderBytes))
        return kTxlErrShortRead;
    *start = kHeaderBytes;
    return HeadedLayout(file.data(), layout);
}

long ReadProfile(TXLtcstock* stock, const wchar_t* path, size_t offset, size_t* end)
{
    stock->turnRvl = slCreateRvl();
    if (!stock->turnRvl)
        return kTxlErrNoMemory;
    int32_t endPosition = 0;
    const long status = slReadFileRvl(path, static_cast<int32_t>(offset), &endPosition, stock->turnRvl, 0);
    if (status == kSlErrNoMemory)
        return kTxlErrNoMemory;
    if (status < 0)
        return kTxlErrShortRead;
    *end = static_cast<size_t>(endPosition);
    if (const int copied = TcsCopyBaseFromTurn(stock))
        return copied;
    txlRefreshUpdeteRvlForm(stock);
    return 0;
}

long LoadBody(TXLtcstock* stock, const wchar_t* path, const std::vector<uint8_t>& file)
{
    const Layout* layout = nullptr;
    size_t at = 0;
    if (const long status = BodyStart(file, &layout, &at))
        return status;
    if (file.size() - at < sizeof layout->sizes)
        return kTxlErrShortRead;
    if (std::memcmp(file.data() + at, layout->sizes, sizeof layout->sizes) != 0)
        return kTcsErrOtherWriter;
    at += sizeof layout->sizes;
    if (file.size() - at < static_cast<size_t>(layout->stock()))
        return kTxlErrShortRead;
    if (!ReadStockRecord(stock, file.data() + at, *layout))
        return kTxlErrShortRead;
    at += static_cast<size_t>(layout->stock());
    if (at > INT32_MAX)
        return kTxlErrShortRead;
    if (const long status = ReadProfile(stock, path, at, &at))
        return status;
    if (at == file.size())
        return 0; // a stock without a B-rep
    if (file.size() - at < static_cast<size_t>(layout->brepHeader()))
        return kTxlErrShortRead;
    stock->brep = slCreateBrep();
    if (!stock->brep)
        return kTxlErrNoMemory;
    return ReadBrep(stock->brep, file.data() + at, file.size() - at, *layout);
}

bool SavableBrep(const tagBreps* b) { return !b || (b->ftbl && b->wtbl && b->vtbl); }

} // namespace

TXL_API int txlSaveTCStock(const TXLtcstock* stock, const wchar_t* path, const char* header)
{
    if (!stock)
        return static_cast<int>(kTxlErrRefused);
    if (!stock->turnRvl || !stock->turnRvl->forms || !SavableBrep(stock->brep))
        return static_cast<int>(kTxlErrArgument);
    if (!path)
        return static_cast<int>(kTxlErrFileOpen);
    const std::wstring folder = platFolderOf(path);
    platRemoveStaleTempFiles(folder, kSaveTempPrefix, kStaleSaveTempSeconds);
    std::wstring temp;
    if (!platMakeTempFile(folder, kSaveTempPrefix, &temp))
        return static_cast<int>(kTxlErrFileOpen);
    long status = kTxlErrNoMemory;
    try {
        status = WriteBody(*stock, temp, header);
    } catch (const std::bad_alloc&) {
        // a B-rep too large to stage in memory is not written
    }
    if (status == 0 && !platMoveFileOver(temp.c_str(), path))
        status = kTxlErrFileOpen;
    if (status != 0)
        platRemoveFile(temp.c_str());
    return static_cast<int>(status);
}

TXL_API int txlLoadTCStock(TXLtcstock* stock, const wchar_t* path)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    TcsFreeSolids(stock);
    if (!path)
        return static_cast<int>(kTxlErrRefused);
    long status = kTxlErrNoMemory;
    try {
        std::vector<uint8_t> file;
        if (!ReadWholeFile(path, &file))
            return static_cast<int>(kTxlErrRefused);
        status = LoadBody(stock, path, file);
    } catch (const std::bad_alloc&) {
        // a file larger than memory is refused like any other that cannot be read
    }
    // Nothing half-read is kept: a refused file leaves an empty stock.
    if (status != 0)
        TcsFreeSolids(stock);
    return static_cast<int>(status);
}
