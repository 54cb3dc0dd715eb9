// Axis-word keywords: each turns the word of its letter into the canonical X, Y, Z, A, B,
// C, I, J, K or R word, in program units (values written without a point count in least
// increments) and as an absolute target unless the program is incremental.
#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

#include "core/modal_state.h"
#include "handlers/cylinder_coords.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/plain_moves.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "ncdata/word_spending.h"

namespace {

constexpr long kLocationSetDiaAxis = 67;
constexpr uint8_t kDiameter = 1;
constexpr uint8_t kRadius = 2;

enum class WordKind {
    Absolute,     // whole word copied after linear scaling
    Incremental,  // fields copied; made absolute in absolute mode
    Diameter,     // scaled in diameter mode
    Inverse,      // negated copy
    Slide,        // copied unchanged
    Arc,          // every occurrence scaled, first copied
    Rotary,       // rotary word, absolute
    RotaryAbs,    // absolute even in incremental mode
    RotaryIncr,   // incremental rotary
    Additional,   // scaled in place, asks for the additional-axis refresh
    WorkCatch,    // scaled in place
};

struct AxisWordRule {
    wchar_t target;
    WordKind kind;
    uint8_t defaultMode; // 0: diameter mode plays no part
    long location;
};

// An X, Y or Z word read as written (the rule of the plain words' checks).
constexpr AxisWordRule kLinearRule{L'X', WordKind::Absolute, kRadius, 0};

// Handler-local cache of the word index, renewed at every definition load.
struct WordIndexCache {
    int32_t serial = -1;
    bool valid = false;
    bool told = false; // an address beyond the letters is said once a load, by the run
};

// Copies a whole record except the chain link, which belongs to the target's own chain.
void copyRecord(BlockWord& to, const BlockWord& from)
{
    BlockWord* next = to.next;
    to = from;
    to.next = next;
}

void scaleLinear(BlockWord& w, uint8_t defaultMode)
{
    const double scale = w.hasPoint ? 1.0 : ncLeastInputIncrement();
    if (w.diameterMode == 0)
        w.diameterMode = defaultMode;
    w.value *= scale;
    if (w.diameterMode & kDiameter)
        w.value *= 0.5;
}

double scaleRotary(const BlockWord& w)
{
    return w.value; // no multi-axis structure gives rotary scale factors yet
}

// A word's diameter mode is the address's setting, kept by the table from block to block:
// a conversion that chose it (the word had none) sets it in the table as well.
void keepDiameterMode(wchar_t letter, uint8_t before, uint8_t after)
{
    if (after != before)
        ncRewriteWord(letter)->diameterMode = after;
}

bool sameWord(const BlockWord& a, const BlockWord& b)
{
    return a.present == b.present && a.hasPoint == b.hasPoint && a.order == b.order &&
           a.diameterMode == b.diameterMode && a.value == b.value && a.written == b.written &&
           a.negative == b.negative && std::equal(std::begin(a.text), std::end(a.text), std::begin(b.text));
}

// The word of letter as the conversion left it handed on as the block's target, when the
// conversion changed it (before: the word as the block left it).
void setTarget(wchar_t letter, const BlockWord& before, const BlockWord& after)
{
    if (sameWord(before, after))
        return;
    keepDiameterMode(letter, before.diameterMode, after.diameterMode);
    ncSetBlockWordWithMode(letter, after);
}

int axisIndexOf(wchar_t letter)
{
    switch (letter) {
    case L'X': case L'A': return 0;
    case L'Y': case L'B': return 1;
    default: return 2;
    }
}

// Converts the word w of the rule's address onto t (the same record when the rule's target
// is the address's own letter). True when the word now stands at its target letter alone and
// the address's own word is to be spent.
bool convertWord(const AxisWordRule& rule, BlockWord& w, BlockWord& t)
{
    const ModalState& m = ncModal();
    const int axis = axisIndexOf(rule.target);
    switch (rule.kind) {
    case WordKind::Absolute:
        scaleLinear(w, rule.defaultMode);
        if (&w != &t)
            copyRecord(t, w);
        break;
    case WordKind::Incremental:
    case WordKind::Diameter:
        if (rule.kind == WordKind::Diameter && w.diameterMode == 0 && &w != &t) {
            wordCopyContent(t, w);
            t.value *= (w.hasPoint ? 1.0 : ncLeastInputIncrement()) * 0.5;
        }
        scaleLinear(w, rule.defaultMode);
        if (rule.kind == WordKind::Incremental) {
            wordCopyContent(t, w);
            if (m.incrementalMode == 0)
                t.value = w.value + posAt(m.programPos, axis);
        }
        break;
    case WordKind::Inverse:
        scaleLinear(w, rule.defaultMode);
        wordCopyContent(t, w);
        t.value = -w.value;
        break;
    case WordKind::Slide:
        wordCopyContent(t, w);
        break;
    case WordKind::Arc:
        // the block's repeats of the letter (the records chained after its own) have no
        // targets: they are scaled in the table
        for (BlockWord* o = &w; o; o = o->next)
            if (o->present)
                o->value *= o->hasPoint ? 1.0 : ncLeastInputIncrement();
        if (&w != &t)
            copyRecord(t, w);
        break;
    case WordKind::Rotary:
        t.value = scaleRotary(w);
        t.present = 1;
        // the word now stands at its target letter; the block keeps only the target's
        if (&w != &t && !ncBlockWordsAsRead().at(rule.target).present)
            return true;
        break;
    case WordKind::RotaryAbs:
        if (rule.target == L'B')
            copyRecord(t, w);
        t.value = scaleRotary(w) - (m.incrementalMode == 1 ? posAt(m.programRotary, axis) : 0.0);
        break;
    case WordKind::RotaryIncr:
        copyRecord(t, w);
        t.value = scaleRotary(w) + (m.incrementalMode == 0 ? posAt(m.programRotary, axis) : 0.0);
        break;
    case WordKind::Additional:
        scaleLinear(w, rule.defaultMode);
        ncBlockState().additionalAxisWordSeen = 1;
        break;
    case WordKind::WorkCatch:
        scaleLinear(w, rule.defaultMode);
        break;
    }
    return false;
}

// What a conversion onto the word's own letter can change: only the value, the diameter
// mode and the presence (a rotary word); every other field is copied from itself.
struct OwnFields {
    int16_t present;
    uint8_t diameterMode;
    double value;
};

OwnFields ownFields(const BlockWord& w) { return {w.present, w.diameterMode, w.value}; }

// Whether converting w onto its own letter leaves it as it is: a linear word written with a
// point (or counted in increments of one) already in its diameter mode, or arc words whose
// present occurrences are all so. Most axis words of a program are, and the check spares
// them a copy of the record.
bool unscaledWord(const BlockWordScalars& w) { return w.hasPoint || ncLeastInputIncrement() == 1.0; }

bool linearWordKeeps(const AxisWordRule& rule, const BlockWordScalars& w)
{
    const uint8_t mode = w.diameterMode == 0 ? rule.defaultMode : w.diameterMode;
    return mode == w.diameterMode && !(mode & kDiameter) && unscaledWord(w) && w.value == w.value;
}

bool ownConversionKeeps(const AxisWordRule& rule, const BlockWord& w)
{
    const auto unscaled = [](const BlockWord& o) { return unscaledWord(o); };
    switch (rule.kind) {
    case WordKind::Absolute:
        return linearWordKeeps(rule, w);
    case WordKind::Arc:
        for (const BlockWord* o = &w; o; o = o->next)
            if (o->present && (!unscaled(*o) || o->value != o->value))
                return false;
        return true;
    default:
        return false;
    }
}

bool sameOwnFields(const OwnFields& a, const OwnFields& b)
{
    return a.present == b.present && a.diameterMode == b.diameterMode && a.value == b.value;
}

long applyAxisWord(AddressDefinition* address, const AxisWordRule& rule, WordIndexCache& cache)
{
    if (!address)
        return 0;
    if (cache.serial != ncDefinitionSerial()) {
        cache.serial = ncDefinitionSerial();
        cache.valid = address->letter >= L' ' && address->letter <= L'Z';
        cache.told = false;
    }
    if (!cache.valid && !cache.told && !ncInSearchRun()) {
        cache.told = true;
        ncReportBlockMessage(kMsgBadWordValue, rule.location);
    }
    if (!cache.valid)
        return 0;
    // The word and its target letter as the block left them, converted here and handed on
    // as the block's targets; the table keeps the words as written. Most words convert onto
    // their own letter: one copy of the record, and only the fields a conversion can change
    // compared, since this runs for every axis word of every block.
    const wchar_t letter = address->letter;
    if (letter == rule.target) {
        if (const BlockWord* live = ncUntargetedWord(letter); live && ownConversionKeeps(rule, *live))
            return 0;
        BlockWord own = ncBlockWordAsLeft(letter);
        const OwnFields before = ownFields(own);
        convertWord(rule, own, own);
        if (!sameOwnFields(before, ownFields(own))) {
            keepDiameterMode(letter, before.diameterMode, own.diameterMode);
            ncSetBlockWordWithMode(letter, own);
        }
        return 0;
    }
    const BlockWord ownBefore = ncBlockWordAsLeft(letter);
    const BlockWord otherBefore = ncBlockWordAsLeft(rule.target);
    BlockWord own = ownBefore, other = otherBefore;
    const bool spend = convertWord(rule, own, other);
    setTarget(letter, ownBefore, own);
    setTarget(rule.target, otherBefore, other);
    if (spend)
        ncSpendWord(letter);
    return 0;
}

} // namespace

#define AXIS_WORD_HANDLER(name, target, kind, mode, location)                              \
    long name(const BlockWords&, AddressDefinition* address, KeywordDefinition*)            \
    {                                                                                       \
        static WordIndexCache cache;                                                        \
        static constexpr AxisWordRule rule{target, WordKind::kind, mode, location};         \
        return applyAxisWord(address, rule, cache);                                         \
    }

AXIS_WORD_HANDLER(kwXAxis, L'X', Absolute, kRadius, 90)
AXIS_WORD_HANDLER(kwYAxis, L'Y', Absolute, kRadius, 91)
AXIS_WORD_HANDLER(kwZAxis, L'Z', Absolute, kRadius, 92)
AXIS_WORD_HANDLER(kwIAxis, L'I', Arc, 0, 77)
AXIS_WORD_HANDLER(kwJAxis, L'J', Arc, 0, 87)
AXIS_WORD_HANDLER(kwKAxis, L'K', Arc, 0, 88)
AXIS_WORD_HANDLER(kwRAxis, L'R', Arc, 0, 89)
AXIS_WORD_HANDLER(kwAAxis, L'A', Rotary, 0, 68)
AXIS_WORD_HANDLER(kwBAxis, L'B', Rotary, 0, 69)
AXIS_WORD_HANDLER(kwCAxis, L'C', Rotary, 0, 70)
AXIS_WORD_HANDLER(kwAbsAAxis, L'A', RotaryAbs, 0, 71)
AXIS_WORD_HANDLER(kwAbsBAxis, L'B', RotaryAbs, 0, 72)
AXIS_WORD_HANDLER(kwAbsCAxis, L'C', RotaryAbs, 0, 73)
AXIS_WORD_HANDLER(kwIncrAAxis, L'A', RotaryIncr, 0, 78)
AXIS_WORD_HANDLER(kwIncrBAxis, L'B', RotaryIncr, 0, 79)
AXIS_WORD_HANDLER(kwIncrCAxis, L'C', RotaryIncr, 0, 80)
AXIS_WORD_HANDLER(kwDiaXAxis, L'X', Diameter, kDiameter, 74)
AXIS_WORD_HANDLER(kwDiaYAxis, L'Y', Diameter, kDiameter, 75)
AXIS_WORD_HANDLER(kwDiaZAxis, L'Z', Diameter, kDiameter, 76)
AXIS_WORD_HANDLER(kwIncrXAxis, L'X', Incremental, kRadius, 84)
AXIS_WORD_HANDLER(kwIncrYAxis, L'Y', Incremental, kRadius, 85)
AXIS_WORD_HANDLER(kwIncrZAxis, L'Z', Incremental, kRadius, 86)
AXIS_WORD_HANDLER(kwIncrDiaXAxis, L'X', Incremental, kDiameter, 81)
AXIS_WORD_HANDLER(kwIncrDiaYAxis, L'Y', Incremental, kDiameter, 82)
AXIS_WORD_HANDLER(kwIncrDiaZAxis, L'Z', Incremental, kDiameter, 83)
AXIS_WORD_HANDLER(kwXAxisInverse, L'X', Inverse, kRadius, 93)
AXIS_WORD_HANDLER(kwYAxisInverse, L'Y', Inverse, kRadius, 94)
AXIS_WORD_HANDLER(kwZAxisInverse, L'Z', Inverse, kRadius, 95)
AXIS_WORD_HANDLER(kwZSlideAxis, L'Z', Slide, kRadius, 96)
AXIS_WORD_HANDLER(kwWorkCatchAxis, L' ', WorkCatch, kRadius, 106)

bool ncKeepsPlainAxisWord(kwHandler handler, wchar_t letter, bool arcWords)
{
    const bool linear = (handler == kwXAxis && letter == L'X') || (handler == kwYAxis && letter == L'Y') ||
                        (handler == kwZAxis && letter == L'Z');
    return linear || (arcWords && ((handler == kwIAxis && letter == L'I') || (handler == kwJAxis && letter == L'J') ||
                                   (handler == kwKAxis && letter == L'K') || (handler == kwRAxis && letter == L'R')));
}

bool ncKeptAxisWordAsWritten(wchar_t letter, bool hasPoint, double value)
{
    // the letter's record keeps its axis mode from block to block (a block's targets, which
    // the next block drops, stand beside it): the kept word read in that mode
    BlockWordScalars kept;
    kept.diameterMode = ncCurrentBlockWords().table().at(letter).diameterMode;
    kept.hasPoint = hasPoint ? 1 : 0;
    kept.value = value;
    return linearWordKeeps(kLinearRule, kept);
}

bool ncKeptXyzAsWritten(unsigned letters)
{
    const BlockWordTable& table = ncCurrentBlockWords().table();
    BlockWordScalars kept;
    kept.hasPoint = 1;
    kept.value = 0.0;
    for (; letters; letters &= letters - 1) {
        kept.diameterMode = table.at(static_cast<wchar_t>(L'X' + std::countr_zero(letters))).diameterMode;
        if (!linearWordKeeps(kLinearRule, kept))
            return false;
    }
    return true;
}

bool ncPlainAxisWordsAsWritten(const BlockWords& words, bool arcWords)
{
    static constexpr AxisWordRule kArc{L'I', WordKind::Arc, 0, 0};
    const auto asWritten = [&words](wchar_t letter, const AxisWordRule& rule) {
        if (const BlockWord* w = words.word(letter); !w || !w->present)
            return true;
        const BlockWord* live = ncUntargetedWord(letter);
        return live && ownConversionKeeps(rule, *live);
    };
    for (const wchar_t letter : {L'X', L'Y', L'Z'})
        if (!asWritten(letter, kLinearRule))
            return false;
    if (arcWords)
        for (const wchar_t letter : {L'I', L'J', L'K', L'R'})
            if (!asWritten(letter, kArc))
                return false;
    return true;
}

#define ADD_AXIS_HANDLER(name, location) AXIS_WORD_HANDLER(name, L' ', Additional, kRadius, location)
ADD_AXIS_HANDLER(kwAddAxis1, 97)
ADD_AXIS_HANDLER(kwAddAxis2, 98)
ADD_AXIS_HANDLER(kwAddAxis3, 99)
ADD_AXIS_HANDLER(kwAddAxis4, 100)
ADD_AXIS_HANDLER(kwAddAxis5, 101)
ADD_AXIS_HANDLER(kwAddAxis6, 102)
ADD_AXIS_HANDLER(kwAddAxis7, 103)
ADD_AXIS_HANDLER(kwAddAxis8, 104)
ADD_AXIS_HANDLER(kwAddAxis9, 105)

long kwSetDiaAxis(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    for (wchar_t c = L'A'; c <= L'Z'; ++c) {
        if (c == L'G' || c == L'N' || !words.present(c))
            continue;
        BlockWord& w = *ncRewriteWord(c);
        if (w.value == 0.0)
            w.diameterMode = kRadius;
        else if (w.value == 1.0)
            w.diameterMode = kDiameter;
        else
            ncReportBlockMessage(kMsgWordSyntax, kLocationSetDiaAxis);
        break;
    }
    ncBlockConsumed() = 1;
    return 0;
}

long kwAxisColsnregeonOn(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ncCollisionRegion().axisCollisionRegionOn = 1;
    return 0;
}

long kwAxisColsnregeonOff(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ncCollisionRegion().axisCollisionRegionOn = 0;
    return 0;
}
