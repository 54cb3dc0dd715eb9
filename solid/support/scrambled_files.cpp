// Scrambled data files: encoding, decoding, format tests and the choice between a plain
// file and its scrambled twin. Each operation keys its own cipher context, so operations
// may run on several threads at once.
#include "sl_files.h"
#include "sl_geom_status.h"
#include "sl_scramble.h"
#include "support/blowfish.h"

#include "plat_files.h"
#include "plat_text.h"
#include "tx_char_converter.h"
#include "tx_string_copy.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 80;
constexpr size_t kMarkerBytes = 16;
constexpr size_t kChunkBytes = 256;
constexpr unsigned kPathChars = 260;

std::mutex keyMutex;
std::vector<unsigned char> currentKey(kSlScrambleDefaultKey, kSlScrambleDefaultKey + kSlScrambleDefaultKeyLength);

bool keyCipher(Blowfish* cipher)
{
    std::lock_guard<std::mutex> lock(keyMutex);
    return cipher->SetKey(currentKey.data(), currentKey.size());
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File open(const std::wstring& path, const char* mode) { return File(std::fopen(platToUtf8(path).c_str(), mode)); }

std::wstring extensionOf(const wchar_t* path)
{
    wchar_t ext[kPathChars] = L"";
    slGetExtentName(const_cast<wchar_t*>(path), ext, kPathChars);
    return ext;
}

bool withExtension(const wchar_t* path, const wchar_t* extension, std::wstring* out)
{
    wchar_t buffer[kPathChars];
    if (slChangeFileExtent(path, buffer, extension) != 0)
        return false;
    *out = buffer;
    return true;
}

struct Header {
    std::string marker, extension;
    unsigned long long size = 0;
    long date = 0, time = 0;
};

bool parseNumber(const std::string& text, unsigned long long* value)
{
    if (text.empty() || text.size() > 19)
        return false;
    *value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        *value = *value * 10 + (c - '0');
    }
    return true;
}

// Reads and descrambles the header block; false when the file is too short or the
// fields are malformed.
bool readHeader(FILE* f, const Blowfish& cipher, Header* header)
{
    uint8_t block[kHeaderBytes];
    if (std::fread(block, 1, kHeaderBytes, f) != kHeaderBytes)
        return false;
    cipher.DecryptBlocks(block, kHeaderBytes);
    const std::string text(reinterpret_cast<char*>(block), strnlen(reinterpret_cast<char*>(block), kHeaderBytes));
    std::string fields[5];
    size_t at = 0;
    for (auto& field : fields) {
        const size_t dot = text.find('.', at);
        if (dot == std::string::npos)
            return false;
        field = text.substr(at, dot - at);
        at = dot + 1;
    }
    unsigned long long date = 0, time = 0;
    if (!parseNumber(fields[2], &header->size) || !parseNumber(fields[3], &date) || !parseNumber(fields[4], &time))
        return false;
    header->marker = fields[0];
    header->extension = fields[1];
    header->date = static_cast<long>(date);
    header->time = static_cast<long>(time);
    return true;
}

bool markerMatches(const std::string& marker) { return marker == kSlScrambleCheckMarker; }

// An output written to a temporary file beside its target, which replaces the target
// only when everything was written.
class SafeOutput {
public:
    explicit SafeOutput(const std::wstring& target) : target_(target)
    {
        if (platMakeTempFile(platFolderOf(target), L"txf-", &temp_))
            file_ = open(temp_, "wb");
    }
    ~SafeOutput()
    {
        file_.reset();
        if (!temp_.empty())
            platRemoveFile(temp_.c_str());
    }
    FILE* get() const { return file_.get(); }
    bool write(const void* data, size_t n) { return std::fwrite(data, 1, n, file_.get()) == n; }
    bool commit()
    {
        const bool flushed = std::fflush(file_.get()) == 0;
        file_.reset();
        return flushed && platReplaceFile(temp_.c_str(), target_.c_str());
    }

private:
    std::wstring target_, temp_;
    File file_;
};

long writeTimeOf(const wchar_t* path, long* date, long* time)
{
    *date = *time = 0;
    return slGetFileWriteTime(path, date, time);
}

} // namespace

long slSetScrambleKey(const unsigned char* key, size_t length)
{
    if (key && (length == 0 || length > 56))
        return kSlErrGeneral;
    std::lock_guard<std::mutex> lock(keyMutex);
    if (key)
        currentKey.assign(key, key + length);
    else
        currentKey.assign(kSlScrambleDefaultKey, kSlScrambleDefaultKey + kSlScrambleDefaultKeyLength);
    return 0;
}

long slEncodeFile(const wchar_t* path)
{
    if (!path)
        return kSlErrGeneral;
    const std::wstring extension = extensionOf(path);
    Blowfish cipher;
    std::wstring target;
    if (!keyCipher(&cipher) || !withExtension(path, L"crp", &target) || target == path)
        return kSlErrGeneral;
    File in = open(path, "rb");
    if (!in)
        return kSlErrOpenFile;
    SafeOutput out(target);
    if (!out.get())
        return kSlErrOpenFile;
    uint64_t size = 0;
    platFileSize(path, &size);
    long date, time;
    writeTimeOf(path, &date, &time);
    CTxCharConverter converter(0);
    const std::string text = std::string(kSlScrambleCheckMarker) + "." + converter.ToMultiByte(extension) + "." +
                             std::to_string(size) + "." + std::to_string(date) + "." + std::to_string(time) + ".";
    if (text.size() > kHeaderBytes)
        return kSlErrGeneral;
    uint8_t header[kHeaderBytes] = {};
    std::memcpy(header, text.data(), text.size());
    cipher.EncryptBlocks(header, kHeaderBytes);
    if (!out.write(header, kHeaderBytes))
        return kSlErrGeneral;
    uint8_t chunk[kChunkBytes];
    size_t n;
    while ((n = std::fread(chunk, 1, kChunkBytes, in.get())) > 0) {
        const size_t padded = (n + 7) / 8 * 8;
        std::memset(chunk + n, 0, padded - n);
        cipher.EncryptBlocks(chunk, padded);
        if (!out.write(chunk, padded))
            return kSlErrGeneral;
    }
    if (std::ferror(in.get()))
        return kSlErrGeneral;
    return out.commit() ? 0 : kSlErrGeneral;
}

long slDecodeFile(const wchar_t* path, const wchar_t* output, unsigned short useOutput)
{
    if (!path || !output || extensionOf(path) != L"crp")
        return kSlErrGeneral;
    Blowfish cipher;
    if (!keyCipher(&cipher))
        return kSlErrGeneral;
    File in = open(path, "rb");
    if (!in)
        return kSlErrOpenFile;
    Header header;
    if (!readHeader(in.get(), cipher, &header) || !markerMatches(header.marker))
        return kSlErrGeneral;
    std::wstring target = output;
    if (!useOutput) {
        CTxCharConverter converter(0);
        if (!withExtension(path, converter.ToWide(header.extension).c_str(), &target))
            return kSlErrGeneral;
    }
    SafeOutput out(target);
    if (!out.get())
        return kSlErrOpenFile;
    uint8_t chunk[kChunkBytes];
    for (unsigned long long left = header.size; left > 0;) {
        const size_t want = left < kChunkBytes ? static_cast<size_t>((left + 7) / 8 * 8) : kChunkBytes;
        if (std::fread(chunk, 1, want, in.get()) != want)
            return kSlErrGeneral; // the body is shorter than recorded
        cipher.DecryptBlocks(chunk, want);
        const size_t keep = left < want ? static_cast<size_t>(left) : want;
        if (!out.write(chunk, keep))
            return kSlErrGeneral;
        left -= keep;
    }
    return out.commit() ? 0 : kSlErrGeneral;
}

long slCheckCryptFormat(const wchar_t* path)
{
    if (!path)
        return kSlErrGeneral;
    File in = open(path, "rb");
    if (!in)
        return kSlErrOpenRead;
    Blowfish cipher;
    if (!keyCipher(&cipher))
        return kSlErrGeneral;
    uint8_t start[kMarkerBytes];
    if (std::fread(start, 1, kMarkerBytes, in.get()) != kMarkerBytes)
        return 1;
    cipher.DecryptBlocks(start, kMarkerBytes);
    return std::memcmp(start, kSlScrambleCheckMarker, kMarkerBytes) == 0 ? 0 : 1;
}

long slGetSrcFileWriteTime(const wchar_t* path, long* date, long* time)
{
    if (!path || !date || !time)
        return kSlErrGeneral;
    File in = open(path, "rb");
    if (!in)
        return kSlErrOpenRead;
    Blowfish cipher;
    Header header;
    if (!keyCipher(&cipher) || !readHeader(in.get(), cipher, &header) || !markerMatches(header.marker))
        return kSlErrGeneral;
    *date = header.date;
    *time = header.time;
    return 0;
}

long slGetFileWriteTime(const wchar_t* path, long* date, long* time)
{
    if (!path || !date || !time)
        return kSlErrGeneral;
    int y, mo, d, h, mi, s;
    if (!TxGetFileLocalTime(path, &y, &mo, &d, &h, &mi, &s))
        return kSlErrGeneral;
    *date = y * 10000L + mo * 100L + d;
    *time = h * 10000L + mi * 100L + s;
    return 0;
}

long slSelectFileFormat(const wchar_t* path, wchar_t* chosen)
{
    if (!path || !chosen)
        return kSlErrGeneral;
    std::wstring twin;
    if (!withExtension(path, L"crp", &twin))
        return kSlErrGeneral;
    auto choose = [&](const std::wstring& p, long result) {
        unisncpy_s(chosen, kPathChars, p.c_str(), static_cast<unsigned>(p.size()));
        return result;
    };
    const long plain = slCheckCryptFormat(path);
    if (plain == 0)
        return choose(path, 0);
    if (plain == kSlErrOpenRead)
        return slCheckCryptFormat(twin.c_str()) == 0 ? choose(twin, 0) : kSlErrOpenRead;
    if (plain < 0)
        return plain;
    // The twin is used only when it was made from this very plain file; when the plain
    // file's time cannot be read, the plain file itself is the safe choice.
    long plainDate, plainTime, twinDate, twinTime;
    if (slCheckCryptFormat(twin.c_str()) == 0 && slGetFileWriteTime(path, &plainDate, &plainTime) == 0 &&
        slGetSrcFileWriteTime(twin.c_str(), &twinDate, &twinTime) == 0 && plainDate == twinDate &&
        plainTime == twinTime)
        return choose(twin, 0);
    return choose(path, 1);
}
