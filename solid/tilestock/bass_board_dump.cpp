// Board dump files: one text line per bar (position, Z, side, step, material flags, then the
// downward and upward normals), written and read in the C locale, for replaying one board's
// boolean outside the pipeline.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "plat_text.h"
#include "sl_bass_subtract.h"
#include "tilestock/bass_board_boolean.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

const char* MaterialText(uint8_t aux)
{
    const bool up = aux & kBarUpperSolid, low = aux & kBarLowerSolid;
    return up && low ? ",UpLow" : low ? ",Low" : up ? ",Up" : ",NoSolid";
}

uint8_t MaterialFlags(const char* field)
{
    if (std::strcmp(field, "UpLow") == 0)
        return kBarUpperSolid | kBarLowerSolid;
    if (std::strcmp(field, "Low") == 0)
        return kBarLowerSolid;
    if (std::strcmp(field, "Up") == 0)
        return kBarUpperSolid;
    return 0;
}

// Splits a line at commas into at most `max` fields (in place).
int SplitFields(char* line, char* fields[], int max)
{
    int n = 0;
    for (char* p = line; n < max;) {
        fields[n++] = p;
        char* comma = std::strchr(p, ',');
        if (!comma)
            break;
        *comma = '\0';
        p = comma + 1;
    }
    for (int k = 0; k < n; ++k)
        fields[k][std::strcspn(fields[k], "\r\n")] = '\0';
    return n;
}

int8_t NormalComponent(const char* field)
{
    return static_cast<int8_t>(std::strtol(field, nullptr, 10));
}

BassBar ParseLine(char* line)
{
    char* f[11] = {};
    const int n = SplitFields(line, f, 11);
    BassBar b{};
    const long position = n > 0 ? std::strtol(f[0], nullptr, 10) : 0;
    const long z = n > 1 ? std::strtol(f[1], nullptr, 10) : 0;
    b.SetWord(static_cast<int32_t>(position & 0x7FF), static_cast<uint32_t>(z));
    b.Aux = kBarXBoard;
    if (n > 2 && std::strcmp(f[2], "-") == 0)
        b.Aux |= kBarSign;
    if (n > 3 && std::strcmp(f[3], "W") == 0)
        b.Aux |= kBarWall;
    if (n > 4)
        b.Aux |= MaterialFlags(f[4]);
    for (int k = 0; k < 3; ++k) {
        b.L[k] = n > 5 + k ? NormalComponent(f[5 + k]) : 0;
        b.U[k] = n > 8 + k ? NormalComponent(f[8 + k]) : 0;
    }
    return b;
}

} // namespace

int BassReadBoardDump(BassBarVector& list, const std::wstring& path)
{
    FilePtr file(std::fopen(platToUtf8(path).c_str(), "r"));
    if (!file)
        return -1;
    list.clear();
    char line[512];
    while (std::fgets(line, sizeof line, file.get())) {
        if (line[std::strspn(line, " \t\r\n")] == '\0')
            continue;
        list.push_back(ParseLine(line));
    }
    return 0;
}

int BassWriteBoardDump(const BassBar* first, const BassBar* last, const std::wstring& path)
{
    FilePtr file(std::fopen(platToUtf8(path).c_str(), "w"));
    if (!file)
        return -1;
    for (const BassBar* b = first; b != last; ++b) {
        char flags[32];
        std::snprintf(flags, sizeof flags, "%s%s%s", (b->Aux & kBarSign) ? "-" : "+", (b->Aux & kBarWall) ? ",W" : ",S",
                      MaterialText(b->Aux));
        std::fprintf(file.get(), "%d,%d,%s,%d,%d,%d,%d,%d,%d\n", b->Position(), static_cast<int>(b->Z()), flags,
                     b->L[0], b->L[1], b->L[2], b->U[0], b->U[1], b->U[2]);
    }
    return std::fflush(file.get()) == 0 ? 0 : -1;
}

SL_API int slSubtBassBoardFromDump(const std::wstring& stockPath, const std::wstring& toolPath,
                                   const std::wstring& resultPath)
{
    BassBarVector stock, tool;
    BassReadBoardDump(stock, stockPath);
    BassReadBoardDump(tool, toolPath);
    BassBoardBooleanContext ctx;
    const int status = (!stock.empty() && !tool.empty()) ? BassBoardBooleanRun(stock, tool, ctx) : 0;
    BassWriteBoardDump(stock.begin(), stock.end(), resultPath);
    return status;
}
