// Run-kind tests, block-detail reporting and word and option access shared by the handlers.
#include "handlers/handler_support.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <typeinfo>

#include "core/controller_select.h"
#include "core/controller_status.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/nc_keyword_table.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "core/modal_state.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/parser_context.h"

namespace {

constexpr size_t kBlockDetailChars = 511;

bool startsIgnoringCase(const wchar_t* text, const wchar_t* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (!*text || std::towlower(*text) != std::towlower(*prefix))
            return false;
    return true;
}

} // namespace

int32_t ncDefinitionSerial() { return engState().definitionLoadSerial; }
// The machine's kind, not the edition's: a lathe definition run on the tile stock moves as a
// lathe (diameter X, ZX plane, angle completion), and the turning edition's stock engine
// does not make a milling definition one.
bool ncTurningMachine() { return ncLatheMachine() != 0; }
int32_t ncControllerTypeId() { return cncSelection().controllerId; }

std::wstring ncCurrentBlockText()
{
    return prgIsEmpty() ? std::wstring() : prgBlockTextAt(prgCurrentBlockText(), kBlockDetailChars);
}

void ncReportBlockMessage(long number, long function, long site, const std::wstring& tail)
{
    // The reset's search run meets every block again in the run, which tells the message:
    // there it is only counted, so that the block still fails and a loop failing on every
    // pass still meets its bound.
    const SearchRunStatementScope toldByTheRun;
    const std::wstring block = ncCurrentBlockText();
    if (!block.empty())
        ncSetErrorBlockText(block.c_str());
    if (!tail.empty())
        ncAppendErrorBlockText(tail.c_str());
    msgReport(number, 0, msgLocation(function, site), 0);
}

const BlockWord* ncWord(wchar_t c) { return ncCurrentBlockWords().word(c); }

BlockWord* ncRewriteWord(wchar_t c)
{
    ncCountFullBlock(); // a word rewritten in place may change its axis mode, which kept blocks read
    return c >= L' ' && c < L' ' + kPrimaryWordCount ? &ncBlockWords().at(c) : nullptr;
}

bool ncWordPresent(wchar_t c)
{
    const BlockWord* w = ncWord(c);
    return w && w->present;
}

double ncScaledValue(const BlockWord& word)
{
    return word.hasPoint ? word.value : word.value * ncLeastInputIncrement();
}

double ncGetAxisWordValue(wchar_t letter)
{
    const BlockWord& w = ncBlockWords().at(letter);
    if (!w.present)
        return 0.0;
    const double v = ncScaledValue(w);
    // A diameter word was halved to its radius; doubled back only where the engine halves
    // the X offsets again on applying them (turning), so the radius is stored otherwise.
    return ncTurningMachine() && (w.diameterMode & 1) ? v * 2.0 : v;
}

std::wstring ncKeywordAsWritten(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def)
{
    if (!address)
        return std::wstring();
    double value = def ? def->value : kNcValueNotSet;
    if (!def || def->kind != kDefKindCode) {
        const BlockWord* w = words.word(address->letter);
        if (!w || !w->present)
            return std::wstring(1, address->letter);
        value = w->value;
    }
    wchar_t text[48];
    if (value == static_cast<double>(static_cast<long>(value)))
        std::swprintf(text, 48, L"%lc%02ld", address->letter, static_cast<long>(value));
    else
        std::swprintf(text, 48, L"%lc%g", address->letter, value);
    return text;
}

void ncCancelModalCycle()
{
    const ParserDefinitions& d = ncParserDefinitions();
    if (d.groupsG && d.cycleGroup != d.interpolationGroup && d.cycleGroup >= 0 && d.cycleGroup < kModalGroupsG)
        d.groupsG[d.cycleGroup].handler = nullptr;
}

bool ncCycleTakesMove(int32_t motionCode)
{
    constexpr int32_t kControllerTosnucM = 11;
    static const kwHandler cycleCancel = ncKeywordTable()[mchFindKeyword(ncKeywordTable(), L"MC_CYCLE80")].handler;
    const ParserDefinitions& d = ncParserDefinitions();
    const bool cycleGroup =
        d.groupsG && d.cycleGroup != d.interpolationGroup && d.cycleGroup >= 0 && d.cycleGroup < kModalGroupsG;
    if (cycleGroup && ncControllerTypeId() == kControllerTosnucM && d.groupsG[d.cycleGroup].handler &&
        d.groupsG[d.cycleGroup].handler != cycleCancel) {
        ncModal().pendingCycleMotion = motionCode;
        ncBlockConsumed() = 0;
        return true;
    }
    ncCancelModalCycle();
    return false;
}

double ncDefCodeValue(const KeywordDefinition* def, double fallback)
{
    return def && def->kind == kDefKindCode ? def->value : fallback;
}

const wchar_t* ncDefOption(const KeywordDefinition* def, int n)
{
    return def && n >= 0 && n < kKeywordOptionCount ? def->options[n].data() : L"";
}

bool ncDefOptionStarts(const KeywordDefinition* def, int n, const wchar_t* prefix)
{
    return startsIgnoringCase(ncDefOption(def, n), prefix);
}

bool ncDefOptionIs(const KeywordDefinition* def, int n, const wchar_t* text)
{
    const wchar_t* option = ncDefOption(def, n);
    return startsIgnoringCase(option, text) && option[std::char_traits<wchar_t>::length(text)] == 0;
}

bool ncDefHasOptions(const KeywordDefinition* def)
{
    return def && std::any_of(def->options.begin(), def->options.end(), [](const auto& option) { return option[0] != 0; });
}

namespace {

// A controller's notation depends on its status class alone, so the class, the letter and
// the code decide a motion word's text.
struct MotionWordKey {
    const std::type_info* notation = nullptr; // null: the plain notation
    wchar_t letter = 0;
    long code = 0;
    bool operator==(const MotionWordKey&) const = default;
};

// Inline: the run asks for the word of every motion block.
[[gnu::always_inline]] inline const std::wstring& motionWordText(CStatus* controller, wchar_t letter, long code)
{
    constexpr int kDigits = 10;
    static RecentTexts<MotionWordKey> shown;
    const MotionWordKey key{controller ? &typeid(*controller) : nullptr, letter, code};
    return shown.Get(key, [&] {
        return controller ? controller->FormatWord(letter, code, kDigits) : statFormatAddressInt(letter, code, kDigits);
    });
}

// A code definition's value as the code shown, rounded half away from zero: nearly every
// block shows a whole code, which needs no call to round it.
long shownCode(double value)
{
    constexpr double kWholeLimit = 1e15;
    if (value > -kWholeLimit && value < kWholeLimit)
        if (const long whole = static_cast<long>(value); static_cast<double>(whole) == value)
            return whole;
    return std::lround(value);
}

// The reset's search run and the continuous run name a motion word block after block while
// the item is read seldom: while they hold the words, the last one is kept here and its text
// written only when the item is read (NcStatusInputs::settleMoveMode), when the search run
// hands the engine lock over and when the hold ends.
struct UnwrittenMotionWord {
    wchar_t letter = 0;
    long code = 0;
    bool plain = false;
};

UnwrittenMotionWord g_unwrittenMotionWord;
bool g_motionWordsHeld = false;
bool g_heldWordsMarked = false;

// Out of line: the runs, which hold their words, pass it by.
[[gnu::noinline]] void writeMotionWord(wchar_t letter, long code, bool plain)
{
    ncStatusInputs().moveAbsolute = motionWordText(plain ? nullptr : statControllerStatus(), letter, code);
    statTouchItem(kStatMoveMode);
}

[[gnu::always_inline]] inline void holdMotionWord(wchar_t letter, long code, bool plain)
{
    g_unwrittenMotionWord = {letter, code, plain};
    NcStatusInputs& in = ncStatusInputs();
    // the mark stays until the item is read, which writes the word held
    const bool mark = g_heldWordsMarked && !in.settleMoveMode;
    in.settleMoveMode = ncSettleMotionWord;
    if (mark)
        statTouchItem(kStatMoveMode);
}

} // namespace

void ncShowMotionWord(const BlockWords&, const AddressDefinition* address, const KeywordDefinition* def, long fallbackCode, bool plain)
{
    const wchar_t letter = address ? address->letter : L'G';
    const long code = def && def->kind == kDefKindCode ? shownCode(def->value) : fallbackCode;
    if (g_motionWordsHeld)
        holdMotionWord(letter, code, plain);
    else
        writeMotionWord(letter, code, plain);
}

void ncHoldMotionWords(bool hold, bool markEachWord)
{
    g_motionWordsHeld = hold;
    g_heldWordsMarked = hold && markEachWord;
    if (!hold)
        ncSettleMotionWord();
}

void ncSettleMotionWord()
{
    NcStatusInputs& in = ncStatusInputs();
    if (!in.settleMoveMode)
        return;
    in.settleMoveMode = nullptr;
    const UnwrittenMotionWord& word = g_unwrittenMotionWord;
    writeMotionWord(word.letter, word.code, word.plain);
}

void ncShowMoveModeText(std::wstring text)
{
    NcStatusInputs& in = ncStatusInputs();
    in.settleMoveMode = nullptr; // a word held back is older than this text
    in.moveAbsolute = std::move(text);
    statTouchItem(kStatMoveMode);
}

void ncShowDistanceModeText(bool incremental, std::wstring text)
{
    NcStatusInputs& in = ncStatusInputs();
    in.incremental = incremental;
    if (incremental) {
        in.moveIncremental = std::move(text);
        statTouchItem(kStatMoveMode);
    } else {
        ncShowMoveModeText(std::move(text)); // newer than a motion word held back
    }
}
