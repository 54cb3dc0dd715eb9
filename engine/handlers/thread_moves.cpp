// Thread cutting: a straight move at a feed locked to the spindle, the lead of the thread
// times the spindle speed. The three forms differ in the words that start the move and in
// how the lead is written.
#include <cmath>
#include <cwctype>

#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/comp_path.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"

namespace {

constexpr long kMsgThreadWithoutLead = -1202;
constexpr double kDegreesPerTurn = 360.0;
constexpr double kStartAngleUnit = 0.001; // Q is written in thousandths of a degree

enum class ThreadForm { Plain, Meldas, Seicos };

long locationOf(ThreadForm form)
{
    switch (form) {
    case ThreadForm::Meldas: return 276;
    case ThreadForm::Seicos: return 277;
    default: return 275;
    }
}

bool anyWordOf(const BlockWords& words, const wchar_t* letters)
{
    for (; *letters; ++letters)
        if (words.present(*letters))
            return true;
    return false;
}

bool startsThread(const BlockWords& words, ThreadForm form)
{
    return anyWordOf(words, L"XYZ") || (form == ThreadForm::Meldas && anyWordOf(words, L"UVW"));
}

// A start angle beyond one turn is brought back to (0, 360] in one step, whatever its size.
double startAngleOf(double q)
{
    double angle = std::trunc(q * kStartAngleUnit);
    if (angle > kDegreesPerTurn)
        angle -= kDegreesPerTurn * std::ceil((angle - kDegreesPerTurn) / kDegreesPerTurn);
    return angle;
}

void takeLeadWords(const BlockWords& words, ThreadForm form, const KeywordDefinition* def)
{
    ModalState& m = ncModal();
    const BlockWord* e = words.word(L'E');
    if (form == ThreadForm::Seicos && e->present) {
        const wchar_t* option = ncDefOption(def, 0);
        const bool leadAsWritten = option[0] == L'0' && option[1] == 0;
        m.threadLead = leadAsWritten ? e->value : (e->value != 0 ? 1.0 / e->value : 0.0);
    }
    if (const BlockWord* f = words.word(L'F'); f->present)
        m.threadLead = f->value;
    if (const BlockWord* q = words.word(L'Q'); form == ThreadForm::Plain && q->present && q->value >= 0)
        m.threadStartAngle = startAngleOf(q->value);
}

// The thread's feed is the block's feed, as if the block wrote it; with the spindle stopped
// the feed in force stays and so does the lead, for the blocks after.
void setThreadFeed()
{
    const ModalState& m = ncModal();
    if (m.spindleSpeedModal == 0)
        return;
    ncSetFeedValue((m.feedPerRevMode & 1) ? m.threadLead : m.threadLead * m.spindleSpeedModal);
    mofPutFeedChange(m.feedModal);
}

long cutThread(const BlockWords& words, ThreadForm form, const KeywordDefinition* def)
{
    if (!startsThread(words, form))
        return 0;
    ModalState& m = ncModal();
    takeLeadWords(words, form, def);
    if (ncInPreScan()) {
        motRecordLookAheadVector(words, m.programPos, 0);
        return 0;
    }
    if (ncInInitialModal())
        return 0;
    if (m.threadLead == 0) {
        ncReportBlockMessage(kMsgThreadWithoutLead, locationOf(form));
        return 0;
    }
    FeedSettings& feeds = ncFeedSettings();
    feeds.savedCycleFeed = feeds.feedBeforeBlock;
    setThreadFeed();
    m.threadCutting = 1;
    const double fromZ = m.programPos.z;
    ncGenerateBlockMove(words, kMotionTypeCutting, kMotionTagCutting, kLineKindCutting);
    m.threadCutting = 0;
    ncCarryThreadPhase(m.programPos.z - fromZ);
    if (form == ThreadForm::Plain)
        m.threadStartAngle = 0.0;
    ncRecordFeedChange();
    m.feedPerRev = feeds.feedPerRevBeforeBlock;
    ncBlockConsumed() = 1;
    statTouchItem(kStatMoveMode);
    return 0;
}

} // namespace

long kwScrewCuttingMove(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    return cutThread(words, ThreadForm::Plain, def);
}

long kwScrewCuttingMoveMeldas(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    return cutThread(words, ThreadForm::Meldas, def);
}

long kwScrewCuttingMoveSeicos(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    return cutThread(words, ThreadForm::Seicos, def);
}
