// The stock object's body in a work file: the 128-byte header text, the prefix of the body
// kind (legacy record image or the setting position), the profile block and the tile stock
// block. Saves write the bytes once, into a temporary file beside the target that is
// renamed over it only when complete; loads check the header, the body kind and the
// legacy sizes before use.
#include <bit>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "plat_files.h"
#include "plat_text.h"
#include "sl_bass.h"
#include "sl_bass_subtract.h"
#include "sl_rvl.h"
#include "stockcut/stock_internal.h"
#include "txl_stock.h"

static_assert(std::endian::native == std::endian::little, "bodies are written as stored in memory");

namespace {

constexpr int kFieldBytes = 32;
constexpr int kFieldChars = 31;
constexpr char kHeaderWord[] = "TARVEX_FILE_HEADER";
constexpr char kBodyWord[] = "WORK_FILE";
// Sizes the legacy body records for its reader to compare.
constexpr int32_t kLegacyStockImage = 48;
constexpr int32_t kLegacyProfileRecord = 24;
constexpr int32_t kLegacyProfileElement = 208;
constexpr int kLegacySizeWords = 4;
constexpr int kPositionBytes = 24;
// The one temporary file of a save, beside its target. A save killed part-way leaves it
// behind; the next save in that folder removes such files once nothing has written to
// them for an hour, which no live save comes near (its writes keep the file's time fresh).
constexpr wchar_t kSaveTempPrefix[] = L".txwrk-";
constexpr long kStaleSaveTempSeconds = 3600;

template <class T> void Put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutPosition(std::string& out, const txpos& p)
{
    Put(out, p.x);
    Put(out, p.y);
    Put(out, p.z);
}

// Header text (zero-filled, at most 127 characters) and the kind's prefix.
std::string EncodeHead(const TXLstock& stock, const char* header, long kind)
{
    std::string out;
    if (header) {
        char text[kTxlStockHeaderBytes] = {};
        std::strncpy(text, header, kTxlStockHeaderBytes - 1);
        out.append(text, kTxlStockHeaderBytes);
    }
    if (kind != kTxlStockBodyLegacy) {
        PutPosition(out, stock.settingPos);
        return out;
    }
    Put(out, kLegacyStockImage);
    Put(out, kLegacyProfileRecord);
    Put(out, kLegacyProfileElement);
    Put(out, static_cast<int32_t>(slGetBassStructSize(0)));
    out.append(16, '\0'); // profile and tile stock references with their pads
    PutPosition(out, stock.settingPos);
    out.append(4, '\0');  // facets reference
    Put(out, stock.facetsCurrent);
    Put(out, stock.profileRequest);
    out.append(2, '\0');
    return out;
}

// Writes the whole body to a new file at `temp`; the first failing status.
long WriteBody(const TXLstock& stock, const std::wstring& temp, const char* header, long kind)
{
    {
        PlatFd file(::open(platToUtf8(temp).c_str(), O_WRONLY | O_TRUNC));
        if (!file.ok())
            return kTxlErrFileOpen;
        const std::string head = EncodeHead(stock, header, kind);
        const bool written = platWriteAll(file.get(), head.data(), head.size());
        if (!file.Close() || !written)
            return kTxlErrWrite;
    }
    const int32_t profileFormat = kind == kTxlStockBodyLegacy ? kRvlFilePlain : kRvlFileTagged;
    tagRvls* empty = stock.profile ? nullptr : slCreateRvl();
    if (!stock.profile && !empty)
        return kTxlErrNoMemory;
    long status = slWriteFileRvl(temp.c_str(), stock.profile ? stock.profile : empty, kRvlOpenAppend, profileFormat);
    slDestroyRvl(empty);
    if (status != kSlOk)
        return status;
    return slWriteFileBass(temp.c_str(), stock.bass, kBassOpenAppend, kind);
}

// One text field of the header: up to its first zero or blank, at most 31 characters.
std::string HeaderField(const char* header, int index)
{
    const char* field = header + index * kFieldBytes;
    size_t n = 0;
    while (n < kFieldChars && field[n] != '\0' && field[n] != ' ')
        ++n;
    return std::string(field, n);
}

// The body kind named by the header, or a status. A turning body ("WORK_FILE1") belongs
// to the turning stock and is refused here rather than read as a tile stock.
long BodyKind(const char* header)
{
    if (HeaderField(header, 0) != kHeaderWord)
        return kTxlStockErrHeader;
    const std::string word = HeaderField(header, 3);
    if (word == kBodyWord)
        return kTxlStockBodyLegacy;
    if (word == std::string(kBodyWord) + "2")
        return kTxlStockBodyV2;
    return kTxlErrBodyKind;
}

struct BodyPrefix {
    long kind = 0;
    int32_t bassSize = 0; // legacy bodies only
    txpos settingPos{};
    uint8_t facetsCurrent = 0, profileRequest = 0;
    bool hasFlags = false;
    int32_t profileOffset = 0;
};

// Reads and checks everything before the profile block.
long ReadPrefix(int fd, BodyPrefix* prefix)
{
    char header[kTxlStockHeaderBytes];
    if (!platReadAll(fd, header, sizeof header))
        return kTxlErrShortRead;
    const long kind = BodyKind(header);
    if (kind < 0)
        return kind;
    prefix->kind = kind;
    if (kind == kTxlStockBodyLegacy) {
        int32_t sizes[kLegacySizeWords];
        if (!platReadAll(fd, sizes, sizeof sizes))
            return kTxlErrShortRead;
        if (sizes[0] != kLegacyStockImage || sizes[1] != kLegacyProfileRecord || sizes[2] != kLegacyProfileElement ||
            slCheckCompatibleBass(sizes[3]) < 0)
            return kTxlStockErrHeader;
        prefix->bassSize = sizes[3];
        char image[kLegacyStockImage];
        if (!platReadAll(fd, image, sizeof image))
            return kTxlErrShortRead;
        std::memcpy(&prefix->settingPos, image + 16, sizeof(txpos));
        prefix->facetsCurrent = static_cast<uint8_t>(image[44]);
        prefix->profileRequest = static_cast<uint8_t>(image[45]);
        prefix->hasFlags = true;
    } else {
        char position[kPositionBytes];
        if (!platReadAll(fd, position, sizeof position))
            return kTxlErrShortRead;
        std::memcpy(&prefix->settingPos, position, sizeof(txpos));
    }
    prefix->profileOffset = static_cast<int32_t>(::lseek(fd, 0, SEEK_CUR));
    return kTxlStockOk;
}

// Reads the profile and tile stock blocks into the (emptied) stock.
long ReadBlocks(TXLstock* stock, const wchar_t* path, const BodyPrefix& prefix, wchar_t light)
{
    stock->profile = slCreateRvl();
    stock->bass = slCreateBass();
    if (!stock->profile || !stock->bass)
        return kTxlErrNoMemory;
    int32_t bassOffset = 0;
    const long status = slReadFileRvl(path, prefix.profileOffset, &bassOffset, stock->profile, light ? 1 : 0);
    if (status < 0)
        return status;
    if (status == kRvlEmpty)
        stock->profile = slDestroyRvl(stock->profile);
    return slReadFileBass(path, bassOffset, nullptr, stock->bass, prefix.bassSize, light);
}

} // namespace

TXL_API int txlSaveStock(TXLstock* stock, const wchar_t* path, const char* header, long kind, bool durable)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    if (kind != kTxlStockBodyLegacy && kind != kTxlStockBodyV1 && kind != kTxlStockBodyV2)
        return static_cast<int>(kTxlErrBodyKind);
    if (stock->profile && !stock->profile->forms)
        return static_cast<int>(kTxlErrArgument);
    if (!path)
        return static_cast<int>(kTxlErrFileOpen);
    // Moves still queued on the pool would be written half-applied: wait for them first.
    if (stock->bass)
        slBassSubtractGetResult(stock->bass);
    const std::wstring folder = platFolderOf(path);
    platRemoveStaleTempFiles(folder, kSaveTempPrefix, kStaleSaveTempSeconds);
    std::wstring temp;
    if (!platMakeTempFile(folder, kSaveTempPrefix, &temp))
        return static_cast<int>(kTxlErrFileOpen);
    long status = WriteBody(*stock, temp, header, kind);
    if (status == kTxlStockOk && !platMoveFileOver(temp.c_str(), path, durable))
        status = kTxlErrWrite;
    if (status != kTxlStockOk)
        platRemoveFile(temp.c_str());
    return static_cast<int>(status);
}

TXL_API int txlLoadStock(TXLstock* stock, const wchar_t* path, wchar_t light)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    if (!path)
        return static_cast<int>(kTxlErrFileOpen);
    BodyPrefix prefix;
    {
        PlatFd file(::open(platToUtf8(path).c_str(), O_RDONLY));
        if (!file.ok())
            return static_cast<int>(kTxlErrFileOpen);
        if (const long status = ReadPrefix(file.get(), &prefix))
            return static_cast<int>(status);
    }
    StockDropAll(stock);
    stock->settingPos = prefix.settingPos;
    if (prefix.hasFlags) {
        stock->facetsCurrent = prefix.facetsCurrent;
        stock->profileRequest = prefix.profileRequest;
    }
    long status = kTxlErrNoMemory;
    try {
        status = ReadBlocks(stock, path, prefix, light);
    } catch (const std::bad_alloc&) {
        // The readers return their own no-memory codes; anything that still runs out of
        // memory on the way ends here instead of leaving the library.
    }
    // A body that fails part-way leaves no half-read tile stock or profile behind.
    if (status < 0)
        StockDropAll(stock);
    return static_cast<int>(status);
}
