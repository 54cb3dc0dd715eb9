// Board dump files: one text line per bar (position, Z, side, step, material flags, then the
// downward and upward normals), and packet dump files (the items of one packet cell), for
// replaying one board's boolean or one cell's conversion outside the pipeline. Files are
// code page 932 with LF line ends; numbers are C-locale decimals. Lines with the wrong
// number of fields or values out of range are refused rather than folded into other bits.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "sl_bass_debug.h"
#include "sl_bass_subtract.h"
#include "sl_geom_status.h"
#include "tilestock/bass_board_boolean.h"
#include "tilestock/bass_dumps.h"
#include "tilestock/board_bars.h"
#include "tx_file.h"
#include "tx_format.h"

namespace {

constexpr int kDumpCodePage = 932;
// A board line has position, Z, side, step, material and two normals of three numbers, 11 in all;
// a packet end line has no step field, hence 10.
constexpr size_t kBoardLineFields = 11;
constexpr size_t kPacketEndFields = 10;

// The leading comma is part of the text because the board writer appends it straight after the
// step letter.
const wchar_t* MaterialText(uint8_t aux)
{
    const bool up = aux & kBarUpperSolid, low = aux & kBarLowerSolid;
    return up && low ? L",UpLow" : low ? L",Low" : up ? L",Up" : L",NoSolid";
}

// Reads the names MaterialText writes, without their comma. Any text it does not know counts as
// NoSolid and gives no bits.
uint8_t MaterialFlags(const std::wstring& field)
{
    if (field == L"UpLow")
        return kBarUpperSolid | kBarLowerSolid;
    if (field == L"Low")
        return kBarLowerSolid;
    if (field == L"Up")
        return kBarUpperSolid;
    return 0;
}

// Comma-separated fields; runs of commas separate once, so empty fields vanish.
std::vector<std::wstring> SplitFields(const std::wstring& line)
{
    std::vector<std::wstring> fields;
    size_t at = 0;
    while (at < line.size()) {
        // Without a further comma the field runs to the line's end, and the step past it ends the
        // loop.
        const size_t comma = std::min(line.find(L',', at), line.size());
        if (comma > at) {
            std::wstring f = line.substr(at, comma - at);
            // A field of blanks only finds no last character, and npos + 1 wraps to 0, so the
            // whole field is erased and then skipped: "5, ,7" gives the two fields 5 and 7.
            f.erase(f.find_last_not_of(L" \t\r\n") + 1);
            f.erase(0, std::min(f.find_first_not_of(L" \t"), f.size()));
            if (!f.empty())
                fields.push_back(f);
        }
        at = comma + 1;
    }
    return fields;
}

// A whole decimal integer within [low, high].
bool ReadInt(const std::wstring& field, long low, long high, long* value)
{
    wchar_t* end = nullptr;
    const long v = std::wcstol(field.c_str(), &end, 10);
    // The number must use up the whole field, so "12x" is refused. `value` stays untouched on
    // refusal.
    if (end == field.c_str() || *end != L'\0' || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// Needs three fields from index `from` on; both parsers compare the field count first and rely on
// || stopping there.
bool ReadBytes(const std::vector<std::wstring>& f, size_t from, int8_t out[3])
{
    for (int k = 0; k < 3; ++k) {
        long v = 0;
        if (!ReadInt(f[from + k], -128, 127, &v))
            return false;
        out[k] = static_cast<int8_t>(v);
    }
    return true;
}

// Fills a local bar and copies it out only when the whole line is accepted. Side and step are not
// checked: anything but "-" is the plus side, anything but "W" is no wall. The smooth bit and the
// attributes have no field, so a replayed bar has them at zero.
bool ParseBoardLine(const std::wstring& line, BassBar* bar)
{
    const std::vector<std::wstring> f = SplitFields(line);
    long position = 0, z = 0;
    BassBar b{};
    if (f.size() != kBoardLineFields || !ReadInt(f[0], 0, kBassFullWidthMark, &position) ||
        !ReadInt(f[1], 0, kBassZMax, &z) || !ReadBytes(f, 5, b.L) || !ReadBytes(f, 8, b.U))
        return false;
    b.SetWord(static_cast<int32_t>(position), static_cast<uint32_t>(z));
    b.Aux = kBarXBoard; // a dumped board is replayed as an X board
    if (f[2] == L"-")
        b.Aux |= kBarSign;
    if (f[3] == L"W")
        b.Aux |= kBarWall;
    b.Aux |= MaterialFlags(f[4]);
    *bar = b;
    return true;
}

bool OpenDumpForWriting(CTxFile& file, const std::wstring& path)
{
    return file.Open(path.c_str(), std::ios_base::out | std::ios_base::trunc | std::ios_base::binary);
}

int WriteText(const std::wstring& path, const std::wstring& text)
{
    CTxFile file(kDumpCodePage);
    if (!OpenDumpForWriting(file, path))
        return kSlErrGeneral;
    file.WriteTextStr(text);
    // The close result decides the status, after the text has been handed over.
    return file.Close() ? 0 : kSlErrGeneral;
}

// Which cells the lines of a packet dump go to, and the flag byte their ends get.
struct PacketSection {
    bool yCells = false;
    uint8_t flag = 0;
};

// The low bound is taken from end a and the high bound from end b, so a dump has to list the lower
// end of an item first.
void AddItem(BassPacketCell& cell, const BassPacketItem& item)
{
    cell.items.push_back(item);
    cell.lowZ = std::min(cell.lowZ, item.a.z);
    cell.highZ = std::max(cell.highZ, item.b.z);
}

BassPacketEnd EndOf(int32_t z, int32_t position, const uint8_t bytes[12])
{
    BassPacketEnd e{};
    e.z = z;
    e.position = position;
    std::memcpy(e.bar, bytes, 8);
    // Only the low flag byte comes from the dump; the attribute bytes above it stay zero.
    e.flags = bytes[8];
    return e;
}

// Builds one board's bars from a packet cell and writes them; the check code when they
// break the board rules (nothing written then).
int WriteCellBoard(BassPacketCell& cell, BassBoardWork& work, BassBarVector& bars, const std::wstring& path)
{
    bars.clear();
    // A board that cannot be built is treated like one without bars, and its file then holds the
    // single line "empty".
    if (BassPacket::BuildBoardBars(cell, work, 0, static_cast<int32_t>(kBassZMax), bars) != 0)
        bars.clear();
    if (bars.empty())
        return WriteText(path, L"empty\n") == 0 ? 0 : kSlErrGeneral;
    if (int rule = BassCheckBars(bars.begin(), bars.end()))
        return rule;
    BassWriteBoardDump(bars.begin(), bars.end(), path);
    return 0;
}

} // namespace

// `middle` has to carry side, step and material already joined by commas, as in "+,S,UpLow"; only
// then does the line have the 11 fields the reader asks for.
std::wstring BassFormatBoardLine(int32_t position, int32_t z, const wchar_t* middle, const int8_t lower[3],
                                 const int8_t upper[3])
{
    return TxFormatString(L"%d,%d,%s,%d,%d,%d,%d,%d,%d\n", position, z, middle, lower[0], lower[1], lower[2],
                          upper[0], upper[1], upper[2]);
}

int BassReadBoardDump(BassBarVector& list, const std::wstring& path)
{
    CTxFile file(kDumpCodePage);
    if (!TxFileExists(path.c_str()) || TxIsDirectory(path.c_str()) || !file.OpenIfExists(path.c_str()))
        return kSlErrGeneral;
    // Cleared only once the file is open, so a missing file leaves the caller's list as it was.
    list.clear();
    // A refused line does not stop the reading: the bars of the good lines stay in the list, and
    // the call still returns kSlErrGeneral.
    bool refused = false;
    std::wstring line;
    while (file.ReadLine(line)) {
        if (line.find_first_not_of(L" \t\r") == std::wstring::npos)
            continue;
        BassBar bar{};
        if (ParseBoardLine(line, &bar))
            list.push_back(bar);
        else
            refused = true;
    }
    file.Close();
    return refused ? kSlErrGeneral : 0;
}

// An empty range gives an empty file, which reads back as an empty list with status 0.
int BassWriteBoardDump(const BassBar* first, const BassBar* last, const std::wstring& path)
{
    CTxFile file(kDumpCodePage);
    if (!OpenDumpForWriting(file, path))
        return kSlErrGeneral;
    for (const BassBar* b = first; b != last; ++b) {
        const std::wstring middle = std::wstring((b->Aux & kBarSign) ? L"-" : L"+") +
                                    ((b->Aux & kBarWall) ? L",W" : L",S") + MaterialText(b->Aux);
        file.WriteTextStr(BassFormatBoardLine(b->Position(), static_cast<int32_t>(b->Z()), middle.c_str(), b->L, b->U));
    }
    return file.Close() ? 0 : kSlErrGeneral;
}

void BassSplitTileBars(BassTileStore& store, int32_t tile, const BassBar* first, const BassBar* last)
{
    if (tile < 0 || static_cast<size_t>(tile) >= store.sets[0].size() ||
        static_cast<size_t>(tile) >= store.sets[1].size())
        return;
    // The binary search needs all X bars to stand before the Y bars. The range must lie outside
    // the two lists filled here, since they are cleared before the copy.
    const BassBar* split = std::partition_point(first, last, [](const BassBar& b) { return (b.Aux & kBarXBoard) != 0; });
    BassBarVector& x = store.sets[0][tile];
    BassBarVector& y = store.sets[1][tile];
    x.clear();
    y.clear();
    x.insert(0, first, split);
    y.insert(0, split, last);
}

// The outputs are written only when the line is accepted. The text lists the lower normal first,
// the bytes hold the upper one first: "10,200,-,Up,1,2,3,4,5,6" gives position 10, Z 200 and the
// bytes 4,5,6,1,2,3, with sign and upper-solid bits in byte 8.
bool BassParsePacketEnd(const std::wstring& line, int32_t* z, int32_t* position, uint8_t end[12])
{
    const std::vector<std::wstring> f = SplitFields(line);
    long p = 0, height = 0;
    int8_t lower[3] = {}, upper[3] = {};
    if (f.size() != kPacketEndFields || !ReadInt(f[0], 0, kBassFullWidthMark, &p) ||
        !ReadInt(f[1], 0, kBassZMax, &height) || !ReadBytes(f, 4, lower) || !ReadBytes(f, 7, upper))
        return false;
    std::memset(end, 0, 12);
    std::memcpy(end, upper, 3);
    std::memcpy(end + 3, lower, 3);
    end[8] = static_cast<uint8_t>((f[2] == L"-" ? kBarSign : 0) | MaterialFlags(f[3]));
    *z = static_cast<int32_t>(height);
    *position = static_cast<int32_t>(p);
    return true;
}

void BassReadPacketDump(BassPacket& packet, const std::wstring& path)
{
    CTxFile file(kDumpCodePage);
    if (!TxFileExists(path.c_str()) || TxIsDirectory(path.c_str()) || !file.OpenIfExists(path.c_str()))
        return;
    std::wstring line;
    if (!file.ReadLine(line)) // the header
        return;
    // Until a section heading is met, items go to the X cell without the X-board bit.
    PacketSection section;
    BassPacketItem item{};
    bool haveA = false;
    while (file.ReadLine(line)) {
        // Searching backwards from index 0 can match only at the start of the line, so this is a
        // prefix test.
        if (line.rfind(L"### X ###", 0) == 0) {
            section = {false, kBarXBoard};
            continue;
        }
        if (line.rfind(L"### Y ###", 0) == 0) {
            section = {true, 0};
            continue;
        }
        if (line.find_first_not_of(L" \t\r") == std::wstring::npos)
            continue;
        int32_t z = 0, position = 0;
        uint8_t bytes[12];
        if (!BassParsePacketEnd(line, &z, &position, bytes))
            continue; // a refused line is no end of an item
        bytes[8] |= section.flag;
        (haveA ? item.b : item.a) = EndOf(z, position, bytes);
        // Two accepted lines make one item, which is stored when the second arrives; a last line
        // without a partner is dropped.
        haveA = !haveA;
        if (!haveA)
            AddItem(section.yCells ? packet.YCell(1) : packet.XCell(1), item);
    }
    file.Close();
}

SL_API int slBuildBassPacketFromDump(const wchar_t* packetPath, const wchar_t* xBoardPath, const wchar_t* yBoardPath)
{
    if (!packetPath || !xBoardPath || !yBoardPath)
        return kSlErrGeneral;
    BassPacket packet;
    BassResizeCellLists(packet.xCells, 101);
    BassResizeCellLists(packet.yCells, 101);
    packet.stride = 10;
    BassReadPacketDump(packet, packetPath);
    BassBoardWork work;
    BassPacket::InitLists(work);
    BassBarVector bars;
    int status = WriteCellBoard(packet.XCell(1), work, bars, xBoardPath);
    if (status == 0) {
        // The Y board is tried only when the X board was written, so the status is that of the
        // first board that failed.
        status = WriteCellBoard(packet.YCell(1), work, bars, yBoardPath);
        if (status == 0)
            packet.ClearCell(1);
    }
    // No path returns between InitLists and here, so the work lists are released on failure too.
    BassPacket::ReleaseLists(work);
    return status;
}

SL_API int slSubtBassBoardFromDump(const std::wstring& stockPath, const std::wstring& toolPath,
                                   const std::wstring& resultPath)
{
    BassBarVector stock, tool;
    BassReadBoardDump(stock, stockPath);
    BassReadBoardDump(tool, toolPath);
    // The default context has no fix-up lists and no scratch, so a replay queues nothing and the
    // boolean uses lists of its own.
    BassBoardBooleanContext ctx;
    // With either list empty there is nothing to cut, and the stock is written out as read. The
    // same holds for a malformed stock, which the boolean leaves as it was before returning -1.
    const int status = (!stock.empty() && !tool.empty()) ? BassBoardBooleanRun(stock, tool, ctx) : 0;
    BassWriteBoardDump(stock.begin(), stock.end(), resultPath);
    return status;
}
