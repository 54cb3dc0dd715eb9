// Selection of keyword definitions by the words of a block and the dispatch of their
// handlers: run-first pass, address-list order, same-block D and H words before the
// compensation G-codes that use them, modal function, modal macro call, end of block.
#include "ncdata/keyword_dispatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/nc_keyword_codes.h"
#include "core/nc_keyword_table.h"
#include "core/run_state.h"
#include "ncdata/block_parser.h"
#include "ncdata/definition_index.h"
#include "ncdata/nc_output_block.h"
#include "ncdata/nc_word_registry.h"
#include "ncdata/parser_context.h"
#include "ncdata/scanned_blocks.h"
#include "ncdata/word_duplication.h"
#include "core/engine_status.h"
#include "ncdata/block_words.h"

namespace {

constexpr int32_t kFnDispatch = 452;
constexpr double kAnyValueTolerance = 1e-10;
constexpr double kCycleCancelCode = 80.0;
// A selected definition whose handler has run in this block (0 not selected, 1 selected,
// 3 forced by a handler).
constexpr int16_t kDefStateRan = 2;

kwHandler g_cycleFunctionAtBlockStart = nullptr;

constexpr int kSelectedKept = 64;

// The addresses whose definitions may have been given a state since the block began, by
// letter, and the definitions the words selected (entries of the definition index), so
// that a new block resets only those and the handler pass visits only those. A state set
// without a letter known (ncNoteDefinitionStatesSet), more selections than are kept or a
// changed definition set resets and visits every definition.
struct StatesSet {
    uint64_t letters = 0; // bit c - 32 for letter c
    bool all = true;
    const AddressDefinition* list = nullptr; // the address list the letters refer to
    uint64_t serial = 0;                     // and the definitions' serial
    int32_t selectedCount = 0;
    std::array<int32_t, kSelectedKept> selected{};
    bool selectedSorted = true; // the selected entries are in index order, each once
};

StatesSet g_statesSet;
// Moves on whenever a block begins, a word selects a definition or a state set elsewhere
// is announced: a handler pass that sees it move goes on over every definition.
uint64_t g_stateChanges = 0;

int letterBit(wchar_t letter)
{
    const int bit = static_cast<int>(letter) - 32;
    return bit >= 0 && bit < 64 ? bit : kNoIndex;
}

void noteStateSet(const AddressDefinition& address)
{
    if (const int bit = letterBit(address.letter); bit >= 0)
        g_statesSet.letters |= uint64_t{1} << bit;
    else
        g_statesSet.all = true;
}

// Whether the selections kept since the block began are every definition with a state.
bool selectionsKept(const DefinitionIndex& index)
{
    return !g_statesSet.all && index.list == g_statesSet.list && index.serial == g_statesSet.serial;
}

void noteSelected(const DefinitionIndex& index, int32_t entry)
{
    ++g_stateChanges;
    if (entry < 0 || g_statesSet.selectedCount == kSelectedKept || !selectionsKept(index))
        g_statesSet.all = true;
    else
        g_statesSet.selected[g_statesSet.selectedCount++] = entry;
    g_statesSet.selectedSorted = false;
}

void resetDefinitionStates()
{
    const DefinitionIndex& index = ncDefinitionIndex();
    if (selectionsKept(index)) {
        for (int32_t i = 0; i < g_statesSet.selectedCount; ++i)
            index.entries[g_statesSet.selected[i]].def->state = 0;
    } else {
        for (const IndexedDefinition& e : index.entries)
            e.def->state = 0;
    }
    ++g_stateChanges;
    g_statesSet.letters = 0;
    g_statesSet.all = false;
    g_statesSet.list = index.list;
    g_statesSet.serial = index.serial;
    g_statesSet.selectedCount = 0;
    g_statesSet.selectedSorted = true;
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
        return kNoIndex;
    return ncKeywordTable()[def.keywordRow].code;
}

// Compensation G-codes that read the D or H number of their own block.
bool usesBlockOffsetNumber(const KeywordDefinition& def)
{
    switch (keywordCode(def)) {
    case kKwRadiusCompLeft: case kKwRadiusCompRight: case kKwDiaCompLeft: case kKwDiaCompRight:
    case kKwNoseRCompLeft: case kKwNoseRCompRight:
    case kKwRadiusCompLeftSeicos: case kKwRadiusCompRightSeicos:
    case kKwNoseRCompLeftSeicos: case kKwNoseRCompRightSeicos:
    case kKwLengthCompOn: case kKwLengthComp2On: case kKwLengthComptosospOn: case kKwLcompospFace5On:
    case kKwCutcompT: case kKwLengthComp5On: case kKwLengthComp6On:
    case kKwPositionCompStretch: case kKwPositionCompStretch2: case kKwPositionCompStretchHalf:
    case kKwPositionCompShorten: case kKwPositionCompShorten2: case kKwPositionCompShortenHalf:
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

// Whether the definition lists the word in its motion group: with no function bound to it,
// the motion in force before would run its block.
bool listedAsMotion(wchar_t letter, double value)
{
    const ParserDefinitions& d = ncParserDefinitions();
    if (!d.groupsG)
        return false;
    for (const std::wstring& member : d.groupsG[d.interpolationGroup].members)
        if (!member.empty() && member[0] == letter && std::fabs(std::wcstod(member.c_str() + 1, nullptr) - value) <= 1e-6)
            return true;
    return false;
}

int ncCheckUnboundCode(wchar_t letter, double value)
{
    if (letter == L'G' && listedAsMotion(letter, value))
        return 1;
    const ParserSettings& s = ncParserSettings();
    const auto* list = letter == L'G' ? &s.acceptedG : letter == L'M' ? &s.acceptedM : nullptr;
    if (!list || list->empty())
        return 0;
    // a range holds its whole codes only: G2.5 is not in 0-4, and a fractional code is usable
    // when it is listed as written
    constexpr double kSameCode = 1e-6;
    const bool whole = std::fabs(value - std::round(value)) <= kSameCode;
    for (const auto& [lo, hi] : *list)
        if (lo != hi ? whole && value >= lo - kSameCode && value <= hi + kSameCode : std::fabs(value - lo) <= kSameCode)
            return 0;
    return letter == L'G' ? 1 : 2;
}

// The definitions of one address to select from: its part of the parser's index, or of an
// index of its own for an address the parser's does not hold (no pass finds those again).
struct Candidates {
    const DefinitionIndex* parser = nullptr;
    const DefinitionIndex* index = nullptr;
    const IndexedAddress* address = nullptr;
    bool own = false;
    std::unique_ptr<DefinitionIndex> ownIndex;
};

void candidatesOf(AddressDefinition& address, const DefinitionIndex& index, Candidates& c)
{
    c.parser = c.index = &index;
    c.address = index.Find(address);
    if (c.address)
        return;
    c.own = true;
    c.ownIndex = std::make_unique<DefinitionIndex>();
    c.ownIndex->Add(&address);
    c.index = c.ownIndex.get();
    c.address = &c.ownIndex->addresses.front();
}

void select(const Candidates& c, int32_t entry, BlockWord& word, BlockSelection& sel, bool storeGroupCode)
{
    const IndexedDefinition& e = c.index->entries[entry];
    KeywordDefinition& def = *e.def;
    def.state = 1;
    noteStateSet(*e.address);
    noteSelected(*c.parser, c.own ? -1 : entry);
    if (def.exclusive && sel.exclusiveMask == 0) {
        sel.exclusiveHandler = def.handler;
        word.order = -1;
    }
    sel.exclusiveMask |= def.exclusive;
    sel.runFirstMask |= def.runFirst;
    if (def.group && storeGroupCode)
        def.group->value = word.value;
    if (isInterpolationOrCycle(def.group))
        ncBlockConsumed() = 1;
}

void reportAfterBlock(long number, const wchar_t* blockText)
{
    if (engRunState().runKind == kRunPreScan)
        return;
    ncSetErrorBlockText(blockText);
    msgReport(number, 0, msgLocation(kFnDispatch, 1), 0);
}

// The keyword a failed handler runs for, as a message names it: "RADIUS_COMP_LEFT (G41)".
std::wstring failedKeywordText(const AddressDefinition* address, const KeywordDefinition* def)
{
    std::wstring text;
    if (def && def->keywordRow >= 0 && def->keywordRow < kNcKeywordRowCount)
        text = ncKeywordTable()[def->keywordRow].keyword;
    if (address && def) {
        wchar_t word[48];
        const double value = def->kind == kDefKindCode ? def->value : address->lastValue;
        std::swprintf(word, 48, L"%lc%g", static_cast<wint_t>(address->letter), value);
        text = text.empty() ? word : text + L" (" + word + L")";
    }
    return text.empty() ? L"a keyword of the block" : text;
}

long callHandler(kwHandler handler, const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const int64_t errors = msgErrorsReported();
    return ncHandlerFailure(handler(words, address, def), errors, address, def);
}

// One pass of a block's handlers: the block's words, the selection, the block text, the
// duplicate-word state and the first failure, which ends the pass.
struct HandlerPass {
    const BlockWords& words;
    const BlockSelection& sel;
    const wchar_t* blockText;
    int dupState = 0;
    long result = 0;
    bool stopped() const { return result < 0; }
};

// Runs OPTIONAL_SKIP during the scan; the rest of the block is skipped on its answer. A
// handler run during the scan that fails has reported an error, and the scanner refuses a
// block in which one was reported: nothing of it runs.
void runOptionalSkip(const BlockWords& words, AddressDefinition& address, KeywordDefinition& def, BlockSelection& sel)
{
    sel.optionalSkipRan = true;
    ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
    if (def.handler && def.handler(words, &address, &def) == kSkipRestOfBlock)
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

void runHandler(AddressDefinition* address, KeywordDefinition& def, HandlerPass& pass)
{
    remember(address, def);
    wordDupCheck(address->letter, pass.blockText, def.value, &pass.dupState);
    pass.result = callHandler(def.handler, pass.words, address, &def);
    def.state = kDefStateRan;
    noteStateSet(*address);
    ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
}

// A compensation G-code takes the D or H number of its own block, so the selected D and H
// definitions run first, whatever the order of the address list; each runs once (one that
// the address list ran already is not run again).
void runPendingOffsetWords(const KeywordDefinition& trigger, HandlerPass& pass)
{
    if (!usesBlockOffsetNumber(trigger))
        return;
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a && !pass.stopped(); a = a->next) {
        if (a->letter != L'D' && a->letter != L'H')
            continue;
        for (KeywordDefinition* d = a->defs; d && !pass.stopped(); d = d->next)
            if (d->state == 1 && d->handler && d->runFirst == 0)
                runHandler(a, *d, pass);
    }
}

// A selected definition's handler, after the D and H words it reads.
void runSelected(AddressDefinition* address, KeywordDefinition& def, HandlerPass& pass)
{
    runPendingOffsetWords(def, pass);
    if (!pass.stopped())
        runHandler(address, def, pass);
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

// The handler pass over the index entries from from on, in the order of the address list;
// entered is the address whose definitions the pass is already among.
void runMainPassFrom(const DefinitionIndex& index, size_t from, const AddressDefinition* entered, HandlerPass& pass)
{
    bool visit = true;
    for (size_t i = from; i < index.entries.size() && !pass.stopped(); ++i) {
        const IndexedDefinition& e = index.entries[i];
        if (e.address != entered) {
            entered = e.address;
            visit = mayHoldStates(*entered, index.list);
        }
        if (visit && runsInMainPass(*e.address, *e.def, pass.sel))
            runSelected(e.address, *e.def, pass);
    }
}

// The selected entries in index order, each once; the count.
int selectedInOrder(std::array<int32_t, kSelectedKept>& order)
{
    const int32_t n = g_statesSet.selectedCount;
    std::copy_n(g_statesSet.selected.begin(), n, order.begin());
    if (g_statesSet.selectedSorted)
        return n;
    std::sort(order.begin(), order.begin() + n);
    return static_cast<int>(std::unique(order.begin(), order.begin() + n) - order.begin());
}

// Whether the block runs its handlers the short way (see PlainMoveSlots): a block of the
// reset's pass whose kept record is one of a motion word and axis words, in a state that
// lets the short way stand in for the motion word's handler.
bool runsPlain(const HandlerPass& pass, const DefinitionIndex& index)
{
    const PlainMoveSlots& slots = ncPlainMoveSlots();
    const BlockSelection& sel = pass.sel;
    if (sel.plainMoveEntry == kNoPlainMove || engRunState().runKind != kRunPreScan || !slots.enabled || !slots.ready ||
        sel.exclusiveMask != 0 || sel.runFirstMask != 0 || sel.optionalSkipRan)
        return false;
    const BlockState& block = ncBlockState();
    if (block.blockPreHook || block.blockPostHook || sel.plainMoveEntry < 0 ||
        static_cast<size_t>(sel.plainMoveEntry) >= index.entries.size())
        return false;
    const KeywordDefinition& motion = *index.entries[sel.plainMoveEntry].def;
    return motion.state == 1 && slots.ready(pass.words, motion);
}

// A selected definition's handler the short way: the motion word's by the short way's
// handler, an axis word's marked as run without a call (it leaves the word as it is), any
// other (a feed word's) as in the full pass.
void runPlain(const IndexedDefinition& e, int32_t entry, HandlerPass& pass)
{
    const PlainMoveSlots& slots = ncPlainMoveSlots();
    if (entry != pass.sel.plainMoveEntry && slots.runsBeside && slots.runsBeside(e.def->handler)) {
        runSelected(e.address, *e.def, pass);
        return;
    }
    remember(e.address, *e.def);
    if (entry == pass.sel.plainMoveEntry) {
        ++ncPlainMoveSlots().blocksRun;
        pass.result = callHandler(slots.run, pass.words, e.address, e.def);
    }
    e.def->state = kDefStateRan;
    noteStateSet(*e.address);
    ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
}

// Runs the selected entries in index order by run, each that runs in the main pass. Once a
// handler sets states the pass cannot follow, it goes on over every definition from there.
template <class RunEntry>
void runSelectedEntries(const DefinitionIndex& index, HandlerPass& pass, RunEntry run)
{
    std::array<int32_t, kSelectedKept> order;
    const int n = selectedInOrder(order);
    const uint64_t changes = g_stateChanges;
    for (int k = 0; k < n && !pass.stopped(); ++k) {
        const IndexedDefinition& e = index.entries[order[k]];
        if (!runsInMainPass(*e.address, *e.def, pass.sel))
            continue;
        run(e, order[k]);
        if (!pass.stopped() && (g_stateChanges != changes || g_statesSet.all)) {
            runMainPassFrom(index, static_cast<size_t>(order[k]) + 1, e.address, pass);
            return;
        }
    }
}

// Runs the selected handlers in the order of the address list. While the selections kept
// are every definition with a state, only they are visited; once a handler sets states
// the pass cannot follow (a block read ahead, a linked definition), it goes on over every
// definition from where it is, as a walk of the whole list would.
void runMainPass(HandlerPass& pass)
{
    const DefinitionIndex& index = ncDefinitionIndex();
    if (!selectionsKept(index))
        runMainPassFrom(index, 0, nullptr, pass);
    else if (runsPlain(pass, index))
        runSelectedEntries(index, pass, [&pass](const IndexedDefinition& e, int32_t entry) { runPlain(e, entry, pass); });
    else
        runSelectedEntries(index, pass, [&pass](const IndexedDefinition& e, int32_t) { runSelected(e.address, *e.def, pass); });
}

// Whether a selected definition has a handler (the pre-scan's test that the block ran one).
bool anySelectedHandler()
{
    const DefinitionIndex& index = ncDefinitionIndex();
    if (selectionsKept(index)) {
        for (int32_t i = 0; i < g_statesSet.selectedCount; ++i) {
            const KeywordDefinition& d = *index.entries[g_statesSet.selected[i]].def;
            if (d.state == 1 && d.handler)
                return true;
        }
        return false;
    }
    for (const IndexedDefinition& e : index.entries)
        if (mayHoldStates(*e.address, index.list) && e.def->state == 1 && e.def->handler)
            return true;
    return false;
}

// Whether a registered modal macro call takes the block: 0 no, 1 before the handlers
// (none of them runs), 2 after them. An end of sub-program that fails stops the pass.
int modalCallTakesBlock(BlockSelection& sel, HandlerPass& pass)
{
    const ModalCallView& v = ncModalCallView();
    if (!v.modalCall || v.depth <= 0 || v.count - v.depth < 0)
        return 0;
    bool own = false, other = false;
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next)
        for (KeywordDefinition* d = a->defs; d; d = d->next) {
            if (d->state != 1 || !d->handler)
                continue;
            if (d->callFlags & 1)
                own = true;
            else if (d->callFlags & 4) {
                d->state = 0;
                if (!pass.stopped())
                    pass.result = callHandler(d->handler, pass.words, a, d);
            } else if (!(d->callFlags & 2))
                other = true;
        }
    if (!other || own)
        return 0;
    if (v.count - v.depth > 0)
        return 2;
    sel.runFirstMask = 0;
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next)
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

[[gnu::always_inline]] inline void noteCycleAtBlockStart()
{
    const ModalGroup* cycle = cycleGroup();
    g_cycleFunctionAtBlockStart = cycle && !(cycle->def && cycle->def->value == kCycleCancelCode) ? cycle->handler : nullptr;
}

// The block flags a block's start clears before the controller sees the end of the last
// block's words ...
void clearBlockWordFlags()
{
    BlockState& block = ncBlockState();
    std::fill(std::begin(block.bareAxisFlags), std::end(block.bareAxisFlags), int16_t{0});
    ncStatement().value.integer = 0;
    block.sequenceNumberSeen = 0;
}

// ... and after it.
void clearBlockHooks()
{
    BlockState& block = ncBlockState();
    block.blockPreHook = block.blockPostHook = nullptr;
    block.additionalAxisWordSeen = 0;
    noteCycleAtBlockStart();
}

// Both, for a kept block that runs without a block's start.
void clearBlockStartFlags()
{
    clearBlockWordFlags();
    clearBlockHooks();
}

// The group codes the kept block's code words set as they select their definitions.
[[gnu::always_inline]] inline void setKeptGroupCodes(const ScannedBlock& block, const DefinitionIndex& index)
{
    for (uint16_t bits = block.whole.grouped; bits; bits &= bits - 1) {
        const ScannedWord& w = block.words[__builtin_ctz(bits)];
        for (int k = 0; k < w.selection.count; ++k) {
            ModalGroup* group = index.entries[w.selection.entries[k]].def->group;
            if (!group)
                continue;
            if (w.selection.byCode)
                group->value = w.value;
            if (isInterpolationOrCycle(group))
                ncBlockConsumed() = 1;
        }
    }
}

} // namespace

long ncHandlerFailure(long result, int64_t errorsBefore, const AddressDefinition* address, const KeywordDefinition* def)
{
    const int32_t kind = engRunState().runKind;
    if (result >= 0 || kind == kRunLookAheadScan || kind == kRunPreScan)
        return 0;
    if (msgErrorsReported() != errorsBefore)
        return result;
    // The definition's initial modal block runs silently: there a negative result without
    // an error is a handler's "nothing to emit", and the block's other defaults still apply.
    if (kind == kRunInitialModal)
        return 0;
    const std::wstring keyword = failedKeywordText(address, def);
    msgReport(kEngOperationFailed, 0, msgLocation(kFnDispatch, 2), 0, keyword.c_str());
    return result;
}

namespace keyword_dispatch_detail {
constinit uint64_t g_fullBlocks = 0;
} // namespace keyword_dispatch_detail

void ncBeginBlock(long)
{
    ncCountFullBlock();
    ncSyncParserSettings();
    if (ncParserSettings().duplicateCheck)
        wordDupResetBlock();
    clearBlockWordFlags();
    const RunState& run = engRunState();
    if (run.ncTraceLevel == 1 && run.runKind != kRunLookAheadScan && run.runKind != kRunPreScan)
        cncEndOfWords();
    ncClearBothBlockWordTables();
    clearBlockHooks();
    resetDefinitionStates();
}

kwHandler ncCycleFunctionAtBlockStart() { return g_cycleFunctionAtBlockStart; }

PlainMoveSlots& ncPlainMoveSlots()
{
    static PlainMoveSlots slots;
    return slots;
}

void ncNoteDefinitionStatesSet()
{
    g_statesSet.all = true;
    ++g_stateChanges;
}

namespace {

// Notes an entry a word selected; a selection that cannot be kept (too many entries, an
// address outside the index) leaves none kept.
void keepSelected(WordSelection* kept, const Candidates& c, int32_t entry)
{
    if (!kept || kept->count < 0)
        return;
    if (c.own || kept->count == WordSelection::kEntries)
        kept->count = -1;
    else
        kept->entries[kept->count++] = entry;
}

void keepNone(WordSelection* kept)
{
    if (kept)
        kept->count = -1;
}

} // namespace

long ncSelectDefinitions(long request, AddressDefinition& address, BlockWord& word, BlockSelection& sel,
                         WordSelection* kept)
{
    const BlockWords& words = ncCurrentBlockWords(); // the table the scanner is filling
    Candidates c;
    candidatesOf(address, ncDefinitionIndex(), c);
    const DefinitionIndex& index = *c.index;
    if (kept)
        *kept = WordSelection{0, false, {}};
    if (const int32_t entry = index.FindCode(*c.address, word.value); entry >= 0) {
        KeywordDefinition* d = index.entries[entry].def;
        ncRecordWord(address.letter, word.value, true);
        if (kept)
            kept->byCode = true;
        if (keywordCode(*d) == kKwOptionalSkip) {
            keepNone(kept); // its handler decides, block by block
            if (request == kRequestParseBlock) {
                runOptionalSkip(words, address, *d, sel);
                return 0;
            }
        }
        keepSelected(kept, c, entry);
        select(c, entry, word, sel, true);
        return 0;
    }
    ncRecordWord(address.letter, word.value, false);
    sel.unknownCode |= ncCheckUnboundCode(address.letter, word.value);
    for (int32_t i = c.address->anyFirst; i < c.address->anyEnd; ++i) {
        const int32_t entry = index.anyValue[i];
        KeywordDefinition* d = index.entries[entry].def;
        const int32_t code = keywordCode(*d);
        if (std::fabs(d->value - kNcValueNotSet) <= kAnyValueTolerance) {
            if (code == kKwOptionalSkip) {
                keepNone(kept);
                if (request == kRequestParseBlock && !sel.skipping)
                    runOptionalSkip(words, address, *d, sel);
                break;
            }
            if (code == kKwSequenceNumber && d->handler) {
                keepNone(kept); // the handler runs for every block that has the word
                if (request == kRequestParseBlock) {
                    d->handler(words, &address, d); // a failure refuses the block, as for OPTIONAL_SKIP
                    ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
                }
            }
            keepSelected(kept, c, entry);
            select(c, entry, word, sel, false);
            continue;
        }
        const double upper = bandUpperBound(*d);
        if (upper >= d->value && word.value >= d->value && word.value <= upper) {
            keepSelected(kept, c, entry);
            select(c, entry, word, sel, false);
            break;
        }
    }
    return 0;
}

namespace {

// A kept block's run without its words stored: the block's flags as its start and its words
// leave them, the handlers in index order (the motion word's by move, each other one of
// entry k by beside, which leaves an axis word's word as written) and the controller's end
// of block unless it does nothing with such a block. The word tables and the definitions'
// states keep the last stored block's: the next stored block clears and resets those, and
// between blocks nothing reads them. Only the reset's pass runs an end of block here, on the
// tables as they stand: the run takes a kept block only where the end of block does nothing.
template <int Words, class Move, class Beside>
void runKeptBlock(const KeptSelections<Words>& kept, InsertedBlock& inserted, Move move, Beside beside)
{
    PlainMoveSlots& slots = ncPlainMoveSlots();
    const DefinitionIndex& index = ncDefinitionIndex();
    BlockState& block = ncBlockState();
    clearBlockStartFlags();
    for (int i = 0; i < kept.wordCount; ++i)
        kept.addresses[i]->lastValue = kept.values[i];
    for (int k = 0; k < kept.codeCount; ++k)
        index.entries[kept.codeEntries[k]].def->group->value = kept.codes[k];
    ncBlockConsumed() = 1; // the motion word's group takes the block's move
    // only the block's steps do more than mark the handlers as run (decided when kept)
    for (int s = 0; s < kept.stepCount; ++s) {
        const int k = kept.steps[s];
        const IndexedDefinition& e = index.entries[kept.entries[k]];
        remember(e.address, *e.def);
        if (kept.entries[k] == kept.motionEntry)
            move(e);
        else
            beside(k, e);
    }
    if (kept.handlers)
        block.ncBlockStatus |= kBlockFlagHandlerRan;
    if (!cncEndOfPlainMoveDoesNothing()) {
        ncCountFullBlock(); // the controller's end of block may change any state
        cncEndOfBlock(inserted);
    }
    ++slots.blocksRun;
    if (engRunState().runKind != kRunPreScan)
        ++slots.runBlocks;
}

} // namespace

bool ncRunKeptLine(const KeptLine& line, InsertedBlock& inserted)
{
    PlainMoveSlots& slots = ncPlainMoveSlots();
    if (!slots.keptLineReady(line.words, *ncDefinitionIndex().entries[line.kept.motionEntry].def))
        return false;
    // the feed word's handler takes its value from the kept record
    const auto beside = [&](int k, const IndexedDefinition& e) {
        if (line.feedEntries >> k & 1)
            slots.runKeptFeed(line.feedValue, line.feedHasPoint, e.address, e.def);
    };
    runKeptBlock(line.kept, inserted,
                 [&](const IndexedDefinition& e) { slots.runKeptLine(line.words, e.address, e.def); }, beside);
    ++slots.keptLines;
    if (engRunState().runKind != kRunPreScan)
        ++slots.runKeptLines;
    return true;
}

bool ncRunKeptArc(const KeptArc& arc, InsertedBlock& inserted)
{
    PlainMoveSlots& slots = ncPlainMoveSlots();
    if (!slots.keptArcsEnabled || !slots.keptArcReady || !slots.runKeptArc ||
        !slots.keptArcReady(arc.words, *ncDefinitionIndex().entries[arc.kept.motionEntry].def))
        return false;
    runKeptBlock(arc.kept, inserted,
                 [&](const IndexedDefinition& e) { slots.runKeptArc(arc.words, e.address, e.def); },
                 [](int, const IndexedDefinition&) {});
    ++slots.keptArcs;
    if (engRunState().runKind != kRunPreScan)
        ++slots.runKeptArcs;
    return true;
}

namespace {
void runModalMove(HandlerPass& pass);
} // namespace

bool ncRunKeptStoredBlock(const ScannedBlock& known, const wchar_t* text, InsertedBlock& inserted)
{
    PlainMoveSlots& slots = ncPlainMoveSlots();
    const WholeReplay& whole = known.whole;
    if (!slots.storedReady || whole.unbound != 0 || whole.runFirstMask != 0)
        return false;
    ncCountFullBlock();
    // the word tables as the block's start and its stored words leave them
    ncClearBothBlockWordTables();
    clearBlockStartFlags();
    ncStoreKeptWords(known.words, whole.slots, known.count);
    const DefinitionIndex& index = ncDefinitionIndex();
    const int32_t motionEntry = known.plainMoveEntry;
    const BlockWords words(ncBlockWords(), nullptr, &inserted);
    if (!slots.storedReady(words, *index.entries[motionEntry].def, ncKeptAxisWordsWritten(known)))
        return false;
    setKeptGroupCodes(known, index);
    ncCopyPresentWords(ncBlockWordsAsRead(), ncBlockWords());
    BlockState& block = ncBlockState();
    BlockSelection selection;
    selection.plainMoveEntry = motionEntry;
    HandlerPass pass{words, selection, text};
    // the handlers in index order, as the short way runs them: the motion word's by the short
    // way (the run's by its own handler, whose tests the run needs), one that runs beside it
    // (a feed word's) as itself, an axis word's not at all; a failure stops them, as in the
    // full pass
    const bool preScan = engRunState().runKind == kRunPreScan;
    for (int k = 0; k < whole.entryCount && !pass.stopped(); ++k) {
        const int32_t entry = whole.entries[k];
        const IndexedDefinition& e = index.entries[entry];
        if (!e.def->handler)
            continue;
        remember(e.address, *e.def);
        if (entry == motionEntry) {
            ++slots.blocksRun;
            pass.result = callHandler(preScan ? slots.run : e.def->handler, words, e.address, e.def);
        } else if (slots.runsBeside && slots.runsBeside(e.def->handler)) {
            pass.result = callHandler(e.def->handler, words, e.address, e.def);
        }
        block.ncBlockStatus |= kBlockFlagHandlerRan;
    }
    block.sequenceNumberSeen = 0;
    if (!pass.stopped() && !ncBlockConsumed() && blockHasWords())
        runModalMove(pass);
    if (block.blockPostHook)
        block.blockPostHook(0, 0);
    const ModalCallView& view = ncModalCallView();
    if (view.endOfLevel == 1)
        cncEndOfCallLevel(view.endOfLevelAddress, view.endOfLevelDefinition);
    cncEndOfBlock(inserted);
    if (!preScan)
        ++slots.runBlocks;
    return true;
}

void ncSelectKeptDefinitions(AddressDefinition& address, BlockWord& word, BlockSelection& sel, const WordSelection& kept)
{
    Candidates c;
    c.parser = c.index = &ncDefinitionIndex();
    ncRecordWord(address.letter, word.value, kept.byCode);
    if (!kept.byCode) // the accepted codes are settings of their own, read each time
        sel.unknownCode |= ncCheckUnboundCode(address.letter, word.value);
    for (int i = 0; i < kept.count; ++i)
        select(c, kept.entries[i], word, sel, kept.byCode);
}

namespace {

// The kept block's selected entries noted as its words' selections one after another note
// them: a list that would overflow is given up for a reset of every definition.
void noteKeptSelections(const DefinitionIndex& index, const WholeReplay& whole)
{
    for (int k = 0; k < whole.entryCount; ++k)
        index.entries[whole.entries[k]].def->state = 1;
    g_stateChanges += static_cast<uint64_t>(whole.selections);
    g_statesSet.letters |= whole.letters;
    if (whole.selections == 0)
        return;
    if (!selectionsKept(index) || g_statesSet.selectedCount + whole.entryCount > kSelectedKept) {
        g_statesSet.all = true;
        return;
    }
    // a block's entries come in order: the list stays sorted when they are its first
    g_statesSet.selectedSorted = g_statesSet.selectedSorted && g_statesSet.selectedCount == 0;
    std::copy_n(whole.entries, whole.entryCount, g_statesSet.selected.begin() + g_statesSet.selectedCount);
    g_statesSet.selectedCount += whole.entryCount;
}

} // namespace

void ncSelectKeptBlock(const ScannedBlock& block, BlockSelection& sel)
{
    const DefinitionIndex& index = ncDefinitionIndex();
    const WholeReplay& whole = block.whole;
    noteKeptSelections(index, whole);
    sel.runFirstMask |= whole.runFirstMask;
    if (ncRecordingWords())
        for (int i = 0; i < block.count; ++i)
            ncRecordWord(block.words[i].letter, block.words[i].value, block.words[i].selection.byCode);
    for (uint16_t bits = whole.unbound; bits; bits &= bits - 1) {
        const ScannedWord& w = block.words[__builtin_ctz(bits)];
        sel.unknownCode |= ncCheckUnboundCode(w.letter, w.value);
    }
    setKeptGroupCodes(block, index);
}

namespace {

// The group whose function a block without a motion word runs: the cycle in force, else
// the motion group; null when the definitions have no groups.
const ModalGroup* modalFunctionGroup()
{
    const ParserDefinitions& defs = ncParserDefinitions();
    if (!defs.groupsG)
        return nullptr;
    const ModalGroup& cycle = defs.groupsG[defs.cycleGroup];
    if (defs.cycleGroup != 0 && cycle.handler && !(cycle.def && cycle.def->value == kCycleCancelCode))
        return &cycle;
    return &defs.groupsG[defs.interpolationGroup];
}

} // namespace

long ncRunModalFunction(const BlockWords& words)
{
    const ModalGroup* group = modalFunctionGroup();
    if (!group || !group->handler)
        return 0;
    const int64_t errors = msgErrorsReported();
    return ncHandlerFailure(group->handler(words, group->address, group->def), errors, group->address, group->def);
}

long ncApplyTurnAxisWordCallbacks(const BlockWords& words)
{
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next) {
        if (a->letter != L'U' && a->letter != L'W' && a->letter != L'Z' && a->letter != L'X')
            continue;
        for (KeywordDefinition* d = a->defs; d; d = d->next)
            if (d->state == 1 && d->kind == kDefKindAnyValue && d->handler) {
                const long rc = callHandler(d->handler, words, a, d);
                ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
                if (rc < 0)
                    return rc;
            }
    }
    return 0;
}

namespace {

void ncRunFirstHandlers(HandlerPass& pass)
{
    AddressDefinition* const list = ncParserDefinitions().ncFunctionBindings;
    for (AddressDefinition* a = list; a && !pass.stopped(); a = a->next)
        for (KeywordDefinition* d = mayHoldStates(*a, list) ? a->defs : nullptr; d && !pass.stopped(); d = d->next)
            if (d->state == 1 && d->handler && d->runFirst)
                runSelected(a, *d, pass);
}

// What a block without a motion word of its own moves: the rapid move of a machine
// coordinate block, else the modal function.
void runModalMove(HandlerPass& pass)
{
    const ParserDefinitions& defs = ncParserDefinitions();
    if (ncBlockState().machineCoordMove && defs.rapidMove && defs.rapidMove->handler) {
        // the rapid move runs as a modal function does, without a definition of its own
        const int64_t errors = msgErrorsReported();
        const long result = defs.rapidMove->handler(pass.words, nullptr, nullptr);
        pass.result = ncHandlerFailure(result, errors, nullptr, defs.rapidMove);
    } else {
        pass.result = ncRunModalFunction(pass.words);
    }
}

} // namespace

const wchar_t* ncRunSelectedKeywords(const BlockWords& words, long request, const wchar_t* blockText,
                                     const BlockSelection& selection, const wchar_t* continuation)
{
    BlockSelection sel = selection;
    BlockState& block = ncBlockState();
    if ((sel.unknownCode & 1) || ((sel.unknownCode & 2) && sel.exclusiveMask == 0)) {
        reportAfterBlock(kMsgUnknownCode, blockText);
        cncEndOfBlock(*words.insertedBlock());
        return continuation;
    }
    if (request == kRequestPreScan) {
        if (!sel.statementRan && anySelectedHandler())
            block.ncBlockStatus |= kBlockFlagHandlerRan;
        return continuation;
    }
    // the as-read table was cleared with the live one when the block began
    ncCopyPresentWords(ncBlockWordsAsRead(), ncBlockWords());
    if (!sel.statementRan) {
        if (block.blockPreHook)
            block.blockPreHook(0, 0);
        HandlerPass pass{words, sel, blockText};
        const int modalCall = modalCallTakesBlock(sel, pass);
        if (modalCall == 1)
            cncEndOfMacro();
        ncFlushOutputBlockIfDue(sel.exclusiveMask != 0);
        // a failed handler stops the block's handlers and its modal move; the block still
        // ends, so that the program flow stays whole
        if (!pass.stopped() && (sel.runFirstMask & 0x10))
            ncRunFirstHandlers(pass);
        if (!pass.stopped())
            runMainPass(pass);
        block.sequenceNumberSeen = 0;
        if (!pass.stopped() && !ncBlockConsumed() && blockHasWords())
            runModalMove(pass);
        if (modalCall == 2)
            cncEndOfMacro();
        if (block.blockPostHook)
            block.blockPostHook(0, 0);
        const ModalCallView& view = ncModalCallView();
        if (view.endOfLevel == 1)
            cncEndOfCallLevel(view.endOfLevelAddress, view.endOfLevelDefinition);
    }
    cncEndOfBlock(*words.insertedBlock());
    if (!ncParserSettings().addressChangeCross)
        for (int16_t f : block.bareAxisFlags)
            if (f) {
                reportAfterBlock(kMsgWordSyntax, blockText);
                break;
            }
    return continuation;
}
