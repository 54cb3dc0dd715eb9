// Composing and checking the header of a work file. Grid bodies follow four NUL-padded
// fields; tile and turning bodies one blank-padded text whose last field names the body.
#include "work/work_file.h"

#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "plat_text.h"

namespace {

struct KindWord {
    int32_t mode;
    const char* word;
};
// The writer's kind word per engine mode; the tile stock covers both of its mode bits.
constexpr KindWord kKindWords[] = {
    {kModeMaskTileStock, "Qor"}, {kModeGrid3Axis, "Brenmo"}, {kModeGridMultiAxis, "Kestal"},
    {kModeTurning, "Dravik"},    {kModeToolEdition, "Pelmor"},
};
constexpr char kVersionSuffix[] = "$";

void putField(char* header, int index, const char* text, char pad)
{
    char* field = header + index * kWrkHeaderFieldBytes;
    std::memset(field, pad, kWrkHeaderFieldBytes);
    std::memcpy(field, text, std::min<size_t>(std::strlen(text), kWrkHeaderFieldBytes - 1));
    if (pad == 0)
        field[kWrkHeaderFieldBytes - 1] = 0;
}

// The text of a field up to its first NUL (form A).
std::string fieldText(const char* field) { return std::string(field, strnlen(field, kWrkHeaderFieldBytes)); }

// The text of a form-B field: up to its first NUL or blank, at most 31 characters.
void stockField(const char* field, char* out)
{
    int n = 0;
    while (n < kWrkHeaderFieldBytes - 1 && field[n] != 0 && field[n] != ' ')
        ++n;
    std::memcpy(out, field, n);
    out[n] = 0;
}

// Reads one 32-byte field: -7 on a read error, -1700 when nothing came.
long readField(std::FILE* file, char* field)
{
    std::memset(field, 0, kWrkHeaderFieldBytes);
    const size_t got = std::fread(field, 1, kWrkHeaderFieldBytes, file);
    if (got == 0)
        return std::ferror(file) ? kEngErrRead : kEngErrFormat;
    return 0;
}

// The strict test of the kind word: grid kinds go on, turning is another body, else unknown.
long classifyKind(const std::string& kind)
{
    if (kind == "Brenmo" || kind == "Kestal")
        return 1;
    if (kind == "Dravik")
        return kEngErrOtherBody;
    return kWrkErrKindWord;
}

} // namespace

const char* wrkEngineKindWord(int32_t modeFlags)
{
    for (const KindWord& k : kKindWords)
        if (modeFlags & k.mode)
            return k.word;
    return "";
}

void wrkVersionText(int32_t modeFlags, char out[kWrkHeaderFieldBytes])
{
    const long major = (modeFlags & kModeMaskTileStock) ? kWrkVersionTile : kWrkVersionOther;
    std::snprintf(out, kWrkHeaderFieldBytes, "%ld.%ld%s", major, 0L, kVersionSuffix);
}

void wrkComposeGridHeader(int32_t modeFlags, char out[kWrkHeaderBytes])
{
    char version[kWrkHeaderFieldBytes];
    wrkVersionText(modeFlags, version);
    putField(out, 0, kWrkHeaderWord, 0);
    putField(out, 1, wrkEngineKindWord(modeFlags), 0);
    putField(out, 2, version, 0);
    putField(out, 3, kWrkFileWord, 0);
}

void wrkComposeStockHeader(int32_t modeFlags, int32_t bodyDigit, char out[kWrkHeaderBytes])
{
    char version[kWrkHeaderFieldBytes], last[kWrkHeaderFieldBytes];
    wrkVersionText(modeFlags, version);
    std::snprintf(last, sizeof last, "%s%d", kWrkFileWord, static_cast<int>(bodyDigit));
    putField(out, 0, kWrkHeaderWord, ' ');
    putField(out, 1, wrkEngineKindWord(modeFlags), ' ');
    putField(out, 2, version, ' ');
    putField(out, 3, last, ' ');
    out[kWrkHeaderBytes - 1] = 0;
}

long wrkCheckFileHeader(std::FILE* file, int strict)
{
    char field[kWrkHeaderFieldBytes];
    if (const long r = readField(file, field))
        return r;
    if (fieldText(field) != kWrkHeaderWord) {
        if (!strict)
            return 0;
        // a form-B header: the word is followed by blanks instead of NUL bytes
        const size_t wordLength = sizeof(kWrkHeaderWord) - 1;
        return std::string(field, wordLength) == kWrkHeaderWord ? kEngErrOtherBody : 0;
    }
    if (const long r = readField(file, field))
        return r;
    if (strict) {
        const long kind = classifyKind(fieldText(field));
        if (kind != 1)
            return kind;
    }
    for (int i = 0; i < 2; ++i)
        if (const long r = readField(file, field))
            return r;
    return 1;
}

void wrkParseStockHeader(const char header[kWrkHeaderBytes], wrkFileHeader* out)
{
    char* fields[] = {out->word, out->kind, out->version, out->last};
    for (int i = 0; i < 4; ++i)
        stockField(header + i * kWrkHeaderFieldBytes, fields[i]);
    const size_t wordLength = sizeof(kWrkFileWord) - 1;
    out->bodyDigit = -1;
    if (std::strncmp(out->last, kWrkFileWord, wordLength) != 0)
        return;
    const char* rest = out->last + wordLength;
    if (rest[0] == 0)
        out->bodyDigit = 0;
    else if (rest[0] >= '0' && rest[0] <= '9' && rest[1] == 0)
        out->bodyDigit = rest[0] - '0';
}

long wrkCheckStockFileHeader(const wchar_t* path, int32_t bodyDigit, wrkFileHeader* out)
{
    if (!path)
        return kEngErrOpen;
    std::FILE* file = std::fopen(platToUtf8(path).c_str(), "rb");
    if (!file)
        return kEngErrOpen;
    char header[kWrkHeaderBytes];
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got < sizeof header)
        return kEngErrFormat;
    wrkFileHeader parsed{};
    wrkParseStockHeader(header, &parsed);
    if (out)
        *out = parsed;
    if (std::strcmp(parsed.word, kWrkHeaderWord) != 0)
        return kEngErrNotWorkFile;
    // older tile files carry the plain word, which names the legacy tile body
    const bool legacyTile = bodyDigit == kWrkBodyTile && parsed.bodyDigit == 0;
    return parsed.bodyDigit == bodyDigit || legacyTile ? 0 : kEngErrOtherBody;
}
