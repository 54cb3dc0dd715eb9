// Selection of keyword definitions by the words of a block and the dispatch of their
// handlers: run-first pass, address-list order, same-block D and H words before the
// compensation G-codes that use them, modal function, modal macro call, end of block.
#include "ncdata/keyword_dispatch.h"

#include <cmath>
#include <cwchar>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/nc_keyword_table.h"
#include "core/run_state.h"
#include "ncdata/block_parser.h"
#include "ncdata/nc_output_block.h"
#include "ncdata/nc_word_registry.h"
#include "ncdata/parser_context.h"
#include "ncdata/word_duplication.h"

namespace {

constexpr int32_t kFnDispatch = 452;
constexpr double kAnyValueTolerance = 1e-10;
constexpr double kCycleCancelCode = 80.0;
// A selected definition whose handler has run in this block (0 not selected, 1 selected,
// 3 forced by a handler).
constexpr int16_t kDefStateRan = 2;

KeywordHandler g_cycleFunctionAtBlockStart = nullptr;

// The addresses whose definitions may have been given a state since the block began, by
// letter, so that a new block resets only those. A state set without a letter known
// (ncNoteDefinitionStatesSet) or a different address list resets every definition.
struct StatesSet {
    uint64_t letters = 0; // bit c - 32 for letter c
    bool all = true;
    const AddressDefinition* list = nullptr; // the address list the letters refer to
};

StatesSet g_statesSet;

int letterBit(wchar_t letter)
{
    const int bit = static_cast<int>(letter) - 32;
    return bit >= 0 && bit < 64 ? bit : -1;
}

void noteStateSet(const AddressDefinition& address)
{
    if (const int bit = letterBit(address.letter); bit >= 0)
        g_statesSet.letters |= uint64_t{1} << bit;
    else
        g_statesSet.all = true;
}

void resetDefinitionStates()
{
    AddressDefinition* const list = ncParserDefinitions().addresses;
    const bool all = g_statesSet.all || list != g_statesSet.list;
    for (AddressDefinition* a = list; a; a = a->next) {
        const int bit = letterBit(a->letter);
        if (!all && bit >= 0 && !(g_statesSet.letters >> bit & 1))
            continue;
        for (KeywordDefinition* d = a->defs; d; d = d->next)
            d->state = 0;
    }
    g_statesSet = StatesSet{0, false, list};
}

// Whether a definition of address, in the address list list, may hold a state: those of
// the other addresses are all 0.
bool mayHoldStates(const AddressDefinition& address, const AddressDefinition* list)
{
    const int bit = letterBit(address.letter);
    return g_statesSet.all || bit < 0 || (g_statesSet.letters >> bit & 1) || list != g_statesSet.list;
}

int32_t keywordCode(const KeywordDefinition& def)
{
    if (def.keywordRow < 0 || def.keywordRow >= kNcKeywordRowCount)
        return -1;
    return ncKeywordTable()[def.keywordRow].code;
}

// Compensation G-codes that read the D or H number of their own block.
bool usesBlockOffsetNumber(const KeywordDefinition& def)
{
    switch (keywordCode(def)) {
    case 1421: case 1431: case 1423: case 1433: case 1471: case 1472:       // radius and nose radius
    case 14041: case 14042: case 14141: case 14142:                         // the same, other dialects
    case 1510: case 1511: case 1512: case 1513: case 1514: case 1516: case 1519: // tool length
    case 1601: case 1602: case 1603: case 1611: case 1612: case 1613:       // position
        return true;
    default:
        return false;
    }
}

bool isInterpolationOrCycle(const ModalGroup* group)
{
    const ParserDefinitions& d = ncParserDefinitions();
    if (!group || !d.groupsG)
        return false;
    return group == &d.groupsG[d.interpolationGroup] || (d.cycleGroup != 0 && group == &d.groupsG[d.cycleGroup]);
}

int unboundCode(wchar_t letter, double value)
{
    const ParserSettings& s = ncParserSettings();
    const auto* list = letter == L'G' ? &s.acceptedG : letter == L'M' ? &s.acceptedM : nullptr;
    if (!list || list->empty())
        return 0;
    for (const auto& [lo, hi] : *list)
        if (value >= lo && value <= hi)
            return 0;
    return letter == L'G' ? 1 : 2;
}

void select(const AddressDefinition& address, KeywordDefinition& def, BlockWord& word, BlockSelection& sel,
            bool storeGroupCode)
{
    def.state = 1;
    noteStateSet(address);
    if (def.exclusive && sel.exclusiveMask == 0) {
        sel.exclusiveHandler = def.handler;
        word.order = -1;
    }
    sel.exclusiveMask |= def.exclusive;
    sel.runFirstMask |= def.runFirst;
    if (def.group && storeGroupCode)
        def.group->value = word.value;
    if (isInterpolationOrCycle(def.group))
        ncBlockState().moveDone = 1;
}

// Runs OPTIONAL_SKIP during the scan; true when the rest of the block is skipped.
void runOptionalSkip(AddressDefinition& address, KeywordDefinition& def, BlockSelection& sel)
{
    sel.optionalSkipRan = true;
    ncBlockState().flags |= kBlockFlagHandlerRan;
    if (def.handler && def.handler(&address, &def) == kSkipRestOfBlock)
        sel.skipping = true;
}

double bandUpperBound(const KeywordDefinition& def)
{
    return std::wcstod(def.options[1].data(), nullptr);
}

void remember(AddressDefinition* address, KeywordDefinition& def)
{
    if (!def.group)
        return;
    // the motion executor's pending stroke-limit record is cleared here once it exists
    def.group->handler = def.handler;
    def.group->address = address;
    def.group->def = &def;
}

void runHandler(AddressDefinition* address, KeywordDefinition& def, const wchar_t* blockText, int* dupState)
{
    remember(address, def);
    wordDupCheck(address->letter, blockText, def.value, dupState);
    def.handler(address, &def);
    def.state = kDefStateRan;
    noteStateSet(*address);
    ncBlockState().flags |= kBlockFlagHandlerRan;
}

// A compensation G-code takes the D or H number of its own block, so the selected D and H
// definitions run first, whatever the order of the address list; each runs once (one that
// the address list ran already is not run again).
void runPendingOffsetWords(const KeywordDefinition& trigger, const wchar_t* blockText, int* dupState)
{
    if (!usesBlockOffsetNumber(trigger))
        return;
    for (AddressDefinition* a = ncParserDefinitions().addresses; a; a = a->next) {
        if (a->letter != L'D' && a->letter != L'H')
            continue;
        for (KeywordDefinition* d = a->defs; d; d = d->next)
            if (d->state == 1 && d->handler && d->runFirst == 0)
                runHandler(a, *d, blockText, dupState);
    }
}

bool runsInMainPass(const AddressDefinition& a, const KeywordDefinition& d, const BlockSelection& sel)
{
    if (!d.handler)
        return false;
    if (d.state == 3)
        return true;
    return d.state == 1 && d.runFirst == 0 &&
           (sel.exclusiveMask == 0 || a.letter == L'G' || (d.exclusive && d.handler == sel.exclusiveHandler));
}

// Whether a registered modal macro call takes the block: 0 no, 1 before the handlers
// (none of them runs), 2 after them.
int modalCallTakesBlock(BlockSelection& sel)
{
    const ModalCallView& v = ncModalCallView();
    if (!v.modalCall || v.depth <= 0 || v.count - v.depth < 0)
        return 0;
    bool own = false, other = false;
    for (AddressDefinition* a = ncParserDefinitions().addresses; a; a = a->next)
        for (KeywordDefinition* d = a->defs; d; d = d->next) {
            if (d->state != 1 || !d->handler)
                continue;
            if (d->callFlags & 1)
                own = true;
            else if (d->callFlags & 4) {
                d->state = 0;
                d->handler(a, d);
            } else if (!(d->callFlags & 2))
                other = true;
        }
    if (!other || own)
        return 0;
    if (v.count - v.depth > 0)
        return 2;
    sel.runFirstMask = 0;
    for (AddressDefinition* a = ncParserDefinitions().addresses; a; a = a->next)
        for (KeywordDefinition* d = a->defs; d; d = d->next)
            d->state = 0;
    return 1;
}

const ModalGroup* cycleGroup()
{
    const ParserDefinitions& d = ncParserDefinitions();
    return d.groupsG && d.cycleGroup != 0 ? &d.groupsG[d.cycleGroup] : nullptr;
}

// A block of a comment only (or nothing the scanner stored) has nothing to move.
bool blockHasWords() { return ncAnyBlockWordPresent(); }

void reportAfterBlock(long number, const wchar_t* blockText)
{
    if (runState().runKind == kRunPreScan)
        return;
    ncSetErrorBlockText(blockText);
    msgReport(number, 0, msgLocation(kFnDispatch, 1), 0);
}

} // namespace

void ncBeginBlock(long)
{
    ncSyncParserSettings();
    if (ncParserSettings().duplicateCheck)
        wordDupResetBlock();
    BlockState& b = ncBlockState();
    for (int16_t& f : b.bareAxisFlags)
        f = 0;
    ncStatement().value.integer = 0;
    b.sequenceNumberSeen = 0;
    const RunState& run = runState();
    if (run.traceMode == 1 && run.runKind != kRunLookAheadScan && run.runKind != kRunPreScan)
        cncEndOfWords();
    ncClearBothBlockWordTables();
    b.preHook = b.postHook = nullptr;
    resetDefinitionStates();
    b.additionalAxisWordSeen = 0;
    const ModalGroup* cycle = cycleGroup();
    g_cycleFunctionAtBlockStart = cycle && !(cycle->def && cycle->def->value == kCycleCancelCode) ? cycle->handler : nullptr;
}

KeywordHandler ncCycleFunctionAtBlockStart() { return g_cycleFunctionAtBlockStart; }

void ncNoteDefinitionStatesSet() { g_statesSet.all = true; }

long ncSelectDefinitions(long request, AddressDefinition& address, BlockWord& word, BlockSelection& sel)
{
    for (KeywordDefinition* d = address.defs; d; d = d->next) {
        if (d->kind != kDefKindCode || d->value != word.value)
            continue;
        ncRecordWord(address.letter, word.value, true);
        if (keywordCode(*d) == kCodeOptionalSkip && request == kRequestParseBlock)
            runOptionalSkip(address, *d, sel);
        else
            select(address, *d, word, sel, true);
        return 0;
    }
    ncRecordWord(address.letter, word.value, false);
    sel.unknownCode |= unboundCode(address.letter, word.value);
    for (KeywordDefinition* d = address.defs; d; d = d->next) {
        if (d->kind != kDefKindAnyValue)
            continue;
        const int32_t code = keywordCode(*d);
        if (std::fabs(d->value - kNcValueNotSet) <= kAnyValueTolerance) {
            if (code == kCodeOptionalSkip) {
                if (request == kRequestParseBlock && !sel.skipping)
                    runOptionalSkip(address, *d, sel);
                break;
            }
            if (code == kCodeSequenceNumber && request == kRequestParseBlock && d->handler) {
                d->handler(&address, d);
                ncBlockState().flags |= kBlockFlagHandlerRan;
            }
            select(address, *d, word, sel, false);
            continue;
        }
        const double upper = bandUpperBound(*d);
        if (upper >= d->value && word.value >= d->value && word.value <= upper) {
            select(address, *d, word, sel, false);
            break;
        }
    }
    return 0;
}

void ncRunFirstHandlers(const wchar_t* blockText, int* dupState)
{
    AddressDefinition* const list = ncParserDefinitions().addresses;
    for (AddressDefinition* a = list; a; a = a->next)
        for (KeywordDefinition* d = mayHoldStates(*a, list) ? a->defs : nullptr; d; d = d->next)
            if (d->state == 1 && d->handler && d->runFirst) {
                runPendingOffsetWords(*d, blockText, dupState);
                runHandler(a, *d, blockText, dupState);
            }
}

void ncRunModalFunction()
{
    const ParserDefinitions& defs = ncParserDefinitions();
    if (!defs.groupsG)
        return;
    const ModalGroup& cycle = defs.groupsG[defs.cycleGroup];
    if (defs.cycleGroup != 0 && cycle.handler && !(cycle.def && cycle.def->value == kCycleCancelCode)) {
        cycle.handler(cycle.address, cycle.def);
        return;
    }
    const ModalGroup& motion = defs.groupsG[defs.interpolationGroup];
    if (motion.handler)
        motion.handler(motion.address, motion.def);
}

void ncApplyTurnAxisWordCallbacks()
{
    for (AddressDefinition* a = ncParserDefinitions().addresses; a; a = a->next) {
        if (a->letter != L'U' && a->letter != L'W' && a->letter != L'Z' && a->letter != L'X')
            continue;
        for (KeywordDefinition* d = a->defs; d; d = d->next)
            if (d->state == 1 && d->kind == kDefKindAnyValue && d->handler) {
                d->handler(a, d);
                ncBlockState().flags |= kBlockFlagHandlerRan;
            }
    }
}

const wchar_t* ncRunSelectedKeywords(long request, const wchar_t* blockText, const BlockSelection& selection,
                                     const wchar_t* continuation)
{
    BlockSelection sel = selection;
    BlockState& block = ncBlockState();
    const ParserDefinitions& defs = ncParserDefinitions();
    if ((sel.unknownCode & 1) || ((sel.unknownCode & 2) && sel.exclusiveMask == 0)) {
        reportAfterBlock(kMsgUnknownCode, blockText);
        cncEndOfBlock();
        return continuation;
    }
    if (request == kRequestPreScan) {
        if (!sel.statementRan)
            for (AddressDefinition* a = defs.addresses; a; a = a->next)
                for (KeywordDefinition* d = mayHoldStates(*a, defs.addresses) ? a->defs : nullptr; d; d = d->next)
                    if (d->state == 1 && d->handler)
                        block.flags |= kBlockFlagHandlerRan;
        return continuation;
    }
    // the as-read table was cleared with the live one when the block began
    ncCopyPresentWords(ncBlockWordsAsRead(), ncBlockWords());
    if (!sel.statementRan) {
        if (block.preHook)
            block.preHook(0, 0);
        const int modalCall = modalCallTakesBlock(sel);
        if (modalCall == 1)
            cncEndOfMacro();
        ncFlushOutputBlockIfDue(sel.exclusiveMask != 0);
        int dupState = 0;
        if (sel.runFirstMask & 0x10)
            ncRunFirstHandlers(blockText, &dupState);
        for (AddressDefinition* a = defs.addresses; a; a = a->next)
            for (KeywordDefinition* d = mayHoldStates(*a, defs.addresses) ? a->defs : nullptr; d; d = d->next)
                if (runsInMainPass(*a, *d, sel)) {
                    runPendingOffsetWords(*d, blockText, &dupState);
                    runHandler(a, *d, blockText, &dupState);
                }
        block.sequenceNumberSeen = 0;
        if (!block.moveDone && blockHasWords()) {
            if (block.machineCoordMove && defs.rapidMove && defs.rapidMove->handler)
                defs.rapidMove->handler(nullptr, nullptr);
            else
                ncRunModalFunction();
        }
        if (modalCall == 2)
            cncEndOfMacro();
        if (block.postHook)
            block.postHook(0, 0);
        const ModalCallView& view = ncModalCallView();
        if (view.endOfLevel == 1)
            cncEndOfCallLevel(view.endOfLevelAddress, view.endOfLevelDefinition);
    }
    cncEndOfBlock();
    if (!ncParserSettings().addressChangeCross)
        for (int16_t f : block.bareAxisFlags)
            if (f) {
                reportAfterBlock(kMsgWordSyntax, blockText);
                break;
            }
    return continuation;
}
