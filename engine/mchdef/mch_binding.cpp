// Word definitions from the machine definition: the address letters of ADDRESS, the G and
// M modal groups, the dispatch of a line to its setting code, and the binding of function
// keywords to words (with their pre-steps, options and the lists built at the end).
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <map>
#include <new>

#include "core/controller_select.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/nc_keyword_codes.h"
#include "core/text_scan.h"
#include "mchdef/mch_settings.h"
#include "core/engine_status.h"

namespace {

// Counts lines and not distinct axes: clampLine appends without looking for duplicates, so naming
// one axis twice uses two of the 30 places.
constexpr int kClampListMax = 30;
// A band of work offsets beyond this is not a machine; refused like an allocation failure.
constexpr long kMaxBandRecords = 10000;

// At most one entry per axis; clampLine searches the list by axis number before it adds one.
struct InitialClamp {
    int32_t axis;
    int32_t state; // 1 clamped, 0 unclamped, -1 none
};

// Both lists hold axis numbers exactly as read. They are compared with the declared axes in
// mchClampListsFinish, so a clamp line may stand before the line that declares its axis.
std::vector<int32_t> g_clampAxes;
std::vector<InitialClamp> g_initialClamps;

NcWordDefinitions& words() { return mchDef().words; }

// 0 is no set's number; the words start at 1 (nothing read yet).
uint64_t g_lastWordsSerial = 1;
// Serial of the current word set. Numbers come from a counter that only rises, so a serial kept
// from earlier differs from the current one as soon as the set has changed.
uint64_t g_wordsSerial = 1;

void noteWordsChanged() { g_wordsSerial = mchNewWordsSerial(); }

// Gives null when the table has no such keyword. The callers skip definitions with a null handler
// before they compare, so a missing keyword matches nothing.
kwHandler handlerOf(const wchar_t* keyword)
{
    const NcKeywordRow* table = ncKeywordTable();
    const int row = mchFindKeyword(table, keyword);
    return row < 0 ? nullptr : table[row].handler;
}

// A text shorter than the prefix fails at its terminator, so the loop does not read past its end.
// An empty prefix matches any text.
bool startsWithIgnoringCase(const wchar_t* text, const wchar_t* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (!*text || std::towlower(*text) != std::towlower(*prefix))
            return false;
    return true;
}

// Longer text is cut to kKeywordOptionChars, and the terminator then lands at that index, so an
// option buffer needs room for one character more than the constant.
void setOption(KeywordDefinition* def, int i, const std::wstring& text)
{
    auto& option = def->options[i];
    const size_t n = std::min(text.size(), static_cast<size_t>(kKeywordOptionChars));
    std::wmemcpy(option.data(), text.data(), n);
    option[n] = 0;
}

// The comparison is exact, case included. Groups are searched from the highest number down and G
// before M, so a word listed in G groups 3 and 7 belongs to 7. The result points at the group
// itself, and null means the word is in no group.
ModalGroup* groupListing(const wchar_t* word)
{
    NcWordDefinitions& w = words();
    auto lists = [word](const ModalGroup& g) {
        return std::find(g.members.begin(), g.members.end(), word) != g.members.end();
    };
    for (int i = kModalGroupsG - 1; i >= 0; --i)
        if (lists(w.gGroups[i]))
            return &w.gGroups[i];
    for (int i = kModalGroupsM - 1; i >= 0; --i)
        if (lists(w.mGroups[i]))
            return &w.mGroups[i];
    return nullptr;
}

// Notes a motion or plane word with the G group it was bound in, for the check at the end
// of the read.
void noteGroupedWord(int32_t code, const ModalGroup* group)
{
    const bool motion = code == kKwRapidMove || code == kKwRapidMove45 || code == kKwCuttingMove ||
                        code == kKwClwMove || code == kKwCcwMove;
    const bool plane = code == kKwSelectXyplane || code == kKwSelectZxplane || code == kKwSelectYzplane;
    if (!motion && !plane)
        return;
    const auto& g = words().gGroups;
    // The group may lie in the M array, whose index would look like a G group's number. The
    // address range test tells the two apart, and an M group or no group is recorded as -1.
    const bool inG = group && group >= g.data() && group < g.data() + g.size();
    MchReaderState& r = mchDef().reader;
    // The line number and text are kept with the word because the check runs after the reader has
    // moved on.
    r.groupedWords.push_back({r.lineNumber, r.lineText, inG ? group->index : -1, motion});
}

// Both rapid keywords share one slot, so whichever is bound first becomes the default rapid
// motion.
int motionSlotOf(int32_t code)
{
    switch (code) {
    case kKwSelectAbs: return kMotionAbs;
    case kKwSelectIncr: return kMotionIncr;
    case kKwRapidMove:
    case kKwRapidMove45: return kMotionRapid;
    case kKwCuttingMove: return kMotionCutting;
    case kKwClwMove: return kMotionClw;
    case kKwCcwMove: return kMotionCcw;
    default: return kNoIndex;
    }
}

// The table is limited to kMchMacroCallMax entries, and a program name is cut to 63 characters.
long addMacroCall(wchar_t letter, double value, const std::wstring& program)
{
    NcWordDefinitions& w = words();
    if (static_cast<int>(w.macroCalls.size()) >= kMchMacroCallMax)
        return mchFailLine(kMchMacroCallTableFull);
    w.macroCalls.push_back({letter, value, program.substr(0, 63)});
    return kMchOk;
}

// CALLBYGM and MODALCALL2BYGM: letter and code, and the program it calls.
long macroCallLine(const MchLine& line)
{
    if (line.count < 3)
        return mchFailLine(kNcDataBadArgument);
    const wchar_t* word = line.at(1);
    if (word[0] != L'G' && word[0] != L'M')
        return mchFailLine(kNcDataBadArgument);
    // A bare letter has no code to read, so G alone is stored as kNcValueNotSet, while G65 is
    // stored as 65.
    const double value = word[1] ? mchBlockValue(word + 1) : kNcValueNotSet;
    return addMacroCall(word[0], value, line.at(2));
}

// CALLBYG_BAND: G codes first to last call programs numbered on from a start.
long macroCallBandLine(const MchLine& line)
{
    if (line.count != 5 || !line.is(1, L"G"))
        return mchFailLine(kNcDataBadArgument);
    const long first = mchItemLong(line.at(2));
    const long last = mchItemLong(line.at(3));
    const wchar_t prefix = line.at(4)[0];
    const long start = prefix ? mchItemLong(line.at(4) + 1) : 0;
    // Both ends count, so a difference of 999 allows 1000 codes. A last code below the first is
    // refused here, before any entry is added.
    if (last - first < 0 || last - first > 999)
        return mchFailLine(kNcDataBadArgument);
    for (long k = 0; k <= last - first; ++k) {
        wchar_t name[64];
        std::swprintf(name, 64, L"%lc%4ld", static_cast<wint_t>(prefix), start + k);
        const long rc = addMacroCall(L'G', static_cast<double>(first + k), name);
        if (rc < 0)
            return rc;
    }
    return kMchOk;
}

// Three items record an axis that can be clamped; a fourth item INITIAL records the starting state
// instead. The axis is item 2, because item 1 is the word that gets bound afterwards.
long clampLine(const MchLine& line)
{
    const int32_t axis = static_cast<int32_t>(mchItemLong(line.at(2)));
    if (line.count == 3) {
        if (static_cast<int>(g_clampAxes.size()) >= kClampListMax)
            return mchFailLine(kNcDataBadArgument);
        g_clampAxes.push_back(axis);
        return kMchOk;
    }
    if (line.count != 4 || !line.is(3, L"INITIAL"))
        return mchFailLine(kNcDataBadArgument);
    const int32_t state = line.code() == kKwClampOn ? 1 : 0;
    // A second INITIAL line for an axis cancels the first, even if both ask for the same state.
    // With CLAMP_ON and then CLAMP_OFF for axis 4 the entry becomes -1, and further lines leave it
    // there.
    for (InitialClamp& c : g_initialClamps)
        if (c.axis == axis) {
            c.state = -1;
            return kMchOk;
        }
    if (static_cast<int>(g_initialClamps.size()) >= kMchAxisCount)
        return mchFailLine(kNcDataBadArgument);
    g_initialClamps.push_back({axis, state});
    return kMchOk;
}

// Pre-steps of function keywords: 0 bind, 1 done, negative failure.
long preStep(MchLine& line)
{
    MchKeywordSettings& k = mchDef().keywords;
    NcWordDefinitions& w = words();
    const int32_t code = line.code();
    // Axis keywords are handled whole by mchAxisKeywordLine, and its result goes straight back as
    // the pre-step's result.
    if (mchIsAxisKeyword(code))
        return mchAxisKeywordLine(line);
    switch (code) {
    case kKwMemorizeCycle:
    case kKwMcCycleDo:
    {
        if (line.count != 2)
            return mchFailLine(kNcDataBadArgument);
        struct Word { int32_t code; const wchar_t* word; int32_t value; };
        // These words choose a mode and are not NC words, so a match returns 1 and nothing is
        // bound. Any other word falls through to 0 and is bound like an ordinary function word.
        static const Word modes[] = {{kKwMemorizeCycle, L"L0NOXY", 4},
                                     {kKwMemorizeCycle, L"L0", 1},
                                     {kKwMemorizeCycle, L"K0", 2},
                                     {kKwMcCycleDo, L"ALL", 1},
                                     {kKwMcCycleDo, L"POSONLY", 2}};
        for (const Word& m : modes)
            if (m.code == code && line.is(1, m.word)) {
                (code == kKwMemorizeCycle ? k.memorizeMode : k.cycleDoMode) = m.value;
                return 1;
            }
        return 0;
    }
    case kKwTurnmillOn:
    case kKwTurnmillOff:
        if (line.count != 2 && line.count != 3)
            return mchFailLine(kNcDataBadArgument);
        // IN_MCTOOL here and IN_TURNTOOL below stand where the NC word would be. They store a tool
        // code and end the line, since binding them would define a word under the letter I.
        if (code == kKwTurnmillOn && line.is(1, L"IN_MCTOOL")) {
            k.turnMillToolCode = 90000;
            return 1;
        }
        if (code == kKwTurnmillOff && line.is(1, L"IN_TURNTOOL")) {
            k.turnMillTurnCode = 80000;
            return 1;
        }
        return 0;
    case kKwDwell:
        // The time factor is read from item 3 in both forms of the line, and the word is still
        // bound because the step returns 0.
        if (line.count == 4 || line.count == 5)
            k.dwellTimeFactor = mchItemDouble(line.at(3));
        if (line.count == 5 && line.is(4, L"TIMEFIXED"))
            k.dwellTimeFixed = 1;
        return 0;
    case kKwLengthComp2On:
        if (line.count >= 3 && line.is(2, L"CP"))
            k.lengthComp2Cp = 1;
        return 0;
    case kKwClwMove: case kKwCcwMove: case kKwClwcirMove: case kKwCcwcirMove: // the arcs
        // Addresses are stored as the letter's code minus 32, so R (82) becomes 50. Each arc line
        // first goes back to R, which means the last arc line read decides for all arcs.
        w.arcRadiusAddress = L'R' - 32;
        for (int i = 2; i <= 4; ++i)
            if (startsWithIgnoringCase(line.at(i), L"Radius=")) {
                const wchar_t letter = line.at(i)[7];
                if (letter >= 32 && letter < 32 + 59)
                    w.arcRadiusAddress = letter - 32;
                break;
            }
        return 0;
    case kKwIncrXAxis: case kKwIncrDiaXAxis: w.incrementalLetters[0] = line.at(1)[0]; return 0;
    case kKwIncrYAxis: w.incrementalLetters[1] = line.at(1)[0]; return 0;
    case kKwIncrZAxis: w.incrementalLetters[2] = line.at(1)[0]; return 0;
    case kKwClampOn: case kKwClampOff:
    {
        const long rc = clampLine(line);
        // Success is turned into 0 so that binding goes on; 1 would tell mchBindFunctionLine that
        // the line is finished.
        return rc < 0 ? rc : 0;
    }
    case kKwCallbygm: case kKwModalcall2bygm:
    {
        const long rc = macroCallLine(line);
        return rc < 0 ? rc : 0;
    }
    case kKwCallbygBand:
    {
        const long rc = macroCallBandLine(line);
        return rc < 0 ? rc : 0;
    }
    case kKwCallbyt: // the T word calls the program named by the rest of item 1
        // Copying as many characters as the word has, starting one further on, takes the
        // terminator along. T9000 leaves 9000 in item 2 and T in item 1, so the word is bound for
        // any T value with the program as its first option. The copy must come before item 1 is
        // shortened.
        std::wmemmove(line.items[2].text, line.items[1].text + 1, std::wcslen(line.items[1].text));
        line.items[1].text[0] = L'T';
        line.items[1].text[1] = 0;
        line.count = 3;
        return 0;
    case kKwChangeaddressOn:
        if (line.count >= 4) {
            w.addressChangeFrom = line.at(2)[0];
            w.addressChangeTo = line.at(3)[0];
        }
        return 0;
    default: return 0;
    }
}

// Frees the letter together with its definitions, so no pointer to one of them may be used
// afterwards; mchFreeWordTable redirects the default motions for this reason.
void freeAddress(AddressDefinition* address)
{
    for (KeywordDefinition* d = address->defs; d;) {
        KeywordDefinition* next = d->next;
        delete d;
        d = next;
    }
    delete address;
}

// Each group's index must equal its place in the array, because noteGroupedWord stores that index
// and mchCheckGroupedWords compares it with interpolationGroup.
void resetGroups()
{
    NcWordDefinitions& w = words();
    for (int i = 0; i < kModalGroupsG; ++i)
        w.gGroups[i] = ModalGroup{nullptr, nullptr, nullptr, i, 0.0, {}};
    for (int i = 0; i < kModalGroupsM; ++i)
        w.mGroups[i] = ModalGroup{nullptr, nullptr, nullptr, i, 0.0, {}};
}

// Digit counts of a letter as the ADDRESS line builds them.
struct SpecCounts {
    int32_t integer = 0;
    int32_t decimal = 0;
    // Separates a written 0 from no digits at all: X0.3 keeps 0 integer digits, while a plain X
    // gets the default of 7.
    bool integerGiven = false;
    bool decimalGiven = false;
};

} // namespace

// Reads the leading integer and ignores what follows, so 12abc gives 12. Text without a leading
// number gives 0, which callers cannot tell from a written 0.
long mchItemLong(const wchar_t* text) { return std::wcstol(text, nullptr, 10); }

double mchItemDouble(const wchar_t* text)
{
    // Items are never longer than an item buffer; the C-locale scanner reads the leading number.
    return scanReadNumberAt(text);
}

double mchBlockValue(const wchar_t* text) { return scanReadNumberAt(text); }

bool mchEqualsIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    // The loop stops at the end of the shorter text, so this is true only when both have ended; G1
    // and G17 differ here.
    return *a == *b;
}

// Only these four spellings count as yes; Yes with one capital does not.
bool mchYes(const wchar_t* text)
{
    return !std::wcscmp(text, L"yes") || !std::wcscmp(text, L"YES") || !std::wcscmp(text, L"y") ||
           !std::wcscmp(text, L"Y");
}

// Reads letters followed by their digit counts, such as X5.3 for 5 integer and 3 decimal digits.
// Counts gather in acc for the current letter and are stored when the next letter or the end
// arrives. Returns the number of letters, or a negative code for text that breaks the rules;
// letters may already have changed by then, but digits is filled only on success.
int mchParseAddressSpec(const wchar_t* spec, std::wstring* letters, std::vector<std::pair<int32_t, int32_t>>* digits)
{
    // G and M lead the list even if the text does not name them, and then keep 2 integer digits
    // and no decimals. Entries of letters and counts must stay at matching positions.
    letters->assign(L"GM");
    std::vector<SpecCounts> counts(2);
    counts[0] = counts[1] = SpecCounts{2, 0, true, true};
    int current = -1;
    bool decimalMode = false;
    bool slash = false;
    bool needLetter = false;
    SpecCounts acc;
    auto finish = [&](int letter, bool atEnd) {
        if (letter < 0)
            return;
        SpecCounts& c = counts[letter];
        c.integer = acc.integerGiven ? acc.integer : 7;
        // A missing decimal count becomes 7 within the text but 3 for the last letter. In XY4.3Z,
        // X gets 7 and 7, Y gets 4 and 3, and Z gets 7 and 3.
        c.decimal = acc.decimalGiven ? acc.decimal : (atEnd ? 3 : 7);
        c.integerGiven = c.decimalGiven = true;
    };
    for (const wchar_t* p = spec; *p; ++p) {
        const wchar_t c = *p;
        const bool letterChar = !(c >= L'0' && c <= L'9') && c != L'.' && c != L'+' && c != L'-' && c != L'/';
        if (needLetter && !letterChar)
            return kEngFailed;
        needLetter = false;
        if (c >= L'0' && c <= L'9') {
            if (current < 0)
                return kEngFailed;
            int32_t& target = decimalMode ? acc.decimal : acc.integer;
            // Digits are added up and not read as one number, so X53.3 means 8 integer and 3
            // decimal digits.
            target += c - L'0';
            (decimalMode ? acc.decimalGiven : acc.integerGiven) = true;
        } else if (c == L'.') {
            if (current < 0 || decimalMode)
                return kEngFailed;
            decimalMode = true;
        } else if (c == L'+' || c == L'-') {
            // Signs are accepted after a letter but change no count.
            if (current < 0)
                return kEngFailed;
        } else if (c == L'/') {
            // A slash must be followed directly by a letter. It is only noted here, and its own
            // entry is appended at the end, after all other letters.
            slash = true;
            needLetter = true;
        } else {
            // The previous letter must be stored before acc is reused, and also before G or M
            // copies its counts. In X5.3G, G therefore ends with 5 and 3.
            finish(current, false);
            decimalMode = false;
            if (c == L'G' || c == L'M') {
                // G and M carry on with the counts of the letter before them
                if (current >= 0)
                    acc = counts[current];
                current = c == L'G' ? 0 : 1;
                continue;
            }
            const size_t at = letters->find(c);
            if (at == std::wstring::npos) {
                letters->push_back(c);
                counts.emplace_back();
                current = static_cast<int>(letters->size()) - 1;
            } else {
                // A letter named again keeps its place but starts from empty counts, so its last
                // mention decides.
                current = static_cast<int>(at);
            }
            acc = SpecCounts{};
        }
    }
    if (needLetter)
        return kEngFailed;
    finish(current, true);
    if (slash) {
        letters->push_back(L'/');
        counts.push_back(SpecCounts{2, 0, true, true});
    }
    digits->clear();
    for (const SpecCounts& c : counts)
        digits->emplace_back(c.integer, c.decimal);
    return static_cast<int>(letters->size());
}

// Builds the letter list that all later binding depends on. A second ADDRESS line throws away
// every word and group member read before it.
long mchParseAddress(const MchLine& line)
{
    if (line.count != 2)
        return mchFailLine(kNcDataBadArgument);
    // The old table goes before the new text is read, so a failure below leaves no letters from an
    // earlier definition.
    mchFreeWordTable();
    mchDef().reader.addressSeen = 1;
    resetGroups();
    std::wstring letters;
    std::vector<std::pair<int32_t, int32_t>> digits;
    // An ADDRESS text that cannot be read leaves the interpreter without any
    // address letter, so the read fails here instead of surfacing at the first block.
    if (mchParseAddressSpec(line.at(1), &letters, &digits) < 0)
        return mchFailLine(kNcDataBadArgument);
    NcWordDefinitions& w = words();
    // Every letter starts with one definition of its own. Bound words are put in front of it, so
    // it stays last in the chain.
    for (size_t i = 0; i < letters.size(); ++i) {
        auto* address = new (std::nothrow) AddressDefinition;
        auto* def = new (std::nothrow) KeywordDefinition;
        if (!address || !def) {
            delete address;
            delete def;
            return mchFailLine(kEngNoMemory);
        }
        address->letter = letters[i];
        address->maxIntDigits = digits[i].first;
        address->maxDecDigits = digits[i].second;
        address->defs = def;
        // The address owns def from here on, and the list owns the address. Letters go in at the
        // front, so the list runs in reverse order of the text.
        address->next = w.addresses;
        w.addresses = address;
        noteWordsChanged();
    }
    return kMchOk;
}

// Item 1 is the group number and the rest are its members. A group line must come before the lines
// that bind its words, because the group is looked up once, at binding time.
long mchModalGroupLine(const MchLine& line)
{
    // mchParseAddress empties all groups, so members read before it would be lost.
    if (!mchDef().reader.addressSeen)
        return mchFailLine(kMchBeforeAddress);
    if (line.count < 2)
        return kMchOk;
    const bool gGroup = line.code() == kKwModalGroup;
    const long number = mchItemLong(line.at(1));
    const long limit = gGroup ? kModalGroupsG : kModalGroupsM;
    if (number < 0 || number >= limit)
        return mchFailLine(kEngErrCreateOrOpen);
    ModalGroup& group = gGroup ? words().gGroups[number] : words().mGroups[number];
    for (int i = 2; i < line.count; ++i) {
        // Members beyond kModalGroupMaxMembers are dropped without an error.
        if (static_cast<int>(group.members.size()) < kModalGroupMaxMembers)
            group.members.emplace_back(std::wstring(line.at(i)).substr(0, kModalMemberChars));
        // The first word of a line is the group's starting state: a line with group 1, G00 and G01
        // adds G00 to the initial block. The words are joined without a separator and the whole is
        // cut to 127 characters.
        if (i == 2) {
            std::wstring& text = initialModalBlock();
            text += line.at(i);
            if (text.size() > 127)
                text.resize(127);
        }
    }
    return kMchOk;
}

// Passes a line to its setting code and returns that code's result. A result of 1 without a route
// means the keyword is no setting.
long mchDispatchSetting(MchLine& line)
{
    using Setter = long (*)(const MchLine&);
    struct Route {
        std::initializer_list<int32_t> codes;
        Setter setter;
    };
    // Built once, at the first call. The codes are copied into a map because an initializer_list
    // does not own its values and the table ends with the lambda.
    static const std::map<int32_t, Setter> routes = [] {
        const Route table[] = {
            {{kKwAddress}, mchParseAddress},
            {{kKwModalGroup, kKwModalGroupM}, mchModalGroupLine},
            {{kKwModalGroupInterpolation, kKwModalGroupCyclemove},
             [](const MchLine& l) -> long {
                 if (l.count != 2)
                     return mchFailLine(kNcDataBadArgument);
                 const long n = mchItemLong(l.at(1));
                 (l.code() == kKwModalGroupInterpolation ? words().interpolationGroup
                                                         : words().cycleMoveGroup) =
                     (n >= 0 && n < kModalGroupsG) ? static_cast<int32_t>(n) : 0;
                 // A number out of range has become group 0 by now. The chosen group belongs to
                 // the word set, so the serial changes although no word was added.
                 noteWordsChanged();
                 return kMchOk;
             }},
            {{kKwMultiaxis}, mchSelectMachineType},
            {{kKwToolangle}, mchToolAngleLine},
            {{kKwMacro}, mchSelectController},
            {{kKwMachineReferencePoint, kKwAAxisOrigin, kKwBAxisOrigin, kKwCAxisOrigin, kKwATableRotcenter,
              kKwBTableRotcenter, kKwCTableRotcenter, kKwSpnhead},
             mchAxisLine},
            {{kKwF0, kKwF1, kKwF2, kKwF3, kKwF4, kKwF5, kKwF6, kKwF7, kKwF8, kKwF9, kKwRapidrate,
              kKwRotaterate, kKwSpindleTime, kKwCoolantTime, kKwToolchangeTime, kKwIndexheadchangeTime,
              kKwIndexheadrotateTime, kKwFeedrateMax, kKwFeedrateMin, kKwFeedratePitch, kKwM00Time, kKwM01Time,
              kKwMaterial, kKwMatcoef, kKwRapidrateAdd, kKwFeedrateTc, kKwOrigin, kKwCutterOffsetCount,
              kKwCompNoOvercut, kKwCtrlPoint, kKwCtrlPointDiff, kKwCrRetract, kKwCrDirection, kKwRapidMoveByF,
              kKwMcCycle73ReturnVal, kKwMcRefPointW, kKwMcRefPointU, kKwMcRefPointV, kKwSetHomeposition,
              kKwToolChangePosition, kKwLDrillcycleDwell, kKwMcCycle83ReturnVal},
             mchRateSettingLine},
            {{kKwCommentdef, kKwCommentmark, kKwContinuedBlock, kKwCheckedStamp, kKwOptionalSkip,
              kKwIgnoreCharacter, kKwUsableCode, kKwDncword, kKwDncwordRegex, kKwApplyDncword},
             mchTextSettingLine},
            {{kKwStopNcalarm3006, kKwFormulaInit, kKwFormulaHeader, kKwFormulaFooter, kKwOffsetvaluesex,
              kKwTosnucCompatibility, kKwMaclib, kKwMacarg, kKwInitProgram, kKwNcParam, kKwCallnestlimit,
              kKwCallmodalbyref, kKwIgnoreScycle, kKwIgnoreHhcycle, kKwIgnoreHhcycledef, kKwDrillmessage,
              kKwSmsgComNomove, kKwSmsgComZeromove},
             mchMacroSettingLine},
            {{kKwMachine, kKwDimension, kKwLathe, kKwMchplane, kKwWorktable, kKwShowdimension, kKwUsrviewA,
              kKwUsrviewB, kKwUsrviewC, kKwUsrviewD, kKwVp1, kKwVp2, kKwVp3, kKwVp4, kKwShowview,
              kKwAxisColsnregeon, kKwChangeToolPos, kKwTooleyeFunc, kKwIndexheadLib, kKwSetstatusLine,
              kKwSetstatusRot, kKwBoxmaterial, kKwBarmaterial, kKwTooldb, kKwAutocreateAtcfile, kKwTurretStationTurn},
             mchMachineSettingLine},
        };
        std::map<int32_t, Setter> m;
        for (const Route& r : table)
            for (int32_t code : r.codes)
                m[code] = r.setter;
        return m;
    }();
    const auto it = routes.find(line.code());
    if (it == routes.end())
        return 1;
    return it->second(line);
}

// Runs the pre-step, stores the few settings that come with particular words, then binds item 1. A
// pre-step result of 1 ends the line successfully before the check for a missing word.
long mchBindFunctionLine(MchLine& line)
{
    long rc = preStep(line);
    if (rc < 0)
        return rc;
    if (rc == 1)
        return kMchOk;
    if (line.count < 2) {
        // a line with only its keyword binds nothing; the axis settings bind nothing either
        return mchFailLine(kNcDataBadArgument);
    }
    NcWordDefinitions& w = words();
    const int32_t code = line.code();
    if (code == kKwProgramNumber) {
        const wchar_t letter = line.at(1)[0];
        // At most four different letters are kept; repeats and later ones are ignored, though the
        // word itself is still bound.
        if (w.ncProgramAddressLetters.find(letter) == std::wstring::npos && w.ncProgramAddressLetters.size() < 4)
            w.ncProgramAddressLetters.push_back(letter);
    }
    // Options start at item 2, which is also passed on as the second word, so a band's end or a
    // program name appears as option 0 too.
    std::wstring options[kKeywordOptionCount];
    for (int i = 0; i < kKeywordOptionCount; ++i)
        options[i] = std::wstring(line.at(i + 2)).substr(0, kKeywordOptionChars);
    // The spelling is compared as well as the code, so another keyword that shares the code does
    // not replace this handler.
    if (code == kKwRapidMove && !std::wcscmp(line.keyword(), L"RAPID_MOVE"))
        w.rapidMoveHandler = line.row->handler;
    // Written for every tool change word, so the last such line decides and one without the option
    // switches it back to 0.
    if (code == kKwChangeTool)
        mchDef().keywords.holderLengthSwitch = options[0] == L"OSG_HOLDER_LEN" ? 1 : 0;
    if (code == kKwTosnucPatternRetstart)
        w.returnStartPattern = line.at(1);
    if (code == kKwTosnucPatternNoreturn)
        w.noReturnPattern = line.at(1);
    rc = mchBindFunctionKeyword(*line.row, line.rowIndex, line.at(1)[0], line.at(1), line.at(2), options);
    // The binder returns a bare code, and it becomes a failure of this line here.
    return rc < 0 ? mchFailLine(rc) : kMchOk;
}

// Adds one definition, or one per code of a work offset band, under the given letter. A letter
// that ADDRESS did not list binds nothing and is no error.
long mchBindFunctionKeyword(const NcKeywordRow& row, int32_t rowIndex, wchar_t letter, const wchar_t* word,
                            const wchar_t* second, const std::wstring (&options)[kKeywordOptionCount])
{
    NcWordDefinitions& w = words();
    // For a band from G54 to G59, first is 54 and count is 59 - 54 + 1 = 6, giving definitions
    // with the values 54 to 59.
    const bool band = row.code == kKwSelectWork5xBand && std::wcslen(second) >= 2;
    const bool callBand = row.code == kKwCallbygBand;
    long first = 0;
    long count = 1;
    if (band) {
        first = mchItemLong(word + (word[0] ? 1 : 0));
        count = mchItemLong(second + 1) - first + 1;
        if (count > kMaxBandRecords)
            return kEngNoMemory;
    }
    ModalGroup* group = groupListing(word);
    noteGroupedWord(row.code, group);
    const int slot = motionSlotOf(row.code);
    for (AddressDefinition* address = w.addresses; address; address = address->next) {
        if (address->letter != letter)
            continue;
        for (long k = 0; k < count; ++k) {
            auto* def = new (std::nothrow) KeywordDefinition;
            if (!def)
                return kEngNoMemory;
            // New definitions go to the front, so a walk along the chain meets the latest line
            // first.
            def->next = address->defs;
            address->defs = def;
            noteWordsChanged();
            // The built-in entry marks a slot as still free. The first word bound for a motion
            // takes it, and later ones leave it alone.
            if (slot >= 0 && w.defaultMotion[slot] == &w.builtinMotion[slot])
                w.defaultMotion[slot] = def;
            if (band) {
                def->value = static_cast<double>(first + k);
                def->kind = kDefKindCode;
            } else if (callBand) {
                // For a macro band this holds the first code only; the single codes and their
                // programs are in macroCalls.
                def->value = mchBlockValue(second);
                def->kind = kDefKindAnyValue;
            } else if (word[0] && word[1]) {
                // G01 is bound to the code 1, while a lone letter such as X takes any value
                // through the branch below.
                def->value = mchBlockValue(word + 1);
                def->kind = kDefKindCode;
            } else {
                def->value = kNcValueNotSet;
                def->kind = kDefKindAnyValue;
            }
            def->handler = row.handler;
            // One flags word carries two settings: 0x00020001 gives exclusive 1 from the low 16
            // bits and runFirst 2 from the high 16.
            def->exclusive = static_cast<int16_t>(row.flags & 0xFFFF);
            def->runFirst = static_cast<int16_t>((row.flags >> 16) & 0xFFFF);
            def->callFlags = static_cast<int16_t>(row.callClass);
            def->keywordRow = rowIndex;
            for (int i = 0; i < kKeywordOptionCount; ++i)
                setOption(def, i, options[i]);
            def->group = group;
        }
    }
    return kMchOk;
}

// Removes letters, definitions, group members and the macro code lists. macroCalls and the other
// settings stay until mchResetWordDefinitions.
void mchFreeWordTable()
{
    NcWordDefinitions& w = words();
    for (AddressDefinition* a = w.addresses; a;) {
        AddressDefinition* next = a->next;
        freeAddress(a);
        a = next;
    }
    w.addresses = nullptr;
    noteWordsChanged();
    for (ModalGroup& g : w.gGroups)
        g.members.clear();
    for (ModalGroup& g : w.mGroups)
        g.members.clear();
    w.macroCallCodes.clear();
    // The default motions may point at definitions just deleted, so each goes back to its built-in
    // entry, which also marks the slot as free again.
    for (int i = 0; i < kMotionSlotCount; ++i)
        w.defaultMotion[i] = &w.builtinMotion[i];
}

// Run after the whole read, because the line naming the interpolation group may follow the words.
// The first word that fails ends the check.
long mchCheckGroupedWords()
{
    MchReaderState& r = mchDef().reader;
    for (const MchReaderState::GroupedWord& w : r.groupedWords) {
        const bool interpolation = w.group == words().interpolationGroup;
        // Motion words must be in the interpolation group, plane words in another G group. If that
        // group is 1, G01 in 1 and G17 in 2 pass, but G17 in 1 fails, as does a word with group
        // -1.
        if (w.group >= 0 && w.motion == interpolation)
            continue;
        // The reader has moved on, so the recorded line is put back before the failure is raised.
        r.lineNumber = w.line;
        r.lineText = L"line " + std::to_wstring(w.line) + L": " + w.text;
        return mchFailLine(kMchWordWithoutGroup);
    }
    return kMchOk;
}

// The slot still holds the built-in entry only if no cutting move was bound. This is reported and
// does not stop the read.
void mchReportMissingCuttingMove()
{
    const NcWordDefinitions& w = words();
    if (w.defaultMotion[kMotionCutting] == &w.builtinMotion[kMotionCutting])
        msgReport(kMchNoCuttingMove, 0, 0, kMsgNoBlockPosition);
}

uint64_t mchNewWordsSerial() { return ++g_lastWordsSerial; }

uint64_t mchWordsSerial() { return g_wordsSerial; }

// Resets settings, groups and default motions but does not free the letters; mchFreeWordTable does
// that.
void mchResetWordDefinitions()
{
    NcWordDefinitions& w = words();
    w.interpolationGroup = 0;
    w.cycleMoveGroup = 0;
    w.rapidMoveHandler = nullptr;
    w.macroCalls.clear();
    w.ncProgramAddressLetters.clear();
    w.arcRadiusAddress = L'R' - 32;
    w.incrementalLetters = {};
    w.addressChangeFrom = w.addressChangeTo = 0;
    w.returnStartPattern.clear();
    w.noReturnPattern.clear();
    resetGroups();
    for (int i = 0; i < kMotionSlotCount; ++i) {
        w.builtinMotion[i] = KeywordDefinition{};
        w.defaultMotion[i] = &w.builtinMotion[i];
    }
    noteWordsChanged();
}

// Collects for each letter the codes that call a macro, so it must run after the last word is
// bound. Definitions are matched by handler, so a keyword sharing one of the four handlers counts
// too.
void mchBuildMacroCallCodes()
{
    NcWordDefinitions& w = words();
    w.macroCallCodes.clear();
    const kwHandler calls[] = {handlerOf(L"CALL_SUBPRO_G65"), handlerOf(L"CALL_MODAL_G66"),
                                    handlerOf(L"CALL_MODAL_G661"), handlerOf(L"CALLBYGM")};
    for (AddressDefinition* a = w.addresses; a; a = a->next)
        for (KeywordDefinition* d = a->defs; d; d = d->next) {
            if (!d->handler || std::find(std::begin(calls), std::end(calls), d->handler) == std::end(calls))
                continue;
            std::vector<double>& codes = w.macroCallCodes[a->letter];
            // Values are compared with a small tolerance, so G65 bound by two keywords is listed
            // once.
            const bool known = std::any_of(codes.begin(), codes.end(),
                                           [d](double v) { return std::fabs(v - d->value) <= 1e-10; });
            if (!known)
                codes.push_back(d->value);
        }
}

// Ends the initial block with a newline and makes it agree with the return setting. The parameter
// flag must have its final value by now.
void mchFinishInitialModalText()
{
    NcWordDefinitions& w = words();
    std::wstring& text = initialModalBlock();
    text += L'\n';
    if (!w.returnStartPattern.empty() && !w.noReturnPattern.empty()) {
        const bool noReturn = mchDef().params.flags[kFlagS5000_7] != 0;
        // With the flag set, the return pattern gives way to the no-return one; otherwise the
        // exchange runs the other way. Only the first occurrence is replaced, and a text already
        // right is left as it is.
        const std::wstring& from = noReturn ? w.returnStartPattern : w.noReturnPattern;
        const std::wstring& to = noReturn ? w.noReturnPattern : w.returnStartPattern;
        const size_t at = text.find(from);
        if (at != std::wstring::npos)
            text.replace(at, from.size(), to);
    }
    w.returnStartPattern.clear();
    w.noReturnPattern.clear();
}

// Carries options of bound words into the parameter store, so it needs the finished word table.
// The setFlags tables only switch flags on. For the offset values a later match overwrites an
// earlier one, and since chains run newest first, the earliest line of a letter prevails.
void mchApplyKeywordOptions()
{
    NcParameterStore& p = mchDef().params;
    struct OptionFlag {
        const wchar_t* option;
        int flag;
    };
    static const OptionFlag lc5[] = {{L"cp", kFlagLc5Cp}, {L"tblz", kFlagLc5Tblz}, {L"cdoff", kFlagLc5Cdoff},
                                     {L"coordoff", kFlagLc5Coordoff}, {L"+pivot", kFlagLc5Pivot},
                                     {L"rotshort", kFlagLc5Rotshort}};
    static const OptionFlag lc6[] = {{L"cp", kFlagLc6Cp}, {L"euler", kFlagLc6Euler}, {L"+pivot", kFlagLc6Pivot},
                                     {L"rotdef", kFlagLc6Rotdef}, {L"cdoff", kFlagLc6Cdoff}, {L"vec", kFlagLc6Vec}};
    struct OptionValue {
        const wchar_t* option;
        int32_t value;
    };
    static const OptionValue setd[] = {{L"set_radius", 1}, {L"set_auto_radius", 2}, {L"set_tno", 3}, {L"set_rad001", 101}};
    static const OptionValue setl[] = {{L"set_length", 1}, {L"set_length+pivot", 2}, {L"set_tno", 3}};
    static const OptionValue setp[] = {{L"set_radius", 1}, {L"set_auto_radius", 2}, {L"set_tno", 3}};
    auto setFlags = [&p](const KeywordDefinition* d, const auto& table) {
        for (const OptionFlag& o : table)
            if (defMatchName(d, o.option))
                p.flags[o.flag] = 1;
    };
    // The order of the table decides when several options are present. Without a match, out keeps
    // its old value.
    auto firstValue = [](const KeywordDefinition* d, const auto& table, int32_t* out) {
        for (const OptionValue& o : table)
            if (defMatchName(d, o.option)) {
                *out = o.value;
                return true;
            }
        return false;
    };
    const kwHandler lc5On = handlerOf(L"LENGTH_COMP5_ON"), lc6On = handlerOf(L"LENGTH_COMP6_ON");
    const kwHandler setdH = handlerOf(L"SET_CUTTER_DIAMETER_OFFSET");
    const kwHandler setlH = handlerOf(L"SET_CUTTER_LENGTH_OFFSET");
    const kwHandler setpH = handlerOf(L"SET_CUTTER_POSITION_OFFSET");
    const kwHandler skipH = handlerOf(L"SKIP_MOVE");
    for (AddressDefinition* a = words().addresses; a; a = a->next)
        for (KeywordDefinition* d = a->defs; d; d = d->next) {
            if (!d->handler)
                continue;
            if (d->handler == lc5On) {
                // Only a first option beginning with 0 or 1 writes this flag; any other text
                // leaves it unchanged.
                if (d->options[0][0] == L'0' || d->options[0][0] == L'1')
                    p.flags[kFlagWkp] = d->options[0][0] == L'1';
                setFlags(d, lc5);
            } else if (d->handler == lc6On) {
                setFlags(d, lc6);
            } else if (d->handler == setdH) {
                firstValue(d, setd, &p.integers[kIntSetdOffset]);
                if (defMatchName(d, L"set_mamou"))
                    p.flags[kFlagSetdWear] = 1;
            } else if (d->handler == setlH) {
                int32_t value = 0;
                if (firstValue(d, setl, &value)) {
                    p.integers[kIntSetlOffset] = value;
                    // A negative diameter setting counts as not chosen. This controller then takes
                    // 1 from set_length, but a diameter word visited later in the walk can still
                    // replace it.
                    if (value == 1 && mchDef().machine.controllerId == 28 && p.integers[kIntSetdOffset] < 0)
                        p.integers[kIntSetdOffset] = 1;
                }
            } else if (d->handler == setpH) {
                firstValue(d, setp, &p.integers[kIntSetpOffset]);
                if (defMatchName(d, L"set_mamou"))
                    p.flags[kFlagSetpWear] = 1;
            } else if (d->handler == skipH) {
                if (defMatchName(d, L"dotouch"))
                    p.flags[kFlagSkipDotouch] = 1;
            }
        }
}

// The lists outlive a single read, so without this call the clamp lines of one definition would
// carry over into the next.
void mchClampListsReset()
{
    g_clampAxes.clear();
    g_initialClamps.clear();
}

long mchClampListsFinish()
{
    MchAxes& axes = mchDef().axes;
    // The range is tested before the record is indexed. Records count from 1, and a letter of 0
    // marks an axis that was not declared.
    auto declared = [&axes](int32_t n) { return n >= 1 && n <= kMchAxisCount && axes.axisRecords[n].letter != 0; };
    for (int32_t n : g_clampAxes)
        if (!declared(n))
            return mchFailLine(kNcDataBadArgument);
    // Clearing every record first removes states left by an earlier definition, since the loop
    // below writes only clamped axes.
    for (int n = 1; n <= kMchAxisCount; ++n)
        axes.axisRecords[n].initialClamp = 0;
    for (const InitialClamp& c : g_initialClamps) {
        if (!declared(c.axis))
            return mchFailLine(kNcDataBadArgument);
        // A clamped start is stored as 2. Both unclamped (0) and cancelled (-1) entries leave the
        // record at 0, but their axes must still be declared.
        if (c.state == 1)
            axes.axisRecords[c.axis].initialClamp = 2;
    }
    return kMchOk;
}
