// NC parameters and macro settings of the machine definition: the named parameter store
// (NC_PARAM), macro libraries, macro-argument factors, the initial program, call limits,
// formula texts, ignored cycles and message switches.
#include <algorithm>
#include <cwchar>

#include "core/nc_keyword_codes.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "mchdef/mch_settings.h"
#include "tx_file.h"

namespace {

// The kind tells which array of the store a row's index belongs to: flags, integers or reals. A
// kSpecial row has no single slot; specialParam handles it by name.
enum ParamKind { kFlag, kInteger, kReal, kSpecial };

struct ParamName {
    const wchar_t* name;
    ParamKind kind;
    int index;
};

// The index is a slot in the store, not the row's position: SKIP_NOCOMP stands last but uses flag
// 58. Two rows of one kind must not share an index, or one setting would overwrite the other. The
// 0 in kSpecial rows is never read.
constexpr ParamName kParams[] = {
    {L"ATN", kFlag, 2}, {L"NAT", kSpecial, 0}, {L"GMP", kFlag, 3}, {L"FXTO", kSpecial, 0},
    {L"D15", kFlag, 4}, {L"WKP", kFlag, 5}, {L"RIN", kFlag, 6}, {L"SIJ", kFlag, 7},
    {L"MGE", kFlag, 8}, {L"EVO", kFlag, 9}, {L"TAL", kFlag, 10}, {L"SUV", kFlag, 11},
    {L"N0002-1_4", kFlag, 12}, {L"N0201-1_0", kFlag, 13}, {L"N0201-1_1", kFlag, 14},
    {L"N0201-1_11", kFlag, 15}, {L"N0201-2_11", kFlag, 16}, {L"N0201-2_13", kFlag, 17},
    {L"N0201-2_14", kFlag, 18}, {L"N0250_0", kFlag, 19}, {L"N0250_3", kFlag, 20},
    {L"N0300_0", kFlag, 21}, {L"N0300_3", kFlag, 22}, {L"N0300_6", kFlag, 23},
    {L"N0300_7", kFlag, 24}, {L"N0301", kReal, 0}, {L"N0302", kReal, 1}, {L"N0304", kReal, 2},
    {L"N0306", kReal, 3}, {L"S5000_1", kFlag, 25}, {L"S5000_2", kFlag, 26},
    {L"S5000_3", kFlag, 27}, {L"S5000_4", kFlag, 28}, {L"S5000_5", kFlag, 29},
    {L"S5000_6", kFlag, 30}, {L"S5000_7", kFlag, 31}, {L"S5000_9", kFlag, 32},
    {L"FPTX", kReal, 4}, {L"FPTZ", kReal, 5}, {L"REFROT", kSpecial, 0},
    {L"ARCROTMAX", kInteger, 12}, {L"CCC", kFlag, 33}, {L"TCRP", kFlag, 34},
    {L"TOLOFTCAN", kFlag, 35}, {L"LC5_CP", kFlag, 36}, {L"LC5_TBLZ", kFlag, 37},
    {L"LC5_CDOFF", kFlag, 38}, {L"LC5_COORDOFF", kFlag, 39}, {L"LC5_PIVOT", kFlag, 40},
    {L"LC6_CP", kFlag, 41}, {L"LC6_EULER", kFlag, 42}, {L"LC6_PIVOT", kFlag, 43},
    {L"RTF_CHECKAXIS", kFlag, 44}, {L"SETD_OFFSET", kSpecial, 0}, {L"SETD_WEAR", kFlag, 45},
    {L"SETL_OFFSET", kSpecial, 0}, {L"SETP_OFFSET", kSpecial, 0}, {L"SETP_WEAR", kFlag, 46},
    {L"LC5_ROTSHORT", kFlag, 47}, {L"SKIP_DOTOUCH", kFlag, 48}, {L"SKIP_NOUPDATE", kFlag, 49},
    {L"TC_ROUGH_SKIPTOEND", kFlag, 50}, {L"LC6_ROTDEF", kFlag, 51},
    {L"MIRROR_COORD", kSpecial, 0}, {L"LC5_NUM", kInteger, 17}, {L"LC6_NUM", kInteger, 18},
    {L"LC2_NUM", kInteger, 19}, {L"ERRCHK_ARCMOT", kFlag, 52},
    {L"TOOLROT_FEATURE_INIT", kFlag, 53}, {L"R16", kFlag, 54}, {L"LC6_CDOFF", kFlag, 55},
    {L"LC6_VEC", kFlag, 56}, {L"SQC", kFlag, 57}, {L"ROTSYSVAL_A", kFlag, 59},
    {L"ROTSYSVAL_B", kFlag, 60}, {L"ROTSYSVAL_C", kFlag, 61}, {L"SKIP_NOCOMP", kFlag, 58},
};
// Adding or removing a row means changing this count too, which catches a row lost by accident.
static_assert(std::size(kParams) == 77);

NcParameterStore& params() { return mchDef().params; }
MchMacroSettings& macro() { return mchDef().macro; }

struct OffsetWord {
    const wchar_t* word;
    int32_t value;
};

// SETD_OFFSET, SETL_OFFSET, SETP_OFFSET: integer := the value of item 2's word, 0 for others.
long offsetSetting(const MchLine& line, int index, const OffsetWord* words, size_t n, long location)
{
    // Set before the count check, so even a refused line leaves 0. The -1 from
    // mchResetNcParameters therefore remains only while no such line has been read.
    params().integers[index] = 0;
    if (line.count != 3)
        return mchFailLine(kNcDataBadArgument, location);
    for (size_t i = 0; i < n; ++i)
        if (mchEqualsIgnoringCase(line.at(2), words[i].word)) {
            params().integers[index] = words[i].value;
            break;
        }
    return kMchOk;
}

// Handles the names whose values need more than one plain store. Each refusal passes its own
// location number, which tells the failed checks apart. The last block has no name test, so a new
// kSpecial row without a branch of its own would be taken as MIRROR_COORD.
long specialParam(const MchLine& line, const std::wstring& name)
{
    NcParameterStore& p = params();
    if (name == L"NAT") {
        if (line.count != 3)
            return mchFailLine(kNcDataBadArgument, 0x4000154);
        const long v = mchItemLong(line.at(2));
        if (v != 0 && v != 1)
            return mchFailLine(kNcDataBadArgument, 0x5000154);
        // NAT is the inverse of the flags it drives: NAT 0 sets both to 1, NAT 1 sets both to 0.
        p.flags[0] = p.flags[kFlagAtn] = v == 0 ? 1 : 0;
        return kMchOk;
    }
    if (name == L"FXTO") {
        if (line.count != 5)
            return mchFailLine(kNcDataBadArgument, 0x1000154);
        const long k = mchItemLong(line.at(2));
        if (k < 1 || k > 3)
            return mchFailLine(kNcDataBadArgument, 0x2000154);
        const int j = line.is(3, L"ROT") ? 0 : line.is(3, L"LN1") ? 1 : line.is(3, L"LN2") ? 2 : -1;
        if (j < 0)
            return mchFailLine(kNcDataBadArgument, 0x3000154);
        // Three groups of three fill integers 0 to 8, with ROT, LN1 and LN2 in that order inside a
        // group. Group 2 with LN1 gives 3 * 1 + 1 = 4.
        p.integers[3 * (k - 1) + j] = static_cast<int32_t>(mchItemLong(line.at(4)));
        return kMchOk;
    }
    if (name == L"REFROT") {
        // All three start at -1, so a digit that is refused below stays marked as not set.
        p.integers[9] = p.integers[10] = p.integers[11] = -1;
        if (line.count != 3)
            return mchFailLine(kNcDataBadArgument, 0x6000154);
        const long v = mchItemLong(line.at(2));
        // Splits the last three decimal digits, hundreds first: 213 gives 2, 1, 3, and 12 gives 0,
        // 1, 2. A digit above 3 is skipped without refusing the line, so 291 stores 2, -1, 1.
        const long digits[3] = {v % 1000 / 100, v % 100 / 10, v % 10};
        for (int i = 0; i < 3; ++i)
            if (digits[i] >= 0 && digits[i] <= 3)
                p.integers[kIntRefrot + i] = static_cast<int32_t>(digits[i]);
        return kMchOk;
    }
    if (name == L"SETD_OFFSET") {
        static const OffsetWord w[] = {{L"set_radius", 1}, {L"set_auto_radius", 2}, {L"set_tno", 3}, {L"set_rad001", 101}};
        return offsetSetting(line, kIntSetdOffset, w, std::size(w), 0xF000154);
    }
    if (name == L"SETL_OFFSET") {
        static const OffsetWord w[] = {{L"set_length", 1}, {L"set_length+pivot", 2}, {L"set_tno", 3}};
        return offsetSetting(line, kIntSetlOffset, w, std::size(w), 0x10000154);
    }
    if (name == L"SETP_OFFSET") {
        static const OffsetWord w[] = {{L"set_radius", 1}, {L"set_auto_radius", 2}, {L"set_tno", 3}};
        return offsetSetting(line, kIntSetpOffset, w, std::size(w), 0x11000154);
    }
    // MIRROR_COORD
    if (line.count != 3)
        return mchFailLine(kNcDataBadArgument, 0x12000154);
    // Any word other than WORK is accepted and means 0.
    p.integers[kIntMirrorCoord] = line.is(2, L"WORK") ? 1 : 0;
    return kMchOk;
}

// Looks the name up in kParams and lets the row's kind choose the check and the array. A line
// without a name finds no row and is refused like an unknown name. Flags must be 0 or 1, while
// integers and reals are stored without a range check.
long ncParamLine(const MchLine& line)
{
    const ParamName* found = nullptr;
    for (const ParamName& p : kParams)
        if (line.count >= 2 && std::wcscmp(p.name, line.at(1)) == 0)
            found = &p;
    if (!found)
        return mchFailLine(kNcDataBadArgument, 0xE000154);
    NcParameterStore& p = params();
    switch (found->kind) {
    case kFlag: {
        if (line.count != 3)
            return mchFailLine(kNcDataBadArgument, 0x8000154);
        const long v = mchItemLong(line.at(2));
        if (v != 0 && v != 1)
            return mchFailLine(kNcDataBadArgument, 0x9000154);
        p.flags[found->index] = static_cast<int16_t>(v);
        return kMchOk;
    }
    case kInteger:
        if (line.count != 3)
            return mchFailLine(kNcDataBadArgument, 0xB000154);
        p.integers[found->index] = static_cast<int32_t>(mchItemLong(line.at(2)));
        return kMchOk;
    case kReal:
        if (line.count != 3)
            return mchFailLine(kNcDataBadArgument, 0xC000154);
        p.reals[found->index] = mchItemDouble(line.at(2));
        return kMchOk;
    default: return specialParam(line, found->name);
    }
}

// Joins the items into a file name until SHOW or HIDE, which ends the name; later items are
// ignored. Without either word the library is shown. "my lib HIDE" gives the hidden library "my
// lib" in the definition folder. A file that does not exist refuses the line before the list is
// touched.
long maclibLine(const MchLine& line)
{
    std::wstring name = line.at(1);
    bool shown = true;
    for (int i = 2; i < line.count; ++i) {
        if (line.is(i, L"SHOW") || line.is(i, L"HIDE")) {
            shown = line.is(i, L"SHOW");
            break;
        }
        name += L' ';
        name += line.at(i);
    }
    const std::wstring path = pathCombine(mchDef().reader.definitionFolder, name);
    if (!TxFileExists(path.c_str())) {
        return mchFailLine(kEngErrNoFile);
    }
    auto& libraries = macro().libraries;
    // shown libraries come before hidden ones, each group in the order of its lines
    auto at = shown ? std::find_if(libraries.begin(), libraries.end(), [](const auto& l) { return !l.first; })
                    : libraries.end();
    libraries.insert(at, {shown, path});
    auto& files = prgText().maclibFiles;
    // The program's file list is rebuilt in full, because the new library may have landed in the
    // middle. Its order must match the order of the libraries here.
    files.clear();
    for (const auto& l : libraries)
        files.push_back(l.second);
    return kMchOk;
}

// Gives one positive factor to every letter named in item 2. A factor of 0.5 with "AC" sets
// factors 0 and 2 to 0.5 and bits 0 and 2 of the letter mask, which is 5 from an empty mask.
long macroArgumentLine(const MchLine& line)
{
    MchMacroSettings& m = macro();
    if (line.count != 3)
        return mchFailLine(kNcDataBadArgument);
    const double value = mchBlockValue(line.at(1));
    const wchar_t* letters = line.at(2);
    if (value <= 0.0 || !letters[0])
        return mchFailLine(kNcDataBadArgument);
    m.argumentSwitch = 1;
    for (const wchar_t* c = letters; *c; ++c) {
        // This check also guards the array index and the shift below, which hold only for capital
        // A to Z.
        if (*c < L'A' || *c > L'Z')
            return mchFailLine(kNcDataBadArgument);
        m.argumentFactors[*c - L'A'] = value;
        m.argumentLetters |= 1u << (*c - L'A');
    }
    return kMchOk;
}

// Takes a limit from 1 to 32 and an optional split value that must be smaller. A limit of 10 with
// a split of 4 stores the difference 6. Without the third item the split value and difference keep
// what they had.
long callNestLimitLine(const MchLine& line)
{
    MchMacroSettings& m = macro();
    const long limit = mchItemLong(line.at(1));
    if (limit < 1 || limit > 32) {
        m.callNestLimit = 32;
        return mchFailLine(kNcDataBadArgument);
    }
    m.callNestLimit = static_cast<int32_t>(limit);
    if (line.count == 3) {
        const long split = mchItemLong(line.at(2));
        if (split >= limit) {
            // The new limit has already been stored at this point, so it is put back to 32
            // together with the split value.
            m.callNestLimit = 32;
            m.callSplitValue = 999999;
            return mchFailLine(kNcDataBadArgument);
        }
        m.callSplitValue = static_cast<int32_t>(split);
        m.callDifference = static_cast<int32_t>(limit - split);
    }
    return kMchOk;
}

// Each item is one character, a digit, an equals sign and the value: "X3=12.5" stores "12.5" in
// slot 3. The first character is not checked. The count limit allows ten items, one for each
// digit.
long formulaInitLine(const MchLine& line)
{
    if (line.count >= 12)
        return mchFailLine(kNcDataBadArgument);
    for (int i = 1; i < line.count; ++i) {
        const std::wstring item = line.at(i);
        if (item.size() < 3 || item[1] < L'0' || item[1] > L'9' || item[2] != L'=')
            return mchFailLine(kNcDataBadArgument);
        // The value ends at the next space or equals sign. If there is none, the length becomes so
        // large that substr takes the rest of the item; "X3=" gives an empty text.
        const std::wstring value = item.substr(3, item.find_first_of(L" =", 3) - 3);
        macro().formulaInit[item[1] - L'0'] = value.substr(0, 15);
    }
    return kMchOk;
}

// Fills one header or footer record. Item 1 is the record number and its sign is kept apart: -3
// selects record 3 and marks it negative. The remaining items become its texts, cut to 15
// characters each.
long formulaLine(const MchLine& line)
{
    MchMacroSettings& m = macro();
    const bool header = line.code() == kKwFormulaHeader;
    int32_t& lines = header ? m.formulaHeaderLines : m.formulaFooterLines;
    // Header and footer lines are counted separately, 16 of each at most. A line that fills a
    // record again replaces its texts but still counts.
    if (lines >= 16)
        return mchFailLine(kNcDataBadArgument);
    const wchar_t* item = line.at(1);
    wchar_t* end = nullptr;
    const long n = std::wcstol(item, &end, 10);
    const long record = n < 0 ? -n : n;
    // wcstol leaves end at the start when there is no number, which tells a word apart from a real
    // 0.
    if (end == item || record > 15) // the tables hold 16 records
        return mchFailLine(kNcDataBadArgument);
    FormulaRecord& r = (header ? m.formulaHeader : m.formulaFooter)[record];
    r.negative = n < 0;
    r.texts.clear();
    for (int i = 2; i < line.count; ++i)
        r.texts.emplace_back(std::wstring(line.at(i)).substr(0, 15));
    ++lines;
    return kMchOk;
}

// Writes 1 for a yes word and 0 for any other; with a wrong item count the target keeps its value.
long yesSwitch(const MchLine& line, int16_t* target)
{
    if (line.count != 2)
        return mchFailLine(kNcDataBadArgument);
    *target = mchYes(line.at(1)) ? 1 : 0;
    return kMchOk;
}

} // namespace

// The first switch holds keywords that need no item or check their own count. Those in the second
// switch read item 1 at once, so the shared count check must stand between the two.
long mchMacroSettingLine(const MchLine& line)
{
    MchMacroSettings& m = macro();
    switch (line.code()) {
    case kKwTosnucCompatibility: m.tosnucCompatibility = 1; return kMchOk;
    case kKwOffsetvaluesex: m.offsetValuesEx = 1; return kMchOk;
    case kKwStopNcalarm3006: return yesSwitch(line, &m.stopNcAlarm3006);
    case kKwDrillmessage: return yesSwitch(line, &m.drillMessage);
    case kKwSmsgComNomove: return yesSwitch(line, &m.noMoveMessage);
    case kKwSmsgComZeromove: return yesSwitch(line, &m.zeroMoveMessage);
    case kKwNcParam: return ncParamLine(line);
    case kKwMacarg: return macroArgumentLine(line);
    case kKwFormulaInit: return formulaInitLine(line);
    case kKwFormulaHeader:
    case kKwFormulaFooter: return line.count < 2 ? mchFailLine(kNcDataBadArgument) : formulaLine(line);
    default: break;
    }
    if (line.count < 2)
        return mchFailLine(kNcDataBadArgument);
    switch (line.code()) {
    case kKwMaclib: return maclibLine(line);
    case kKwInitProgram: m.initialProgram = std::wstring(line.at(1)).substr(0, 63); return kMchOk;
    case kKwCallnestlimit: return callNestLimitLine(line);
    // Kept apart from modalCallByRef, which takes the value in mchFinishMacroSettings.
    case kKwCallmodalbyref: m.modalCallByRefGiven = mchBlockValue(line.at(1)) != 0.0 ? 1 : 0; return kMchOk;
    case kKwIgnoreScycle:
        // The list keeps first-seen order without duplicates and stops at 100 entries; further
        // numbers are dropped without refusing the line.
        for (int i = 1; i < line.count && m.ignoredSCycles.size() < 100; ++i) {
            const int32_t v = static_cast<int32_t>(mchItemLong(line.at(i)));
            if (std::find(m.ignoredSCycles.begin(), m.ignoredSCycles.end(), v) == m.ignoredSCycles.end())
                m.ignoredSCycles.push_back(v);
        }
        return kMchOk;
    case kKwIgnoreHhcycle:
        for (int i = 1; i < line.count; ++i)
            m.ignoredHhCycles.insert(line.at(i));
        return kMchOk;
    case kKwIgnoreHhcycledef:
        for (int i = 1; i < line.count; ++i)
            m.ignoredHhCycleDefs.insert(static_cast<int32_t>(mchItemLong(line.at(i))));
        return kMchOk;
    default: return kMchOk;
    }
}

// Sets the defaults that hold until NC_PARAM lines change them. The whole store is replaced first,
// so the defaults that differ from it must be written afterwards.
void mchResetNcParameters()
{
    NcParameterStore& p = params();
    p = NcParameterStore{};
    // The lathe roughing skips the levels above a contour's end only where a machine asks
    // for it: skipped, the stock there is left to the contour pass, in one cut.
    for (int f : {int{kFlagD15}, int{kFlagRin}, int{kFlagRtfCheckAxis}})
        p.flags[f] = 1;
    // -1 marks these integers as not set: 9 to 11 are the REFROT digits, the others the tool
    // offset words, for which 0 already means an unknown word.
    for (int i : {9, 10, 11, int{kIntSetdOffset}, int{kIntSetlOffset}, int{kIntSetpOffset}})
        p.integers[i] = -1;
    // In kParams these two slots are FPTX and FPTZ.
    p.reals[4] = p.reals[5] = 0.001;
}

void mchResetMacroSettings()
{
    MchMacroSettings& m = macro();
    m = MchMacroSettings{};
    // Must follow the assignment above, which would wipe it. Letters that no macro-argument line
    // names keep the factor 1.
    m.argumentFactors.fill(1.0);
}

void mchFinishMacroSettings()
{
    MchMacroSettings& m = macro();
    // A negative value means that no setting is to be passed on, so modalCallByRef stays as it is.
    if (m.modalCallByRefGiven >= 0)
        m.modalCallByRef = static_cast<int16_t>(m.modalCallByRefGiven);
}
