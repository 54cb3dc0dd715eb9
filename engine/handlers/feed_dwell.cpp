// Feed word, feed per minute / per revolution, dwell and end of record.
#include "handlers/feed_dwell.h"

#include <bit>
#include <cmath>
#include <cwchar>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/parser_context.h"
#include "core/engine_status.h"

namespace {

constexpr long kLocationFeed = 154;
constexpr long kLocationDwell = 11;
constexpr double kSecondsPerMinute = 60.0;
constexpr int kNoTableDigit = -1; // a feed not taken from the one-digit table (an index, no status)

// The feed address of the definition in force, for the calls that come without theirs (a
// feed mode change reading the block's feed again), and the definition whose address was
// checked.
struct FeedAddress {
    int32_t checkedSerial = -1;
    wchar_t feedWordLetter = L'F';
};

FeedAddress& feedAddress()
{
    static FeedAddress address;
    return address;
}

// The speed a revolution-based value uses: the modal S, or after -7003 the last real one
// (0 when there never was one), so that an S0 does not invent a speed for the rest of the run.
double spindleSpeedFor(long location)
{
    ModalState& m = ncModal();
    if (m.spindleSpeedModal > 0)
        return ncFeedSettings().lastSpindleSpeed = m.spindleSpeedModal;
    const SearchRunStatementScope toldByTheRun; // the search run before it only counts it
    msgReport(kMsgNoSpindleSpeed, 0, location, 0);
    return ncFeedSettings().lastSpindleSpeed;
}

// The value's bits, not the value, tell two feeds apart: -0 and 0 are written differently.
struct FeedWordKey {
    wchar_t letter = 0;
    uint64_t valueBits = 0;
    bool operator==(const FeedWordKey&) const = default;
};

const std::wstring& feedWordText(wchar_t letter, double value)
{
    static RecentTexts<FeedWordKey> shown;
    return shown.Get({letter, std::bit_cast<uint64_t>(value)}, [&] { return statFormatAddressValue(letter, value, true); });
}

// The F status: the word's value, or for a one-digit feed the digit and the table's feed.
void showFeed(wchar_t letter, double value, long tableDigit)
{
    if (tableDigit == kNoTableDigit) {
        ncStatusInputs().feed = feedWordText(letter, value);
    } else {
        wchar_t feed[kFeedrateTextChars], text[kFeedrateTextChars + 16];
        fmtFeedrateText(1, feed, ncModal().feedModal);
        std::swprintf(text, kFeedrateTextChars + 16, L"%ld/%ls", tableDigit, feed);
        ncStatusInputs().feed = statFormatAddressText(letter, text);
    }
    statTouchItem(kStatFeedRate);
}

// Sets the modal feed from a feed word's value: per revolution or per minute as the mode in
// force says; a whole 0 to 9 with no factor from the one-digit table where it has a feed. Returns
// that table digit, or kNoTableDigit.
long setModalFeed(double value, bool factored)
{
    ModalState& m = ncModal();
    if (m.feedPerRevMode & 1) {
        m.feedPerRev = value;
        const double speed = spindleSpeedFor(kLocationFeed);
        if (speed > 0)
            m.feedModal = value * speed;
        return kNoTableDigit;
    }
    long tableDigit = kNoTableDigit;
    const double integerPart = std::trunc(value);
    const FeedSettings& settings = ncFeedSettings();
    if (integerPart == value && integerPart >= 0 && integerPart <= 9 && !factored &&
        settings.f1DigitFeeds[static_cast<int>(integerPart)] > 0) {
        tableDigit = static_cast<long>(integerPart);
        m.feedModal = settings.f1DigitFeeds[static_cast<size_t>(tableDigit)];
    } else
        m.feedModal = value;
    m.feedPerRev = m.spindleSpeedModal > 0 ? m.feedModal / m.spindleSpeedModal : 0.0;
    return tableDigit;
}

// The factor of the definition's first option for a feed word written without a point; 1 else.
double feedWordFactor(bool hasPoint, const KeywordDefinition* def)
{
    if (!def || !def->options[0][0] || hasPoint)
        return 1.0;
    const double factor = std::wcstod(def->options[0].data(), nullptr);
    return factor > 0 ? factor : 1.0;
}

// A feed address beyond the letters is said once a definition, by the run (the reset's
// search run before it would only count it).
void checkFeedAddress(const AddressDefinition* address)
{
    FeedAddress& feed = feedAddress();
    if (address && !ncInSearchRun() && feed.checkedSerial != ncDefinitionSerial()) {
        feed.checkedSerial = ncDefinitionSerial();
        if (address->letter > L'Z')
            ncReportBlockMessage(-2004, kLocationFeed);
    }
}

} // namespace

FeedSettings& ncFeedSettings()
{
    static FeedSettings settings;
    return settings;
}

long kwFeedrate(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    checkFeedAddress(address);
    const wchar_t letter = address ? address->letter : feedAddress().feedWordLetter;
    const BlockWord* w = words.word(letter);
    if (!w || !w->present)
        return 0;
    return ncTakeFeedWord(w->value, w->hasPoint != 0, address, def);
}

long ncTakeFeedWord(double written, bool hasPoint, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    checkFeedAddress(address);
    const std::optional<double> fed = ncFeedSettings().blockFeed;
    const double factor = fed ? 1.0 : feedWordFactor(hasPoint, def);
    const double value = fed ? *fed : factor * written;
    const long tableDigit = setModalFeed(value, factor != 1.0);
    if (!address)
        return 0; // a feed word another handler passed on: taken
    ModalState& m = ncModal();
    // a feed of zero would cut in no time at all: said once, where it is written (the search
    // pass before a run meets the block again in the run)
    if (m.feedModal <= 0 && !ncInSearchRun()) {
        ncReportBlockMessage(kMsgZeroFeed, kLocationFeed);
        ncMachineFunctions().zeroFeedWarned = 1; // the cut that follows says it no more
    }
    mofPutFeedChange(m.feedModal);
    showFeed(address->letter, value, tableDigit);
    m.feedMax = std::fmax(m.feedMax, m.feedModal);
    m.feedMin = std::fmin(m.feedMin, m.feedModal);
    return 0;
}

void ncTakeFeedAddress()
{
    FeedAddress& feed = feedAddress();
    feed.feedWordLetter = L'F';
    for (const AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next)
        for (const KeywordDefinition* d = a->defs; d; d = d->next)
            if (d->handler == kwFeedrate) {
                feed.feedWordLetter = a->letter;
                return;
            }
}

void ncSetFeedValue(double value)
{
    if (ncInPreScan())
        return;
    setModalFeed(value, false);
    ncFeedSettings().blockFeed = value;
}

void ncRecordFeedChange()
{
    ModalState& m = ncModal();
    m.feedModal = ncFeedSettings().savedCycleFeed;
    mofPutFeedChange(m.feedModal);
}

static long selectFeedMode(const BlockWords& words, const AddressDefinition* address, KeywordDefinition* def, int16_t perRevolution)
{
    if (ncInPreScan())
        return 0;
    ncModal().feedPerRevMode = perRevolution;
    constexpr double kUnnamedCode = 8;
    constexpr int kCodeDigits = 10;
    ncStatusInputs().feedMode = statFormatAddressInt(address ? address->letter : L'G',
                                                     static_cast<long>(ncDefCodeValue(def, kUnnamedCode)), kCodeDigits);
    statTouchItem(kStatFeedRate);
    kwFeedrate(words, nullptr, nullptr);
    return 0;
}

long kwSelectMpm(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return selectFeedMode(words, address, def, 0); }
long kwSelectMpr(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return selectFeedMode(words, address, def, 1); }

double dwellRevolutionsToSeconds(double value)
{
    const ModalState& m = ncModal();
    if (!(m.feedPerRevMode & 1) || ncFeedSettings().dwellTimeFixed)
        return value;
    const double speed = spindleSpeedFor(kLocationDwell);
    return speed > 0 ? value * kSecondsPerMinute / speed : 0.0;
}

namespace {

// A dwell word in seconds: with a point as written, else in counts of the dwell unit. The
// value is the one written: an axis letter's handler may already have taken it for a
// diameter or scaled it by the least increment, and neither applies to a time.
double dwellWordSeconds(const BlockWords& words, wchar_t letter)
{
    const BlockWord* w = words.word(letter);
    return w->hasPoint ? w->written : w->written * ncFeedSettings().dwellUnit;
}

double dwellFromOption(const BlockWords& words, const KeywordDefinition* def)
{
    const wchar_t* option = ncDefOption(def, 0);
    const auto has = [](wchar_t c) { return ncWordPresent(c); };
    const double pUnits = has(L'P') ? std::trunc(words.word(L'P')->value) * ncFeedSettings().dwellUnit : 0.0;
    if (!option[0] || ncDefOptionStarts(def, 0, L"X"))
        return has(L'X') ? dwellWordSeconds(words, L'X') : 0.0;
    if (ncDefOptionStarts(def, 0, L"F"))
        return has(L'F') ? dwellWordSeconds(words, L'F') : 0.0;
    if (ncDefOptionIs(def, 0, L"P"))
        return pUnits;
    if (ncDefOptionStarts(def, 0, L"PX")) {
        if (has(L'X'))
            return dwellWordSeconds(words, L'X');
        // a lathe's "PXU" also reads U, the word its programmers write beside X and P
        return ncDefOptionIs(def, 0, L"PXU") && has(L'U') ? dwellWordSeconds(words, L'U') : pUnits;
    }
    if (ncDefOptionStarts(def, 0, L"PF")) {
        if (has(L'F'))
            return dwellWordSeconds(words, L'F');
        return has(L'P') ? dwellWordSeconds(words, L'P') : 0.0;
    }
    if (ncDefOptionStarts(def, 0, L"U"))
        return has(L'U') ? dwellWordSeconds(words, L'U') : 0.0;
    return 0.0;
}

// A dwell read from the F word: the F is the time, and the feed in force stays, whichever of
// the dwell and the feed word runs first.
void keepFeedUnderDwell(const KeywordDefinition* def)
{
    if (!ncDefOptionStarts(def, 0, L"F") && !ncDefOptionStarts(def, 0, L"PF"))
        return;
    if (!ncWordPresent(L'F'))
        return;
    const FeedSettings& feeds = ncFeedSettings();
    const bool perRevolution = (ncModal().feedPerRevMode & 1) != 0;
    ncSetFeedValue(perRevolution ? feeds.feedPerRevBeforeBlock : feeds.feedBeforeBlock);
    mofPutFeedChange(ncModal().feedModal);
}

} // namespace

long ncDwellTime(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    ncBlockConsumed() = 1;
    if (ncInPreScan() || ncInInitialModal())
        return 0;
    const double seconds = dwellRevolutionsToSeconds(dwellFromOption(words, def));
    ncModal().extraTime += seconds / kSecondsPerMinute;
    keepFeedUnderDwell(def);
    return 0;
}

namespace {

void (*g_optimiserQueueFlush)() = nullptr;

} // namespace

void ncSetOptimiserQueueFlush(void (*flush)()) { g_optimiserQueueFlush = flush; }

// The end of a record: the optimisation settles the blocks before it on their own.
long kwEor(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (g_optimiserQueueFlush && !ncInPreScan() && !ncInSearchRun() && !ncInInitialModal())
        g_optimiserQueueFlush();
    return 0;
}

void fmtValueField(wchar_t out[8], double value)
{
    if (std::fabs(value) > 1e31) {
        std::wmemset(out, L'*', 7);
    } else {
        wchar_t text[64];
        std::swprintf(text, 64, L"%lf", value);
        std::wcsncpy(out, text, 7);
    }
    out[7] = 0;
}
