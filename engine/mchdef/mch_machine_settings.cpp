// Machine, lathe, plane, display, tool and stock settings of the machine definition: the
// machine name, dimension values, lathe mode, planes, display formats of axis values, the
// collision region and tool-change box, tool database, index-head library, ATC file and
// the default stock of the first work.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/message_list.h"
#include "core/nc_keyword_codes.h"
#include "core/path_registry.h"
#include "mchdef/mch_settings.h"
#include "sl_text_items.h"
#include "tx_file.h"
#include "tx_file_path.h"
#include "core/nc_word_defs.h"

namespace {

MchMachine& machine() { return mchDef().machine; }

// Compares the whole word and returns its code, or 0 for a word outside the table. No plane has
// code 0, so callers can read it as "unknown" or "not set". Letter order counts: XYPLANE gives 10,
// YXPLANE gives 18.
int32_t planeCode(const wchar_t* word)
{
    struct Plane { const wchar_t* word; int32_t code; };
    static const Plane planes[] = {{L"XYPLANE", 10}, {L"YXPLANE", 18}, {L"ZXPLANE", 11},
                                   {L"XZPLANE", 12}, {L"YZPLANE", 13}, {L"ZYPLANE", 17}};
    for (const Plane& p : planes)
        if (std::wcscmp(p.word, word) == 0)
            return p.code;
    return 0;
}

// Takes mode 1 from a yes or diameter word and mode 2 from a radius word. A word in neither list
// is accepted but changes nothing, because every setting below waits for a mode.
long latheLine(const MchLine& line)
{
    if (line.count != 2)
        return mchFailLine(kNcDataBadArgument);
    static const wchar_t* const diameter[] = {L"yes", L"YES", L"y", L"Y", L"dia", L"DIA", L"d", L"D"};
    static const wchar_t* const radius[] = {L"radius", L"RADIUS", L"r", L"R"};
    int16_t mode = 0;
    for (const wchar_t* w : diameter)
        if (line.is(1, w))
            mode = 1;
    for (const wchar_t* w : radius)
        if (line.is(1, w))
            mode = 2;
    if (!mode)
        return kMchOk;
    MchMachine& m = machine();
    m.latheMode = mode;
    m.motionRange = {1000, 0, 1000, 0, 0, 0};
    // Runs the table's own SELECT_ZXPLANE handler, so choosing a lathe mode selects that plane
    // just as the keyword would. An entry without a handler is passed over.
    const NcKeywordRow* table = ncKeywordTable();
    if (kwHandler zx = table[mchFindKeyword(table, L"SELECT_ZXPLANE")].handler)
        zx(ncCurrentBlockWords(), nullptr, nullptr);
    return kMchOk;
}

// Accepts just XYPLANE, ZXPLANE and YZPLANE (10, 11, 13); the reversed words and planeCode's 0
// fail the same test. An optional third item becomes the sign of the stored code: ZXPLANE MINUS is
// kept as -11, ZXPLANE PLUS as 11.
long workTableLine(const MchLine& line)
{
    MchMachine& m = machine();
    const int32_t plane = planeCode(line.at(1));
    if (plane != 10 && plane != 11 && plane != 13)
        return mchFailLine(kNcDataBadArgument);
    m.workTablePlane = plane;
    if (plane != 10)
        m.tableTilted = 1;
    if (line.count >= 3) {
        if (line.is(2, L"MINUS") || line.is(2, L"-"))
            m.workTablePlane = -plane;
        else if (!line.is(2, L"PLUS") && !line.is(2, L"+"))
            return mchFailLine(kNcDataBadArgument);
    }
    return kMchOk;
}

long toolDatabaseLine(const MchLine& line)
{
    MchMachine& m = machine();
    // Cleared before the test, so a refused line leaves no earlier path behind for mchOpenToolDb.
    m.toolDatabasePath.clear();
    CTxFile file(932);
    // The file is opened only to prove that it can be; mchOpenToolDb opens it again for reading.
    // The path is used as written, without the definition folder that the index-head library gets
    // in front.
    if (file.OpenIfExists(line.at(1)) && !TxIsDirectory(line.at(1))) {
        file.Close();
        m.toolDatabasePath = line.at(1);
        return kMchOk;
    }
    ncSetErrorText(line.at(1));
    msgReport(kEngErrNoFile, 0, 0, kMsgNoBlockPosition, line.at(1));
    return mchFailLine(kNcDataBadArgument);
}

// The line must hold exactly the keyword and the given number of values: 6 for kKwBoxmaterial, 4
// for kKwBarmaterial.
long stockLine(const MchLine& line, int values)
{
    if (line.count != values + 1)
        return mchFailLine(kNcDataBadArgument);
    MchMachine& m = machine();
    m.stockKind = line.code();
    // Zeroing first keeps the last two values of an earlier six-value stock out of a later
    // four-value one.
    m.stockValues.fill(0.0);
    for (int i = 0; i < values; ++i)
        m.stockValues[i] = mchBlockValue(line.at(i + 1));
    return kMchOk;
}

// Rebuilds a name that was split into items, with one space between them. Item 1 must exist, which
// the caller's count check ensures.
std::wstring joinedItems(const MchLine& line)
{
    std::wstring text = line.at(1);
    for (int i = 2; i < line.count; ++i) {
        text += L' ';
        text += line.at(i);
    }
    return text;
}

// TURRET_STATION_TURN station angle: the station's insert turned by angle degrees in the
// turning plane; a station number below 1 or an unreadable angle refuses the line.
long stationTurnLine(const MchLine& line)
{
    // A wrong item count turns into station 0, so the single test below refuses it together with
    // bad station numbers.
    const long station = line.count == 3 ? mchItemLong(line.at(1)) : 0;
    const double angle = line.count == 3 ? mchBlockValue(line.at(2)) : 0.0;
    if (station < 1 || !std::isfinite(angle))
        return mchFailLine(kNcDataBadArgument);
    machine().stationInsertTurns[static_cast<int32_t>(station)] = angle;
    return kMchOk;
}

} // namespace

// The keywords of the first switch check their own item count. The others must pass the shared
// minimum below before their case reads an item.
long mchMachineSettingLine(const MchLine& line)
{
    MchMachine& m = machine();
    const int32_t code = line.code();
    switch (code) {
    case kKwLathe: return latheLine(line);
    case kKwBoxmaterial: return stockLine(line, 6);
    case kKwBarmaterial: return stockLine(line, 4);
    default: break;
    }
    // Relies on the view keywords having neighbouring codes: another keyword numbered between
    // these two would be swallowed here.
    if (code >= kKwShowdimension && code <= kKwShowview)
        return kMchOk; // view settings are accepted and have no effect here
    // Counts include the keyword itself, so 7 means the keyword and six values.
    const int required =
        code == kKwDimension ? 3 : (code == kKwAxisColsnregeon || code == kKwChangeToolPos) ? 7 : 2;
    if (line.count < required)
        return mchFailLine(kNcDataBadArgument);
    switch (code) {
    case kKwMachine: {
        CTxFilePath path;
        path.SetPath(mchDef().reader.definitionPath.c_str());
        // The name comes from the definition file's path, not from the line's item, and is cut to
        // 127 characters.
        m.machineName = path.GetFileName().substr(0, 127);
        return kMchOk;
    }
    case kKwDimension: {
        m.dimension[0] = std::fabs(mchBlockValue(line.at(1)));
        m.dimension[1] = mchBlockValue(line.at(2));
        // The optional third value is stored doubled: 50 gives 100. A negative value or a NaN
        // fails the comparison and leaves dimension[2] as it was.
        if (line.count >= 4 && 2.0 * mchBlockValue(line.at(3)) >= 0.0)
            m.dimension[2] = 2.0 * mchBlockValue(line.at(3));
        return kMchOk;
    }
    case kKwMchplane: {
        const int32_t plane = planeCode(line.at(1));
        if (!plane)
            return mchFailLine(kNcDataBadArgument);
        m.machinePlane = plane;
        return kMchOk;
    }
    case kKwWorktable: return workTableLine(line);
    case kKwSetstatusLine:
    case kKwSetstatusRot: {
        const long n = mchItemLong(line.at(1));
        // Decimals are held to 2 through 4: 1 gives "%.2lf", 3 gives "%.3lf", 7 gives "%.4lf". The
        // line setting also gets a second format that shows the plus sign.
        const wchar_t* digits = n <= 2 ? L"2" : n == 3 ? L"3" : L"4";
        if (code == kKwSetstatusLine) {
            m.displayFormats[0] = std::wstring(L"%.") + digits + L"lf";
            m.displayFormats[1] = std::wstring(L"%+.") + digits + L"lf";
        } else {
            m.displayFormats[2] = std::wstring(L"%.") + digits + L"lf";
        }
        return kMchOk;
    }
    case kKwAxisColsnregeon:
    case kKwChangeToolPos: {
        // Both keywords carry six values in line order. The tool-change corners may come in either
        // order, since mchFinishMachineSettings sorts them once the switch is set.
        auto& values = code == kKwAxisColsnregeon ? m.collisionRegion : m.toolChangeBoxCorners;
        for (int i = 0; i < 6; ++i)
            values[i] = mchBlockValue(line.at(i + 1));
        if (code == kKwChangeToolPos)
            m.toolChangeBoxSwitch = 1;
        return kMchOk;
    }
    case kKwTooleyeFunc: m.toolEye = mchEqualsIgnoringCase(line.at(1), L"ON") ? 1 : 0; return kMchOk;
    case kKwIndexheadLib:
        m.indexHeadLibraries[0] = pathCombine(mchDef().reader.definitionFolder, joinedItems(line));
        return kMchOk;
    case kKwTooldb: return toolDatabaseLine(line);
    case kKwTurretStationTurn: return stationTurnLine(line);
    case kKwAutocreateAtcfile:
        // Any other item count is accepted and leaves the ATC settings alone. Creation is switched
        // on only after the mode word has been recognised.
        if (line.count != 3)
            return kMchOk;
        if (line.is(1, L"FORMED_COMMENT")) {
            m.atcMode = 0;
            m.atcCommentPrefix = std::wstring(line.at(2)).substr(0, 7);
        } else if (line.is(1, L"GETTNO")) {
            m.atcMode = 1;
        } else {
            return mchFailLine(kNcDataBadArgument);
        }
        m.atcAutoCreate = 1;
        return kMchOk;
    default: return kMchOk;
    }
}

namespace {

// The engine's tool-database file, read by the tool-definition reader line by line.
CTxFile& toolDatabase()
{
    // One file object, made on first use, is shared by open, read and close, so the reading
    // position lasts from one call to the next.
    static CTxFile file(932);
    return file;
}

wchar_t g_itemLine[kMchLineChars + 1];
wchar_t g_itemComment[kMchLineChars + 1];

} // namespace

// Closes the file first, so a repeated open starts again at the first line. Returns 1 on success;
// an empty path or a file that cannot be opened is reported and gives 0.
int mchOpenToolDb(int32_t location)
{
    CTxFile& file = toolDatabase();
    file.Close();
    const std::wstring& path = machine().toolDatabasePath;
    if (!path.empty() && file.OpenIfExists(path.c_str()))
        return 1;
    ncSetErrorText(path.c_str());
    msgReport(kEngErrNoFile, 0, location, kMsgNoBlockPosition, path.c_str());
    return 0;
}

void mchCloseToolDb() { toolDatabase().Close(); }

// Reads on from the current position to the next line whose first item is the keyword, and leaves
// that line's items in the reader state. Lines passed over are not seen again until the file is
// reopened. Returns null at the end or when no file is open. The returned text sits in a shared
// buffer that the next line read overwrites.
const wchar_t* mchReadItemLine(const wchar_t* keyword)
{
    CTxFile& file = toolDatabase();
    MchReaderState& r = mchDef().reader;
    for (std::wstring line; file.m_stream.is_open() && file.ReadLine(line);) {
        // Longer lines are cut to the buffer size, which leaves room for the terminator.
        const size_t n = std::min(line.size(), static_cast<size_t>(kMchLineChars));
        std::wmemcpy(g_itemLine, line.data(), n);
        g_itemLine[n] = 0;
        wchar_t split[kMchLineChars + 1];
        // The split works on its own copy, terminator included, so the returned line stays as it
        // was read.
        std::wmemcpy(split, g_itemLine, n + 1);
        r.itemCount = slGetItem2(split, r.items, L'#', g_itemComment);
        if (r.itemCount > 0 && std::wcscmp(r.items[0].text, keyword) == 0)
            return g_itemLine;
    }
    return nullptr;
}

// Derives values from settings that may arrive in any order, so it belongs after the last
// definition line.
void mchFinishMachineSettings()
{
    MchMachine& m = machine();
    // A plane given by kKwMchplane wins; otherwise a lathe gets 17 (ZYPLANE) and other machines 10
    // (XYPLANE).
    m.lathePlane = m.machinePlane ? m.machinePlane : (m.latheMode ? 17 : 10);
    if (m.toolChangeBoxSwitch) {
        const auto& c = m.toolChangeBoxCorners;
        const double margin = 1e-4;
        // Sorts each corner pair into minimum and maximum, then widens it by the margin: 5 and 2
        // become 1.9999 and 5.0001.
        m.toolChangeBox = {std::min(c[0], c[3]) - margin, std::min(c[1], c[4]) - margin, std::min(c[2], c[5]) - margin,
                           std::max(c[0], c[3]) + margin, std::max(c[1], c[4]) + margin, std::max(c[2], c[5]) + margin};
    }
}
